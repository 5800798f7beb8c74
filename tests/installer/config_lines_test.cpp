// The start-up file editor: line keys and the four edits, each as text before and after.

#include <gtest/gtest.h>

#include <string>

#include "installer/commands/ConfigLines.h"

namespace cairnset {
namespace {

// One edit of a file's text: what it was, the edit's arguments, what it must become.
struct EditCase {
  // Printed when a check fails, so a failing case is reported by its description rather than by
  // its position in the table.
  const char* name;
  std::string text;
  // The character that ends a line's key. The tests use '=' for key=value lines and ' ' for
  // command lines, though a SET line is keyed up to its '=' under either.
  char delimiter;
  // Null edits the text as a whole. Otherwise the edit works in the bracketed section of that
  // name, matched in any letter case, so "B" finds "[b]" and "386enh" finds "[386Enh]".
  const char* section;
  // The line to add, or for a delete only a carrier of the key to remove: "A=9" deletes "A=1".
  const char* line;
  // The whole text expected after the edit, with its line feeds and blank lines exactly as
  // written.
  std::string result;
};

// Names in Shift-JIS, the start-up files' code page. 表 (0x95 0x5C) and 予 (0x97 0x5C) end in
// the byte of a backslash; a program is still known by its whole file name.
#define NITTEIHYO "\x93\xFA\x92\xF6\x95\x5C"   // 日程表
// ICHIRAN is ICHIRANHYO without its last character, so a key must match a whole file name and not
// just its start.
#define ICHIRANHYO "\x88\xEA\x97\x97\x95\x5C"  // 一覧表
#define JIKANHYO "\x8E\x9E\x8A\xD4\x95\x5C"    // 時間表
#define YOTEIHYO "\x97\x5C\x92\xE8\x95\x5C"    // 予定表
#define ICHIRAN "\x88\xEA\x97\x97"              // 一覧

// A key drops a leading LH, a DEVICE= or DEVICEHIGH= word, any folder and any arguments. For
// example, "LH C:\OLD\MOUSE.COM /Y" loses "LH ", then " /Y", then "C:\OLD\", which leaves
// "MOUSE.COM". SET keeps its variable, REM and ';' lines are keyed by the whole line, and a lone
// "LH" has no key at all.
TEST(ConfigLinesTest, LineKeys) {
  struct Case {
    char delimiter;
    const char* line;
    const char* key;
  } cases[] = {
      {' ', "LH C:\\OLD\\MOUSE.COM /Y", "MOUSE.COM"},
      {' ', "C:\\WINDOWS\\WIN", "WIN"},
      {'=', "DEVICEHIGH=C:\\DOS\\HIMEM.SYS /TESTMEM:OFF", "HIMEM.SYS"},
      {'=', "device=C:\\NEW\\HIMEM.SYS", "HIMEM.SYS"},
      {'=', "SET TEMP=C:\\TEMP", "SET TEMP"},
      {' ', "SET TMP=C:\\TMP", "SET TMP"},
      {' ', "REM anything at all", "REM anything at all"},
      {'=', ";FILES=30", ";FILES=30"},
      {'=', "FILES=30", "FILES"},
      {'=', "load=", "load"},
      {' ', "PATH C:\\DOS;C:\\WINDOWS", "PATH"},
      {' ', "LH", ""},
      {' ', "", ""},
      {'=', "DEVICE=C:\\DRV\\" NITTEIHYO ".SYS", NITTEIHYO ".SYS"},
      {' ', "C:\\TOOLS\\" JIKANHYO ".EXE /Q", JIKANHYO ".EXE"},
      {' ', "LH C:\\" YOTEIHYO "\\" YOTEIHYO, YOTEIHYO},
      {'=', YOTEIHYO "=C:\\FONTS\\" YOTEIHYO ".FON", YOTEIHYO},
      {' ', "C:\\" ICHIRAN "\\" ICHIRAN ".EXE", ICHIRAN ".EXE"},
  };
  // The line goes into the failure message so that each failing case can be told apart.
  for (const Case& c : cases) EXPECT_EQ(LineKey(c.delimiter, c.line), c.key) << c.line;
  // Long lines are keyed by their first 511 bytes.
  EXPECT_EQ(LineKey('=', std::string(600, 'x') + "=1"), std::string(511, 'x'));
}

// A line whose key is already present is replaced in place. Otherwise the line goes after the last
// non-blank line before the last WIN line, or before any trailing blank lines. In an empty file it
// becomes "\n" plus the line, with no final line feed. A missing section is added at the end after
// a blank line.
TEST(ConfigLinesTest, AddedLinesReplaceTheirKeyOrGoBeforeWin) {
  const EditCase cases[] = {
      {"same program from another folder", "LH C:\\OLD\\MOUSE.COM\nC:\\WINDOWS\\WIN\n", ' ', nullptr,
       "LH C:\\NEW\\MOUSE.COM", "LH C:\\NEW\\MOUSE.COM\nC:\\WINDOWS\\WIN\n"},
      {"device replaces devicehigh", "FILES=30\nDEVICEHIGH=C:\\DOS\\HIMEM.SYS\n", '=', nullptr,
       "DEVICE=C:\\NEW\\HIMEM.SYS", "FILES=30\nDEVICE=C:\\NEW\\HIMEM.SYS\n"},
      {"set replaces its variable only", "SET TMP=C:\\T\nSET TEMP=C:\\OLD\n", ' ', nullptr, "SET TEMP=C:\\NEW",
       "SET TMP=C:\\T\nSET TEMP=C:\\NEW\n"},
      {"before the last WIN line", "ECHO OFF\nWIN\n\nWIN /3\n", ' ', nullptr, "C:\\NEW\\TOOL.EXE",
       "ECHO OFF\nWIN\nC:\\NEW\\TOOL.EXE\n\nWIN /3\n"},
      {"before a WIN line that comes first", "C:\\WINDOWS\\WIN\n", ' ', nullptr, "SET FOLIO=1",
       "SET FOLIO=1\nC:\\WINDOWS\\WIN\n"},
      {"end of text after the last line", "FILES=30\n\n\n", '=', nullptr, "BUFFERS=20", "FILES=30\nBUFFERS=20\n\n\n"},
      {"empty file", "", '=', nullptr, "DEVICE=C:\\NEW\\X.SYS", "\nDEVICE=C:\\NEW\\X.SYS"},
      {"new section at the end", "[windows]\nload=\n", '=', "Fonts", "Folio=FOLIO.FON",
       "[windows]\nload=\n\n[Fonts]\nFolio=FOLIO.FON\n"},
      {"end of an existing section", "[windows]\nload=\n\n[Fonts]\nA=A.FON\n", '=', "windows", "run=x",
       "[windows]\nload=\nrun=x\n\n[Fonts]\nA=A.FON\n"},
      {"key in the section only", "[a]\nx=1\n[b]\nx=2\n", '=', "B", "x=3", "[a]\nx=1\n[b]\nx=3\n"},
      {"another program's device stays", "DEVICE=C:\\DRV\\" NITTEIHYO ".SYS\n", '=', nullptr,
       "DEVICE=C:\\BADGE\\" ICHIRANHYO ".SYS",
       "DEVICE=C:\\DRV\\" NITTEIHYO ".SYS\nDEVICE=C:\\BADGE\\" ICHIRANHYO ".SYS\n"},
      {"another program stays", "C:\\TOOLS\\" JIKANHYO ".EXE\nWIN\n", ' ', nullptr, "C:\\BADGE\\" YOTEIHYO ".EXE /Q",
       "C:\\TOOLS\\" JIKANHYO ".EXE\nC:\\BADGE\\" YOTEIHYO ".EXE /Q\nWIN\n"},
      {"the same double-byte name from another folder", "DEVICE=C:\\OLD\\" ICHIRANHYO ".SYS\n", '=', nullptr,
       "DEVICE=C:\\BADGE\\" ICHIRANHYO ".SYS", "DEVICE=C:\\BADGE\\" ICHIRANHYO ".SYS\n"},
      {"another double-byte key stays", "[Fonts]\n" YOTEIHYO "=A.FON\n", '=', "Fonts", JIKANHYO "=B.FON",
       "[Fonts]\n" YOTEIHYO "=A.FON\n" JIKANHYO "=B.FON\n"},
  };
  // Each case edits its own copy, so no case sees another case's result.
  for (const EditCase& c : cases) {
    std::string text = c.text;
    AddConfigLine(text, c.delimiter, c.section, c.line);
    EXPECT_EQ(text, c.result) << c.name;
  }
}

// Only the first line with the key goes: "A=1\nB=2\nA=3\n" keeps "A=3". A section left holding
// only blank or whitespace lines loses its header as well, but the following section stays. A
// missing section or key leaves the text untouched. A last line that has no line feed is removed
// together with nothing but itself.
TEST(ConfigLinesTest, DeletedLinesTakeEmptySectionsWithThem) {
  const EditCase cases[] = {
      {"first line of the key", "A=1\nB=2\nA=3\n", '=', nullptr, "A=9", "B=2\nA=3\n"},
      {"last line without LF", "A=1\nB=2", '=', nullptr, "B", "A=1\n"},
      {"last key of a section", "[boot]\nshell=x\n[386Enh]\ndev=y\n", '=', "386enh", "dev=z", "[boot]\nshell=x\n"},
      {"section keeps other keys", "[a]\nx=1\ny=2\n[b]\n", '=', "a", "x", "[a]\ny=2\n[b]\n"},
      {"emptied middle section", "[a]\nx=1\n \t\n[b]\ny=2\n", '=', "a", "x", "[b]\ny=2\n"},
      {"missing section", "[a]\nx=1\n", '=', "b", "x", "[a]\nx=1\n"},
      {"missing key", "A=1\n", '=', nullptr, "C", "A=1\n"},
      {"another program's device stays", "DEVICE=C:\\DRV\\" NITTEIHYO ".SYS\n", '=', nullptr,
       "DEVICE=C:\\BADGE\\" ICHIRANHYO ".SYS", "DEVICE=C:\\DRV\\" NITTEIHYO ".SYS\n"},
      {"the program's own line, not another's", "C:\\TOOLS\\" JIKANHYO ".EXE\nC:\\BADGE\\" YOTEIHYO ".EXE\n", ' ',
       nullptr, "C:\\BADGE\\" YOTEIHYO ".EXE /Q", "C:\\TOOLS\\" JIKANHYO ".EXE\n"},
  };
  for (const EditCase& c : cases) {
    std::string text = c.text;
    DeleteConfigLine(text, c.delimiter, c.section, c.line);
    EXPECT_EQ(text, c.result) << c.name;
  }
}

#undef NITTEIHYO
#undef ICHIRANHYO
#undef JIKANHYO
#undef YOTEIHYO
#undef ICHIRAN

// Folders are compared in any letter case, with or without a trailing ';'. Adding puts "folder;"
// on the end of the PATH, SET PATH= or PATH= line, first supplying a ';' if one is missing. With
// no PATH line, a new "PATH folder;" goes before WIN or at the end. Deleting "c:\tools;" from
// "PATH C:\DOS;C:\TOOLS;C:\W" leaves "PATH C:\DOS;C:\W;", so a removal always leaves a trailing
// ';'.
TEST(ConfigLinesTest, PathEntries) {
  struct Case {
    const char* name;
    // True runs AddPathEntry and false runs DeletePathEntry, so one table holds both edits.
    bool add;
    std::string text;
    // A trailing ';' on the folder does not change the match, as the "c:\tools;" cases show.
    const char* folder;
    std::string result;
  } cases[] = {
      {"new PATH before WIN", true, "LH C:\\NEW\\MOUSE.COM\nC:\\WINDOWS\\WIN\n", "C:\\TOOLS;",
       "LH C:\\NEW\\MOUSE.COM\nPATH C:\\TOOLS;\nC:\\WINDOWS\\WIN\n"},
      {"appended", true, "PATH C:\\DOS\n", "C:\\TOOLS", "PATH C:\\DOS;C:\\TOOLS;\n"},
      {"a bare PATH line takes it after a blank", true, "PATH\n", "C:\\TOOLS", "PATH C:\\TOOLS;\n"},
      {"a PATH loaded high keeps its folders after its own name", true, "LH C:\\DOS\\PATH C:\\DOS\n", "C:\\TOOLS",
       "LH C:\\DOS\\PATH C:\\DOS;C:\\TOOLS;\n"},
      {"and finds them there", true, "LH C:\\DOS\\PATH C:\\TOOLS\n", "C:\\TOOLS", "LH C:\\DOS\\PATH C:\\TOOLS\n"},
      {"so does a bare PATH run from a folder with a = in its name", true, "C:\\A=B\\PATH\n", "C:\\TOOLS",
       "C:\\A=B\\PATH C:\\TOOLS;\n"},
      {"appended after a semicolon", true, "PATH C:\\DOS;\n", "C:\\TOOLS", "PATH C:\\DOS;C:\\TOOLS;\n"},
      {"already listed in another case", true, "PATH C:\\DOS;c:\\tools;C:\\W\n", "C:\\TOOLS;",
       "PATH C:\\DOS;c:\\tools;C:\\W\n"},
      {"a PATH= line is the PATH line", true, "PATH=C:\\DOS\n", "C:\\TOOLS", "PATH=C:\\DOS;C:\\TOOLS;\n"},
      {"a SET PATH= line too", true, "SET PATH=C:\\DOS;C:\\TOOLS\n", "c:\\tools", "SET PATH=C:\\DOS;C:\\TOOLS\n"},
      {"new PATH before a WIN line that comes first", true, "WIN /3", "C:\\TOOLS", "PATH C:\\TOOLS;\nWIN /3"},
      {"at the end without WIN", true, "ECHO OFF\n", "C:\\T", "ECHO OFF\nPATH C:\\T;\n"},
      {"removed", false, "PATH C:\\DOS;C:\\TOOLS;C:\\W\n", "c:\\tools;", "PATH C:\\DOS;C:\\W;\n"},
      {"removed last", false, "PATH C:\\DOS;C:\\TOOLS\n", "C:\\TOOLS", "PATH C:\\DOS;\n"},
      {"not listed", false, "PATH C:\\DOS\n", "C:\\TOOLS", "PATH C:\\DOS\n"},
      {"no PATH line", false, "ECHO\n", "C:\\TOOLS", "ECHO\n"},
  };
  // Each case starts from a fresh copy of its text.
  for (const Case& c : cases) {
    std::string text = c.text;
    if (c.add)
      AddPathEntry(text, c.folder);
    else
      DeletePathEntry(text, c.folder);
    EXPECT_EQ(text, c.result) << c.name;
  }
}

}  // namespace
}  // namespace cairnset
