// The batch: output names, the three ticks of each output, the end of the records or the
// range, and what ends a batch early.
#include <gtest/gtest.h>

#include "SequencerFixture.h"
#include "host/core/Failures.h"

namespace sequencer_test {
namespace {

using win::DialogStep;

class Batch : public SequencerFixture {
 protected:
  void SetUp() override {
    SequencerFixture::SetUp();
    // Templates named by a full path lie on D:, a second hard disk here (the machine's D: is a
    // CD-ROM, where no copy could be made).
    win::WinScript::SetDrives({{'C', DRIVE_FIXED, 1ull << 30}, {'D', DRIVE_FIXED, 1ull << 30}});
  }
  // Starts a batch from the settings file, confirmed in the dialog.
  void Run(const std::string& templateName, int first = 1, int last = 999) {
    PutFile(kIni, "aippath = \"" + templateName + "\"\r\nstartRecord = " + std::to_string(first) +
                      "\r\nendRecord = " + std::to_string(last) + "\r\n");
    Configure({DialogStep::Enter()});
  }
  static std::string OutputPath(const std::string& name) {
    return win::WinScript::HostPath(kOutputs + name).string();
  }
};

TEST_F(Batch, OutputNamesNumberTheTemplatesNameBeforeItsExtension) {
  struct Case {
    std::string templateName;  // as in the settings (in UTF-8 here, in the system code page there)
    std::string templateFile;  // where it lies
    std::string output;
  } cases[] = {
      {"sample.ai", kTemplates + "sample.ai", kOutputs + "sample_001.ai"},
      {"template", kTemplates + "template", kOutputs + "template_001"},
      {"x.eps", kTemplates + "x.eps", kOutputs + "x_001.eps"},
      {"a.b", kTemplates + "a.b", kOutputs + "a_001.b"},
      {"ab", kTemplates + "ab", kOutputs + "ab_001"},
      {"D:\\tpl\\sample.ai", "D:\\tpl\\sample.ai", "D:\\tpl\\sample_001.ai"},
      {"D:\\tpl.x\\a", "D:\\tpl.x\\a", "D:\\tpl.x\\a_001"},  // the dot belongs to a folder
      {"D:\\tpl.x/a", "D:\\tpl.x\\a", "D:\\tpl.x\\a_001"},    // after a slash too
      // The second byte of 表 and ソ is a backslash's: no folder begins there.
      {"見積.表", kTemplates + "見積.表", kOutputs + "見積_001.表"},
      {"D:\\一覧表\\a.ソ", "D:\\一覧表\\a.ソ", "D:\\一覧表\\a_001.ソ"},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateName);
    PutTemplate(c.templateFile);
    PutFile(kOutputs + ".keep", "");  // the output folder exists
    Run(Sjis(c.templateName));
    host::Tick(3 * kTimerTicks);
    EXPECT_TRUE(Exists(c.output));
    EXPECT_TRUE(host::Alerts().empty());
  }
}

TEST_F(Batch, ANameOver255BytesFailsLikeACopy) {
  Start();
  const std::string name = "D:\\" + std::string(239, 'n') + ".ai";  // 245 bytes, the longest the settings keep
  PutTemplate(name);
  PutFile(kOutputs + ".keep", "");
  // Numbered from record 1,000,000,000 it is 256 bytes.
  Run(name, 1000000000, 1000000001);
  host::Tick(3 * kTimerTicks);
  ASSERT_EQ(host::Alerts().size(), 1u);
  EXPECT_NE(host::Alerts()[0].text.find("ファイルのコピーに失敗しました"), std::string::npos);
  EXPECT_EQ(Outputs(), std::vector<std::string>{".keep"});
}

TEST_F(Batch, EachOutputIsMadeSavedAndClosedOnItsOwnTickUntilTheRecordsRunOut) {
  Start();
  PutTemplate(kTemplates + "sample.ai");
  PutFile(kOutputs + ".keep", "");
  fills.answers = {4, 4, 0};  // ten records, four targets: the third fill uses up the records
  Run("sample.ai");

  host::Tick(kTimerTicks);  // copy, open and fill
  ASSERT_EQ(fills.requests.size(), 1u);
  EXPECT_EQ(fills.requests[0].from, 1);
  EXPECT_EQ(fills.requests[0].to, 999);
  EXPECT_EQ(fills.requests[0].filled, 0);
  EXPECT_EQ(fills.requests[0].path, "sample.csv");
  EXPECT_EQ(fills.requests[0].current, OutputPath("sample_001.ai"));
  EXPECT_TRUE(host::PlayLog().empty());

  host::Tick(kTimerTicks);  // save
  ASSERT_EQ(host::PlayLog().size(), 1u);
  EXPECT_EQ(host::PlayLog()[0].name, "adobe_saveDocument");
  EXPECT_EQ(host::PlayLog()[0].dialogStatus, 3);
  EXPECT_FALSE(host::PlayLog()[0].hasBlock);
  EXPECT_EQ(host::PlayLog()[0].result, kNoErr);
  EXPECT_EQ(host::doc::documents().list().size(), 1u);

  host::Tick(kTimerTicks);  // close without saving
  ASSERT_EQ(host::PlayLog().size(), 2u);
  EXPECT_EQ(host::PlayLog()[1].name, "adobe_closeDocument");
  EXPECT_EQ(host::PlayLog()[1].dialogStatus, 3);
  ASSERT_NE(host::PlayLog()[1].block.Find(FourCC("save")), nullptr);
  EXPECT_FALSE(host::PlayLog()[1].block.Find(FourCC("save"))->Boolean());
  EXPECT_TRUE(host::doc::documents().list().empty());

  host::Tick(20 * kTimerTicks);
  EXPECT_EQ(Outputs(), (std::vector<std::string>{".keep", "sample_001.ai", "sample_005.ai", "sample_009.ai"}));
  ASSERT_EQ(fills.requests.size(), 3u);
  EXPECT_EQ(fills.requests[1].from, 5);
  EXPECT_EQ(fills.requests[2].from, 9);
  EXPECT_EQ(Plays(), (std::vector<std::string>{"adobe_saveDocument", "adobe_closeDocument", "adobe_saveDocument",
                                               "adobe_closeDocument", "adobe_saveDocument", "adobe_closeDocument"}));
  EXPECT_TRUE(host::Alerts().empty());
}

TEST_F(Batch, TheLastRecordOfTheRangeEndsTheBatch) {
  Start();
  PutTemplate(kTemplates + "sample.ai");
  PutFile(kOutputs + ".keep", "");
  fills.answers = {4, 2};
  Run("sample.ai", 1, 6);
  host::Tick(20 * kTimerTicks);
  EXPECT_EQ(Outputs(), (std::vector<std::string>{".keep", "sample_001.ai", "sample_005.ai"}));
  ASSERT_EQ(fills.requests.size(), 2u);
  EXPECT_EQ(fills.requests[1].from, 5);
  EXPECT_EQ(fills.requests[1].to, 6);
}

TEST_F(Batch, AReversedRangeIsRefusedInTheDialog) {
  Start();
  PutTemplate(kTemplates + "sample.ai");
  PutFile(kOutputs + ".keep", "");
  Configure({DialogStep::SetText(12, "7"), DialogStep::SetText(14, "3"), DialogStep::Enter()});
  ASSERT_EQ(host::Alerts().size(), 1u);
  EXPECT_NE(host::Alerts()[0].text.find("開始レコードが終了レコードより後になっています。"), std::string::npos);
  EXPECT_NE(win::WindowScript::Dialogs().back().result, 1);  // the dialog stayed open until closed unanswered
  EXPECT_FALSE(Exists(kIni));
  host::Tick(10 * kTimerTicks);
  EXPECT_TRUE(fills.requests.empty());
  EXPECT_EQ(Outputs(), std::vector<std::string>{".keep"});
  // Put right, it goes.
  Configure({DialogStep::SetText(12, "3"), DialogStep::SetText(14, "7"), DialogStep::Enter()});
  host::Tick(kTimerTicks);
  ASSERT_EQ(fills.requests.size(), 1u);
  EXPECT_EQ(fills.requests[0].from, 3);
  EXPECT_EQ(fills.requests[0].to, 7);
}

// A second batch would take over the first with its document still open and unsaved.
TEST_F(Batch, ABatchAskedForWhileOneRunsIsRefusedAndTheRunningOneFinishes) {
  Start();
  PutTemplate(kTemplates + "sample.ai");
  PutFile(kOutputs + ".keep", "");
  fills.answers = {4, 0};
  Run("sample.ai");
  host::Tick(kTimerTicks);  // the first output is open and filled
  const std::size_t dialogs = win::WindowScript::Dialogs().size();
  host::MenuItemInfo* item = host::FindMenuItemByNameOrText("FOLIX2_SEQUENCER_CONFIG");
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(host::ChooseMenuItem(item->handle), kNoErr);
  EXPECT_EQ(win::WindowScript::Dialogs().size(), dialogs);  // no dialog
  ASSERT_EQ(host::Alerts().size(), 1u);
  EXPECT_NE(host::Alerts()[0].text.find("連続生成の実行中です。"), std::string::npos);
  host::Tick(20 * kTimerTicks);
  EXPECT_EQ(Outputs(), (std::vector<std::string>{".keep", "sample_001.ai", "sample_005.ai"}));
  EXPECT_EQ(Plays(), (std::vector<std::string>{"adobe_saveDocument", "adobe_closeDocument", "adobe_saveDocument",
                                               "adobe_closeDocument"}));
  EXPECT_TRUE(host::doc::documents().list().empty());
  // Once it is over, a new batch starts.
  Configure({DialogStep::Enter()});
  host::Tick(kTimerTicks);
  EXPECT_EQ(fills.requests.size(), 3u);
}

TEST_F(Batch, AStartBelowOneStartsAtTheFirstRecord) {
  Start();
  PutTemplate(kTemplates + "sample.ai");
  PutFile(kOutputs + ".keep", "");
  Run("sample.ai", 0);
  host::Tick(kTimerTicks);
  ASSERT_EQ(fills.requests.size(), 1u);
  EXPECT_EQ(fills.requests[0].from, 1);
}

TEST_F(Batch, AMissingTemplateEndsTheBatchWithAnAlertBeforeAnythingOpens) {
  Start();
  PutFile(kOutputs + ".keep", "");
  Run("sample.ai");
  host::Tick(10 * kTimerTicks);
  ASSERT_EQ(host::Alerts().size(), 1u);
  EXPECT_EQ(host::Alerts()[0].kind, host::Alert::kMessage);
  EXPECT_EQ(host::Alerts()[0].text,
            "レコード番号 1\r\n\"sample.ai\" ファイルのコピーに失敗しました。\r\n雛型ファイルを確認して下さい。");
  EXPECT_TRUE(host::doc::documents().list().empty());
  EXPECT_TRUE(fills.requests.empty());
  EXPECT_TRUE(host::PlayLog().empty());
}

TEST_F(Batch, ADocumentClosedUnderTheBatchEndsItWithAnAlert) {
  Start();
  PutTemplate(kTemplates + "sample.ai");
  PutFile(kOutputs + ".keep", "");
  fills.answers = {4, 4, 4};
  Run("sample.ai");
  host::Tick(kTimerTicks);
  host::doc::documents().close(host::doc::documents().current());
  host::Tick(10 * kTimerTicks);
  EXPECT_TRUE(host::PlayLog().empty());  // neither saved nor closed: another document might be current
  ASSERT_EQ(host::Alerts().size(), 1u);
  EXPECT_EQ(fills.requests.size(), 1u);
}

TEST_F(Batch, SaveAndCloseActOnTheBatchsDocumentEvenWhenAnotherIsCurrent) {
  Start();
  PutTemplate(kTemplates + "sample.ai");
  PutFile(kOutputs + ".keep", "");
  host::doc::Document* mine = host::doc::documents().newDocument();
  fills.answers = {0};
  Run("sample.ai");
  host::Tick(kTimerTicks);
  host::doc::documents().setCurrent(mine);
  host::Tick(2 * kTimerTicks);
  ASSERT_EQ(host::doc::documents().list().size(), 1u);
  EXPECT_EQ(host::doc::documents().list()[0].get(), mine);
}

TEST_F(Batch, AFillThatCannotBeAskedForEndsTheBatchAfterThatDocument) {
  Start();
  PutTemplate(kTemplates + "sample.ai");
  PutFile(kOutputs + ".keep", "");
  fills.answers = {4, 4, 4};
  host::InjectFailure(host::FailureRule{"AI Action Manager Suite", "NewParamBlock", 0, 1});
  Run("sample.ai");
  host::Tick(20 * kTimerTicks);
  EXPECT_TRUE(fills.requests.empty());
  EXPECT_EQ(Outputs(), (std::vector<std::string>{".keep", "sample_001.ai"}));
  EXPECT_EQ(Plays(), (std::vector<std::string>{"adobe_saveDocument", "adobe_closeDocument"}));
}

}  // namespace
}  // namespace sequencer_test
