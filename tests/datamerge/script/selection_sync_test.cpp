// FOLIX2Script's edit box follows the one selected text frame on the timer, and what is typed
// into it reaches the frame it was typed for, while selecting alone never changes a script.
#include <gtest/gtest.h>

#include "ScriptFixture.h"
#include "host/core/Alerts.h"

namespace script_test {
namespace {

// Adds a reader that puts together a script stored in more than one tag.
class SelectionSync : public ScriptFixture {
 protected:
  // The script in all its 200-byte tags.
  static std::string WholeScriptOf(const Art* a) {
    // The base tag comes first, then folix2_script_1 to folix2_script_9 in number order, whatever
    // the order of the art's tag list. That makes ten parts in all.
    std::string script = ScriptOf(a);
    for (int i = 1; i <= 9; ++i)
      for (const auto& t : a->tags)
        if (t.name == "folix2_script_" + std::to_string(i)) script += t.value;
    return script;
  }
};

TEST_F(SelectionSync, TheBoxShowsTheScriptWithCrLfAndTypedLineBreaksReachTheFrameAsCr) {
  Art* frame = AreaFrame(layer->group, "[名前]\r[番号]", RealRect{100, 700, 200, 650});
  frame->selected = true;
  StartScript();
  Tick();
  EXPECT_EQ(BoxText(), "[名前]\r\n[番号]");
  // The selection records the frame's handle and its size, taken from the 100 x 50 rectangle.
  EXPECT_EQ(Script()->selection.frame, host::doc::artHandle(frame));
  EXPECT_FLOAT_EQ(Script()->selection.width, 100);
  EXPECT_FLOAT_EQ(Script()->selection.height, 50);

  TypeInBox("[名前]\r\n[番号]\r\n[備考]");
  // Typing alone stores nothing; the next tick turns each CR LF into CR and writes the text to the
  // frame.
  EXPECT_EQ(ScriptOf(frame), "[名前]\r[番号]");  // nothing before the tick
  Tick();
  EXPECT_EQ(ScriptOf(frame), "[名前]\r[番号]\r[備考]");
  EXPECT_EQ(BoxText(), "[名前]\r\n[番号]\r\n[備考]");  // the box is left as typed
  // A further tick with nothing typed leaves the stored script as it is.
  Tick();
  EXPECT_EQ(ScriptOf(frame), "[名前]\r[番号]\r[備考]");
}

TEST_F(SelectionSync, SelectingAFrameLeavesItsScriptByteForByte) {
  // 999 + 1 + 1000 bytes make exactly 2000 bytes, the most a script holds.
  const std::string longScript = std::string(999, 'a') + "\n" + std::string(1000, 'b');
  ASSERT_EQ(longScript.size(), 2000u);
  struct Case {
    const char* what;
    std::string script;
    std::string shown;
  } cases[] = {
      {"LF line ends", "<HTML><BODY>\n[名前]\n</BODY></HTML>", "<HTML><BODY>\r\n[名前]\r\n</BODY></HTML>"},
      {"CR LF line ends", "[a]\r\n[b]", "[a]\r\n[b]"},
      {"a lone CR before CR LF", "[a]\r\r\n[b]", "[a]\r\n\r\n[b]"},
      {"a 2000-byte script", longScript, std::string(999, 'a') + "\r\n" + std::string(1000, 'b')},
  };
  StartScript();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Art* frame = AreaFrame(layer->group, c.script, RealRect{100, 700, 200, 650});
    SelectOnly(frame);
    // Several ticks with nothing typed prove that showing a script never writes it back, not even
    // after its line ends were turned into CR LF.
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(BoxText(), c.shown);
    EXPECT_EQ(ScriptOf(frame), c.script);
  }
}

// A script holds 2000 bytes: the rest of a longer text is not stored, and the box, which would
// still show it, shows what the frame got and an alert says why.
TEST_F(SelectionSync, TextLongerThanAScriptIsToldAndTheBoxShowsWhatWasStored) {
  Art* frame = AreaFrame(layer->group, "[a]", RealRect{100, 700, 200, 650});
  frame->selected = true;
  StartScript();
  Tick();
  std::string typed = "[x]\r\n";
  // 700 x 3 bytes make 2100 bytes after "[x]\r\n", which is too much for one script.
  for (int i = 0; i < 700; ++i) typed += "あ";  // 3 bytes each
  TypeInBox(typed);
  Tick();
  std::string stored = "[x]\r";
  while (stored.size() + 3 <= 2000) stored += "あ";
  EXPECT_EQ(WholeScriptOf(frame), stored);
  // The box shows exactly what was stored, with its CR turned back into CR LF.
  EXPECT_EQ(BoxText(), "[x]\r\n" + stored.substr(4));
  ASSERT_EQ(host::Alerts().size(), 1u);
  EXPECT_EQ(host::Alerts()[0].text, "スクリプトが2000バイトを超えたため、超えた部分は保存されませんでした。");
  Tick();
  EXPECT_EQ(host::Alerts().size(), 1u);  // told once
  EXPECT_EQ(WholeScriptOf(frame), stored);
}

TEST_F(SelectionSync, TheBoxEmptiesUnlessExactlyOneUsableFrameIsSelected) {
  Art* shown = AreaFrame(layer->group, "[shown]", RealRect{100, 700, 200, 650});
  Art* second = AreaFrame(Group(layer->group), "[second]", RealRect{300, 700, 400, 650});
  Art* lockedFrame = AreaFrame(layer->group, "[locked frame]", RealRect{100, 500, 200, 450});
  lockedFrame->locked = true;
  auto* lockedLayer = doc->addLayer(1, "locked");
  lockedLayer->editable = false;
  Art* onLocked = AreaFrame(lockedLayer->group, "[locked layer]", RealRect{100, 300, 200, 250});
  auto* hiddenLayer = doc->addLayer(2, "hidden");
  hiddenLayer->visible = false;
  Art* onHidden = AreaFrame(hiddenLayer->group, "[hidden layer]", RealRect{100, 200, 200, 150});
  StartScript();
  struct Case {
    const char* what;
    std::vector<Art*> selected;
  } cases[] = {
      {"nothing selected", {}},
      {"two frames", {shown, second}},
      {"a locked frame", {lockedFrame}},
      {"a frame on a locked layer", {onLocked}},
      {"a frame on a hidden layer", {onHidden}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Selecting and showing a frame before each case makes the box non-empty, so an empty box
    // afterwards comes from the case itself.
    SelectOnly(shown);
    Tick();
    ASSERT_EQ(BoxText(), "[shown]");
    // No art equals nullptr, so this clears the selection.
    SelectOnly(nullptr);
    for (Art* a : c.selected) a->selected = true;
    Tick();
    EXPECT_EQ(BoxText(), "");
    EXPECT_EQ(Script()->selection.frame, nullptr);
  }
  // No selection in the loop changed any frame's script.
  EXPECT_EQ(ScriptOf(shown), "[shown]");
  EXPECT_EQ(ScriptOf(second), "[second]");
  EXPECT_EQ(ScriptOf(lockedFrame), "[locked frame]");
  EXPECT_EQ(ScriptOf(onLocked), "[locked layer]");
  EXPECT_EQ(ScriptOf(onHidden), "[hidden layer]");
}

TEST_F(SelectionSync, TextTypedJustBeforeTheSelectionChangesGoesToTheFrameItWasTypedFor) {
  Art* first = AreaFrame(layer->group, "[first]", RealRect{100, 700, 200, 650});
  Art* second = AreaFrame(layer->group, "[second]", RealRect{300, 700, 400, 650});
  first->selected = true;
  StartScript();
  Tick();
  // The text is typed while the first frame is shown, and the selection changes before the tick
  // that stores it.
  TypeInBox("[typed]");
  SelectOnly(second);
  Tick();
  EXPECT_EQ(ScriptOf(first), "[typed]");
  EXPECT_EQ(ScriptOf(second), "[second]");
  EXPECT_EQ(BoxText(), "[second]");

  // The frame it was typed for is gone: the text reaches no frame.
  TypeInBox("[for a deleted frame]");
  // Once its frame is disposed, the typed text is dropped, and the box empties because nothing is
  // selected.
  doc->dispose(second);
  Tick();
  EXPECT_EQ(ScriptOf(first), "[typed]");
  EXPECT_EQ(BoxText(), "");
}

TEST_F(SelectionSync, TextTypedWithoutOneSelectedFrameReachesNoFrame) {
  Art* frame = AreaFrame(layer->group, "[frame]", RealRect{100, 700, 200, 650});
  StartScript();
  Tick();
  TypeInBox("[x]");
  // With no frame selected, the text stays in the box and goes nowhere.
  Tick();
  EXPECT_EQ(BoxText(), "[x]");  // stays in the box
  frame->selected = true;
  Tick();
  // Selecting a frame replaces the box's text with that frame's script, and the frame is not
  // written.
  EXPECT_EQ(BoxText(), "[frame]");
  EXPECT_EQ(ScriptOf(frame), "[frame]");
}

TEST_F(SelectionSync, TheFirstTextTypedForAFrameWithoutAScriptMakesOne) {
  Art* frame = AreaFrame(layer->group, "", RealRect{100, 700, 200, 650});
  frame->selected = true;
  StartScript();
  Tick();
  EXPECT_EQ(BoxText(), "");
  TypeInBox("[new]");
  Tick();
  // The first typed text creates the folix2_script tag on a frame that had none.
  EXPECT_EQ(ScriptOf(frame), "[new]");
}

TEST_F(SelectionSync, ARepeatedStartNoticeKeepsTheBoxAndItsText) {
  StartScript();
  TypeInBox("[kept]");
  HWND box = Box();
  // The start notice is sent a second time after the plugin has started.
  ASSERT_EQ(host::Notify(kApplicationStartedNotifier, nullptr), kNoErr);
  EXPECT_EQ(Box(), box);
  // No window follows the box among its siblings, so no second box was added after it.
  EXPECT_EQ(GetWindow(box, GW_HWNDNEXT), nullptr) << "one box only";
  EXPECT_EQ(BoxText(), "[kept]");
}

TEST_F(SelectionSync, WithoutADocumentTheBoxKeepsItsText) {
  Art* frame = AreaFrame(layer->group, "[frame]", RealRect{100, 700, 200, 650});
  frame->selected = true;
  StartScript();
  Tick();
  // The document is closed and the fixture's pointer is cleared, so the next tick runs with no
  // document.
  host::doc::documents().close(doc);
  doc = nullptr;
  Tick();
  EXPECT_EQ(BoxText(), "[frame]");
}

}  // namespace
}  // namespace script_test
