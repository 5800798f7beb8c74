// A batch with the real FOLIX2 and engine: every output holds the records it was filled with.
#include <gtest/gtest.h>

#include "SequencerFixture.h"

namespace sequencer_test {
namespace {

using win::DialogStep;

class BatchCompose : public SequencerFixture {
 protected:
  // A template of four groups, each with a scripted point text.
  static std::string FourTargets() {
    host::doc::Document* d = host::doc::documents().newDocument();
    host::doc::Layer* layer = d->addLayer(0, "Layer 1");
    for (int i = 0; i < 4; ++i) {
      host::doc::Art* group = d->create(kGroupArt);
      d->place(group, kPlaceInsideOnBottom, layer->group);
      host::doc::Art* frame = d->create(kTextFrameArt);
      d->makeTextFrame(frame, 0, 0);
      frame->text.edit().matrix = RealMatrix{1, 0, 0, 1, 40, 700.0 - 40 * i};
      d->place(frame, kPlaceInsideOnBottom, group);
      frame->tags.push_back({"folix2_script", "string", "[名前]"});
    }
    std::string json = SaveJson(*d);
    host::doc::documents().close(d);
    return json;
  }
};

TEST_F(BatchCompose, TenRecordsIntoFourTargetsMakeThreeOutputs) {
  LoadPlugin("FOLIX2");
  LoadPlugin("Quirewell-Engine");
  Start(false);
  std::string records = "名前\r\n";
  for (int r = 1; r <= 10; ++r) records += "名" + std::string(r < 10 ? "0" : "") + std::to_string(r) + "\r\n";
  PutFile("C:\\data\\records.csv", Sjis(records));
  PutTemplate(kTemplates + "sample.ai", FourTargets());
  PutFile(kOutputs + ".keep", "");
  PutFile(kIni, "csvpath = \"C:\\data\\records.csv\"\r\n");
  Configure({DialogStep::Enter()});
  host::Tick(30 * kTimerTicks);

  EXPECT_EQ(Outputs(), (std::vector<std::string>{".keep", "sample_001.ai", "sample_005.ai", "sample_009.ai"}));
  struct Expect {
    const char* file;
    int first, last;
  } expects[] = {{"sample_001.ai", 1, 4}, {"sample_005.ai", 5, 8}, {"sample_009.ai", 9, 10}};
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.file);
    const std::string json = GetFile(kOutputs + e.file);
    for (int r = 1; r <= 10; ++r) {
      const std::string name = "名" + std::string(r < 10 ? "0" : "") + std::to_string(r);
      EXPECT_EQ(json.find(name) != std::string::npos, r >= e.first && r <= e.last) << name;
    }
  }
  EXPECT_TRUE(host::doc::documents().list().empty());
  EXPECT_TRUE(host::Alerts().empty());
}

// Nothing to fill is no output: a file that cannot be loaded is named in an alert, and a batch
// that finds no record says so; neither leaves a document, open or saved.
TEST_F(BatchCompose, AFileThatCannotBeLoadedOrHasNoRecordLeftMakesNoOutput) {
  struct Case {
    const char* name;
    const char* csv;  // nullptr: no file
    int start;
    const char* alert;
  } cases[] = {
      {"missing file", nullptr, 1, "\"C:\\data\\records.csv\" ファイルを読み込めませんでした。"},
      {"header only", "名前\r\n", 1, "レコード番号 1 以降のレコードがありません。"},
      {"start past the last", "名前\r\n名01\r\n名02\r\n", 3, "レコード番号 3 以降のレコードがありません。"},
  };
  LoadPlugin("FOLIX2");
  LoadPlugin("Quirewell-Engine");
  Start(false);
  PutTemplate(kTemplates + "sample.ai", FourTargets());
  PutFile(kOutputs + ".keep", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::ClearAlerts();
    std::filesystem::remove(win::WinScript::HostPath("C:\\data\\records.csv"));
    if (c.csv != nullptr) PutFile("C:\\data\\records.csv", Sjis(c.csv));
    PutFile(kIni, "csvpath = \"C:\\data\\records.csv\"\r\nstartRecord = " + std::to_string(c.start) + "\r\n");
    Configure({DialogStep::Enter()});
    host::Tick(10 * kTimerTicks);
    EXPECT_EQ(Outputs(), std::vector<std::string>{".keep"});
    EXPECT_TRUE(host::doc::documents().list().empty());
    ASSERT_EQ(host::Alerts().size(), 1u);
    EXPECT_NE(host::Alerts()[0].text.find(c.alert), std::string::npos) << host::Alerts()[0].text;
  }
}

}  // namespace
}  // namespace sequencer_test
