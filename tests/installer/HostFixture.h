#pragma once
// Host programs in the sandbox for the host search: program files with a PE header and a
// version resource, and a folder listing read from the sandbox (folders can be marked as
// junctions).

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "installer/HostSearch.h"
#include "SetupFixture.h"
#include "win/testing/MachineScript.h"

namespace cairnset::testing {

class HostFixture : public SetupFixture {
 protected:
  void SetUp() override {
    SetupFixture::SetUp();
    Junctions().clear();
    SetFolderLister(&ListSandbox);
  }

  void TearDown() override {
    SetFolderLister(nullptr);
    SetupFixture::TearDown();
  }

  static std::set<std::string>& Junctions() {
    static std::set<std::string> junctions;
    return junctions;
  }

  static std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }

  // Lists like the system's file search: "." and ".." first, then the names sorted upper-case.
  static bool ListSandbox(const char* pattern, std::vector<FolderEntry>& entries) {
    std::string p = pattern;
    std::string folder = p.substr(0, p.find_last_of('\\'));
    auto host = win::WinScript::HostPath(folder + "\\");
    std::error_code error;
    if (!std::filesystem::is_directory(host, error)) return false;
    std::vector<FolderEntry> found;
    for (const auto& e : std::filesystem::directory_iterator(host)) {
      FolderEntry entry;
      entry.name = e.path().filename().string();
      entry.folder = e.is_directory();
      entry.reparse = Junctions().count(Upper(folder + "\\" + entry.name)) != 0;
      found.push_back(entry);
    }
    std::sort(found.begin(), found.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return Upper(a.name) < Upper(b.name); });
    entries.push_back(FolderEntry{".", true, false});
    entries.push_back(FolderEntry{"..", true, false});
    entries.insert(entries.end(), found.begin(), found.end());
    return true;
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

  static void SetSearchKey(const char* key) { CopyText(g_setup->searchKey, kTextSize, key); }
};

}  // namespace cairnset::testing
