// cairnset on a Japanese or a Korean machine (the scenario line code-page): the names of a script,
// of the shell folders and of the registry an earlier run left reach the machine's files and the
// log as they were written.

#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
