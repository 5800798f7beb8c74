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
