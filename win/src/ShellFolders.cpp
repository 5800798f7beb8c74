// The shell's special folders where a Japanese Windows installation keeps them: the user's
// folders under C:\Users\standin, the common ones under C:\ProgramData and C:\Users\Public,
// and the system's under the Windows folder (they follow it when it moves). Folders of the
// shell's namespace that are no file-system folders (the printers, the network, ...) have no
// path. Names on disk are the English ones; the shell only shows them translated. The Windows
// is a 64-bit one and its programs here (the installer) are 32-bit ones: the shell gives them
// the 32-bit program files folder for the program files, as it gives every 32-bit program.

#include <cstring>
#include <system_error>

#include "Sandbox.h"

namespace win::detail {
namespace {

enum Base { kProfile, kPublic, kProgramData, kProgramFilesX86, kWindows, kSystem };

struct Default {
  int csidl;
  Base base;
  const char* rest;  // below the base, "" for the base itself
};

#define START_MENU "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu"
#define COMMON_START_MENU "\\Microsoft\\Windows\\Start Menu"

// Numbers as the shell gives them (CSIDL values); the macros of a setup script name them in
// decimal. Old numbers that now share a folder give the folder they share.
constexpr Default kDefaults[] = {
    {0x00, kProfile, "\\Desktop"},                                          // desktop
    {0x02, kProfile, START_MENU "\\Programs"},                              // programs
    {0x05, kProfile, "\\Documents"},                                        // documents
    {0x06, kProfile, "\\Favorites"},                                        // favorites
    {0x07, kProfile, START_MENU "\\Programs\\Startup"},                     // startup
    {0x08, kProfile, "\\AppData\\Roaming\\Microsoft\\Windows\\Recent"},     // recent
    {0x09, kProfile, "\\AppData\\Roaming\\Microsoft\\Windows\\SendTo"},     // send to
    {0x0B, kProfile, START_MENU},                                           // start menu
    {0x0C, kProfile, "\\Documents"},                                        // my documents
    {0x0D, kProfile, "\\Music"},                                            // music
    {0x0E, kProfile, "\\Videos"},                                           // videos
    {0x10, kProfile, "\\Desktop"},                                          // desktop folder
    {0x13, kProfile, "\\AppData\\Roaming\\Microsoft\\Windows\\Network Shortcuts"},
    {0x14, kWindows, "\\Fonts"},                                            // fonts
    {0x15, kProfile, "\\AppData\\Roaming\\Microsoft\\Windows\\Templates"},  // templates
    {0x16, kProgramData, COMMON_START_MENU},                                // common start menu
    {0x17, kProgramData, COMMON_START_MENU "\\Programs"},                   // common programs
    {0x18, kProgramData, COMMON_START_MENU "\\Programs\\Startup"},          // common startup
    {0x19, kPublic, "\\Desktop"},                                           // common desktop
    {0x1A, kProfile, "\\AppData\\Roaming"},                                 // application data
    {0x1B, kProfile, "\\AppData\\Roaming\\Microsoft\\Windows\\Printer Shortcuts"},
    {0x1C, kProfile, "\\AppData\\Local"},                                   // local application data
    {0x1D, kProfile, START_MENU "\\Programs\\Startup"},                     // alternate startup
    {0x1E, kProgramData, COMMON_START_MENU "\\Programs\\Startup"},          // common alternate startup
    {0x1F, kProfile, "\\Favorites"},                                        // common favorites
    {0x20, kProfile, "\\AppData\\Local\\Microsoft\\Windows\\INetCache"},    // internet cache
    {0x21, kProfile, "\\AppData\\Local\\Microsoft\\Windows\\INetCookies"},  // cookies
    {0x22, kProfile, "\\AppData\\Local\\Microsoft\\Windows\\History"},      // history
    {0x23, kProgramData, ""},                                               // common application data
    {0x24, kWindows, ""},                                                   // Windows
    {0x25, kSystem, ""},                                                    // system
    {0x26, kProgramFilesX86, ""},                                           // program files
    {0x27, kProfile, "\\Pictures"},                                         // pictures
    {0x28, kProfile, ""},                                                   // the user's profile
    {0x29, kWindows, "\\SysWOW64"},                                         // 32-bit system
    {0x2A, kProgramFilesX86, ""},                                           // 32-bit program files
    {0x2B, kProgramFilesX86, "\\Common Files"},                             // common files
    {0x2C, kProgramFilesX86, "\\Common Files"},                             // 32-bit common files
    {0x2D, kProgramData, "\\Microsoft\\Windows\\Templates"},                // common templates
    {0x2E, kPublic, "\\Documents"},                                         // common documents
    {0x2F, kProgramData, COMMON_START_MENU "\\Programs\\Administrative Tools"},
    {0x30, kProfile, START_MENU "\\Programs\\Administrative Tools"},        // administrative tools
    {0x35, kPublic, "\\Music"},                                             // common music
    {0x36, kPublic, "\\Pictures"},                                          // common pictures
    {0x37, kPublic, "\\Videos"},                                            // common videos
    {0x38, kWindows, "\\Resources"},                                        // resources
    {0x39, kWindows, "\\Resources\\0411"},                                  // Japanese resources
    {0x3B, kProfile, "\\AppData\\Local\\Microsoft\\Windows\\Burn\\Burn"},   // CD burning
};

#undef START_MENU
#undef COMMON_START_MENU

std::string BasePath(Base base) {
  switch (base) {
    case kProfile: return "C:\\Users\\standin";
    case kPublic: return "C:\\Users\\Public";
    case kProgramData: return "C:\\ProgramData";
    case kProgramFilesX86: return "C:\\Program Files (x86)";
    case kWindows: return WindowsFolderUtf8();
    case kSystem: return SystemFolderUtf8();
  }
  return "";
}

void MakeExist(const std::string& windowsPath) {
  if (auto resolved = ResolveUtf8Path(windowsPath); resolved && !resolved->blocked) {
    std::error_code ignored;
    std::filesystem::create_directories(resolved->host, ignored);
  }
}

}  // namespace

std::optional<std::string> SpecialFolderPath(int csidl) {
  const State& state = GetState();
  if (auto moved = state.specialFolders.find(csidl); moved != state.specialFolders.end()) return moved->second;
  for (const Default& d : kDefaults)
    if (d.csidl == csidl) return BasePath(d.base) + d.rest;
  return std::nullopt;
}

void CreateSpecialFolders() {
  // Documents and the Windows and system folders, where nearly every program looks,
  // come with the sandbox; the others are made when first asked for, which keeps a fresh
  // sandbox cheap.
  for (int csidl : {0x05, 0x24, 0x25}) CreateSpecialFolder(csidl);
  for (const auto& [csidl, path] : GetState().specialFolders)
    if (path) MakeExist(*path);
}

void CreateSpecialFolder(int csidl) {
  if (auto path = SpecialFolderPath(csidl)) MakeExist(*path);
}

}  // namespace win::detail
