// Replacing a file whole through the stand-in Windows: the new file beside the target takes a name
// that no file of the folder has, whatever the target's name, and every failure leaves the
// target as it was and nothing beside it.
#include "frame/ReplaceFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostFile.h"
#include "win/testing/WinScript.h"

namespace {

const std::string kFolder = "C:\\Data\\";
const std::string kTemporaries = "*\\" + std::string(kReplacementPrefix) + "*" + kReplacementExtension;

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::WinScript::Reset();
    ASSERT_TRUE(CreateDirectoryA(kFolder.c_str(), nullptr));
  }
  static std::filesystem::path Host(const std::string& name) { return win::WinScript::HostPath(kFolder + name); }
  static void Put(const std::string& name, const std::string& text) { std::ofstream(Host(name), std::ios::binary) << text; }
  static ReplaceResult Replace(const std::string& name, const std::string& text) {
    return ReplaceFileContents((kFolder + name).c_str(), [&text](HFILE file) {
      return _lwrite(file, text.data(), static_cast<UINT>(text.size())) == text.size();
    });
  }
  static std::vector<std::string> Names() { return FolderNames(win::WinScript::HostPath(kFolder)); }
};

TEST_F(ReplaceFileTest, TheNewFileStandsOnNoOtherFileAndFitsBesideAnyName) {
  struct Case {
    const char* what;
    std::string name, utf8Name;  // the ANSI code page's name, and the same in UTF-8
    std::vector<std::string> neighbours;
  } cases[] = {
      {"the old suffixes and the bare prefix", "cards.csv", "cards.csv",
       {"cards.csv.new", "cards.csv.part", kReplacementPrefix}},
      {"the longest path", std::string(247, 'n') + ".ini", std::string(247, 'n') + ".ini", {}},  // 259 characters
      {"a last character whose trail byte is a backslash", "\x95\x5C.csv", "\xE8\xA1\xA8.csv", {}},  // 表
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win::WinScript::Reset();
    ASSERT_TRUE(CreateDirectoryA(kFolder.c_str(), nullptr));
    for (const std::string& n : c.neighbours) Put(n, "the user's own " + n);
    Put(c.utf8Name, "old");
    const std::vector<std::string> before = Names();

    EXPECT_EQ(Replace(c.name, "new"), ReplaceResult::kReplaced);
    EXPECT_EQ(ReadHostFile(Host(c.utf8Name)), "new");
    for (const std::string& n : c.neighbours) EXPECT_EQ(ReadHostFile(Host(n)), "the user's own " + n);
    EXPECT_EQ(Names(), before);
  }
}

// In a folder so deep that the usual new name would make the path too long, a target whose own
// path fits is still replaced beside itself, through a shorter name; a target past the limit is
// refused, and nothing is left.
TEST_F(ReplaceFileTest, ATargetWithinTheLengthLimitIsReplacedInTheDeepestFolder) {
  struct Case {
    const char* what;
    std::string name, utf8Name;
    std::size_t characters;  // of the whole path
    ReplaceResult result;
  } cases[] = {
      {"a short name", "A.CSV", "A.CSV", 259, ReplaceResult::kReplaced},
      {"a name of one character", "A", "A", 259, ReplaceResult::kReplaced},
      {"a double-byte name whose trail byte is a backslash", "\x95\x5C", "\xE8\xA1\xA8", 259,  // 表
       ReplaceResult::kReplaced},
      {"a path past the limit", "A.CSV", "A.CSV", 260, ReplaceResult::kCannotCreate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win::WinScript::Reset();
    const std::size_t nameCharacters = c.name.size() == c.utf8Name.size() ? c.name.size() : 1;
    std::string folder = "C:";
    while (c.characters - nameCharacters - folder.size() > 101) folder += "\\" + std::string(100, 'd');
    folder += "\\" + std::string(c.characters - nameCharacters - folder.size() - 2, 'd') + "\\";
    const std::filesystem::path host = win::WinScript::HostPath(folder);  // the target past the limit has none
    std::filesystem::create_directories(host);
    std::ofstream(host / c.utf8Name, std::ios::binary) << "old";

    EXPECT_EQ(ReplaceFileContents((folder + c.name).c_str(),
                                  [](HFILE file) { return _lwrite(file, "new", 3) == 3; }),
              c.result);
    EXPECT_EQ(ReadHostFile(host / c.utf8Name), c.result == ReplaceResult::kReplaced ? "new" : "old");
    EXPECT_EQ(FolderNames(host), std::vector<std::string>{c.utf8Name});
  }
}

TEST_F(ReplaceFileTest, ANameThatIsTakenIsPassedOver) {
  Put("a.ini", "old");
  win::WinScript::FailFiles(kTemporaries, ERROR_FILE_EXISTS, 1, win::kFileCreate);
  EXPECT_EQ(Replace("a.ini", "new"), ReplaceResult::kReplaced);
  EXPECT_EQ(ReadHostFile(Host("a.ini")), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"a.ini"});
}

TEST_F(ReplaceFileTest, EveryFailureLeavesTheTargetAndNothingBesideIt) {
  struct Case {
    const char* what;
    DWORD error;
    unsigned nth, ops;
    ReplaceResult result;
  } cases[] = {
      {"every name taken", ERROR_FILE_EXISTS, 0, win::kFileCreate, ReplaceResult::kCannotCreate},
      {"no room for a new file", ERROR_DISK_FULL, 0, win::kFileCreate, ReplaceResult::kCannotCreate},
      {"the write breaks off", ERROR_DISK_FULL, 1, win::kFileWrite, ReplaceResult::kIncomplete},
      {"the flush fails", ERROR_WRITE_FAULT, 2, win::kFileWrite, ReplaceResult::kIncomplete},
      {"the rename fails", ERROR_ACCESS_DENIED, 0, win::kFileMove, ReplaceResult::kNotMoved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win::WinScript::ClearFailures();
    Put("a.ini", "old");
    win::WinScript::FailFiles(kTemporaries, c.error, c.nth, c.ops);
    EXPECT_EQ(Replace("a.ini", "new"), c.result);
    EXPECT_EQ(ReadHostFile(Host("a.ini")), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.ini"});
    EXPECT_EQ(win::WinScript::OpenHandleCount(), 0u);
  }
}

}  // namespace
