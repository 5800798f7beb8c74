#pragma once
// Host programs in the sandbox for the host search: program files with a PE header and a
// version resource, folders and junctions.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "installer/hosts/HostSearch.h"
#include "SetupFixture.h"
#include "win/testing/MachineScript.h"

namespace cairnset::testing {

class HostFixture : public SetupFixture {
 protected:
  // A junction: a link in the sandbox, which the system's listing marks as a reparse point.
  static void MakeJunction(const std::string& path, const std::string& target) {
    auto host = win::WinScript::HostPath(path);
    std::filesystem::create_directories(host.parent_path());
    std::filesystem::create_directory_symlink(win::WinScript::HostPath(target), host);
  }

  // A program file: "MZ", then "PE\0\0" and the machine word at 0x80.
  static void WriteProgram(const std::string& path, unsigned machine) {
    std::vector<char> bytes(0x200, 0);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[0x80] = 'P';
    bytes[0x81] = 'E';
    bytes[0x84] = static_cast<char>(machine & 0xFF);
    bytes[0x85] = static_cast<char>(machine >> 8);
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
  }

  static void WriteFile(const std::string& path, const std::string& bytes) {
    auto host = win::WinScript::HostPath(path);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << bytes;
  }

  static void MakeFolder(const std::string& path) {
    std::filesystem::create_directories(win::WinScript::HostPath(path));
  }

  // A host program of that version and bitness, beside a sub-folder of its own.
  static void AddHost(const std::string& path, unsigned major, unsigned minor, bool is64) {
    WriteProgram(path, is64 ? 0x8664 : 0x14C);
    win::MachineScript::SetFileVersion(path, major, minor);
    MakeFolder(path.substr(0, path.find_last_of('\\')) + "\\Plug-ins");
  }

  static void SetSearchKey(const char* key) { CopyText(g_setup->searchKey, kTextSize, key, Reading::kSystem); }
};

}  // namespace cairnset::testing
