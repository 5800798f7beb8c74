// The file commands on their own: patterns, expansion, the plug-ins folder rule, tree copies
// and removals around links, moves, merges, attributes and shortcuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "InstallFixture.h"
#include "installer/Paths.h"
#include "installer/commands/FileCommands.h"
#include "win/testing/NestedSandbox.h"
#include "win/testing/Szdd.h"

namespace cairnset {
namespace {

using win::WinScript;

// The sandbox lies four folders deep in a temporary folder of the test's own, where nothing
// but the sandbox may be when the test ends.
class FileCommandsTest : public testing::InstallFixture {
 protected:
  void SetUp() override {
    InstallFixture::SetUp();
    nest_.emplace();
    Folder("C:\\WINDOWS\\SYSTEM32");
    Folder("D:\\SETUP");
    Begin("[GENERAL]\nLANGUAGE=ENGLISH\n");
  }
  void TearDown() override {
    InstallFixture::TearDown();
    if (!nest_) return;
    EXPECT_EQ(nest_->Outside(), "") << "written outside the sandbox";
    nest_.reset();
  }

  // A set-up disk that takes writes, unlike the CD-ROM of the machine.
  static void UseFloppySetupDisk() {
    WinScript::SetDrives({{'C', DRIVE_FIXED, 100ull << 20}, {'D', DRIVE_REMOVABLE, 1ull << 20}});
  }

  std::optional<win::NestedSandbox> nest_;
};

TEST_F(FileCommandsTest, CopyPatternsFollowTheEightThreeRules) {
  for (const char* n : {"A.AIP", "A.BAK", "README", "x.txt"}) Put(std::string("D:\\SETUP\\SRC\\") + n, n);
  struct Case {
    const char* source;
    const char* destination;
    const char* copied;
  } cases[] = {
      {"SRC\\*.*", "C:\\T1\\", "A.AIP A.BAK x.txt "},  // no README
      {"SRC\\*", "C:\\T2\\", "README "},               // only README
      {"SRC\\*.AIP", "C:\\T3\\*.BAK", "A.BAK "},
      {"SRC\\x.txt", "C:\\T4\\y.doc", "y.doc "},
  };
  for (const Case& c : cases) {
    std::string folder = std::string(c.destination).substr(0, 5);
    Folder(folder);
    EXPECT_EQ(CopyFiles(c.destination, c.source, false, false), 1) << c.source;
    EXPECT_EQ(Names(folder), c.copied) << c.source;
  }
  EXPECT_EQ(Bytes("C:\\T3\\A.BAK"), "A.AIP");
}

TEST_F(FileCommandsTest, LzCopyExpandsAndTakesTheRecordedName) {
  Put("D:\\SETUP\\SETUP.EX_", win::PackSzddLiterals("MZ setup", 'E'));
  Put("D:\\SETUP\\ABC.DA_",
      std::string("SZDD\x88\xF0\x27\x33" "A\0\x09\0\0\0\x07" "ABC\xF0\xF3", 20));  // no recorded name
  Folder("C:\\Out");
  EXPECT_EQ(CopyFiles("C:\\Out\\", "SETUP.EX_", true, false), 1);
  EXPECT_EQ(Bytes("C:\\Out\\SETUP.EXE"), "MZ setup");
  EXPECT_FALSE(Exists("C:\\Out\\SETUP.EX_"));
  EXPECT_EQ(CopyFiles("C:\\Out\\Given.bin", "SETUP.EX_", true, false), 1);
  EXPECT_EQ(Bytes("C:\\Out\\Given.bin"), "MZ setup");
  EXPECT_EQ(CopyFiles("C:\\Out\\", "ABC.DA_", true, false), 1);
  EXPECT_EQ(Bytes("C:\\Out\\ABC.DA_"), "ABCABCABC");
}

TEST_F(FileCommandsTest, PlugInsFolderOfALocalisedHost) {
  const std::string host = "C:\\Program Files\\Adobe\\Adobe Illustrator 2024";
  for (const char* f : {"\\Zusatzmodule\\Illustrator Filters", "\\Zusatzmodule\\Illustrator Formats",
                        "\\Zusatzmodule\\Photoshop Filters", "\\Zusatzmodule\\Photoshop Effects",
                        "\\Zusatzmodule\\Photoshop Formats", "\\Other\\Illustrator A", "\\Other\\Illustrator B",
                        "\\Other\\Photoshop A"})
    Folder(host + f);
  Put("D:\\SETUP\\PLUG\\F.AIP", "f");
  EXPECT_EQ(CopyFiles((host + "\\Plug-ins\\").c_str(), "PLUG\\*.AIP", false, false), 1);
  EXPECT_EQ(Bytes(host + "\\Zusatzmodule\\F.AIP"), "f");
  EXPECT_FALSE(Exists(host + "\\Plug-ins"));
}

// "表Plug-ins\" ends in the bytes of "\Plug-ins\" (表 is 95 5C), but it is a name of its own: the
// copy goes where it was told, never to a host folder read from half a character.
TEST_F(FileCommandsTest, ANameEndingInPlugInsAfterADoubleByteCharacterIsNoPlugInsFolder) {
  g_setup->languageOffset = kJapanese;
  const std::string hyo = "\xE8\xA1\xA8";  // 表
  Folder("C:\\Illustrator\\" + hyo + "Plug-ins");
  Folder("C:\\Illustrator\\" + hyo + "X");
  for (const char* f : {"Illustrator A", "Illustrator B", "Photoshop A", "Photoshop B", "Photoshop C"})
    Folder("C:\\Illustrator\\" + hyo + hyo + "X\\" + f);
  Put("D:\\SETUP\\PLUG\\F.AIP", "f");
  EXPECT_EQ(CopyFiles("C:\\Illustrator\\\x95\x5CPlug-ins\\", "PLUG\\F.AIP", false, false), 1);
  EXPECT_EQ(Bytes("C:\\Illustrator\\" + hyo + "Plug-ins\\F.AIP"), "f");
  EXPECT_FALSE(Exists("C:\\Illustrator\\" + hyo + hyo + "X\\F.AIP"));
}

TEST_F(FileCommandsTest, TreesAreCopiedAndRemovedWithoutGoingThroughLinks) {
  Put("D:\\SETUP\\TREE\\README", "r");
  Put("D:\\SETUP\\TREE\\sub\\a.txt", "a");
  Put("C:\\Keep\\precious.txt", "p");
  WinScript::MakeJunction("D:\\SETUP\\TREE\\link", "C:\\Keep");
  EXPECT_EQ(CopyTree("C:\\App", "TREE", false), 1);
  EXPECT_EQ(Names("C:\\App"), "README sub ");  // dotless files too, no link
  EXPECT_EQ(Bytes("C:\\App\\sub\\a.txt"), "a");

  WinScript::MakeJunction("C:\\App\\link", "C:\\Keep");
  WinScript::SetReadOnly("C:\\App\\sub\\a.txt", true);
  RemoveTree("C:\\App");  // the read-only file stays: 32 rounds, then it gives up
  EXPECT_EQ(Names("C:\\App"), "sub ");
  EXPECT_EQ(Bytes("C:\\Keep\\precious.txt"), "p");
  WinScript::SetReadOnly("C:\\App\\sub\\a.txt", false);
  RemoveTree("C:\\App");
  EXPECT_FALSE(Exists("C:\\App"));
}

// A link named as the tree itself goes alone, whether the system would follow it or not, and
// however the name ends: separators after a name name the same entry.
TEST_F(FileCommandsTest, ATreeThatIsALinkIsRemovedAloneNeverWhatItPointsTo) {
  for (bool follow : {true, false}) {
    SCOPED_TRACE(follow ? "links followed" : "links refused");
    WinScript::FollowLinks(follow);
    Folder("C:\\Tools");
    Put("C:\\Keep\\precious.txt", "p");
    Put("C:\\Keep\\sub\\deep.txt", "d");
    WinScript::MakeJunction("C:\\Tools\\Link", "C:\\Keep");
    ASSERT_TRUE(std::filesystem::is_symlink(WinScript::HostPath("C:\\Tools\\Link")));
    for (const char* named : {"C:\\Tools\\Link", "C:\\Tools\\Link\\", "C:\\Tools\\Link\\\\", "C:\\Tools\\Link/",
                              "C:\\Tools\\Link\\.\\", "C:\\Tools\\Sub\\..\\Link\\\\"}) {
      RemoveTree(named);
      EXPECT_FALSE(std::filesystem::is_symlink(WinScript::HostPath("C:\\Tools\\Link"))) << named;
      EXPECT_EQ(Bytes("C:\\Keep\\precious.txt"), "p") << named;
      EXPECT_EQ(Bytes("C:\\Keep\\sub\\deep.txt"), "d") << named;
      WinScript::MakeJunction("C:\\Tools\\Link", "C:\\Keep");
    }
    RemoveTree("C:\\Tools\\Lin?");  // a pattern names no link
    EXPECT_TRUE(std::filesystem::is_symlink(WinScript::HostPath("C:\\Tools\\Link")));
    std::filesystem::remove(WinScript::HostPath("C:\\Tools\\Link"));
  }
}

// Tree copies never go through a link, the tree itself included; a move of a name that ends
// in a separator names no file and takes nothing from where a link points.
TEST_F(FileCommandsTest, TreeCopiesAndMovesOfALinkTakeNothingFromWhereItPoints) {
  for (bool follow : {true, false}) {
    SCOPED_TRACE(follow ? "links followed" : "links refused");
    WinScript::FollowLinks(follow);
    Folder("C:\\Tools");
    Put("C:\\Keep\\precious.txt", "p");
    WinScript::MakeJunction("C:\\Tools\\Link", "C:\\Keep");
    ASSERT_TRUE(std::filesystem::is_symlink(WinScript::HostPath("C:\\Tools\\Link")));
    for (const char* named : {"C:\\Tools\\Link", "C:\\Tools\\Link\\", "C:\\Tools\\Link\\\\", "C:\\Tools\\Link/"}) {
      SCOPED_TRACE(named);
      EXPECT_EQ(CopyTree("C:\\Copy", named, false), 1);
      EXPECT_FALSE(Exists("C:\\Copy\\precious.txt"));
      if (std::string(named).back() == 'k') continue;  // the link itself would move
      EXPECT_EQ(MoveFiles("C:\\Moved\\", named), 1);
      EXPECT_EQ(Bytes("C:\\Keep\\precious.txt"), "p");
      EXPECT_FALSE(Exists("C:\\Moved\\precious.txt"));
    }
    std::filesystem::remove(WinScript::HostPath("C:\\Tools\\Link"));
  }
}

TEST_F(FileCommandsTest, TreeRemovalNeverTakesARootOrTheSystemFolders) {
  Put("C:\\file.txt", "x");
  Put("C:\\WINDOWS\\win.ini", "w");
  Put("D:\\SETUP\\setup.ini", "s");
  g_setup->installDir[0] = 0;
  for (const char* path : {"", "C:\\", "C:", "\\", "C:\\WINDOWS", "c:\\windows\\.\\", "C:\\WINDOWS\\SYSTEM32",
                           "..\\..\\..", "C:\\WINDOWS\\..\\WINDOWS"})
    RemoveTree(path);
  EXPECT_TRUE(Exists("C:\\file.txt"));
  EXPECT_TRUE(Exists("C:\\WINDOWS\\win.ini"));
  EXPECT_TRUE(Exists("D:\\SETUP\\setup.ini"));
  // A Windows folder of full-width or Greek letters is the one named in their other case, as the
  // system finds it.
  const struct {
    const char* windowsUtf8;
    const char* named;
  } folders[] = {
      {"C:\\ＷＩＮ", "C:\\\x82\x97\x82\x89\x82\x8E"},  // ｗｉｎ
      {"C:\\ΩΣ", "C:\\\x83\xD6\x83\xD0"},                 // ωσ
  };
  for (const auto& f : folders) {
    WinScript::SetWindowsFolders(f.windowsUtf8, std::string(f.windowsUtf8) + "\\SYSTEM32");
    Put(std::string(f.windowsUtf8) + "\\SYSTEM32\\win.ini", "w");
    RemoveTree(f.named);
    RemoveTree((std::string(f.named) + "\\SYSTEM32").c_str());
    EXPECT_TRUE(Exists(std::string(f.windowsUtf8) + "\\SYSTEM32\\win.ini")) << f.windowsUtf8;
  }
  EXPECT_EQ(FullPath("sub\\..\\x"), "D:\\SETUP\\x");
  EXPECT_EQ(FullPath("C:x"), "C:\\x");
}

// A network path keeps its server and share as its root, so that the file made beside a target
// there lies on the share, and the share is never removed as a tree.
TEST_F(FileCommandsTest, ANetworkPathIsItsOwnRoot) {
  EXPECT_EQ(FullPath("\\\\server\\share\\dir\\..\\..\\..\\A.TXT"), "\\\\server\\share\\A.TXT");
  EXPECT_EQ(FullPath("//server/share/dir/A.TXT"), "\\\\server\\share\\dir\\A.TXT");
  EXPECT_EQ(FolderOf(FullPath("\\\\server\\share\\A.TXT")), "\\\\server\\share\\");
  EXPECT_EQ(FullPath("\\\\server\\share"), "\\\\server\\share\\");
  EXPECT_EQ(FullPath("\\\\server"), "");
}

TEST_F(FileCommandsTest, DestinationsAboveTheRootWriteNothingOutside) {
  Put("D:\\SETUP\\a.txt", "a");
  auto before = std::filesystem::directory_iterator(WinScript::SandboxRoot());
  std::size_t entries = std::distance(before, std::filesystem::directory_iterator());
  EXPECT_EQ(CopyFiles("..\\..\\..\\..\\", "a.txt", false, false), 1);
  Answer(IDIGNORE);
  EXPECT_EQ(MakeDirectory("..\\..\\..\\..\\evil"), 5);  // no folder above the root
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(WinScript::SandboxRoot()),
                          std::filesystem::directory_iterator()),
            static_cast<std::ptrdiff_t>(entries));
  EXPECT_EQ(nest_->Outside(), "");  // where a climb of four folders would have landed
  EXPECT_FALSE(WinScript::RefusedPaths().empty());
}

TEST_F(FileCommandsTest, MovesAndMerges) {
  UseFloppySetupDisk();  // the sources change where they are
  Put("D:\\SETUP\\m1.txt", "one ");
  Put("D:\\SETUP\\m2.txt", "two ");
  Put("D:\\SETUP\\m3.txt", "three");
  const auto first = WinScript::FileTimeOf(2001, 2, 3, 4, 5, 6);
  WinScript::SetWriteTime("D:\\SETUP\\m1.txt", first);
  Put("C:\\merged.txt", "old");
  Answer(IDOK);  // the existing destination
  MergeFiles("C:\\merged.txt", {"m1.txt", "m2.txt", "m3.txt"});
  EXPECT_EQ(Bytes("C:\\merged.txt"), "one two three");
  EXPECT_EQ(WinScript::WriteTime("C:\\merged.txt"), first);
  EXPECT_FALSE(Exists("D:\\SETUP\\m1.txt"));

  Put("D:\\SETUP\\mv.txt", "moved");
  WinScript::SetWriteTime("D:\\SETUP\\mv.txt", first);
  Put("C:\\Dest\\mv.txt", "old");
  WinScript::FailFiles("C:\\Dest\\mv.txt", ERROR_ACCESS_DENIED, 2, win::kFileMove);  // the move itself fails
  Answer(IDOK);
  EXPECT_EQ(MoveFiles("C:\\Dest\\", "mv.txt"), 1);
  EXPECT_EQ(Bytes("C:\\Dest\\mv.txt"), "old");  // put back
  EXPECT_EQ(Bytes("D:\\SETUP\\mv.txt"), "moved");
  WinScript::ClearFailures();
  Answer(IDOK);
  EXPECT_EQ(MoveFiles("C:\\Dest\\", "mv.txt"), 1);
  EXPECT_EQ(Bytes("C:\\Dest\\mv.txt"), "moved");
  EXPECT_EQ(WinScript::WriteTime("C:\\Dest\\mv.txt"), first);
  EXPECT_EQ(Names("C:\\Dest"), "mv.txt ");
  Put("D:\\SETUP\\Folder\\f.txt", "f");
  EXPECT_EQ(MoveFiles("C:\\Dest\\Moved", "Folder"), 1);  // a folder moves whole
  EXPECT_EQ(Bytes("C:\\Dest\\Moved\\f.txt"), "f");

  // A source that names the destination in full-width letters of the other case is the merged
  // file itself, which stays.
  Put("C:\\ＡＬＬ.TXT", "all ");
  Put("C:\\p.txt", "p");
  Answer(IDOK);
  MergeFiles("C:\\\x82\x60\x82\x6B\x82\x6B.TXT", {"C:\\\x82\x81\x82\x8C\x82\x8C.TXT", "C:\\p.txt"});  // ＡＬＬ, ａｌｌ
  EXPECT_EQ(Bytes("C:\\ＡＬＬ.TXT"), "all p");
  EXPECT_FALSE(Exists("C:\\p.txt"));
}

// The merged file is written beside the destination: a disk that fills half way through the
// second part, or one that takes no writes, leaves the old destination and both parts.
TEST_F(FileCommandsTest, AMergeThatCannotBeWrittenWholeKeepsTheDestinationAndItsSources) {
  const std::string part1(85 << 10, '1'), part2(90 << 10, '2');
  auto holds = [](const std::string& path, const std::string& bytes) {
    const std::string held = Bytes(path);
    EXPECT_TRUE(held == bytes) << path << " holds " << held.size() << " bytes";
  };
  struct Case {
    const char* name;
    std::function<void()> machine;
  } cases[] = {
      {"a disk that fills",
       [] { WinScript::SetDrives({{'C', DRIVE_FIXED, 150 << 10}, {'D', DRIVE_REMOVABLE, 1ull << 20}}); }},
      {"every write refused",
       [] {
         UseFloppySetupDisk();
         WinScript::FailFiles("C:\\*", ERROR_DISK_FULL, 0, win::kFileWrite);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Put("D:\\SETUP\\PART1.CSV", part1);
    Put("D:\\SETUP\\PART2.CSV", part2);
    Put("C:\\Data\\NAMES.CSV", "the old list");
    c.machine();
    Answer(IDOK);  // the existing destination
    MergeFiles("C:\\Data\\NAMES.CSV", {"PART1.CSV", "PART2.CSV"});
    EXPECT_EQ(Bytes("C:\\Data\\NAMES.CSV").substr(0, 80), "the old list");  // a cut merge prints 80 bytes
    EXPECT_EQ(Names("C:\\Data"), "NAMES.CSV ");
    holds("D:\\SETUP\\PART1.CSV", part1);
    holds("D:\\SETUP\\PART2.CSV", part2);
    EXPECT_EQ(testing::g_failures,
              std::vector<std::string>{"merging into C:\\Data\\NAMES.CSV failed: the disk is full; it and its sources "
                                       "stay as they were"});
  }
  // A source that names the destination is read into it, and stays as the merged file.
  WinScript::ClearFailures();
  WinScript::SetDrives({{'C', DRIVE_FIXED, 1ull << 20}, {'D', DRIVE_REMOVABLE, 1ull << 20}});
  Answer(IDOK);
  MergeFiles("C:\\Data\\NAMES.CSV", {"C:\\DATA\\names.csv", "PART1.CSV", "PART2.CSV"});
  holds("C:\\Data\\NAMES.CSV", "the old list" + part1 + part2);
  EXPECT_EQ(Names("C:\\Data"), "NAMES.CSV ");
  EXPECT_FALSE(Exists("D:\\SETUP\\PART1.CSV"));
  EXPECT_FALSE(Exists("D:\\SETUP\\PART2.CSV"));
}

// Sources that are there but held by another program cannot be opened: the merge leaves each
// of them out and says why, and with none left the destination stays as it was.
TEST_F(FileCommandsTest, AMergeOfSourcesHeldByAnotherProgramKeepsTheDestination) {
  UseFloppySetupDisk();  // the sources change where they are
  const std::string held = ": the file is in use by another program";
  struct Case {
    const char* name;
    const char* heldSources;  // a pattern of the sources that cannot be opened
    const char* merged;       // what the destination holds afterwards
    std::vector<std::string> failures;
    const char* left;  // the sources still on the disk
  } cases[] = {
      {"every source held", "D:\\SETUP\\PART?.CSV", "the old list",
       {"appending PART1.CSV to C:\\Data\\NAMES.CSV failed" + held,
        "appending PART2.CSV to C:\\Data\\NAMES.CSV failed" + held,
        "no source could be read: C:\\Data\\NAMES.CSV stays as it was"},
       "PART1.CSV PART2.CSV "},
      {"one source held", "D:\\SETUP\\PART1.CSV", "two", {"appending PART1.CSV to C:\\Data\\NAMES.CSV failed" + held},
       "PART1.CSV "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    UseFloppySetupDisk();
    Put("D:\\SETUP\\PART1.CSV", "one");
    Put("D:\\SETUP\\PART2.CSV", "two");
    Put("C:\\Data\\NAMES.CSV", "the old list");
    WinScript::FailFiles(c.heldSources, ERROR_SHARING_VIOLATION, 0, win::kFileOpen);
    Answer(IDOK);  // the existing destination
    MergeFiles("C:\\Data\\NAMES.CSV", {"PART1.CSV", "PART2.CSV"});
    EXPECT_EQ(Bytes("C:\\Data\\NAMES.CSV"), c.merged);
    EXPECT_EQ(Names("C:\\Data"), "NAMES.CSV ");  // nothing left beside it
    EXPECT_EQ(Names("D:\\SETUP"), c.left);
    EXPECT_EQ(testing::g_failures, c.failures);
  }
}

// A destination with no backslash before its name ("C:NAME", as a script written with single
// backslashes gives it) or with forward slashes lies where the system finds it, and so does the
// new file written beside it: never in the working folder, the set-up disk that takes no writes.
TEST_F(FileCommandsTest, ADestinationWithoutABackslashIsWrittenWhereTheSystemFindsIt) {
  struct Case {
    const char* name;
    const char* current;  // the working folder
    std::function<void()> command;
    const char* written;
  } cases[] = {
      {"LZCOPY to C:NAME", "D:\\SETUP", [] { CopyFiles("C:NEW.EXE", "D:\\SETUP\\SETUP.EX_", true, false); },
       "C:\\NEW.EXE"},
      {"LZCOPY to C:/folder/NAME", "D:\\SETUP",
       [] { CopyFiles("C:/Out/NEW.EXE", "D:\\SETUP\\SETUP.EX_", true, false); }, "C:\\Out\\NEW.EXE"},
      {"LZCOPY to C:NAME from a working folder on C:", "C:\\Work",
       [] { CopyFiles("C:NEW.EXE", "D:\\SETUP\\SETUP.EX_", true, false); }, "C:\\Work\\NEW.EXE"},
      {"FLCOPY to C:NAME", "D:\\SETUP", [] { CopyFiles("C:NEW.EXE", "D:\\SETUP\\SETUP.EXE", false, false); },
       "C:\\NEW.EXE"},
      {"MERGE into C:NAME", "D:\\SETUP", [] { MergeFiles("C:NEW.EXE", {"C:\\Out\\A.BIN", "C:\\Out\\B.BIN"}); },
       "C:\\NEW.EXE"},
      {"MERGE into C:/folder/NAME", "D:\\SETUP",
       [] { MergeFiles("C:/Out/NEW.EXE", {"C:\\Out\\A.BIN", "C:\\Out\\B.BIN"}); }, "C:\\Out\\NEW.EXE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Put("D:\\SETUP\\SETUP.EX_", win::PackSzddLiterals("MZ setup", 'E'));
    Put("D:\\SETUP\\SETUP.EXE", "MZ setup");
    Put("C:\\Out\\A.BIN", "MZ ");
    Put("C:\\Out\\B.BIN", "setup");
    Folder("C:\\Work");
    WinScript::SetCurrentDirectory(c.current);
    c.command();
    EXPECT_EQ(Bytes(c.written), "MZ setup");
    EXPECT_EQ(testing::g_failures, std::vector<std::string>{});
    for (const auto& e : std::filesystem::recursive_directory_iterator(WinScript::HostPath("C:\\")))
      EXPECT_EQ(e.path().filename().string().rfind("~", 0), std::string::npos) << e.path();  // nothing left beside
  }
}

// A source written with "/" or as "C:NAME" names the files the system finds there, and every
// file command that takes a pattern acts on them, as it does on the same path with backslashes.
TEST_F(FileCommandsTest, SourcesWithSlashesOrADriveAloneAreTheFilesTheSystemFinds) {
  struct Case {
    const char* name;
    const char* current;  // the working folder
    std::function<void()> command;
    std::function<void()> check;
  } cases[] = {
      {"FLMOVE from C:/folder/NAME", "D:\\SETUP", [] { MoveFiles("C:\\Badge\\R1.TXT", "C:/Badge/Sub/R1.TXT"); },
       [] {
         EXPECT_EQ(Bytes("C:\\Badge\\R1.TXT"), "r1");
         EXPECT_FALSE(Exists("C:\\Badge\\Sub\\R1.TXT"));
       }},
      {"REMOVE C:/folder/NAME", "D:\\SETUP", [] { RemoveFiles("C:/Badge/Sub/R1.TXT", false); },
       [] {
         EXPECT_FALSE(Exists("C:\\Badge\\Sub\\R1.TXT"));
         EXPECT_TRUE(Exists("C:\\Badge\\Sub\\R2.TXT"));
       }},
      {"FLCOPY C:/folder/*.TXT to C:/folder/*.BAK", "D:\\SETUP",
       [] { CopyFiles("C:/Out/*.BAK", "C:/Badge/Sub/*.TXT", false, false); },
       [] {
         EXPECT_EQ(Bytes("C:\\Out\\R1.BAK"), "r1");
         EXPECT_EQ(Bytes("C:\\Out\\R2.BAK"), "r2");
       }},
      {"FLCOPY from C:NAME", "C:\\Badge\\Sub", [] { CopyFiles("C:\\Out\\", "C:R2.TXT", false, false); },
       [] { EXPECT_EQ(Bytes("C:\\Out\\R2.TXT"), "r2"); }},
      {"LZCOPY to C:NAME taking the recorded name", "D:\\SETUP",
       [] { CopyFiles("C:SETUP.EX_", "D:\\SETUP\\SETUP.EX_", true, false); },
       [] { EXPECT_EQ(Bytes("C:\\SETUP.EXE"), "MZ setup"); }},
      {"SETATTRIBUTE C:/folder/NAME", "D:\\SETUP", [] { ApplyAttributes("C:/Badge/Sub/R1.TXT", "READONLY"); },
       [] {
         EXPECT_EQ(WinScript::Attributes("C:\\Badge\\Sub\\R1.TXT"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Put("D:\\SETUP\\SETUP.EX_", win::PackSzddLiterals("MZ setup", 'E'));
    Put("C:\\Badge\\Sub\\R1.TXT", "r1");
    Put("C:\\Badge\\Sub\\R2.TXT", "r2");
    Folder("C:\\Out");
    WinScript::SetCurrentDirectory(c.current);
    c.command();
    c.check();
    EXPECT_EQ(testing::g_failures, std::vector<std::string>{});
  }
}

// The characters of a UTF-8 text.
std::size_t Characters(const std::string& utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// "C:\d...\d..." of exactly that many characters.
std::string DeepFolder(std::size_t length) {
  std::string folder = "C:";
  while (length - folder.size() > 101) folder += "\\" + std::string(100, 'd');
  return folder + "\\" + std::string(length - folder.size() - 1, 'd');
}

// A path within the length limit (259 characters) is written even where the usual name of the
// file made beside it ("~CS0000.TMP", "NAME.$MV") would pass the limit: a shorter name, never
// the destination's own, takes its place. A path past the limit fails, says why, and loses nothing.
TEST_F(FileCommandsTest, APathWithinTheLengthLimitIsWrittenWhateverTheFileBesideIt) {
  struct Case {
    const char* name;
    std::string destination;  // code-page bytes
    std::string utf8;         // the same in UTF-8
    std::function<void(const std::string& destination)> command;
    const char* written;  // at 259 characters
  } cases[] = {
      {"MERGE into a name of five characters", "A.CSV", "A.CSV",
       [](const std::string& d) { MergeFiles(d.c_str(), {"C:\\Src\\A.BIN", "C:\\Src\\B.BIN"}); }, "ab"},
      {"MERGE into a name of one character", "A", "A",
       [](const std::string& d) { MergeFiles(d.c_str(), {"C:\\Src\\A.BIN", "C:\\Src\\B.BIN"}); }, "ab"},
      {"MERGE into a double-byte name", "\x82\xA0", "\xE3\x81\x82",  // あ
       [](const std::string& d) { MergeFiles(d.c_str(), {"C:\\Src\\A.BIN", "C:\\Src\\B.BIN"}); }, "ab"},
      {"LZCOPY", "A.EXE", "A.EXE", [](const std::string& d) { CopyFiles(d.c_str(), "C:\\Src\\A.EX_", true, false); },
       "MZ"},
      {"FLMOVE onto a file", "A.TXT", "A.TXT",
       [](const std::string& d) { MoveFiles(d.c_str(), "C:\\Src\\A.BIN"); }, "a"},
      {"FLMOVE onto a file named as the first shorter name", "~0000", "~0000",
       [](const std::string& d) { MoveFiles(d.c_str(), "C:\\Src\\A.BIN"); }, "a"},
  };
  for (const Case& c : cases) {
    for (std::size_t length : {259u, 260u}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(length) + " characters");
      TearDown();
      SetUp();
      const std::string folder = DeepFolder(length - 1 - Characters(c.utf8));
      const std::string destination = folder + "\\" + c.destination, utf8 = folder + "\\" + c.utf8;
      Folder(folder);
      Put("C:\\Src\\A.BIN", "a");
      Put("C:\\Src\\B.BIN", "b");
      Put("C:\\Src\\A.EX_", win::PackSzddLiterals("MZ", 'E'));
      if (std::string(c.name).rfind("FLMOVE", 0) == 0 && length == 259) {
        Put(utf8, "the old file");
        Answer(IDOK);  // write over it
      }
      c.command(destination);
      if (length == 259) {
        EXPECT_EQ(Bytes(utf8), c.written);
        EXPECT_EQ(testing::g_failures, std::vector<std::string>{});
        EXPECT_EQ(Names(folder), c.utf8 + " ");  // nothing left beside it
      } else {
        EXPECT_EQ(testing::g_failures.size(), 1u);
        for (const std::string& why : testing::g_failures)
          EXPECT_NE(why.find("the path is too long"), std::string::npos) << why;
        EXPECT_EQ(Names(folder), "");
        EXPECT_EQ(Names("C:\\Src"), "A.BIN A.EX_ B.BIN ");
      }
    }
  }
}

// A copy, an expansion or a tree copy that cannot finish leaves what stood at the destination
// (its marks too), or nothing: never a cut file that the host would load.
TEST_F(FileCommandsTest, ACopyThatCannotFinishLeavesWhatStoodThere) {
  const std::string plugin(200 << 10, 'p');
  struct Case {
    const char* name;
    std::function<int()> copy;
    const char* target;
    const char* old;  // null: none there before
    const char* why;
  } cases[] = {
      {"FLCOPY over a read-only file", [] { return CopyFiles("C:\\Plug\\", "PLUG\\F.AIP", false, false); },
       "C:\\Plug\\F.AIP", "the old plug-in", "copying PLUG\\F.AIP to C:\\Plug\\F.AIP failed: the disk is full"},
      {"FLCOPY to a new name", [] { return CopyFiles("C:\\Plug\\", "PLUG\\F.AIP", false, false); },
       "C:\\Plug\\F.AIP", nullptr, "copying PLUG\\F.AIP to C:\\Plug\\F.AIP failed: the disk is full"},
      {"LZCOPY over a read-only file", [] { return CopyFiles("C:\\Plug\\", "PLUG\\F.AI_", true, false); },
       "C:\\Plug\\F.AIP", "the old plug-in", "copying PLUG\\F.AI_ to C:\\Plug\\F.AIP failed: the disk is full"},
      {"LZCOPY to a new name", [] { return CopyFiles("C:\\Plug\\", "PLUG\\F.AI_", true, false); },
       "C:\\Plug\\F.AIP", nullptr, "copying PLUG\\F.AI_ to C:\\Plug\\F.AIP failed: the disk is full"},
      {"XFLCOPY", [] { return CopyTree("C:\\Plug", "TREE", false); }, "C:\\Plug\\F.AIP", nullptr,
       "copying TREE\\F.AIP to C:\\Plug\\F.AIP failed: the disk is full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    WinScript::SetDrives({{'C', DRIVE_FIXED, 150 << 10}, {'D', DRIVE_CDROM, 0}});
    Put("D:\\SETUP\\PLUG\\F.AIP", plugin);
    Put("D:\\SETUP\\PLUG\\F.AI_", win::PackSzddLiterals(plugin, 'P'));
    Put("D:\\SETUP\\TREE\\F.AIP", plugin);
    Folder("C:\\Plug");
    if (c.old != nullptr) {
      Put(c.target, c.old);
      WinScript::SetReadOnly(c.target, true);
      Answer(IDOK);  // write over it
    }
    EXPECT_EQ(c.copy(), 1);
    EXPECT_EQ(Bytes(c.target).substr(0, 80), c.old != nullptr ? c.old : "<missing>");  // a cut copy prints 80 bytes
    EXPECT_EQ(Names("C:\\Plug"), c.old != nullptr ? "F.AIP " : "");
    if (c.old != nullptr) {
      EXPECT_EQ(WinScript::Attributes(c.target) & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }
    EXPECT_EQ(testing::g_failures, std::vector<std::string>{c.why});
  }
}

// The log is the only place that tells of a single file's failure: it says why, in words.
TEST_F(FileCommandsTest, AFailedCopyOrMoveSaysWhy) {
  struct Case {
    const char* name;
    std::function<void()> machine;
    std::function<void()> command;
    const char* why;
  } cases[] = {
      {"FLCOPY onto a file held by another program",
       [] { WinScript::FailFiles("C:\\Plug\\F.AIP", ERROR_SHARING_VIOLATION, 0, win::kFileCopy); },
       [] { CopyFiles("C:\\Plug\\", "PLUG\\F.AIP", false, false); },
       "copying PLUG\\F.AIP to C:\\Plug\\F.AIP failed: the file is in use by another program"},
      {"FLCOPY to a disk that takes no writes", [] {}, [] { CopyFiles("D:\\", "PLUG\\F.AIP", false, false); },
       "copying PLUG\\F.AIP to D:\\F.AIP failed: access is denied"},
      {"FLCOPY into a folder that is not there", [] {}, [] { CopyFiles("C:\\None\\", "PLUG\\F.AIP", false, false); },
       "copying PLUG\\F.AIP to C:\\None\\F.AIP failed: the folder does not exist"},
      {"FLCOPY failing with an error without words",
       [] { WinScript::FailFiles("C:\\Plug\\F.AIP", 1234, 0, win::kFileCopy); },
       [] { CopyFiles("C:\\Plug\\", "PLUG\\F.AIP", false, false); },
       "copying PLUG\\F.AIP to C:\\Plug\\F.AIP failed: error 1234"},
      {"LZCOPY whose new file cannot be made",
       [] { WinScript::FailFiles("C:\\Plug\\~CS*", ERROR_ACCESS_DENIED, 0, win::kFileCreate); },
       [] { CopyFiles("C:\\Plug\\", "PLUG\\F.AI_", true, false); },
       "copying PLUG\\F.AI_ to C:\\Plug\\F.AIP failed: access is denied"},
      {"FLMOVE from a disk that takes no writes", [] {}, [] { MoveFiles("C:\\Plug\\", "PLUG\\F.AIP"); },
       "moving PLUG\\F.AIP to C:\\Plug\\F.AIP failed: access is denied"},
      {"FLMOVE onto a file held by another program",
       [] {
         UseFloppySetupDisk();
         Put("C:\\Plug\\F.AIP", "the old plug-in");
         WinScript::FailFiles("C:\\Plug\\F.AIP", ERROR_SHARING_VIOLATION, 0, win::kFileMove);
       },
       [this] {
         Answer(IDOK);  // write over it
         MoveFiles("C:\\Plug\\", "PLUG\\F.AIP");
       },
       "moving PLUG\\F.AIP to C:\\Plug\\F.AIP failed: the file is in use by another program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Put("D:\\SETUP\\PLUG\\F.AIP", "the plug-in");
    Put("D:\\SETUP\\PLUG\\F.AI_", win::PackSzddLiterals("the plug-in", 'P'));
    Folder("C:\\Plug");
    c.machine();
    c.command();
    EXPECT_EQ(testing::g_failures, std::vector<std::string>{c.why});
  }
  EXPECT_EQ(Bytes("C:\\Plug\\F.AIP"), "the old plug-in");  // the held file the last move met
}

TEST_F(FileCommandsTest, AttributesAndShortcuts) {
  UseFloppySetupDisk();  // the sources change where they are
  Put("D:\\SETUP\\a.txt", "a");
  Put("D:\\SETUP\\b.txt", "b");
  ApplyAttributes("*.txt", "hidden+readonly");
  EXPECT_EQ(WinScript::Attributes("D:\\SETUP\\a.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
  ApplyAttributes("a.txt", "NORMAL");
  EXPECT_EQ(WinScript::Attributes("D:\\SETUP\\a.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(WinScript::Attributes("D:\\SETUP\\b.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));

  CreateShortcut("C:\\Folio.lnk", "C:\\Missing.exe");
  EXPECT_FALSE(Exists("C:\\Folio.lnk"));
  Put("C:\\Folio.lnk", "stale");
  CreateShortcut("C:\\Folio.lnk", "D:\\SETUP\\a.txt");
  EXPECT_EQ(Bytes("C:\\Folio.lnk"), "target=D:\\SETUP\\a.txt");
  EXPECT_EQ(WinScript::CoInitializeCount(), WinScript::CoUninitializeCount());
}

TEST_F(FileCommandsTest, MakeDirectoryAsksAgainOnRetry) {
  WinScript::FailFiles("C:\\New", ERROR_ACCESS_DENIED, 1, win::kFileDirectory);
  Answer(IDRETRY);
  EXPECT_EQ(MakeDirectory("C:\\New"), 1);
  EXPECT_TRUE(Exists("C:\\New"));
  Answer(IDIGNORE);
  EXPECT_EQ(MakeDirectory("C:\\No\\Parent"), 5);
  EXPECT_EQ(boxes_[0], "0x42 Create 'C:\\New' Directory is Failed.\nAccess is denied or directory name is invalid.");
}

}  // namespace
}  // namespace cairnset
