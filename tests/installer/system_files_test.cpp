// The start-up files edited on disk: text mode, fallbacks, and the bytes written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InstallFixture.h"
#include "installer/commands/SystemFiles.h"

namespace cairnset {
namespace {

class SystemFilesTest : public testing::InstallFixture {
 protected:
  // Every test here starts from a begun script whose only section names English as its language,
  // so the edits run under an English script's reading.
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
         // Given no section, the LH line for MOUSE.COM takes the place of the old one rather than
         // being added beside it, as the expected text shows.
         AddConfigLineToFile(kAutoexecBat, nullptr, "LH C:\\NEW\\MOUSE.COM");
         // No PATH line exists yet, so one is made before the WIN line, and the entry keeps the
         // semicolon it was given.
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
    // Each case starts without its file, and an empty before leaves it absent rather than empty;
    // the last case relies on that to send the line to CONFIG.ADD.
    std::filesystem::remove(win::WinScript::HostPath(c.file));
    if (!c.before.empty()) Put(c.file, c.before);
    c.edit();
    EXPECT_EQ(Bytes(c.file), c.after) << c.name;
  }
  // The CONFIG.ADD fallback must not bring CONFIG.SYS into being.
  EXPECT_FALSE(Exists("C:\\CONFIG.SYS"));
}

// A start-up file of 220,035 bytes, as a machine that has seen many installations has.
std::string LongAutoexec() {
  std::string text = "@ECHO OFF\r\nPATH C:\\WINDOWS;C:\\DOS\r\n";
  // SET lines of 40 x's are added until the text reaches 220,030 bytes; the next step cuts the
  // last one short, so the five bytes of CRLF and WIN make exactly 220,035.
  for (int n = 0; text.size() < 220035 - 5; ++n) text += "SET V" + std::to_string(n) + "=" + std::string(40, 'x') + "\r\n";
  text.resize(220035 - 5);
  return text + "\r\nWIN";
}

// The edited file goes beside the old one, which stays whole until the new one is: a disk that
// fills, writes the system refuses, a read that stops short. The command is told as failed.
TEST_F(SystemFilesTest, AnEditThatCannotBeDoneWholeLeavesTheFileAsItWas) {
  const std::string before = LongAutoexec();
  struct Case {
    const char* name;
    std::function<void()> machine;
    const char* why;
  } cases[] = {
      {"a full disk", [] { win::WinScript::SetDrives({{'C', DRIVE_FIXED, 0}, {'D', DRIVE_CDROM, 0}}); },
       "C:\\AUTOEXEC.BAT could not be written: it stays as it was"},
      {"a disk with room for the new line but not for the new file",
       [] { win::WinScript::SetDrives({{'C', DRIVE_FIXED, 150 << 10}, {'D', DRIVE_CDROM, 0}}); },
       "C:\\AUTOEXEC.BAT could not be written: it stays as it was"},
      {"every write refused", [] { win::WinScript::FailFiles("C:\\*", ERROR_DISK_FULL, 0, win::kFileWrite); },
       "C:\\AUTOEXEC.BAT could not be written: it stays as it was"},
      {"a read that stops short", [] { win::WinScript::FailFiles("C:\\AUTOEXEC.BAT", ERROR_READ_FAULT, 100, win::kFileRead); },
       "C:\\AUTOEXEC.BAT could not be read whole: it stays as it was"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rebuilds the fixture, so the drives and failing files set up by one case never
    // reach the next.
    TearDown();
    SetUp();
    Put("C:\\AUTOEXEC.BAT", before);
    // This listing, taken before the edit, shows whether a partial new file was left beside the
    // old one.
    const std::string listed = Names("C:\\");
    c.machine();
    AddPathEntryToFile("C:\\BadgeTool");
    const std::string held = Bytes("C:\\AUTOEXEC.BAT");
    // Compared with == so that a mismatch prints only the size, not 220 KB of text.
    EXPECT_TRUE(held == before) << held.size() << " bytes";
    EXPECT_EQ(Names("C:\\"), listed);  // nothing left beside it
    // Each case records exactly one failure, naming the file and why it stays unchanged.
    EXPECT_EQ(testing::g_failures, std::vector<std::string>{c.why});
  }

  // With room, the new file takes the old one's place, its marks too.
  win::WinScript::ClearFailures();
  testing::g_failures.clear();
  win::WinScript::SetDrives({{'C', DRIVE_FIXED, 1 << 20}, {'D', DRIVE_CDROM, 0}});
  // The hidden and system marks set here must survive when the new file takes the old one's place.
  ASSERT_TRUE(SetFileAttributesA("C:\\AUTOEXEC.BAT", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  const std::string listed = Names("C:\\");
  AddPathEntryToFile("C:\\BadgeTool");
  const std::string after = Bytes("C:\\AUTOEXEC.BAT");
  const std::string start = "@ECHO OFF\r\nPATH C:\\WINDOWS;C:\\DOS;C:\\BadgeTool;\r\nSET V0=";
  EXPECT_EQ(after.substr(0, start.size()), start);
  // The 14 added bytes are the entry's 13, C:\BadgeTool;, plus the semicolon that now follows
  // C:\DOS.
  EXPECT_EQ(after.size(), before.size() + 14);
  EXPECT_EQ(Names("C:\\"), listed);
  EXPECT_EQ(GetFileAttributesA("C:\\AUTOEXEC.BAT") & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
            static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  EXPECT_TRUE(testing::g_failures.empty());
}

TEST_F(SystemFilesTest, DeletionsNeverMakeAFile) {
  // Each deletion targets a file that is absent, and neither the file nor its .ADD fallback may
  // appear afterwards.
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
  // Two answers are queued because only the two missing files raise a box; WIN.INI exists, though
  // empty, so its call returns 1 with no box.
  Answer(IDOK);
  Answer(IDOK);
  EXPECT_EQ(ShowMissingSystemFileNotice("$W\\\\WIN.INI", "WIN.INI", "WIN.ADD"), 1);
  EXPECT_EQ(ShowMissingSystemFileNotice("$R\\\\AUTOEXEC.BAT", "AUTOEXEC.BAT", "AUTOEXEC.ADD"), 0);
  EXPECT_EQ(ShowMissingSystemFileNotice("$R\\\\CONFIG.SYS", "CONFIG.SYS", "CONFIG.ADD"), 0);
  // Where the .ADD file exists the box names it; otherwise it points to the attached document.
  EXPECT_EQ(boxes_, (std::vector<std::string>{
                        "0x40 Cannot find 'AUTOEXEC.BAT' file.\nPlease refer to 'AUTOEXEC.ADD' document.",
                        "0x40 Cannot find 'CONFIG.SYS' file.\nPlease refer to attached document."}));
}

}  // namespace
}  // namespace cairnset
