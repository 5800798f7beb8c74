// The record panel drawn as a picture after an import, wide enough for every column: the
// number column and the CSV's columns in the header, the records as rows, the chosen one
// highlighted (a golden SVG, rewritten with FOLIX_REBASELINE=1).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "Folix2Fixture.h"
#include "GoldenFile.h"
#include "host/core/Pictures.h"
#include "host/core/Scenario.h"
#include "win/testing/WindowPicture.h"

namespace folix2_test {
namespace {

using RecordPanelPicture = Folix2Fixture;

TEST_F(RecordPanelPicture, ImportedRecordsWithTheChosenOneHighlighted) {
  Start();
  ASSERT_EQ(host::ResizePanel(Panel()->handle, PanelSize{1300, 170}), kNoErr);
  PutFile("C:\\data\\r.csv", Sjis("名前,番号,備考\r\n山田,1,a\r\n佐藤,2,b\r\n鈴木,3\r\n高橋,4,d\r\n田中,5,e\r\n"
                                  "伊藤,6,f\r\n渡辺,7,g\r\n"));
  Import("C:\\data\\r.csv");
  win::WindowScript::SelectRow(List(), 1);
  const std::string svg = win::WindowPicture::Svg(static_cast<HWND>(Panel()->window));
  folix_testing::ExpectGoldenFile(std::string(FOLIX_TEST_DATA_DIR) + "/pictures/record-panel.svg", svg);
}

// The runner's pictures: the command draws a panel, the dialog step the dialog that is up,
// each as <name>.svg in the pictures folder; a name with a folder is refused; without a folder
// nothing is drawn.
TEST_F(RecordPanelPicture, ScenarioCommandAndDialogStepWriteIntoThePicturesFolder) {
  Start();
  PutFile("C:\\data\\r.csv", "a,b\r\n1,2\r\n");
  Import("C:\\data\\r.csv");
  // A folder of this process's own: other runs share the temporary folder.
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("record_panel_pictures-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  host::ScenarioContext context{"/base", "/out", {}};
  auto run = [&](const std::string& text) { return host::RunScenario(text, context, "s.txt"); };

  EXPECT_EQ(run("picture FOLIX2_INFO_PANEL panel\n"), "");
  EXPECT_FALSE(std::filesystem::exists(folder)) << "no folder given: nothing drawn";

  host::SetPicturesFolder(folder);
  EXPECT_EQ(run("picture FOLIX2_INFO_PANEL panel\n"), "");
  EXPECT_EQ(ReadWholeFile(folder / "panel.svg"), win::WindowPicture::Svg(static_cast<HWND>(Panel()->window)));
  EXPECT_EQ(run("dialog picture:cell-edit cancel\ndouble-click FOLIX2_INFO_PANEL 0 1\n"), "");
  const std::string dialog = ReadWholeFile(folder / "cell-edit.svg");
  EXPECT_NE(dialog.find("class=\"EDIT\""), std::string::npos) << dialog;
  EXPECT_EQ(run("picture FOLIX2_INFO_PANEL ../panel\n"),
            "s.txt:1: picture: the picture's name '../panel' is no plain file name");
  EXPECT_EQ(run("dialog picture:a/b ok\n"), "s.txt:1: dialog: cannot read the step 'picture:a/b'");
  EXPECT_EQ(run("picture NoSuchPanel\n"), "s.txt:1: picture: no panel 'NoSuchPanel'");
  host::SetPicturesFolder({});
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace folix2_test
