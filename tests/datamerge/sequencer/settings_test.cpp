// FOLIX2Sequencer's settings file and its record-range dialog.
#include <commdlg.h>
#include <gtest/gtest.h>

#include "SequencerFixture.h"

namespace sequencer_test {
namespace {

using win::DialogStep;

class Settings : public SequencerFixture {};

// Confirming the dialog with no settings file shows the defaults and writes kDefaultIni; the shown
// texts are keyed by control id: 4 holds the CSV path, 8 the template path, 12 the start record
// and 14 the end record.
TEST_F(Settings, TheDefaultsAreWrittenExactlyAndWhatIsReadIsWrittenBackByteForByte) {
  Start();
  Configure({DialogStep::Enter()});
  EXPECT_EQ(GetFile(kIni), kDefaultIni);
  const auto& shown = win::WindowScript::Dialogs().back();
  EXPECT_EQ(shown.caption, "レコード番号を指定");
  EXPECT_EQ(shown.texts.at(4), "sample.csv");
  EXPECT_EQ(shown.texts.at(8), "sample.ai");
  EXPECT_EQ(shown.texts.at(12), "1");
  EXPECT_EQ(shown.texts.at(14), "999");

  // Shift-JIS bytes, a space inside a quoted path and five-digit records: comparing the whole file
  // with what was put shows that read-then-OK writes back the same bytes.
  const std::string custom = Sjis(
      "csvpath = \"C:\\データ\\名簿.csv\"\r\naippath = \"D:\\tpl\\a b.ai\"\r\nstartRecord = 40000\r\nendRecord = "
      "40010\r\n");
  PutFile(kIni, custom);
  Configure({DialogStep::Enter()});
  EXPECT_EQ(GetFile(kIni), custom);
  EXPECT_EQ(win::WindowScript::Dialogs().back().texts.at(12), "40000");
  EXPECT_EQ(win::WindowScript::Dialogs().back().texts.at(8), "D:\\tpl\\a b.ai");
}

TEST_F(Settings, LinesFollowTheSettingsRules) {
  Start();
  // A line starting with ' is skipped, tabs may stand around the key and "=", unknown keys and
  // blank lines are dropped, a repeated key keeps its last value, and a number is read up to its
  // first non-digit ("7, 8" gives 7, "12abc" gives 12).
  PutFile(kIni,
          "' a comment\r\n\tcsvpath\t=\"q r.csv\"\r\nunknown = 3\r\n\r\nstartRecord = 5\r\nstartRecord = 7, 8\r\n"
          "endRecord = 12abc\r\n");
  Configure({DialogStep::Enter()});
  // Whatever was read, the file is rewritten with all four keys in a fixed order, missing ones
  // (aippath here) at their defaults.
  EXPECT_EQ(GetFile(kIni),
            "csvpath = \"q r.csv\"\r\naippath = \"sample.ai\"\r\nstartRecord = 7\r\nendRecord = 12\r\n");
}

// The blanks the writer puts around "=" do not count against the line's 255 bytes; a line
// still too long is not read, so that OK never saves its value back cut.
TEST_F(Settings, LongPathsAreReadWholeOrNotAtAllNeverCut) {
  Start();
  // Counted without blanks, the line is 7 + 1 + 2 quotes + 245 = 255 bytes, so it is read; written
  // back with " = " it is 257.
  const std::string whole = "C:\\" + std::string(240, 'w') + ".c";  // 245 bytes: the line is 255
  // The same count gives 7 + 1 + 2 + 253 = 263 bytes, so this line is not read and the template
  // shown stays the default.
  const std::string tooLong = "C:\\" + std::string(247, 'l') + ".ai";  // 253 bytes
  ASSERT_EQ(whole.size(), 245u);
  PutFile(kIni, "csvpath = \"" + whole + "\"\r\naippath = \"" + tooLong + "\"\r\nstartRecord = 2\r\n");
  Configure({DialogStep::Enter()});
  EXPECT_EQ(win::WindowScript::Dialogs().back().texts.at(4), whole);
  EXPECT_EQ(win::WindowScript::Dialogs().back().texts.at(8), "sample.ai");
  // endRecord was never in the file, so OK writes its default 999.
  EXPECT_EQ(GetFile(kIni), "csvpath = \"" + whole + "\"\r\naippath = \"sample.ai\"\r\nstartRecord = 2\r\nendRecord = 999\r\n");
}

// What OK saves, the file gives back when the dialog opens again; a path whose line would pass
// 255 bytes is refused at OK, as a reversed range is, and nothing is saved.
TEST_F(Settings, APathTheFileWouldNotGiveBackIsRefusedAtOk) {
  struct Case {
    const char* name;
    int browse, shown;  // the "..." button and the control that shows its path
    std::size_t bytes;
    bool saved;
  };
  // 245 bytes is the limit on both paths, so each path is tried at 245 (saved) and above it
  // (refused).
  const Case cases[] = {
      {"CSV path of 245 bytes", 5, 4, 245, true},
      {"CSV path of 246 bytes", 5, 4, 246, false},
      {"CSV path of 255 bytes", 5, 4, 255, false},
      {"template path of 245 bytes", 9, 8, 245, true},
      {"template path of 246 bytes", 9, 8, 246, false},
      {"template path of 259 bytes, the longest a file dialog gives", 9, 8, 259, false},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no settings file, so Exists below sees only what this case saved.
    std::filesystem::remove(win::WinScript::HostPath(kIni));
    host::ClearAlerts();
    // Folders of 60 bytes at most, then the file.
    const std::string extension = c.shown == 4 ? ".csv" : ".ai";
    // For 246 bytes with ".csv": "C:" grows by 61-byte folders to 63, 124, 185 and stops since 185
    // + 70 >= 246; then "\\" + 56 n's + ".csv" makes 185 + 1 + 56 + 4 = 246.
    std::string path = "C:";
    while (path.size() + 70 < c.bytes) path += "\\" + std::string(60, 'p');
    path += "\\" + std::string(c.bytes - path.size() - 1 - extension.size(), 'n') + extension;
    ASSERT_EQ(path.size(), c.bytes);
    // The next file dialog opened answers with this path.
    win::WindowScript::AnswerFileName(path);
    Configure({DialogStep::Click(c.browse), DialogStep::Enter()});
    if (c.saved) {
      EXPECT_TRUE(host::Alerts().empty());
      // Reopened and cancelled, the dialog shows what the saved file gives back without saving
      // again.
      Configure({DialogStep::Escape()});
      EXPECT_EQ(win::WindowScript::Dialogs().back().texts.at(c.shown), path);
      continue;
    }
    ASSERT_EQ(host::Alerts().size(), 1u);
    EXPECT_NE(host::Alerts()[0].text.find(c.shown == 4 ? "差し込みファイル名 (CSV) が長すぎます" : "雛形ファイル名 (AI) が長すぎます"),
              std::string::npos);
    EXPECT_NE(host::Alerts()[0].text.find("245 バイトまで"), std::string::npos);
    // A result other than 1 means the dialog was not ended by OK.
    EXPECT_NE(win::WindowScript::Dialogs().back().result, 1);
    EXPECT_FALSE(Exists(kIni));
  }
}

TEST_F(Settings, CancelWritesNothingAndStartsNothing) {
  Start();
  Configure({DialogStep::Escape()});
  EXPECT_FALSE(Exists(kIni));
  host::Tick(10 * kTimerTicks);
  EXPECT_TRUE(fills.requests.empty());
  EXPECT_TRUE(Outputs().empty());
}

TEST_F(Settings, TheButtonsChooseAndClearThePaths) {
  Start();
  PutFile("C:\\data\\r.csv", "a\r\n");
  PutFile("C:\\tpl\\x.pdf", "{}");
  HWND dialog = nullptr;
  win::WindowScript::AnswerFileName(std::string("C:\\tpl\\x.pdf"));
  win::WindowScript::AnswerFileName(std::string("C:\\data\\r.csv"));
  // Queued answers are taken in order: 10 clears the template path, 9 browses and gets x.pdf, 6
  // clears the CSV path, 5 browses and gets r.csv; a start of 0 is saved as typed.
  Configure({DialogStep::Call([&](HWND d) { dialog = d; }), DialogStep::Click(10), DialogStep::Click(9),
             DialogStep::Click(6), DialogStep::Click(5), DialogStep::SetText(12, "0"), DialogStep::Enter()});
  const auto& files = win::WindowScript::FileNames();
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].filter, (std::vector<std::string>{"*.ai", "*.ai", "*.eps", "*.eps", "*.pdf", "*.pdf"}));
  // The template filter lists ai, eps and pdf pairs; index 3 is the pdf pair.
  EXPECT_EQ(files[0].filterIndex, 3u);
  EXPECT_EQ(files[1].filter, (std::vector<std::string>{"*.csv", "*.csv"}));
  EXPECT_EQ(files[1].filterIndex, 1u);
  for (const auto& f : files) {
    EXPECT_FALSE(f.save);
    EXPECT_EQ(f.owner, dialog);
    EXPECT_EQ(f.flags & (OFN_FILEMUSTEXIST | OFN_HIDEREADONLY), static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY));
    EXPECT_EQ(f.maxFile, 260u);
    EXPECT_EQ(f.maxFileTitle, 260u);
  }
  EXPECT_EQ(GetFile(kIni),
            "csvpath = \"C:\\data\\r.csv\"\r\naippath = \"C:\\tpl\\x.pdf\"\r\nstartRecord = 0\r\nendRecord = 999\r\n");

  // "C" empties a path; Cancel after it keeps the file as it was.
  Configure({DialogStep::Click(6), DialogStep::Click(10), DialogStep::Call([](HWND d) {
               // The buffer starts as "x", so an empty result proves the control was read and
               // found empty.
               char text[16] = "x";
               GetDlgItemTextA(d, 4, text, sizeof text);
               EXPECT_STREQ(text, "");
               GetDlgItemTextA(d, 8, text, sizeof text);
               EXPECT_STREQ(text, "");
             }),
             DialogStep::Escape()});
  // Escape left the file as the earlier OK wrote it.
  EXPECT_NE(GetFile(kIni).find("x.pdf"), std::string::npos);
}

// The command sits in a group under "Place Document", and the about item under MG_PLUGINS_ABOUT;
// menu texts are compared as Shift-JIS bytes.
TEST_F(Settings, MenusAndTimerAtStartUp) {
  Start();
  const host::MenuItemInfo* parent = host::FindMenuItemByNameOrText("FOLIX2_SEQUENCER_GROUP");
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->group, "Place Document");
  EXPECT_EQ(parent->text, Sjis("FOLIX 連続生成"));
  const host::MenuItemInfo* config = host::FindMenuItemByNameOrText("FOLIX2_SEQUENCER_CONFIG");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->group, "FOLIX2_SEQUENCER_GROUP");
  EXPECT_EQ(config->text, Sjis("レコード番号を指定して作成..."));
  const host::MenuItemInfo* about = host::FindMenuItemByNameOrText("FOLIX2Sequencer");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->group, "MG_PLUGINS_ABOUT");
}

}  // namespace
}  // namespace sequencer_test
