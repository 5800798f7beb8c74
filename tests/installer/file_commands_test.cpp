// The file commands on their own: patterns, expansion, the plug-ins folder rule, tree copies
// and removals around links, moves, merges, attributes and shortcuts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "InstallFixture.h"
#include "installer/FileCommands.h"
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
  EXPECT_EQ(FullPath("sub\\..\\x"), "D:\\SETUP\\x");
  EXPECT_EQ(FullPath("C:x"), "C:\\x");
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
              std::vector<std::string>{"merging into C:\\Data\\NAMES.CSV failed: it and its sources stay as they were"});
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
       "C:\\Plug\\F.AIP", "the old plug-in", "copying PLUG\\F.AIP to C:\\Plug\\F.AIP failed"},
      {"FLCOPY to a new name", [] { return CopyFiles("C:\\Plug\\", "PLUG\\F.AIP", false, false); },
       "C:\\Plug\\F.AIP", nullptr, "copying PLUG\\F.AIP to C:\\Plug\\F.AIP failed"},
      {"LZCOPY over a read-only file", [] { return CopyFiles("C:\\Plug\\", "PLUG\\F.AI_", true, false); },
       "C:\\Plug\\F.AIP", "the old plug-in", "copying PLUG\\F.AI_ to C:\\Plug\\F.AIP failed"},
      {"LZCOPY to a new name", [] { return CopyFiles("C:\\Plug\\", "PLUG\\F.AI_", true, false); },
       "C:\\Plug\\F.AIP", nullptr, "copying PLUG\\F.AI_ to C:\\Plug\\F.AIP failed"},
      {"XFLCOPY", [] { return CopyTree("C:\\Plug", "TREE", false); }, "C:\\Plug\\F.AIP", nullptr,
       "copying TREE\\F.AIP to C:\\Plug\\F.AIP failed"},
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
