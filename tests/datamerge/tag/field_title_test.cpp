// FOLIX2Tag: the titles it lists from a CSV file, and a title dragged onto a text frame, which
// becomes that frame's script at the next tick.
#include <gtest/gtest.h>

#include "datamerge/folix2/Folix2Fixture.h"
#include "datamerge/tag/TagGlobals.h"
#include "host/core/Alerts.h"
#include "host/core/Menus.h"

namespace folix2_test {
namespace {

class FieldTitle : public Folix2Fixture {
 protected:
  void SetUp() override {
    Folix2Fixture::SetUp();
    // The view spans 0 to 600 across and 800 down to 0 at zoom 1, so the frames and drop points
    // used below lie inside it.
    doc->viewBounds = RealRect{0, 800, 600, 0};
    doc->zoom = 1;
  }
  void StartTag() {
    tag = LoadPlugin("FOLIX2Tag");
    ASSERT_EQ(host::StartPlugins(), kNoErr);
  }
  TagPluginGlobals* Tag() const { return static_cast<TagPluginGlobals*>(host::FindPlugin(tag)->globals); }
  host::PanelInfo* TagPanel() const { return host::FindPanelByName("FOLIX2TAG_INFO_PANEL"); }
  // Control 1001 of the panel window is the title list.
  HWND TitleList() const { return GetDlgItem(static_cast<HWND>(TagPanel()->window), 1001); }
  // Opens a file through the panel as a user does: flyout item 1, the file dialog, a tick.
  void ImportTitles(const std::string& bytes) {
    PutFile("C:\\data\\titles.csv", bytes);
    ASSERT_EQ(host::ChooseFlyoutItem(TagPanel()->handle, 1), kNoErr);
    host::AnswerFileDialog("C:\\data\\titles.csv");
    // The file chosen is read on the tick after the dialog.
    host::Tick(12);
  }
  // Each row's two columns, its number and its title, read as wide text and turned into UTF-8.
  std::vector<std::vector<std::string>> Rows() const {
    std::vector<std::vector<std::string>> rows;
    HWND list = TitleList();
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int r = 0; r < count; ++r) {
      std::vector<std::string> cells;
      for (int c = 0; c < 2; ++c) {
        char16_t text[512] = {};
        LVITEMW item{};
        item.iSubItem = c;
        item.pszText = reinterpret_cast<LPWSTR>(text);
        item.cchTextMax = 512;
        SendMessageW(list, LVM_GETITEMTEXTW, r, reinterpret_cast<LPARAM>(&item));
        cells.push_back(Utf8(text));
      }
      rows.push_back(cells);
    }
    return rows;
  }
  // The frame's folix2_script tag, or empty when it has none.
  static std::string Script(const Art* a) {
    for (const auto& t : a->tags)
      if (t.name == "folix2_script") return t.value;
    return std::string();
  }

  PluginRef tag = nullptr;
};

using Table = std::vector<std::vector<std::string>>;

TEST_F(FieldTitle, ThePanelListsTheTitlesOfTheFirstRecord) {
  StartTag();
  ASSERT_NE(TagPanel(), nullptr);
  EXPECT_EQ(TagPanel()->title, "FOLIX2Tag");
  // The leading empty line is skipped, so A, B, C are the first record.
  ImportTitles("\r\nA,B,C\r\nx,y,z\r\n");
  EXPECT_EQ(Rows(), (Table{{"1", "A"}, {"2", "B"}, {"3", "C"}}));

  // The third cell is quoted with a backslash before the inner quote, which leaves one double
  // quote.
  ImportTitles(Sjis("名前,,\"\\\"\"\r\n"));  // an empty title stays, as does one double quote
  EXPECT_EQ(Rows(), (Table{{"1", "名前"}, {"2", ""}, {"3", "\""}}));

  // A 300-byte title is listed cut to 255 bytes.
  ImportTitles(std::string(300, 't') + ",b\r\n");
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[0][1], std::string(255, 't'));

  ImportTitles(std::string("\x01\x02\x03\xff\xfe", 5));  // not text: refused, the titles stay
  EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(FieldTitle, ARepeatedStartNoticeKeepsThePanelAndItsTitles) {
  StartTag();
  ImportTitles("A,B\r\n");
  HWND list = TitleList();
  // A second start notice must not rebuild the panel: the same list window, no sibling added, rows
  // kept.
  ASSERT_EQ(host::Notify(kApplicationStartedNotifier, nullptr), kNoErr);
  EXPECT_EQ(TitleList(), list);
  EXPECT_EQ(GetWindow(list, GW_HWNDNEXT), nullptr) << "one list only";
  EXPECT_EQ(Rows(), (Table{{"1", "A"}, {"2", "B"}}));
}

TEST_F(FieldTitle, ADroppedTitleBecomesTheFramesScriptAtTheNextTick) {
  Art* target = AreaFrame(layer->group, "", RealRect{100, 700, 200, 650});
  // Offset by 1 pt inside a nested group, its centre is within 2 pt of target's, so the drop
  // assigns both.
  Art* twin = AreaFrame(Group(layer->group), "[old]", RealRect{101, 701, 200, 651});  // centre within 2 pt
  Art* other = AreaFrame(layer->group, "[other]", RealRect{300, 400, 400, 350});
  other->selected = true;
  auto* hidden = doc->addLayer(1, "hidden");
  hidden->visible = false;
  Art* underHidden = AreaFrame(hidden->group, "", RealRect{100, 700, 200, 650});
  StartTag();
  ImportTitles("A,B,C\r\n");
  EXPECT_EQ(Tag()->drawing_window, static_cast<HWND>(host::DrawingWindow(doc->handle())));
  EXPECT_EQ(Tag()->frame_count, 4);  // the hidden layer's frame is outlined too
  win::WindowScript::ClearDrawLog();

  // Row 1 is title B; the drag ends at (150, 675), the centre of target.
  DragTo(TitleList(), 1, {{150, 500}, {150, 675}});
  EXPECT_EQ(Script(target), "");  // nothing before the tick
  host::Tick(12);
  EXPECT_EQ(Script(target), "[B]");
  EXPECT_EQ(Script(twin), "[B]");
  // Assigned frames become the selection, replacing what was selected before.
  EXPECT_TRUE(target->selected);
  EXPECT_TRUE(twin->selected);
  EXPECT_FALSE(other->selected);
  EXPECT_EQ(Script(other), "[other]");
  EXPECT_EQ(Script(underHidden), "");
  EXPECT_TRUE(win::WindowScript::InvertedLinesErased());
}

TEST_F(FieldTitle, WhatIsAssignedForEmptyTitlesAndWhatNot) {
  Art* frame = AreaFrame(layer->group, "[keep]", RealRect{100, 700, 200, 650});
  StartTag();
  // The titles are "a", "" and "b]c"; the cases run in order on one frame, so it keeps "[keep]"
  // until the last.
  ImportTitles("a,,b]c\r\n");
  struct Case {
    const char* what;
    int row;
    std::vector<RealPoint> points;
    std::string script;
    std::vector<std::string> alerts;
  } cases[] = {
      {"nothing under the release", 0, {{150, 675}, {500, 100}}, "[keep]", {}},
      {"a title with ]", 2, {{150, 675}}, "[keep]", {"タイトル「b]c」には ] が含まれているため、スクリプトにできません。"}},
      {"an empty title names its column", 1, {{150, 675}}, "[@1]", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::ClearAlerts();
    DragTo(TitleList(), c.row, c.points);
    host::Tick(12);
    EXPECT_EQ(Script(frame), c.script);
    // The outlines are erased even when nothing was assigned.
    EXPECT_TRUE(win::WindowScript::InvertedLinesErased());
    std::vector<std::string> alerts;
    for (const host::Alert& a : host::Alerts()) alerts.push_back(a.text);
    EXPECT_EQ(alerts, c.alerts);
  }
}

TEST_F(FieldTitle, TheDocumentWindowsFixedPathLeadsToTheDrawingWindow) {
  StartTag();
  // The drawing window is looked up only after a tick.
  host::Tick(12);
  HWND drawing = static_cast<HWND>(host::DrawingWindow(doc->handle()));
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(Tag()->drawing_window, drawing);
  // The path: the first child and six siblings on, five levels down, two siblings on.
  HWND w = GetWindow(static_cast<HWND>(host::DocumentWindow(doc->handle())), GW_CHILD);
  for (int i = 0; i < 6; ++i) w = GetWindow(w, GW_HWNDNEXT);
  for (int i = 0; i < 5; ++i) w = GetWindow(w, GW_CHILD);
  for (int i = 0; i < 2; ++i) w = GetWindow(w, GW_HWNDNEXT);
  EXPECT_EQ(w, drawing);
}

}  // namespace
}  // namespace folix2_test
