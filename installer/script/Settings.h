#pragma once
// The setup script's [GENERAL] section: loading the script, the start-up settings, the
// tables of install sets, modes and options, the option list of the chosen set, the comment
// lookup and the agreement file.

#include <cstdint>
#include <string>

namespace cairnset {

// Control numbers of the main window and of the option list's rows.
constexpr int kDirectoryBox = 1601;
constexpr int kOptionListControl = 1602;
constexpr int kInstallSetBox = 1603;
constexpr int kAgreementBox = 1607;
constexpr int kFirstOptionRow = 1000;
constexpr int kFirstHostRow = 1300;

// Loads "CAIRNSET.INI" from the working folder, or "SETUP.INI" when that cannot be opened,
// at most its first kMaxScriptBytes bytes. Returns false (and no script) when neither opens.
bool LoadSetupScript();
// Replaces the script buffer with these bytes (at most kMaxScriptBytes are kept).
void SetScriptText(const char* bytes, int length);
// Reads LANGUAGE, ACTIVECHECK and VERSIONLIMIT from the lines after "[GENERAL]" up to the
// first empty line or section header.
void ReadStartupSettings();
// LoadSetupScript, then ReadStartupSettings.
void ReadSettings();

// The number of a key that is name followed by 1 to 4 characters read as a decimal number
// (a text that is no number reads 0) in 0 to 255, the key shorter than 20 characters; -1 when
// the key is not of that form.
int ParseNumberedKey(const char* key, const char* name);

// Reads every line after "[GENERAL]": install sets, modes, options, the directory, the host
// search, the pages and the positions of the comments and of the command sections; fills the
// directory box and the install set box of the main window when they exist.
void ParseGeneralSection();

// The install mode of host index i from the mode patterns (":%dE%d", then "E%d"); 0 when
// no pattern names it.
int InstallModeOfHost(int host);

struct InstallDescriptor {
  int mode = 3;        // 1 SI, 2 MI, 3 CI, 4 SD, 5 CD
  int field = -2;      // the second field, -2 when absent
  bool allOptions = false;
  int options[256] = {};
  int optionCount = 0;
};
// Splits a descriptor text (mode, number, option numbers).
InstallDescriptor ParseDescriptor(const char* text);

// Rebuilds the rows of the option list for the current install set and checks what its
// descriptor names; then the space required and available.
void BuildOptionList();

// Kinds of ShowComment.
constexpr int kModeComment = 0;
constexpr int kSetComment = 1;
constexpr int kOptionComment = 2;
// Puts the comment of that kind and number into the state's comment text and redraws it;
// the previous comment stays when none is found.
void ShowComment(int kind, int n);
// The install-mode comment of the host of that row's control number.
void ShowModeComment(int control);

// The agreement file's parts: the two comments (at most 255 bytes each) and the contents.
struct ConfirmTexts {
  std::string comment1;
  std::string comment2;
  std::string contents;
};
ConfirmTexts ParseConfirmText(const char* bytes, std::size_t length);
// Reads "CONFIRM.TXT" of the working folder into the two agreement comments of the state and
// the agreement box; a missing file leaves all three empty.
void ReadConfirmFile();

}  // namespace cairnset
