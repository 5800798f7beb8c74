// The tree commands (XREMOVE, XFLCOPY, XLZCOPY) of a Japanese installation: folders whose names
// end in a character whose second byte is that of a backslash (表 is 95 5C, ソ 83 5C), folders
// written with their own final backslash, a tree copied into itself, and what a removal that
// cannot finish left and why.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "InstallFixture.h"
#include "installer/commands/FileCommands.h"

namespace cairnset {
namespace {

using win::WinScript;

class TreeCommandsTest : public testing::InstallFixture {
 protected:
  void SetUp() override {
    InstallFixture::SetUp();
    Begin("[GENERAL]\n", kJapanese);
  }
};

// A folder name in the code page and the same in UTF-8 (the machine's side).
struct Name {
  const char* sjis;
  const char* utf8;
};

// The folder named is the tree, whatever byte its name ends in: never the files and folders
// beside it whose names begin the same way, never one level too deep, never its parent.
TEST_F(TreeCommandsTest, AFolderWhoseLastByteIsThatOfABackslashIsTheTreeAlone) {
  const Name names[] = {
      {"\x88\xEA\x97\x97\x95\x5C", "\xE4\xB8\x80\xE8\xA6\xA7\xE8\xA1\xA8"},  // 一覧表
      {"\x83\x5C", "\xE3\x82\xBD"},                                          // ソ
      {"\x8F\x5C", "\xE5\x8D\x81"},                                          // 十
      {"\x94\x5C", "\xE8\x83\xBD"},                                          // 能
      {"\x88\xEA\x97\x97", "\xE4\xB8\x80\xE8\xA6\xA7"},                      // 一覧
      {"\x93\xFA\x96\x7B", "\xE6\x97\xA5\xE6\x9C\xAC"},                      // 日本
  };
  for (const Name& n : names) {
    for (const char* separator : {"\\", "/"}) {
      SCOPED_TRACE(std::string(n.utf8) + " after " + separator);
      Afresh();
      const std::string u = n.utf8, folder = std::string("C:") + separator + n.sjis;
      Put("C:\\" + u + "\\A.TXT", "a");
      Put("C:\\" + u + "\\SUB\\B.TXT", "b");
      Put("C:\\" + u + "2020\\C.TXT", "c");
      Put("C:\\" + u + ".BAK", "k");
      Put("C:\\Src\\D.TXT", "d");

      EXPECT_EQ(CopyTree("C:\\Copy", folder.c_str(), false), 1);
      EXPECT_EQ(Names("C:\\Copy"), "A.TXT SUB ");
      EXPECT_EQ(Bytes("C:\\Copy\\SUB\\B.TXT"), "b");

      Folder("C:\\Dest");
      EXPECT_EQ(CopyTree((std::string("C:") + separator + "Dest" + separator + n.sjis).c_str(), "C:\\Src", false), 1);
      EXPECT_EQ(Names("C:\\Dest"), u + " ");
      EXPECT_EQ(Bytes("C:\\Dest\\" + u + "\\D.TXT"), "d");

      RemoveTree(folder.c_str());
      EXPECT_FALSE(Exists("C:\\" + u));
      EXPECT_EQ(Bytes("C:\\" + u + "2020\\C.TXT"), "c");
      EXPECT_EQ(Bytes("C:\\" + u + ".BAK"), "k");
      EXPECT_EQ(testing::g_failures, std::vector<std::string>{});
    }
  }
}

// The destination of a tree copy that lies inside its source, or is the source, is refused
// before anything is made: the copy would copy its own output, folder in folder, until a path
// grew too long. Names are compared whole and case ignored, as the system finds them.
TEST_F(TreeCommandsTest, ATreeIsNeverCopiedIntoItself) {
  const std::string hyo = "\x95\x5C", hyoUtf8 = "\xE8\xA1\xA8";  // 表
  struct Case {
    const char* name;
    std::string source, destination;
    bool expand;
    std::string why;       // empty: copied
    std::string copiedTo;  // the copy's folder, when copied
  } cases[] = {
      {"into a folder inside it", "C:\\A", "C:\\A\\B", false,
       "the destination C:\\A\\B lies inside the source C:\\A: a tree is never copied into itself", ""},
      {"expanded into a folder inside it", "C:\\A", "C:\\A\\B", true,
       "the destination C:\\A\\B lies inside the source C:\\A: a tree is never copied into itself", ""},
      {"into a folder deeper inside it, in other letters", "C:\\A", "c:\\a\\sub\\x", false,
       "the destination c:\\a\\sub\\x lies inside the source C:\\A: a tree is never copied into itself", ""},
      {"named from the working folder", "A", "C:\\A\\B", false,
       "the destination C:\\A\\B lies inside the source A: a tree is never copied into itself", ""},
      {"onto itself", "C:\\A", "c:\\a", false,
       "the destination c:\\a is the source C:\\A itself: a tree is never copied onto itself", ""},
      {"onto itself by another way", "C:\\A\\", "C:/A/SUB/..", false,
       "the destination C:/A/SUB/.. is the source C:\\A\\ itself: a tree is never copied onto itself", ""},
      {"a drive's root into a folder on it", "C:\\", "C:\\A\\B", false,
       "the destination C:\\A\\B lies inside the source C:\\: a tree is never copied into itself", ""},
      {"a double-byte name into a folder inside it", "C:/" + hyo, "C:/" + hyo + "/B", false,
       "the destination C:/" + hyo + "/B lies inside the source C:/" + hyo + ": a tree is never copied into itself",
       ""},
      // Letters the system takes for one name in either case: full-width, Greek and Cyrillic ones.
      {"full-width letters into a folder inside them, in the other case", "C:\\\x82\x81\x82\x82",
       "C:\\\x82\x60\x82\x61\\SUB", false,
       "the destination C:\\\x82\x60\x82\x61\\SUB lies inside the source C:\\\x82\x81\x82\x82: a tree is never "
       "copied into itself",
       ""},  // ａｂ and ＡＢ
      {"a Greek name onto itself, in the other case", "C:\\\x83\xBF", "C:\\\x83\x9F", false,
       "the destination C:\\\x83\x9F is the source C:\\\x83\xBF itself: a tree is never copied onto itself", ""},
      {"a Cyrillic name into a folder inside it, in the other case", "C:\\\x84\x74", "C:\\\x84\x44\\SUB", false,
       "the destination C:\\\x84\x44\\SUB lies inside the source C:\\\x84\x74: a tree is never copied into itself",
       ""},  // д and Д
      // Beside the source, with a name that begins as the source's does.
      {"into a folder beside it", "C:\\A", "C:\\AB", false, "", "C:\\AB"},
      {"a double-byte name into a folder beside it", "C:/" + hyo, "C:/" + hyo + "2", false, "",
       "C:\\" + hyoUtf8 + "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh();
    WinScript::SetCurrentDirectory("C:\\");
    Put("C:\\A\\F.TXT", "f");
    Put("C:\\A\\SUB\\G.TXT", "g");
    Put("C:\\" + hyoUtf8 + "\\F.TXT", "f");
    for (const char* other : {"ａｂ", "α", "д"}) Put(std::string("C:\\") + other + "\\F.TXT", "f");
    EXPECT_EQ(CopyTree(c.destination.c_str(), c.source.c_str(), c.expand), 1);
    if (c.why.empty()) {
      EXPECT_EQ(Bytes(c.copiedTo + "\\F.TXT"), "f");
      EXPECT_EQ(testing::g_failures, std::vector<std::string>{});
      continue;
    }
    EXPECT_EQ(testing::g_failures, std::vector<std::string>{c.why});
    EXPECT_EQ(Names("C:\\A"), "F.TXT SUB ");
    EXPECT_EQ(Names("C:\\A\\SUB"), "G.TXT ");
    EXPECT_EQ(Names("C:\\" + hyoUtf8), "F.TXT ");
    for (const char* other : {"ａｂ", "α", "д"}) EXPECT_EQ(Names(std::string("C:\\") + other), "F.TXT ") << other;
  }
}

// A lone backslash is the current drive's root, as the system reads it, and a folder written
// with its final backslash is that folder: "\\" is never made a network path, and "A\\" is
// never joined to its names with a second backslash.
TEST_F(TreeCommandsTest, AFolderEndingInItsOwnBackslashIsThatFolder) {
  Put("D:\\ROOT.TXT", "r");
  Put("C:\\A\\R.TXT", "a");
  WinScript::SetCurrentDirectory("D:\\SETUP");
  EXPECT_EQ(CopyTree("C:\\COPY", "\\", false), 1);
  EXPECT_EQ(Bytes("C:\\COPY\\ROOT.TXT"), "r");
  EXPECT_EQ(testing::g_failures, std::vector<std::string>{});

  WinScript::SetCurrentDirectory("C:\\");
  testing::g_statuses.clear();
  EXPECT_EQ(CopyTree("B\\", "A\\", false), 1);
  EXPECT_EQ(Bytes("C:\\B\\R.TXT"), "a");
  ASSERT_EQ(testing::g_statuses.size(), 1u);
  EXPECT_NE(testing::g_statuses[0].find("A\\R.TXT"), std::string::npos) << testing::g_statuses[0];
  EXPECT_NE(testing::g_statuses[0].find("B\\R.TXT"), std::string::npos) << testing::g_statuses[0];
  EXPECT_EQ(testing::g_statuses[0].find("\\\\"), std::string::npos) << testing::g_statuses[0];

  // Into the root of the current drive, the set-up disk, which takes no writes.
  WinScript::SetCurrentDirectory("D:\\SETUP");
  EXPECT_EQ(CopyTree("\\", "C:\\A", false), 1);
  EXPECT_EQ(testing::g_failures, std::vector<std::string>{"copying C:\\A\\R.TXT to \\R.TXT failed: access is denied"});
  EXPECT_FALSE(Exists("D:\\R.TXT"));
}

// A removal that cannot finish names what stayed and why: the first entry of the last round,
// and how many more stayed of themselves (not the folders that stay only for what they hold).
TEST_F(TreeCommandsTest, ARemovalThatCannotFinishNamesWhatStayedAndWhy) {
  const std::string ichiran = "\x88\xEA\x97\x97\x95\x5C", ichiranUtf8 = "\xE4\xB8\x80\xE8\xA6\xA7\xE8\xA1\xA8";
  struct Case {
    const char* name;
    std::string folder;  // as the script names it
    std::function<void()> machine;
    std::string why;
    std::string left;  // what stays in C:\Old
  } cases[] = {
      {"a read-only file", "C:\\Old",
       [] { WinScript::SetReadOnly("C:\\Old\\SUB\\A.TXT", true); },
       "the folder C:\\Old could not be removed whole: C:\\Old\\SUB\\A.TXT stays (access is denied)", "SUB "},
      {"three read-only files", "C:\\Old",
       [] {
         WinScript::SetReadOnly("C:\\Old\\SUB\\A.TXT", true);
         Put("C:\\Old\\B.TXT", "b");
         Put("C:\\Old\\C.TXT", "c");
         WinScript::SetReadOnly("C:\\Old\\B.TXT", true);
         WinScript::SetReadOnly("C:\\Old\\C.TXT", true);
       },
       "the folder C:\\Old could not be removed whole: C:\\Old\\B.TXT stays (access is denied), and 2 more",
       "B.TXT C.TXT SUB "},
      {"a file held by another program", "C:\\Old",
       [] { WinScript::FailFiles("C:\\Old\\SUB\\A.TXT", ERROR_SHARING_VIOLATION, 0, win::kFileDelete); },
       "the folder C:\\Old could not be removed whole: C:\\Old\\SUB\\A.TXT stays (the file is in use by another "
       "program)",
       "SUB "},
      {"a folder that cannot be removed", "C:\\Old",
       [] { WinScript::FailFiles("C:\\Old\\SUB", ERROR_ACCESS_DENIED, 0, win::kFileDelete); },
       "the folder C:\\Old could not be removed whole: C:\\Old\\SUB stays (access is denied)", "SUB "},
      {"a folder whose name begins with a dot", "C:\\Old", [] { Put("C:\\Old\\.cache\\X", "x"); },
       "the folder C:\\Old could not be removed whole: C:\\Old\\.cache stays (a folder whose name begins with a dot "
       "is never entered)",
       ".cache "},
      {"the emptied folder itself", "C:\\Old",
       [] { WinScript::FailFiles("C:\\Old", ERROR_ACCESS_DENIED, 0, win::kFileDelete); },
       "the folder C:\\Old could not be removed: access is denied", ""},
      {"a read-only file in a folder named in Japanese", "C:\\Old\\" + ichiran,
       [=] {
         Put("C:\\Old\\" + ichiranUtf8 + "\\R.TXT", "r");
         WinScript::SetReadOnly("C:\\Old\\" + ichiranUtf8 + "\\R.TXT", true);
       },
       "the folder C:\\Old\\" + ichiran + " could not be removed whole: C:\\Old\\" + ichiran +
           "\\R.TXT stays (access is denied)",
       "SUB " + ichiranUtf8 + " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Afresh();
    Put("C:\\Old\\SUB\\A.TXT", "a");
    c.machine();
    RemoveTree(c.folder.c_str());
    EXPECT_EQ(testing::g_failures, std::vector<std::string>{c.why});
    EXPECT_EQ(Names("C:\\Old"), c.left);
  }
}

}  // namespace
}  // namespace cairnset
