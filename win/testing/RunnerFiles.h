#pragma once
// What the two runners (folix-host and cairnset) ask of the real machine's files: the folders,
// files and links their command lines and scenarios name, looked at and made without throwing.
// Every failure comes back as a reason in words ("Not a directory", "it is a folder"), which the
// runner tells beside the path or the scenario line it came from.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace win {

// What stands at the path, links followed (file_type::not_found when nothing does); nullopt
// with the reason in *why when it cannot be looked at (a link to itself, a name or a path too
// long for the system).
std::optional<std::filesystem::file_type> KindAt(const std::filesystem::path& path, std::string* why);

// Makes the folder and the folders above it that are missing: "" when it is a folder then, else
// why not (a file stands there or above it, a name too long, ...).
std::string MakeFolder(const std::filesystem::path& folder);

// The same for the folder a sandbox's machine lives in, which must also take new entries
// ("/proc" is a folder, but nothing can be made in it).
std::string MakeMachineFolder(const std::filesystem::path& folder);

// Why the file cannot be played as a scenario, or "" when something that may be opened stands
// there: "it is a folder", or why nothing can be found there.
std::string UnplayableFile(const std::filesystem::path& file);

// A runner started in a working folder that has since been removed: returns "<path>: why" for
// the first relative one of the paths (empty ones are passed over), which lead nowhere; when
// every one is absolute, moves the process to the root folder, so that nothing that asks for
// the working folder fails, and returns "". Returns "" at once when the working folder is there.
std::string LeaveRemovedWorkingFolder(const std::vector<std::string>& paths);

// Where a Windows path (UTF-8) of the sandbox lands on the real machine; empty, with
// "'<path>' is no path of the sandbox: <why>" in *why, when the stand-in cannot hold it (a
// character no name may hold, more than 259 characters, ".." above the drive's root).
std::filesystem::path SandboxPlace(const std::string& windowsPathUtf8, std::string* why);

}  // namespace win
