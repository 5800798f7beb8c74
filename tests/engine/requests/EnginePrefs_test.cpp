// The preferences file: reader rules, the written form, safe rewriting and read-back; the
// [GENERAL] section of the kumihan settings file.
#include "engine/requests/EnginePrefs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "frame/ReplaceFile.h"
#include "win/testing/WinScript.h"
#include "HostFile.h"

namespace {

const std::string kPrefsFolder = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\Prefs";

void WriteHostFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::filesystem::path PrefsPath(const char* name) {
  return win::WinScript::HostPath(kPrefsFolder + name);
}

// The files that a rewrite writes beside the old one.
const std::string kNewFiles = "*\\" + std::string(kReplacementPrefix) + "*";

class EnginePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::WinScript::Reset();
    SetEngineStartupValues(*g);
    gPluginGlobals = g.get();
  }
  void TearDown() override { gPluginGlobals = nullptr; }

  std::unique_ptr<EngineGlobals> g = std::make_unique<EngineGlobals>();
};

TEST_F(EnginePrefsTest, StartupValuesAreWrittenInTheFileFormat) {
  const std::string golden = ReadHostFile(FOLIX_TEST_DATA_DIR "/Quirewell-Grand.ini");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(FormatEnginePrefs(*g), golden);
}

TEST_F(EnginePrefsTest, ReaderRules) {
  struct Case {
    const char* text;
    bool (*check)(const EngineGlobals&);
  };
  const Case cases[] = {
      // an empty value leaves the field as it was
      {"csvt_path = \"\"\r\n", [](const EngineGlobals& e) { return std::string(e.csvt_path) == "AA.ini"; }},
      // numbered keys need exactly two digits within their range
      {"inport_path7 = \"x\"\ninport_path21 = \"y\"\ninport_path00 = \"z\"\n",
       [](const EngineGlobals& e) {
         for (int i = 1; i < kCsvInputCount; ++i)
           if (e.inport_path[i][0] != '\0') return false;
         return std::string(e.inport_path[0]) == "A28A03031101.csv";
       }},
      {"inport_path20 = \"last.csv\"\n",
       [](const EngineGlobals& e) { return std::string(e.inport_path[19]) == "last.csv"; }},
      {"fcomment03 = 0\nfcomment3 = 0\n",
       [](const EngineGlobals& e) {
         return e.fcomment[2] == 0 && e.fcomment[0] == 1 && e.fcomment[1] == 1 && e.fcomment[3] == 1;
       }},
      // blanks outside quotes, TAB and CR are dropped; a quoted value keeps its blanks
      {"\t export _path =  \" a b \" \r\n",
       [](const EngineGlobals& e) { return std::string(e.export_path) == " a b "; }},
      // an unquoted comma ends the value; a quoted one is part of it
      {"report_cmd = a,b\npdf_comment = \"c,d\"\n",
       [](const EngineGlobals& e) {
         return std::string(e.report_cmd) == "a" && std::string(e.pdf_comment) == "c,d";
       }},
      // comments, unknown keys, the section line and keys in another case are passed over
      {"'kurikaesi = 3\n[CONFIG]\nKurikaesi = 4\nnosuchkey = 5\n=6\nkurikaesi\n",
       [](const EngineGlobals& e) { return e.kurikaesi == 10; }},
      // numbers: leading sign, digits up to the first other character, 16-bit fields wrap
      {"kurikaesi = -12abc\nstartrecord = 70000\nshowitemname = 70000\nlinespacing = 2.5e1pt\n",
       [](const EngineGlobals& e) {
         return e.kurikaesi == -12 && e.startrecord == 70000 && e.showitemname == 4464 &&
                e.linespacing == 25.0;
       }},
      // a string longer than its field is cut to it
      {"template_name = \"0123456789012345678901234567890123456789012345678901234567890123456789\"\n",
       [](const EngineGlobals& e) { return std::string(e.template_name).size() == 63; }},
      {"htmlstyle_font02 = \"Gothic\"\nhtmlstyle_scaling_v10 = 0.5\nhtmlstyle_scaling_h11 = 9\n",
       [](const EngineGlobals& e) {
         return std::string(e.HtmlStyleRow[1].font) == "Gothic" && e.HtmlStyleRow[9].scaling_v == 0.5 &&
                e.HtmlStyleRow[9].scaling_h == 0.0;
       }},
      {"dl_password = \"secret\"\n",
       [](const EngineGlobals& e) { return std::string(e.dl_password) == "secret"; }},
  };
  for (const Case& c : cases) {
    SetEngineStartupValues(*g);
    ApplyEnginePrefsText(*g, c.text);
    EXPECT_TRUE(c.check(*g)) << c.text;
  }
}

TEST_F(EnginePrefsTest, EveryWrittenValueReadsBackAsItWas) {
  std::strcpy(g->opt_string[0], "say \"hi\"\r\nline two\tTAB, 100%25 % end");
  std::strcpy(g->opt_string[1], "\"");
  std::strcpy(g->opt_string[2], "x\"\r\ncharset = 2\r\nkinsoku = 0");  // no key can be injected
  std::memset(g->opt_string[98], '"', 1023);
  g->opt_string[98][1023] = '\0';
  std::strcpy(g->csvt_path, "C:\\data\\with blank,comma.ini");
  std::strcpy(g->dl_username, "'quoted' name");
  g->linespacing = 0.1 + 0.2;
  g->HtmlStyleRow[4].scaling_h = 1234567.125;
  g->startrecord = -7;
  g->fcomment[4] = -1;

  const std::string text = FormatEnginePrefs(*g);
  auto back = std::make_unique<EngineGlobals>();
  SetEngineStartupValues(*back);
  ApplyEnginePrefsText(*back, text);
  EXPECT_EQ(FormatEnginePrefs(*back), text);
  for (int i = 0; i < kOptionStringCount; ++i) EXPECT_STREQ(back->opt_string[i], g->opt_string[i]) << i;
  EXPECT_STREQ(back->csvt_path, g->csvt_path);
  EXPECT_EQ(back->linespacing, g->linespacing);
  EXPECT_EQ(back->HtmlStyleRow[4].scaling_h, 1234567.125);
  EXPECT_EQ(back->charset, 0);
  EXPECT_EQ(back->kinsoku, 1);
}

TEST_F(EnginePrefsTest, CharsetChangeConvertsTheLineBreakSets) {
  const std::string shiftJisBurasagari = g->burasagari;
  ApplyEnginePrefsText(*g, "charset = 1\r\n");
  EXPECT_EQ(g->charset, 1);
  EXPECT_STREQ(g->tume_center, "\xE3\x83\xBB");
  EXPECT_EQ(std::string(g->burasagari).substr(0, 6), ")]}\xEF\xBC\x89");

  // A file written under UTF-8 reads back to the same sets, from any start.
  const std::string utf8File = FormatEnginePrefs(*g);
  auto back = std::make_unique<EngineGlobals>();
  SetEngineStartupValues(*back);
  ApplyEnginePrefsText(*back, utf8File);
  EXPECT_STREQ(back->burasagari, g->burasagari);
  ApplyEnginePrefsText(*back, "charset = 2\r\n");  // between the UTF-8 values: no change
  EXPECT_STREQ(back->burasagari, g->burasagari);

  ApplyEnginePrefsText(*g, "charset = 0\r\n");
  EXPECT_EQ(g->burasagari, shiftJisBurasagari);
}

TEST_F(EnginePrefsTest, PasswordIsReadButNeverWritten) {
  ApplyEnginePrefsText(*g, "dl_password = \"hunter2\"\n");
  EXPECT_STREQ(g->dl_password, "hunter2");
  const std::string text = FormatEnginePrefs(*g);
  EXPECT_EQ(text.find("hunter2"), std::string::npos);
  EXPECT_NE(text.find("\r\ndl_username = \"\"\r\ndl_password = \"\"\r\ninport_path01 = "), std::string::npos)
      << "the line keeps its place, empty";
}

TEST_F(EnginePrefsTest, ShutdownWritesTheFileAndStartupReadsItBack) {
  WriteEnginePrefs();
  EXPECT_EQ(ReadHostFile(PrefsPath("\\Quirewell-Grand.ini")),
            ReadHostFile(FOLIX_TEST_DATA_DIR "/Quirewell-Grand.ini"));
  EXPECT_EQ(FolderNames(PrefsPath("")), std::vector<std::string>{"Quirewell-Grand.ini"});

  g->kurikaesi = 42;
  std::strcpy(g->opt_string[4], "kept \"as\" is");
  WriteEnginePrefs();
  SetEngineStartupValues(*g);
  ReadEnginePrefs();
  EXPECT_EQ(g->kurikaesi, 42);
  EXPECT_STREQ(g->opt_string[4], "kept \"as\" is");
}

TEST_F(EnginePrefsTest, FailedRewriteKeepsTheOldFile) {
  g->kurikaesi = 42;
  WriteEnginePrefs();
  const std::string before = ReadHostFile(PrefsPath("\\Quirewell-Grand.ini"));

  g->kurikaesi = 7;
  win::WinScript::FailFiles(kNewFiles, ERROR_DISK_FULL, 3, win::kFileWrite);  // mid-file
  WriteEnginePrefs();
  EXPECT_EQ(ReadHostFile(PrefsPath("\\Quirewell-Grand.ini")), before);
  EXPECT_EQ(FolderNames(PrefsPath("")), std::vector<std::string>{"Quirewell-Grand.ini"});

  win::WinScript::ClearFailures();
  win::WinScript::FailFiles(kNewFiles, ERROR_ACCESS_DENIED, 0, win::kFileCreate);
  WriteEnginePrefs();
  EXPECT_EQ(ReadHostFile(PrefsPath("\\Quirewell-Grand.ini")), before);
  EXPECT_EQ(win::WinScript::OpenHandleCount(), 0u);
}

TEST_F(EnginePrefsTest, FileChoice) {
  // Without the first file the second is read; lightmode writes the second.
  WriteHostFile(PrefsPath("\\Quirewell-Petit.ini"), "kurikaesi = 3\r\n");
  ReadEnginePrefs();
  EXPECT_EQ(g->kurikaesi, 3);

  WriteHostFile(PrefsPath("\\Quirewell-Grand.ini"), "kurikaesi = 4\r\n");
  ReadEnginePrefs();
  EXPECT_EQ(g->kurikaesi, 4);

  g->lightmode = 1;
  WriteEnginePrefs();
  EXPECT_EQ(ReadHostFile(PrefsPath("\\Quirewell-Grand.ini")), "kurikaesi = 4\r\n");
  EXPECT_NE(ReadHostFile(PrefsPath("\\Quirewell-Petit.ini")).find("lightmode = 1\r\n"),
            std::string::npos);

  // A rewrite of earlier versions, cut short after the old file was removed, left the complete
  // new one.
  std::filesystem::remove(PrefsPath("\\Quirewell-Grand.ini"));
  std::filesystem::remove(PrefsPath("\\Quirewell-Petit.ini"));
  WriteHostFile(PrefsPath("\\Quirewell-Grand.ini.new"), "kurikaesi = 9\r\n");
  ReadEnginePrefs();
  EXPECT_EQ(g->kurikaesi, 9);
}

TEST_F(EnginePrefsTest, NoFilesLeaveTheStartupValues) {
  ReadEnginePrefs();
  auto fresh = std::make_unique<EngineGlobals>();
  SetEngineStartupValues(*fresh);
  EXPECT_EQ(FormatEnginePrefs(*g), FormatEnginePrefs(*fresh));
  EXPECT_TRUE(std::filesystem::is_directory(win::WinScript::HostPath(kPrefsFolder)));
}

TEST_F(EnginePrefsTest, NoDocumentsFolderReadsAndWritesNothing) {
  win::WinScript::SetSpecialFolder(0x0005, std::nullopt);
  g->kurikaesi = 5;
  WriteEnginePrefs();
  ReadEnginePrefs();
  EXPECT_EQ(g->kurikaesi, 5);
  EXPECT_EQ(win::WinScript::OpenHandleCount(), 0u);
}

TEST_F(EnginePrefsTest, GeneralSectionStopsAtTheNextSection) {
  const char* text =
      "AIEPSVersion = 3\r\n"
      "[GENERAL]\r\n"
      "' comment\r\n"
      "AIEPSVersion = 8\r\n"
      "KumihanLimit = 70000\r\n"
      "AIEPSFormat = 70000\r\n"
      "AIPDFOptionSetName = \"My preset, copy\"\r\n"
      "AIEPSScript=\r\n"
      "[CHIKAN_TABLE]\r\n"
      "AIEPSVersion = 9\r\n";
  ApplyGeneralSectionText(*g, text);
  EXPECT_EQ(g->AIEPSVersion, 8);
  EXPECT_EQ(g->KumihanLimit, 70000);
  EXPECT_EQ(g->AIEPSFormat, 4464);  // 16 bits kept
  EXPECT_STREQ(g->AIPDFOptionSetName, "My preset, copy");
  EXPECT_EQ(g->AIEPSScript, 1);

  // Keys and values keep at most 31 bytes; an unquoted comma stays in the value.
  ApplyGeneralSectionText(*g, "[GENERAL]\nAIPDFOptionSetName = a,b0123456789012345678901234567890123\n");
  EXPECT_STREQ(g->AIPDFOptionSetName, "a,b0123456789012345678901234567");

  // Without the section nothing is read.
  ApplyGeneralSectionText(*g, "AIEPSVersion = 2\n");
  EXPECT_EQ(g->AIEPSVersion, 8);
}

}  // namespace
