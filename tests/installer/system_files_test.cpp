// The start-up files edited on disk: text mode, fallbacks, and the bytes written.
#include <gtest/gtest.h>

#include <string>

#include "InstallFixture.h"
#include "installer/SystemFiles.h"

namespace cairnset {
namespace {

class SystemFilesTest : public testing::InstallFixture {
 protected:
  void SetUp() override {
    InstallFixture::SetUp();
    Begin("[GENERAL]\nLANGUAGE=ENGLISH\n");
  }
};

TEST_F(SystemFilesTest, EditsKeepCrLfAndCutTheFile) {
  struct Case {
    const char* name;
    const char* file;
    std::string before;
    std::function<void()> edit;
    std::string after;
  } cases[] = {
      {"AutoexecReplacesByKeyAndPathGoesBeforeWin", "C:\\AUTOEXEC.BAT", "LH C:\\OLD\\MOUSE.COM\r\nC:\\WINDOWS\\WIN\r\n",
       [] {
         AddConfigLineToFile(kAutoexecBat, nullptr, "LH C:\\NEW\\MOUSE.COM");
         AddPathEntryToFile("C:\\TOOLS;");
       },
       "LH C:\\NEW\\MOUSE.COM\r\nPATH C:\\TOOLS;\r\nC:\\WINDOWS\\WIN\r\n"},
      {"WinIniSectionIsMade", "C:\\WINDOWS\\WIN.INI", "[windows]\r\nload=\r\n",
       [] { AddConfigLineToFile(kWinIni, "Fonts", "Folio=FOLIO.FON"); },
       "[windows]\r\nload=\r\n\r\n[Fonts]\r\nFolio=FOLIO.FON\r\n"},
      {"DeletionShortensTheFile", "C:\\WINDOWS\\SYSTEM.INI", "[boot]\r\nshell=x\r\n[386Enh]\r\ndevice=a.386\r\n",
       [] { DeleteConfigLineFromFile(kSystemIni, "386Enh", "device=a.386"); }, "[boot]\r\nshell=x\r\n"},
      {"PathEntryRemoved", "C:\\AUTOEXEC.BAT", "PATH C:\\A;C:\\TOOLS;C:\\B\r\n",
       [] { DeletePathEntryFromFile("c:\\tools"); }, "PATH C:\\A;C:\\B;\r\n"},
      {"ConfigWithoutFileGoesToTheAddFile", "C:\\CONFIG.ADD", "",
       [] { AddConfigLineToFile(kConfigSys, nullptr, "DEVICE=C:\\NEW\\X.SYS"); }, "\r\nDEVICE=C:\\NEW\\X.SYS"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(win::WinScript::HostPath(c.file));
    if (!c.before.empty()) Put(c.file, c.before);
    c.edit();
    EXPECT_EQ(Bytes(c.file), c.after) << c.name;
  }
  EXPECT_FALSE(Exists("C:\\CONFIG.SYS"));
}

TEST_F(SystemFilesTest, DeletionsNeverMakeAFile) {
  DeleteConfigLineFromFile(kConfigSys, nullptr, "DEVICE=X.SYS");
  DeletePathEntryFromFile("C:\\TOOLS");
  DeleteConfigLineFromFile(kWinIni, "Fonts", "Folio=FOLIO.FON");
  for (const char* f : {"C:\\CONFIG.SYS", "C:\\CONFIG.ADD", "C:\\AUTOEXEC.BAT", "C:\\AUTOEXEC.ADD", "C:\\WINDOWS\\WIN.INI",
                        "C:\\WINDOWS\\WIN.ADD"})
    EXPECT_FALSE(Exists(f)) << f;
}

TEST_F(SystemFilesTest, NoticesNameTheFileAndItsFallback) {
  Put("C:\\AUTOEXEC.ADD", "PATH C:\\X;\r\n");
  Put("C:\\WINDOWS\\WIN.INI", "");
  Answer(IDOK);
  Answer(IDOK);
  EXPECT_EQ(ShowMissingSystemFileNotice("$W\\\\WIN.INI", "WIN.INI", "WIN.ADD"), 1);
  EXPECT_EQ(ShowMissingSystemFileNotice("$R\\\\AUTOEXEC.BAT", "AUTOEXEC.BAT", "AUTOEXEC.ADD"), 0);
  EXPECT_EQ(ShowMissingSystemFileNotice("$R\\\\CONFIG.SYS", "CONFIG.SYS", "CONFIG.ADD"), 0);
  EXPECT_EQ(boxes_, (std::vector<std::string>{
                        "0x40 Cannot find 'AUTOEXEC.BAT' file.\nPlease refer to 'AUTOEXEC.ADD' document.",
                        "0x40 Cannot find 'CONFIG.SYS' file.\nPlease refer to attached document."}));
}

}  // namespace
}  // namespace cairnset
