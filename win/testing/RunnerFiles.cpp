// The runners' look at the real machine's files, without a throwing call.

#include "win/testing/RunnerFiles.h"

#include <stdlib.h>
#include <unistd.h>
#include <windows.h>

#include <cerrno>
#include <system_error>

#include "win/testing/WinScript.h"

namespace win {

namespace fs = std::filesystem;

std::optional<fs::file_type> KindAt(const fs::path& path, std::string* why) {
  std::error_code ec;
  // fs::status follows links. The not_found check comes before the error check, so a missing path
  // (or a file standing where a folder above it should be) is returned as an answer even if ec was
  // also set for it.
  const fs::file_status status = fs::status(path, ec);
  // Nothing there (or a file above it) is an answer, not a failure.
  if (status.type() == fs::file_type::not_found) return fs::file_type::not_found;
  // Any other failure, such as a loop of links, gives nullopt with the system's message in *why.
  if (ec) {
    *why = ec.message();
    return std::nullopt;
  }
  return status.type();
}

std::string MakeFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return ec.message();
  std::string why;
  // create_directories succeeding does not by itself show that a folder stands at the path, so its
  // kind is looked at again with links followed.
  const std::optional<fs::file_type> kind = KindAt(folder, &why);
  if (!kind) return why;
  // The error code's message supplies the words, such as "Not a directory".
  if (*kind != fs::file_type::directory) return std::make_error_code(std::errc::not_a_directory).message();
  return "";
}

std::string MakeMachineFolder(const fs::path& folder) {
  if (std::string why = MakeFolder(folder); !why.empty()) return why;
  // Only making something there tells: a folder of the kernel's looks like any other.
  std::string probe = (folder / ".probe-XXXXXX").string();
  // errno is read straight after the failed call, before anything else can change it.
  if (::mkdtemp(probe.data()) == nullptr) return "nothing can be made in it: " + std::generic_category().message(errno);
  ::rmdir(probe.c_str());
  return "";
}

std::string UnplayableFile(const fs::path& file) {
  std::string why;
  const std::optional<fs::file_type> kind = KindAt(file, &why);
  if (!kind) return why;
  // A folder is ruled out first. Any other existing kind, a device or socket included, counts as
  // playable.
  if (*kind == fs::file_type::directory) return "it is a folder";
  if (*kind == fs::file_type::not_found) return std::make_error_code(std::errc::no_such_file_or_directory).message();
  return "";
}

std::string LeaveRemovedWorkingFolder(const std::vector<std::string>& paths) {
  std::error_code ec;
  // ec keeps current_path's error so the messages below can give it.
  if (const fs::path here = fs::current_path(ec); !ec) return "";
  // Only the first non-empty relative path is reported.
  for (const std::string& path : paths)
    if (!path.empty() && fs::path(path).is_relative())
      return path + ": a relative path, but the working folder cannot be found: " + ec.message();
  // The root folder is always there, and no path given starts from the working folder.
  fs::current_path("/", ec);
  return "";
}

fs::path SandboxPlace(const std::string& windowsPathUtf8, std::string* why) {
  fs::path place = WinScript::HostPath(windowsPathUtf8);
  if (!place.empty()) return place;
  const char* reason = "the stand-in cannot hold it";
  // The reason is picked from the last error left by the failed resolution. Any code not listed
  // keeps the general reason above.
  switch (GetLastError()) {
    case ERROR_INVALID_NAME:
      reason = "a name holds one of < > : \" | ? *, a control character or a byte of no character, or it is a "
               "network path";
      break;
    case ERROR_FILENAME_EXCED_RANGE:
      reason = "it is longer than 259 characters";
      break;
    case ERROR_ACCESS_DENIED:
      reason = "\"..\" climbs above the drive's root";
      break;
    case ERROR_PATH_NOT_FOUND:
      reason = "it is empty";
      break;
  }
  *why = "'" + windowsPathUtf8 + "' is no path of the sandbox: " + reason;
  // place is empty here, as the callers expect on failure.
  return place;
}

}  // namespace win
