// The flyout menu's scripts: the option dialogs 16053 and 16054, what they store and write to
// FOLIX2Script.ini, and the image and barcode / QR code scripts they put into the box.
#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "datamerge/common/ScriptOptions.h"

namespace script_test {
namespace {

using win::DialogStep;

const char kDefaultFile[] =
    "objtype = 0\r\n"
    "horizontal_alignment = 0\r\n"
    "vertical_alignment = 0\r\n"
    "place_linkimage = 1\r\n"
    "barcode_barcode_type = 0\r\n"
    "barcode_barcode_toji = 0\r\n"
    "barcode_barcode_size = 1\r\n"
    "barcode_barcode_trunc_height = 5\r\n"
    "barcode_barcode_option_text = \"\"\r\n"
    "barcode_barcode_fuse_ocr_text = 1\r\n"
    "barcode_barcode_fuse_check_digit = 1\r\n"
    "barcode_barcode_fuse_trunc_height = 0\r\n"
    "qrcode_qr_ecclevel = 1\r\n"
    "qrcode_qr_version = 0\r\n"
    "qrcode_qr_encodemode = 0\r\n"
    "qrcode_qr_cellsize = 0.5\r\n"
    "qrcode_qr_option_text = \"\"\r\n"
    "qrcode_qr_showhrtext = 1\r\n";

class ScriptTags : public ScriptFixture {
 protected:
  // Chooses the flyout item with the dialog's answer waiting; the box's text afterwards.
  std::string Build(uint32_t item, std::vector<DialogStep> steps) {
    // The answer has to be queued before the flyout item is chosen, because the dialog runs
    // modally inside ChooseFlyoutItem and takes its steps from the queue. Item 1 is answered as
    // dialog 16053 (the image dialog) and any other item as 16054 (the barcode / QR code dialog).
    win::WindowScript::AnswerDialog(std::move(steps), item == 1 ? 16053 : 16054);
    EXPECT_EQ(host::ChooseFlyoutItem(ScriptPanel()->handle, item), kNoErr);
    // Every queued step must be used up. A step left over means the dialog closed sooner than the
    // test planned, for example when a refusal did not keep it open.
    EXPECT_EQ(win::WindowScript::PendingDialogAnswers(), 0u);
    // The text is read right away, before any tick, so it is what the dialog put in the box and
    // not what a frame has stored.
    return BoxText();
  }
  // IsWindowVisible returns a BOOL, so it is compared with FALSE rather than cast.
  static bool Shown(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }
  // Reads a combo box's list, in order, through CB_GETCOUNT and CB_GETLBTEXT. Each entry is read
  // into a 128-unit UTF-16 buffer and turned into UTF-8.
  static std::vector<std::string> Entries(HWND dialog, int id) {
    std::vector<std::string> entries;
    const int count = static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char16_t text[128] = {};
      SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      entries.push_back(Utf8(text));
    }
    return entries;
  }
};

// The dialog only fills the box. The frame's tag is written by the tick that follows, and the box
// keeps the same text after that tick.
TEST_F(ScriptTags, TheDefaultsGiveTheBarcodeScriptWhichTheNextTickStores) {
  // The rectangle is left, top, right, bottom, so this frame is 100 x 50.
  Art* frame = AreaFrame(layer->group, "", RealRect{100, 700, 200, 650});
  frame->selected = true;
  StartScript();
  // This tick lets the plugin pick up the selected frame, so the next tick's store has a frame to
  // go to.
  Tick();
  const std::string expected =
      "<HTML><BODY><BARCODE TYPE=JAN_LONG TOJI=RIGHT ELEMENTSIZE=1 DATA=\"[barcode_data]\" SHOWHRTEXT=TRUE "
      "CHECKDIGIT=TRUE></BODY></HTML>";
  // With the default options (objtype 0), Enter accepts the barcode kind, which gives JAN_LONG
  // with the default placeholder.
  EXPECT_EQ(Build(2, {DialogStep::Enter()}), expected);
  // The file is compared byte for byte, so kDefaultFile's key order, spacing and CR LF line ends
  // are all part of what is checked.
  EXPECT_EQ(GetFile(kOptionsFile), kDefaultFile);  // OK writes the options
  EXPECT_EQ(ScriptOf(frame), "");
  Tick();
  EXPECT_EQ(ScriptOf(frame), expected);
  EXPECT_EQ(BoxText(), expected);
}

TEST_F(ScriptTags, ScriptsFollowTheOptionsAndTheBoxsPlaceholder) {
  // The frame's width is 200.27 - 100 = 100.27 and its height is 700 - 649.96 = 50.04. The cell
  // shows these as WIDTH=100.2 and HEIGHT=50, cut to tenths rather than rounded.
  Art* frame = AreaFrame(layer->group, "", RealRect{100, 700, 200.27, 649.96});  // 100.27 x 50.04
  frame->selected = true;
  StartScript();
  Tick();
  // Each case gives a trace label, the text typed into the box first, the flyout item, the dialog
  // steps and the script the box should hold afterwards.
  struct Case {
    const char* what;
    std::string box;
    uint32_t item;
    std::vector<DialogStep> steps;
    std::string script;
  } cases[] = {
      {"a plain image", "", 1, {DialogStep::Enter()}, "<HTML><BODY><IMG SRC=\"file://[image_path]\"></BODY></HTML>"},
      {"an image in a centred cell of the frame's size cut to tenths",
       "",
       1,
       {DialogStep::Select(6, 1), DialogStep::Enter()},
       "<HTML><BODY><TABLE CELLPADDING=0 CELLSPACING=0><TR><TD WIDTH=100.2 HEIGHT=50 ALIGN=CENTER VALIGN=TOP>"
       "<IMG SRC=\"file://[image_path]\"></TD></TR></TABLE></BODY></HTML>"},
      {"the box's first bracketed name", "前[品番]後[次]", 1, {DialogStep::Enter()},
       "<HTML><BODY><IMG SRC=\"file://[品番]\"></BODY></HTML>"},
      {"an image never takes the barcode's placeholder", "[barcode_data]", 1, {DialogStep::Enter()},
       "<HTML><BODY><IMG SRC=\"file://[image_path]\"></BODY></HTML>"},
      {"a barcode never takes the image's placeholder", "<IMG SRC=\"file://[image_path]\">", 2, {DialogStep::Enter()},
       "<HTML><BODY><BARCODE TYPE=JAN_LONG TOJI=RIGHT ELEMENTSIZE=1 DATA=\"[barcode_data]\" SHOWHRTEXT=TRUE "
       "CHECKDIGIT=TRUE></BODY></HTML>"},
      {"an open bracket without a close", "[品番", 2, {DialogStep::Enter()},
       "<HTML><BODY><BARCODE TYPE=JAN_LONG TOJI=RIGHT ELEMENTSIZE=1 DATA=\"[barcode_data]\" SHOWHRTEXT=TRUE "
       "CHECKDIGIT=TRUE></BODY></HTML>"},
      {"a QR code of automatic version", "", 2, {DialogStep::Select(4, 1), DialogStep::Enter()},
       "<HTML><BODY><BARCODE TYPE=QRCODE ECCLEVEL=M VERSION=AUTO ENCODEMODE=AUTO SHOWHRTEXT=TRUE CELLSIZE=0.5 "
       "DATA=\"[barcode_data]\"></BODY></HTML>"},
      {"a QR code of version 7 with an item",
       "[コード]",
       2,
       {DialogStep::Select(4, 1), DialogStep::Select(38, 3), DialogStep::Select(40, 7), DialogStep::Select(42, 4),
        DialogStep::SetText(44, "0.75mm"), DialogStep::Check(47, 0), DialogStep::SetText(46, "a b"),
        DialogStep::Enter()},
       "<HTML><BODY><BARCODE TYPE=QRCODE ECCLEVEL=H VERSION=7 ENCODEMODE=KANJI SHOWHRTEXT=FALSE CELLSIZE=0.75 "
       "DATA=\"[コード]\" ITEM=\"a b\"></BODY></HTML>"},
      {"a barcode with every switch in a bottom-right cell",
       "",
       2,
       {DialogStep::Select(6, 2), DialogStep::Select(8, 2), DialogStep::Select(23, 28),
        DialogStep::SetText(25, "1.5"), DialogStep::SetText(28, "15.9"), DialogStep::SetText(33, "x y"),
        DialogStep::Check(34, 0), DialogStep::Check(35, 0), DialogStep::Check(36, 1), DialogStep::Enter()},
       "<HTML><BODY><TABLE CELLPADDING=0 CELLSPACING=0><TR><TD WIDTH=100.2 HEIGHT=50 ALIGN=RIGHT VALIGN=BOTTOM>"
       "<BARCODE TYPE=RSS_14_OMNIDIRCTIONAL TOJI=RIGHT ELEMENTSIZE=1.5 DATA=\"[barcode_data]\" ITEM=\"x y\" "
       "SHOWHRTEXT=FALSE CHECKDIGIT=FALSE TRUNCHEIGHT=15.9></TD></TR></TABLE></BODY></HTML>"},
      {"a barcode kind left unselected adds no TYPE",
       "",
       2,
       {DialogStep::Select(23, -1), DialogStep::Enter()},
       "<HTML><BODY><BARCODE TOJI=RIGHT ELEMENTSIZE=1 DATA=\"[barcode_data]\" SHOWHRTEXT=TRUE "
       "CHECKDIGIT=TRUE></BODY></HTML>"},
  };
  // The cases share one frame and one running plugin, so each case has to reset the state a
  // previous case left behind.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // OK stores the dialog's choices in the plugin's options, and the next dialog opens with them.
    // Resetting to the defaults keeps one case's selections out of the next.
    Script()->options = datamerge::ScriptOptions{};
    // The script takes its placeholder from the box's first complete bracketed name. For example,
    // "前[品番]後[次]" gives [品番], while "[品番" with no close falls back to the default placeholder.
    TypeInBox(c.box);
    EXPECT_EQ(Build(c.item, std::move(c.steps)), c.script);
  }
}

// Combo 4 picks the kind (index 0 gives a barcode, 1 gives a QR code), and only that kind's
// controls are shown.
TEST_F(ScriptTags, TheBarcodeDialogShowsTheGroupOfTheChosenKind) {
  StartScript();
  // For kind 0, ids 22 to 36 (without 30 and 31) must be visible; for kind 1, ids 37 to 47. Ids 4,
  // 6, 8 and 48 show for both kinds.
  auto groups = [](HWND d, int kind) {
    for (int id : {22, 23, 24, 25, 26, 27, 28, 29, 32, 33, 34, 35, 36}) EXPECT_EQ(Shown(d, id), kind == 0) << id;
    for (int id = 37; id <= 47; ++id) EXPECT_EQ(Shown(d, id), kind == 1) << id;
    for (int id : {4, 6, 8, 48}) EXPECT_TRUE(Shown(d, id)) << id;
  };
  std::vector<std::string> magnifications, cellSizes;
  // The steps check the default group, switch to QR code and check again, then switch back and
  // read the lists before cancelling.
  Build(2, {DialogStep::Call([&](HWND d) { groups(d, 0); }), DialogStep::Select(4, 1),
            DialogStep::Call([&](HWND d) { groups(d, 1); }), DialogStep::Select(4, 0),
            DialogStep::Call([&](HWND d) {
              groups(d, 0);
              magnifications = Entries(d, 25);
              cellSizes = Entries(d, 44);
              // The version list has 41 entries: index 0 gives VERSION=AUTO and index n gives
              // VERSION=n, as the QR code cases show with index 7.
              EXPECT_EQ(Entries(d, 40).size(), 41u);
              EXPECT_EQ(Entries(d, 23).back(), "GS1-14 OMNIDIRCTIONAL");
              EXPECT_EQ(win::WindowScript::Text(GetDlgItem(d, 44)), "0.5mm");
            }),
            DialogStep::Escape()});
  // These are the lists exactly as the dialog fills them, compared in order.
  EXPECT_EQ(magnifications, (std::vector<std::string>{"0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "0",
                                                      "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.8", "2.0"}));
  EXPECT_EQ(cellSizes, (std::vector<std::string>{"0.2mm", "0.25mm", "0.33mm", "0.5mm", "0.75mm", "1mm", "1mm", "2mm",
                                                 "3mm", "4mm", "5mm"}));
  // Cancel keeps the options and writes nothing.
  EXPECT_EQ(win::WindowScript::Dialogs().back().result, 2);
  // Escape leaves the stored options as they were, even though the kind combo was changed while
  // the dialog was open.
  EXPECT_EQ(Script()->options.objtype, 0);
  // Only OK writes the options file, so a cancelled dialog leaves no file at all.
  EXPECT_FALSE(std::filesystem::exists(win::WinScript::HostPath(kOptionsFile)));

  // A kind outside both groups shows neither.
  Script()->options.objtype = 5;
  // With objtype 5, every id from 22 through 47 must be hidden.
  Build(2, {DialogStep::Call([&](HWND d) {
              for (int id = 22; id <= 47; ++id) EXPECT_FALSE(Shown(d, id)) << id;
            }),
            DialogStep::Escape()});
}

// Edit 33 holds the barcode's item text and edit 46 the QR code's, as the ITEM= values in the
// cases show.
TEST_F(ScriptTags, AnOptionTextWithADoubleQuoteIsRefusedAtOk) {
  StartScript();
  for (int edit : {33, 46}) {
    SCOPED_TRACE(edit);
    // This answer is queued for the message box that the refusal raises, so the modal box closes
    // without a user.
    win::WindowScript::AnswerMessageBox(IDOK);
    const std::size_t boxes = win::WindowScript::MessageBoxes().size();
    // The first Enter is refused, and the Call step then runs while the dialog is still open. The
    // corrected text is then accepted by the second Enter.
    Build(2, {DialogStep::SetText(edit, "a\"b"), DialogStep::Enter(), DialogStep::Call([&](HWND d) {
                EXPECT_EQ(win::WindowScript::MessageBoxes().size(), boxes + 1);
                EXPECT_TRUE(IsWindow(d));  // still up
              }),
              DialogStep::SetText(edit, "a b"), DialogStep::Enter()});
    // Result 1 is IDOK: the dialog closed through the accepted text, not through Escape.
    EXPECT_EQ(win::WindowScript::Dialogs().back().result, 1);
  }
  // Both texts are stored because each pass of the loop ended with OK.
  EXPECT_STREQ(Script()->options.barcode_barcode_option_text, "a b");
  EXPECT_STREQ(Script()->options.qrcode_qr_option_text, "a b");
}

// The settings file's reader drops a TAB and ends the line at a line break: such a text would
// not come back as it was saved.
TEST_F(ScriptTags, AnOptionTextWithATabOrALineBreakIsRefusedAtOk) {
  StartScript();
  // The last text would put a line of its own into the options file if it were accepted. The check
  // on qrcode_qr_version below shows that it never lands.
  for (const char* text : {"a\tb", "a\rb", "a\nb", "\r\nqrcode_qr_version = 40"}) {
    for (int edit : {33, 46}) {
      SCOPED_TRACE(::testing::PrintToString(std::string(text)) + " in " + std::to_string(edit));
      win::WindowScript::AnswerMessageBox(IDOK);
      const std::size_t boxes = win::WindowScript::MessageBoxes().size();
      Build(2, {DialogStep::SetText(edit, text), DialogStep::Enter(), DialogStep::Call([&](HWND d) {
                  ASSERT_EQ(win::WindowScript::MessageBoxes().size(), boxes + 1);
                  EXPECT_EQ(win::WindowScript::MessageBoxes().back().text, "アイテムにはタブや改行を使えません。");
                  EXPECT_TRUE(IsWindow(d));  // still up
                }),
                DialogStep::Escape()});
      // The refused dialog is then closed with Escape, so its result is not IDOK.
      EXPECT_NE(win::WindowScript::Dialogs().back().result, 1);
    }
  }
  // No text was ever accepted, so no options file was written.
  EXPECT_FALSE(std::filesystem::exists(win::WinScript::HostPath(kOptionsFile)));
  EXPECT_EQ(Script()->options.qrcode_qr_version, 0);
}

TEST_F(ScriptTags, TheOptionsFileIsReadAtStartUpAndWrittenBackTheSame) {
  std::string file = kDefaultFile;
  // Each "from" has to be in the file. If find returns npos, replace throws out_of_range.
  auto set = [&file](const std::string& from, const std::string& to) { file.replace(file.find(from), from.size(), to); };
  set("objtype = 0", "objtype = 1");
  set("barcode_barcode_size = 1", "barcode_barcode_size = 1.2");
  set("barcode_barcode_option_text = \"\"", "barcode_barcode_option_text = \"品番 A\"");
  set("qrcode_qr_version = 0", "qrcode_qr_version = 40");
  set("qrcode_qr_cellsize = 0.5", "qrcode_qr_cellsize = 0.33");
  // The file is put in place before the plugin starts, because the options are read at start-up.
  PutFile(kOptionsFile, file);
  StartScript();
  EXPECT_EQ(Script()->options.objtype, 1);
  EXPECT_STREQ(Script()->options.barcode_barcode_option_text, "品番 A");
  Build(2, {DialogStep::Call([](HWND d) {
              EXPECT_EQ(win::WindowScript::Text(GetDlgItem(d, 33)), "品番 A");
              // Combo 25 is the element size: 1.2 from the file shows as its text.
              EXPECT_EQ(win::WindowScript::Text(GetDlgItem(d, 25)), "1.2");
            }),
            DialogStep::Enter()});
  // OK with nothing changed writes the file back byte for byte, including the quoted item text,
  // version 40 and cell size 0.33.
  EXPECT_EQ(GetFile(kOptionsFile), file);

  // The image dialog's choices land in the same file.
  Build(1, {DialogStep::Select(8, 1), DialogStep::Check(9, 0), DialogStep::Enter()});
  set("vertical_alignment = 0", "vertical_alignment = 1");
  set("place_linkimage = 1", "place_linkimage = 0");
  // Index 1 of combo 8 and unchecking box 9 change only these two lines; every other line stays as
  // the file was read.
  EXPECT_EQ(GetFile(kOptionsFile), file);
}

TEST_F(ScriptTags, FolixTwoComposesWithTheLinkSettingOfTheImageDialog) {
  Frame(Group(layer->group), "[名前]");
  // The plugin is loaded alongside FOLIX2's own start-up rather than through StartScript, so that
  // composition goes through FOLIX2 and its engine.
  script = LoadPlugin("FOLIX2Script");
  Start();
  // The records file is Shift JIS: one header line and one record for the frame's [名前].
  PutFile("C:\\data\\records.csv", folix2_test::Sjis("名前\r\n山田\r\n"));
  Import("C:\\data\\records.csv");
  for (int link : {0, 1}) {
    Build(1, {DialogStep::Check(9, link), DialogStep::Enter()});
    // The requests are cleared so that only this pass's compose is counted.
    engine.requests.clear();
    ComposeAll();
    ASSERT_EQ(engine.requests.size(), 1u);
    // The compose request's "link" entry follows check box 9 of the image dialog, for both
    // settings.
    EXPECT_EQ(engine.requests[0].block.Find(FourCC("link"))->Boolean(), link == 1);
  }
}

}  // namespace
}  // namespace script_test
