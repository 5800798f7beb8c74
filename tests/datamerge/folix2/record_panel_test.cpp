// The record panel: import into the list, cell editing and export, the busy flag around a
// dialog, and the list's place in a resized panel.
#include <gtest/gtest.h>

#include "Folix2Fixture.h"
#include "frame/ReplaceFile.h"
#include "host/core/Alerts.h"

namespace folix2_test {
namespace {

using Cells = std::vector<std::vector<std::string>>;

class RecordPanel : public Folix2Fixture {
 protected:
  // Wide enough to show three cell columns of 400 units (the list does not scroll here).
  void Widen() { ASSERT_EQ(host::ResizePanel(Panel()->handle, PanelSize{1400, 300}), kNoErr); }
};

TEST_F(RecordPanel, ImportFillsTheListWithRecordNumbersAndEmptyMissingCells) {
  Start();
  EXPECT_TRUE(Panel()->shown);
  EXPECT_EQ(ListCells(), (Cells{{"", ""}})) << "a new panel: the number column and an empty one";

  PutFile("C:\\data\\r.csv", Sjis("名前,番号,備考\r\n山田,1,a\r\n佐藤,2\r\n"));
  Import("C:\\data\\r.csv");
  EXPECT_EQ(ListCells(), (Cells{{"", "名前", "番号", "備考"}, {"1", "山田", "1", "a"}, {"2", "佐藤", "2", ""}}));
  ASSERT_EQ(host::FileDialogLog().size(), 1u);
  EXPECT_EQ(host::FileDialogLog()[0].title, "Import");
  EXPECT_EQ(host::FileDialogLog()[0].filters,
            (std::vector<std::pair<std::string, std::string>>{{"CSV", "*.csv"}}));

  EXPECT_TRUE(host::Alerts().empty());

  // A refused file empties the store and the list, and says why and which file.
  PutFile("C:\\data\\bin.csv", std::string("\x00\x01\x02\xFF\xFE\x00", 6));
  Import("C:\\data\\bin.csv");
  EXPECT_EQ(ListCells(), (Cells{{""}}));
  ASSERT_EQ(host::Alerts().size(), 1u);
  EXPECT_EQ(host::Alerts()[0].kind, host::Alert::kError);
  EXPECT_EQ(host::Alerts()[0].text, "CSVファイルの文字コードを判別できません。\nC:\\data\\bin.csv");

  // A missing file leaves the records, and says so.
  Import("C:\\data\\r.csv");
  Import("C:\\data\\none.csv");
  EXPECT_EQ(ListCells().size(), 3u);
  ASSERT_EQ(host::Alerts().size(), 2u);
  EXPECT_EQ(host::Alerts()[1].text, "CSVファイルを開けません。\nC:\\data\\none.csv");
}

TEST_F(RecordPanel, RepeatedStartNoticeKeepsThePanelAndItsRecords) {
  Start();
  PutFile("C:\\data\\r.csv", "a\r\n1\r\n");
  Import("C:\\data\\r.csv");
  host::PanelInfo* panel = Panel();
  const PanelRef before = Globals()->common.panel;
  ASSERT_EQ(host::Notify(kApplicationStartedNotifier, nullptr), kNoErr);
  EXPECT_EQ(Globals()->common.panel, before);
  EXPECT_EQ(Panel(), panel);
  EXPECT_EQ(ListCells(), (Cells{{"", "a"}, {"1", "1"}}));
  EXPECT_EQ(host::FindFlyoutMenu(panel->flyout)->items.size(), 4u) << "no items added twice";

  // The panel still works.
  PutFile("C:\\data\\s.csv", "b\r\n2\r\n");
  Import("C:\\data\\s.csv");
  EXPECT_EQ(ListCells(), (Cells{{"", "b"}, {"1", "2"}}));
}

// Ragged records: the second has no second cell. A value the store does not take is not shown
// and not exported; the user is told.
TEST_F(RecordPanel, EditTheStoreRefusesIsNeitherShownNorLost) {
  Start();
  Widen();
  PutFile("C:\\data\\r.csv", "a,b\r\n1\r\n3,4\r\n");
  Import("C:\\data\\r.csv");
  win::WindowScript::AnswerDialog({win::DialogStep::SetText(1001, "new"), win::DialogStep::Enter()});
  win::WindowScript::DoubleClick(List(), 0, 2);
  EXPECT_EQ(ListCells()[1], (std::vector<std::string>{"1", "1", ""}));
  ASSERT_EQ(host::Alerts().size(), 1u);
  EXPECT_EQ(host::Alerts()[0].kind, host::Alert::kError);
  EXPECT_EQ(host::Alerts()[0].text, "CSVファイルのレコード1にはこのセルがありません。");

  ASSERT_EQ(host::ChooseFlyoutItem(Panel()->handle, 2), kNoErr);
  host::AnswerFileDialog("C:\\data\\out.csv");
  host::Tick(12);
  EXPECT_EQ(GetFile("C:\\data\\out.csv"), "a,b\r\n1\r\n3,4\r\n");
}

TEST_F(RecordPanel, FailedExportNamesTheFile) {
  Start();
  PutFile("C:\\data\\r.csv", "a\r\n1\r\n");
  Import("C:\\data\\r.csv");
  // The new file that would replace it cannot be written.
  win::WinScript::FailFiles("C:\\data\\" + std::string(kReplacementPrefix) + "*", ERROR_DISK_FULL, 0, win::kFileWrite);
  ASSERT_EQ(host::ChooseFlyoutItem(Panel()->handle, 2), kNoErr);
  host::AnswerFileDialog("C:\\data\\x.csv");
  host::Tick(12);
  ASSERT_EQ(host::Alerts().size(), 1u);
  EXPECT_EQ(host::Alerts()[0].text, "CSVファイルを書き込めません。\nC:\\data\\x.csv");
}

// After a refused import (or before any), there is nothing to save: no name is asked for.
TEST_F(RecordPanel, SaveAsWithNothingToSaveSaysSoBeforeAskingForAName) {
  Start();
  PutFile("C:\\data\\bin.csv", std::string("\x00\x01\x02\xFF\xFE\x00", 6));
  Import("C:\\data\\bin.csv");
  host::ClearAlerts();
  const std::size_t dialogs = host::FileDialogLog().size();
  ASSERT_EQ(host::ChooseFlyoutItem(Panel()->handle, 2), kNoErr);
  host::Tick(12);
  EXPECT_EQ(host::FileDialogLog().size(), dialogs);
  ASSERT_EQ(host::Alerts().size(), 1u);
  EXPECT_EQ(host::Alerts()[0].kind, host::Alert::kMessage);
  EXPECT_EQ(host::Alerts()[0].text, "保存するCSVデータがありません。");
}

TEST_F(RecordPanel, EditedCellIsExportedQuoted) {
  Start();
  Widen();
  PutFile("C:\\data\\r.csv", "a,b\r\n1,2\r\n3,4\r\n");
  Import("C:\\data\\r.csv");

  // The record-number column is not editable.
  win::WindowScript::DoubleClick(List(), 0, 0);
  EXPECT_TRUE(win::WindowScript::Dialogs().empty());

  win::WindowScript::AnswerDialog({win::DialogStep::SetText(1001, "x, \"y\""), win::DialogStep::Enter()});
  win::WindowScript::DoubleClick(List(), 1, 2);
  ASSERT_EQ(win::WindowScript::Dialogs().size(), 1u);
  EXPECT_EQ(win::WindowScript::Dialogs()[0].templateId, 16052);
  EXPECT_EQ(ListCells()[2], (std::vector<std::string>{"2", "3", "x, \"y\""}));

  // Cancel changes nothing.
  win::WindowScript::AnswerDialog({win::DialogStep::SetText(1001, "lost"), win::DialogStep::Escape()});
  win::WindowScript::DoubleClick(List(), 0, 1);
  EXPECT_EQ(ListCells()[1][1], "1");

  PutFile("C:\\out\\r.csv", "old");
  ASSERT_EQ(host::ChooseFlyoutItem(Panel()->handle, 2), kNoErr);
  host::AnswerFileDialog("C:\\out\\r.csv");
  host::Tick(12);
  // The rewritten last record keeps no final line break.
  EXPECT_EQ(GetFile("C:\\out\\r.csv"), "a,b\r\n1,2\r\n3,\"x, \"\"y\"\"\"");
  EXPECT_EQ(host::FileDialogLog().back().title, "Export");
  EXPECT_EQ(host::FileDialogLog().back().defaultName, "Untitled.csv");
}

// A CSV wider than the panel: the list scrolls sideways, so every cell can be edited.
TEST_F(RecordPanel, EveryCellOfAWideFileCanBeReached) {
  Start();
  PutFile("C:\\data\\w.csv", "a,b,c,d,e,f,g,h\r\n1,2,3,4,5,6,7,8\r\n");
  Import("C:\\data\\w.csv");
  win::WindowScript::AnswerDialog({win::DialogStep::SetText(1001, "last"), win::DialogStep::Enter()});
  win::WindowScript::DoubleClick(List(), 0, 8);
  ASSERT_EQ(win::WindowScript::Dialogs().size(), 1u);
  EXPECT_EQ(ListCells()[1].back(), "last");
  win::WindowScript::AnswerDialog({win::DialogStep::SetText(1001, "first"), win::DialogStep::Enter()});
  win::WindowScript::DoubleClick(List(), 0, 1);
  EXPECT_EQ(ListCells()[1][1], "first");
}

TEST_F(RecordPanel, TimerWorkWaitsWhileTheCellEditorIsOpen) {
  Start();
  Widen();
  PutFile("C:\\data\\r.csv", "a,b\r\n1,2\r\n");
  Import("C:\\data\\r.csv");
  PutFile("C:\\data\\other.csv", "c\r\n9\r\n");

  // An import is chosen, then a cell is edited before the timer came: ticks pass while the
  // dialog is open, and the import must not replace the records under it.
  ASSERT_EQ(host::ChooseFlyoutItem(Panel()->handle, 1), kNoErr);
  host::AnswerFileDialog("C:\\data\\other.csv");
  win::WindowScript::AnswerDialog(
      {win::DialogStep::Ticks(36), win::DialogStep::SetText(1001, "edited"), win::DialogStep::Enter()});
  win::WindowScript::DoubleClick(List(), 0, 2);
  EXPECT_EQ(host::PendingFileDialogAnswers(), 1u) << "no import ran inside the dialog";
  EXPECT_EQ(ListCells()[1], (std::vector<std::string>{"1", "1", "edited"}));

  host::Tick(12);  // the import runs now
  EXPECT_EQ(ListCells(), (Cells{{"", "c"}, {"1", "9"}}));
  EXPECT_EQ(Globals()->common.busy, 0);
}

TEST_F(RecordPanel, ResizedPanelKeepsTheListInsideItsMargins) {
  Start();
  ASSERT_EQ(host::ResizePanel(Panel()->handle, PanelSize{640, 300}), kNoErr);
  RECT client{}, list{};
  GetClientRect(static_cast<HWND>(Panel()->window), &client);
  GetWindowRect(List(), &list);
  MapWindowPoints(nullptr, static_cast<HWND>(Panel()->window), reinterpret_cast<POINT*>(&list), 2);
  EXPECT_EQ(list.left, 5);
  EXPECT_EQ(list.top, 5);
  EXPECT_EQ(client.right - list.right, 5);
  EXPECT_EQ(client.bottom - list.bottom, 18);
}

}  // namespace
}  // namespace folix2_test
