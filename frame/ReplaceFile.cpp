#include "frame/ReplaceFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <string>

#include "frame/PlatformPath.h"

namespace {

// A name as the system keeps it: without trailing dots and blanks.
std::string Trimmed(std::string name) {
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  return name;
}

// The characters of a name as the system counts them for the length limit.
std::size_t Characters(const std::string& name) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < name.size(); ++count) i += IsDBCSLeadByte(static_cast<BYTE>(name[i])) ? 2 : 1;
  return count;
}

// Whether an ASCII name is the other one, case ignored as the system ignores it.
bool SameName(const std::string& ascii, const std::string& name) {
  return ascii.size() == name.size() && std::equal(ascii.begin(), ascii.end(), name.begin(), [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
         });
}

// Creates the new file in the folder under a name that no file had; HFILE_ERROR when none could
// be made. Where the usual name would make the path too long, a shorter one takes its place: "~"
// and hexadecimal digits, no more characters than the target's own name (a digit alone beside a
// name of one character), never that name, so that it fits wherever the target fits.
HFILE CreateBeside(const std::string& folder, const std::string& target, std::string& created) {
  std::random_device random;
  const std::string name = Trimmed(target);
  const std::size_t room = std::min<std::size_t>(Characters(name), 9);
  bool usual = true;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char chosen[16];
    if (usual) {
      std::snprintf(chosen, sizeof chosen, "%s%08x%s", kReplacementPrefix, static_cast<unsigned>(random()),
                    kReplacementExtension);
    } else {
      const int digits = static_cast<int>(room) - (room > 1 ? 1 : 0);
      std::snprintf(chosen, sizeof chosen, "%s%0*x", room > 1 ? "~" : "", digits,
                    static_cast<unsigned>(random() & ((1ull << (4 * digits)) - 1)));
      if (SameName(chosen, name)) continue;
    }
    created = folder + chosen;
    const HANDLE file = CreateFileA(created.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    if (file != INVALID_HANDLE_VALUE) return static_cast<HFILE>(reinterpret_cast<INT_PTR>(file));
    const DWORD error = GetLastError();
    if (usual && room > 0 && error == ERROR_FILENAME_EXCED_RANGE) {
      usual = false;
      continue;
    }
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return HFILE_ERROR;
}

}  // namespace

ReplaceResult ReplaceFileContents(const char* path, const std::function<bool(HFILE file)>& write) {
  const std::string target = path;
  std::string newPath;
  const std::string folder = target.substr(0, FolderLength(target));
  const HFILE file = CreateBeside(folder, target.substr(folder.size()), newPath);
  if (file == HFILE_ERROR) return ReplaceResult::kCannotCreate;
  bool complete = write(file);
  // On the disk before its name replaces the old one's: a crash then leaves one whole file.
  complete = complete && FlushFileBuffers(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file)));
  complete = _lclose(file) != HFILE_ERROR && complete;
  if (!complete) {
    DeleteFileA(newPath.c_str());
    return ReplaceResult::kIncomplete;
  }
  if (!MoveFileExA(newPath.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(newPath.c_str());
    return ReplaceResult::kNotMoved;
  }
  return ReplaceResult::kReplaced;
}
