// The host search: the walk, versions and bitness, the version bounds, the table limit, the
// skipped folders, the names of SEARCHKEY and the progress box.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "installer/hosts/HostSearch.h"
#include "win/testing/WindowScript.h"
#include "win/testing/WizardScript.h"

namespace cairnset::testing {
namespace {

// Adds helpers that plant hosts on the scripted file system and read back the table that
// SearchHosts fills in g_setup.
class HostSearchTest : public HostFixture {
 protected:
  // The two hosts: 16.0 32-bit and 17.1 64-bit, each below "Support Files".
  void AddTwoHosts() {
    // The last argument is the bitness given to AddHost. The expected folder drops everything from
    // "Support Files" on, so these two hosts are listed as their numbered folders.
    AddHost("C:\\Apps\\Illustrator 16\\Support Files\\Contents\\Windows\\Illustrator.exe", 16, 0, false);
    AddHost("C:\\Apps\\Illustrator 17\\Support Files\\Contents\\Windows\\Illustrator.exe", 17, 1, true);
  }

  // Is a comparable snapshot of one HostEntry, so a whole table can be checked with one EXPECT_EQ.
  // operator<< lets gtest print a mismatch readably. is64 is an int, so expected lists write it as
  // 0 or 1.
  struct Host {
    int major, minor, is64;
    std::string folder;
    bool operator==(const Host& o) const {
      return major == o.major && minor == o.minor && is64 == o.is64 && folder == o.folder;
    }
    friend std::ostream& operator<<(std::ostream& out, const Host& h) {
      return out << "{" << h.major << "." << h.minor << (h.is64 ? " 64-bit " : " 32-bit ") << h.folder << "}";
    }
  };

  // Copies only the first hostCount rows, in table order. Rows past hostCount are ignored, so rows
  // left over from an earlier search are never compared.
  static std::vector<Host> Hosts() {
    std::vector<Host> hosts;
    for (int i = 0; i < g_setup->hostCount; ++i) {
      const HostEntry& h = g_setup->hosts[i];
      hosts.push_back(Host{h.major, h.minor, h.is64, h.folder});
    }
    return hosts;
  }
};

TEST_F(HostSearchTest, FindsEachHostOnceWithItsFolderVersionAndBitness) {
  AddTwoHosts();
  SetSearchKey("Illustrator.exe");
  EXPECT_EQ(SearchHosts(), 1);
  std::vector<Host> expected = {{16, 0, 0, "C:\\Apps\\Illustrator 16"}, {17, 1, 1, "C:\\Apps\\Illustrator 17"}};
  EXPECT_EQ(Hosts(), expected);
}

TEST_F(HostSearchTest, VersionLimitBoundsTheMajorVersion) {
  struct Case {
    int min, max;
    std::vector<int> majors;
  };
  // A bound of 0 is open on that side and both bounds are inclusive: {0,16} keeps only 16, {16,17}
  // keeps both, and {18,0} keeps none, so SearchHosts returns 0.
  const Case cases[] = {{16, 0, {16, 17}}, {16, 17, {16, 17}}, {17, 0, {17}}, {0, 0, {16, 17}}, {0, 16, {16}},
                        {18, 0, {}}};
  AddTwoHosts();
  SetSearchKey("Illustrator.exe");
  // The same two hosts are searched on every pass and the expected majors never repeat, so each
  // search must rebuild the table rather than append to it.
  for (const Case& c : cases) {
    g_setup->versionMin = c.min;
    g_setup->versionMax = c.max;
    EXPECT_EQ(SearchHosts(), c.majors.empty() ? 0 : 1) << c.min << "," << c.max;
    std::vector<int> majors;
    for (const Host& h : Hosts()) majors.push_back(h.major);
    EXPECT_EQ(majors, c.majors) << c.min << "," << c.max;
  }
}

// Twenty-five hosts are planted but the table holds kHostTableSize. Row 19 being Host119 shows the
// folders are met in ascending name order from Host100, and Host120 to Host124 are never listed.
TEST_F(HostSearchTest, TwentyHostsFillTheTableAndEndTheSearch) {
  for (int i = 0; i < 25; ++i)
    AddHost("C:\\Apps\\Host" + std::to_string(100 + i) + "\\Illustrator.exe", 16, 0, false);
  SetSearchKey("Illustrator.exe");
  EXPECT_EQ(SearchHosts(), 1);
  ASSERT_EQ(g_setup->hostCount, kHostTableSize);
  EXPECT_STREQ(g_setup->hosts[19].folder, "C:\\Apps\\Host119");
}

// Only the root-level windows, users and "Documents and Settings" folders are skipped, in any
// case. The same names one level down are searched, and the walk lists users before Windows.
TEST_F(HostSearchTest, SystemAndUserFoldersAreSkippedAtTheRootOnly) {
  AddHost("C:\\windows\\Illustrator.exe", 10, 0, false);
  AddHost("C:\\USERS\\me\\Illustrator.exe", 11, 0, false);
  AddHost("C:\\Documents and Settings\\Illustrator.exe", 12, 0, false);
  AddHost("C:\\Apps\\Windows\\Illustrator.exe", 13, 0, false);
  AddHost("C:\\Apps\\users\\Illustrator.exe", 14, 0, false);
  SetSearchKey("Illustrator.exe");
  SearchHosts();
  std::vector<Host> expected = {{14, 0, 0, "C:\\Apps\\users"}, {13, 0, 0, "C:\\Apps\\Windows"}};
  EXPECT_EQ(Hosts(), expected);
}

// The table order follows the walk, not the key: the quoted case names InDesign.exe first and
// still expects 60, 75, 17. Matching ignores case, as ",, illustrator.EXE" shows.
TEST_F(HostSearchTest, SearchKeyNamesAreSplitAtCommas) {
  AddHost("C:\\Apps\\Illustrator 17\\Illustrator.exe", 17, 0, true);
  AddHost("C:\\Apps\\ID75\\InDesign.exe", 7, 5, false);
  AddHost("C:\\Apps\\ID60\\InDesign.exe", 6, 0, false);
  AddHost("C:\\Apps\\H\\ＩＬＬ.exe", 5, 0, false);
  struct Case {
    const char* key;
    std::vector<int> majors;
  };
  const Case cases[] = {
      {"\x82\x89\x82\x8C\x82\x8C.exe", {5}},  // ｉｌｌ.exe: the system's names in either case
      {"Illustrator.exe, InDesign.exe", {60, 75, 17}},  // InDesign counts in tenths, 7.5 as 75
      {",, illustrator.EXE", {17}},
      {"Illustrator.exe InDesign.exe", {}},  // one name with a blank in it
      {"\"InDesign.exe\",Illustrator.exe", {60, 75, 17}},
  };
  for (const Case& c : cases) {
    SetSearchKey(c.key);
    SearchHosts();
    std::vector<int> majors;
    for (const Host& h : Hosts()) majors.push_back(h.major);
    EXPECT_EQ(majors, c.majors) << c.key;
  }
  // Leading blanks, empty items and a trailing comma are dropped. The quotes are stripped, and the
  // quoted name keeps its inner blank.
  EXPECT_EQ(ParseSearchKey(" \"Adobe Illustrator.exe\", x.exe,"),
            (std::vector<std::string>{"Adobe Illustrator.exe", "x.exe"}));
}

// Link points at Other and Loop points back at Apps. If either were entered, a host would be
// listed twice or the walk would circle, so each must be listed only once.
TEST_F(HostSearchTest, JunctionsAreListedButNotEntered) {
  AddHost("C:\\Apps\\Real\\Illustrator.exe", 16, 0, false);
  AddHost("C:\\Other\\Illustrator.exe", 17, 0, false);
  MakeJunction("C:\\Apps\\Link", "C:\\Other");
  MakeJunction("C:\\Apps\\Real\\Loop", "C:\\Apps");
  SetSearchKey("Illustrator.exe");
  SearchHosts();
  std::vector<Host> expected = {{16, 0, 0, "C:\\Apps\\Real"}, {17, 0, 0, "C:\\Other"}};
  EXPECT_EQ(Hosts(), expected);  // each once: neither link is followed
}

// The 640 files plus their folders make some 650 entries. A frame is drawn at each whole 300,
// which gives two. searchCount counts the entries visited, and the box window is destroyed before
// SearchHosts returns.
TEST_F(HostSearchTest, ProgressBoxIsRedrawnOncePer300Entries) {
  for (int i = 0; i < 640; ++i) WriteFile("C:\\Data\\f" + std::to_string(1000 + i) + ".txt", "x");
  SetSearchKey("Illustrator.exe");
  win::WindowScript::ClearDrawLog();
  EXPECT_EQ(SearchHosts(), 0);
  int frames = 0;
  for (const win::DrawRecord& r : win::WindowScript::DrawLog()) frames += r.op == "FrameRect";
  EXPECT_EQ(frames, 2);  // at 300 and at 600 of some 650 entries
  EXPECT_GE(g_setup->searchCount, 640);
  EXPECT_EQ(win::WindowScript::TopLevelWindows().size(), 0u);  // the box is gone
}

// Without a search key nothing is walked at all: searchCount stays 0 even though hosts exist.
TEST_F(HostSearchTest, EmptySearchKeySearchesNothing) {
  AddTwoHosts();
  EXPECT_EQ(SearchHosts(), 0);
  EXPECT_EQ(g_setup->hostCount, 0);
  EXPECT_EQ(g_setup->searchCount, 0);
}

// The folders are the Japanese system's, read as it reads them whatever the script's language.
TEST_F(HostSearchTest, HostFolderIsCutBeforeSupportFiles) {
  // The results must be the same under every language offset. The marker is matched in any case
  // and must be followed by a backslash or the end of the path, so "Support Filesx" is kept whole.
  for (int language : {kJapanese, kEnglish, kKorean}) {
    g_setup->languageOffset = language;
    EXPECT_EQ(HostFolderOf("C:\\A\\Support Files\\Contents"), "C:\\A");
    EXPECT_EQ(HostFolderOf("C:\\A\\SUPPORT FILES"), "C:\\A");
    EXPECT_EQ(HostFolderOf("C:\\A\\support files\\x"), "C:\\A");
    EXPECT_EQ(HostFolderOf("C:\\A\\Support Filesx"), "C:\\A\\Support Filesx");
    // Only a backslash of its own starts the marker: after 表 (0x95 0x5C) there is none.
    EXPECT_EQ(HostFolderOf("C:\\A\\\x95\x5CSupport Files\\x"), "C:\\A\\\x95\x5CSupport Files\\x") << language;
    // Here a separate backslash follows the two-byte character. The cut keeps both of the
    // character's bytes and drops only that backslash.
    EXPECT_EQ(HostFolderOf("C:\\A\\\x95\x5C\\Support Files\\x"), "C:\\A\\\x95\x5C") << language;
  }
}

// The search looks at the bytes read, at most 512. The machine word sits right after the first
// "PE" and its two zero bytes. In the fourth case "PE" is at 508, so the machine word would start
// at 512 and is not read. An empty file and a missing file both give false.
TEST_F(HostSearchTest, BitnessComesFromTheFirstPeHeader) {
  struct Case {
    std::string bytes;
    bool is64;
  };
  std::string pe64 = std::string("MZ") + "PE" + std::string(2, '\0') + "\x64\x86";
  const Case cases[] = {
      {pe64, true},
      {std::string("MZ") + "PE" + std::string(2, '\0') + "\x4C\x01", false},
      {std::string("xPEx") + pe64, false},                           // the first "PE" decides
      {std::string(508, 'z') + "PE" + std::string(2, '\0'), false},  // machine word past 512 bytes
      {std::string(600, 'z') + pe64, false},                         // beyond the bytes read
      {"", false},
  };
  for (const Case& c : cases) {
    WriteFile("C:\\p.exe", c.bytes);
    EXPECT_EQ(IsProgram64Bit("C:\\p.exe"), c.is64) << c.bytes.size();
  }
  EXPECT_FALSE(IsProgram64Bit("C:\\missing.exe"));
}

TEST_F(HostSearchTest, InDesignNumberingAppliesToItsOwnProgramOnly) {
  struct Case {
    const char* name;
    unsigned major, minor;
    int wantMajor, wantMinor;
  };
  const Case cases[] = {{"InDesign.exe", 7, 5, 75, 0},     {"InDesign.exe", 7, 0, 70, 0},
                        {"INDESIGN.EXE", 6, 0, 60, 0},     {"InDesign.exe", 8, 5, 80, 5},
                        {"Illustrator.exe", 17, 1, 17, 1}, {"Illustrator.exe", 0, 0, 0, 0}};
  for (const Case& c : cases) {
    WriteProgram("C:\\v.exe", 0x14C);
    if (c.major != 0) win::MachineScript::SetFileVersion("C:\\v.exe", c.major, c.minor);
    int16_t major = -1, minor = -1;
    ReadProgramVersion("C:\\v.exe", c.name, &major, &minor);
    EXPECT_EQ(major, c.wantMajor) << c.name << " " << c.major << "." << c.minor;
    EXPECT_EQ(minor, c.wantMinor) << c.name << " " << c.major << "." << c.minor;
    // Clears the version set for this pass, so it cannot leak into the next case.
    win::MachineScript::Reset();
  }
}

}  // namespace
}  // namespace cairnset::testing
