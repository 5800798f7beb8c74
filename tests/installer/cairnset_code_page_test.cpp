// cairnset on a Japanese or a Korean machine (the scenario line code-page): the names of a script,
// of the shell folders and of the registry an earlier run left reach the machine's files and the
// log as they were written, and each status is logged as the progress page was given it,
// wherever the page wrapped it.

#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostFile.h"

namespace {

namespace fs = std::filesystem;

// The text in a code page ("CP932", "CP949"), as a setup script of that language is saved.
std::string Encoded(const char* codePage, const std::string& utf8) {
  const iconv_t convert = ::iconv_open(codePage, "UTF-8");
  std::string out(utf8.size() * 2, '\0');
  char* from = const_cast<char*>(utf8.data());
  char* to = out.data();
  std::size_t left = utf8.size(), room = out.size();
  const std::size_t converted = ::iconv(convert, &from, &left, &to, &room);
  ::iconv_close(convert);
  EXPECT_NE(converted, static_cast<std::size_t>(-1)) << codePage << ": " << utf8;
  out.resize(out.size() - room);
  return out;
}

// The texts of the log's status lines, in order.
std::vector<std::string> Statuses(const std::string& log) {
  std::vector<std::string> statuses;
  const std::string head = "\nstatus \"";
  for (std::size_t at = log.find(head); at != std::string::npos; at = log.find(head, at + 1)) {
    const std::size_t end = log.find("\"\n", at + head.size());
    statuses.push_back(log.substr(at + head.size(), end - at - head.size()));
  }
  return statuses;
}

class CairnsetCodePageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("cairnset-code-page-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(machine_ = dir_ / "machine");
    std::ofstream(dir_ / "README.TXT") << "read me";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Installs the script (bytes as saved) on the machine that the scenario lines set up: the
  // set-up page's Enter, "Install?" and the closing box answered; the exit status, the log in log_.
  int Install(const std::string& machineLines, const std::string& script) {
    std::ofstream(dir_ / "CAIRNSET.INI", std::ios::binary) << script;
    std::ofstream(dir_ / "s.scenario", std::ios::binary)
        << machineLines << "copy-in CAIRNSET.INI D:\\SETUP\\CAIRNSET.INI\ncopy-in README.TXT D:\\SETUP\\README.TXT\n"
        << "key enter\nbox ok\nbox ok\n";
    const std::string command = "timeout 60 " CAIRNSET_RUNNER " --root '" + machine_.string() + "' --scenario '" +
                                (dir_ / "s.scenario").string() + "' > '" + (dir_ / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    log_ = ReadHostFile(machine_ / "cairnset.log");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_, machine_;
  std::string log_;
};

TEST_F(CairnsetCodePageTest, AKoreanScriptOnAKoreanMachineMakesItsFoldersInHangul) {
  const std::string script = Encoded("CP949",
                                     "[GENERAL]\nLANGUAGE=KOREAN\nINSTALLDIR=C:\\\\배지도구\nINSTALLSET1=배지도구,SI\n\n"
                                     "[INSTALL-SCRIPT]\nMKDIR $A\nMKDIR $A\\\\보고서\n");
  ASSERT_EQ(Install("# a Korean machine\ncode-page 949\n", script), 0) << ReadHostFile(dir_ / "out.txt");
  for (const char* line : {"  1603 \"배지도구\"\n", "status \"'C:\\배지도구\\보고서' 디렉토리를 만듭니다.\"\n",
                           "change mkdir C:\\배지도구\nchange mkdir C:\\배지도구\\보고서\n", "end: WinMain returned 0\n"})
    EXPECT_NE(log_.find(line), std::string::npos) << line << " in\n" << log_;
  EXPECT_TRUE(fs::is_directory(machine_ / "C" / "배지도구" / "보고서"));
}

// A shell folder with a Korean name, and a value that the registry an earlier run left holds in
// kana, which both code pages have but write otherwise: the registry is read in the machine's
// code page, so the value is written back as it was.
TEST_F(CairnsetCodePageTest, AnEnglishScriptOnAKoreanMachineKeepsTheHangulOfItsShellFoldersAndRegistry) {
  std::ofstream(machine_ / "registry.json", std::ios::binary)
      << "{\"HKEY_CURRENT_USER\": {\"Software\": {\"BadgeTool\": {\"@values\": {\"Title\": {\"type\": \"REG_SZ\", "
         "\"data\": \"バッジ\"}}}}}}\n";
  ASSERT_EQ(Install("code-page 949\nshell-folder 2 \"C:\\시작 메뉴\\프로그램\"\n",
                    "[GENERAL]\nLANGUAGE=ENGLISH\nINSTALLSET1=BadgeTool,SI\n\n[INSTALL-SCRIPT]\nMKDIR $2\\\\BadgeTool\n"
                    "REGCREATE HKEY_CURRENT_USER Software\\\\BadgeTool\nREGSETVALSZ Menu $2\\\\BadgeTool\nREGCLOSE\n"),
            0)
      << ReadHostFile(dir_ / "out.txt");
  for (const char* line :
       {"status \"Create 'C:\\시작 메뉴\\프로그램\\BadgeTool' Directory.\"\n",
        "change mkdir C:\\시작 메뉴\\프로그램\\BadgeTool\n",
        "change reg set HKEY_CURRENT_USER\\Software\\BadgeTool [Menu] REG_SZ C:\\시작 메뉴\\프로그램\\BadgeTool\n"})
    EXPECT_NE(log_.find(line), std::string::npos) << line << " in\n" << log_;
  EXPECT_TRUE(fs::is_directory(machine_ / "C" / "시작 메뉴" / "프로그램" / "BadgeTool"));
  const std::string registry = ReadHostFile(machine_ / "registry.json");
  EXPECT_NE(registry.find("\"Menu\": {\"type\": \"REG_SZ\", \"data\": \"C:\\\\시작 메뉴\\\\프로그램\\\\BadgeTool\"},\n"
                          "          \"Title\": {\"type\": \"REG_SZ\", \"data\": \"バッジ\"}\n"),
            std::string::npos)
      << registry;
}

// A Japanese or Korean page breaks its status between any two characters, an English one at
// blanks that the break takes away: the log shows each status whole, with the folder's name as
// the change log names it.
TEST_F(CairnsetCodePageTest, EachStatusIsLoggedAsThePageWasGivenIt) {
  const std::string programs = "C:\\Users\\standin\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
  const std::string twoBlanks = "Badge  Tool  Reports  and  Sheets  of  the  Year  Twenty  Twenty  Five  Edition";
  const std::string longName = "名刺プラグインのサンプルデータとその説明書を収めるフォルダの長い名前です";
  const struct {
    const char* name;
    const char* machine;   // scenario lines
    const char* codePage;  // the script's
    const char* language;
    std::string commands;  // the script's, in UTF-8
    std::string folder;    // the one it makes
    std::vector<std::string> statuses;
  } cases[] = {
      {"Japanese, in a path with blanks", "", "CP932", "JAPANESE",
       "MKDIR \"$2\\\\成績表ツール\"\nFLCOPY README.TXT \"$2\\\\成績表ツール\\\\\"\n", programs + "\\成績表ツール",
       {programs + "\\成績表ツール ディレクトリを作成しています。",
        "README.TXT を " + programs + "\\成績表ツール\\README.TXT にコピー中です。"}},
      {"Korean on a Korean machine", "code-page 949\n", "CP949", "KOREAN", "MKDIR \"$2\\\\배지도구 보고서\"\n",
       programs + "\\배지도구 보고서", {"'" + programs + "\\배지도구 보고서' 디렉토리를 만듭니다."}},
      {"English, broken at two blanks", "", "CP932", "ENGLISH", "MKDIR \"C:\\\\" + twoBlanks + "\"\n",
       "C:\\" + twoBlanks, {"Create 'C:\\" + twoBlanks + "' Directory."}},
      {"English, broken inside a Japanese name", "", "CP932", "ENGLISH", "MKDIR \"C:\\\\" + longName + "\"\n",
       "C:\\" + longName, {"Create 'C:\\" + longName + "' Directory."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(machine_);
    const std::string script = std::string("[GENERAL]\nLANGUAGE=") + c.language +
                               "\nINSTALLSET1=Set,SI\n\n[INSTALL-SCRIPT]\n" + c.commands;
    EXPECT_EQ(Install(c.machine, Encoded(c.codePage, script)), 0) << ReadHostFile(dir_ / "out.txt");
    EXPECT_EQ(Statuses(log_), c.statuses) << log_;
    EXPECT_NE(log_.find("\nchange mkdir " + c.folder + "\n"), std::string::npos) << log_;
  }
}

}  // namespace
