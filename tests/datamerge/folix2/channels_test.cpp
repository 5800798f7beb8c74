// FOLIX2's answers on its two incoming channels: field values for the engine and batch fills
// for the sequencer.
#include <gtest/gtest.h>

#include <optional>

#include "Folix2Fixture.h"
#include "frame/PercentCoding.h"
#include "host/core/Undo.h"

namespace folix2_test {
namespace {

// These tests call FOLIX2's two notifier channels directly with parameter blocks built through the
// action manager suite. AskField sends a record in fxcr and a percent-coded column name in fxel,
// then reads fxvl back and decodes it, so that "no answer" and "empty value" can be told apart.
// BatchFill sends a percent-coded path in csvp and an optional record range in frrc and torc, then
// reads back the count that FOLIX2 wrote into fnrc. The tests check answers against an imported
// CSV, answers given in the middle of a composition, and the targets, records and counts of batch
// fills.
class Channels : public Folix2Fixture {
 protected:
  // The field-request answer: nullopt when fxvl was not written.
  std::optional<std::string> AskField(int32_t record, const std::string& codedName, bool withRecord = true) {
    ActionParamBlock block = nullptr;
    EXPECT_EQ(actions->NewParamBlock(&block), kNoErr);
    if (withRecord) actions->SetInteger(block, FourCC("fxcr"), record);
    actions->SetString(block, FourCC("fxel"), codedName.c_str());
    host::Notify(FieldRequestNotifierType, block);
    std::optional<std::string> value;
    char buffer[1024];
    // A failed read leaves the value nullopt, which stands for no answer at all, unlike an empty
    // string.
    if (actions->GetString(block, FourCC("fxvl"), buffer, sizeof buffer) == kNoErr)
      value = PercentDecodeText(buffer);
    actions->DeleteParamBlock(block);
    return value;
  }

  int32_t BatchFill(const std::optional<std::string>& codedPath, std::optional<int32_t> from,
                    std::optional<int32_t> to) {
    ActionParamBlock block = nullptr;
    EXPECT_EQ(actions->NewParamBlock(&block), kNoErr);
    if (codedPath) actions->SetString(block, FourCC("csvp"), codedPath->c_str());
    if (from) actions->SetInteger(block, FourCC("frrc"), *from);
    if (to) actions->SetInteger(block, FourCC("torc"), *to);
    // Preset to 0, and the local below starts at -1, so a failed read back shows up as -1.
    actions->SetInteger(block, FourCC("fnrc"), 0);
    host::Notify(BatchFillNotifierType, block);
    int32_t filled = -1;
    actions->GetInteger(block, FourCC("fnrc"), &filled);
    actions->DeleteParamBlock(block);
    return filled;
  }
};

TEST_F(Channels, FieldRequestsAreAnsweredFromTheStore) {
  Start();
  // The header has an empty third title. The first record's quoted fourth cell decodes to a,"b",
  // and the second record has only its first cell.
  PutFile("C:\\data\\r.csv", Sjis("名前,%,,備考\r\n山田,100%,x,\"a,\"\"b\"\"\"\r\n佐藤\r\n"));
  Import("C:\\data\\r.csv");
  struct Case {
    int32_t record;
    std::string name;  // as the engine sends it, percent-coded
    std::optional<std::string> value;
    bool withRecord = true;
  } cases[] = {
      {1, PercentEncodeText("名前"), "山田"},
      {1, PercentEncodeText("備考"), "a,\"b\""},
      {1, "%25", "100%"},                         // a title that needs the coding itself
      {1, "@2", "x"},                             // an empty title answers to @ and its column
      {2, PercentEncodeText("備考"), ""},         // the record lacks the cell: an empty value
      {9, PercentEncodeText("名前"), ""},         // no such record: an empty value
      {1, PercentEncodeText("住所"), std::nullopt},  // no such column: no answer
      {0, PercentEncodeText("名前"), std::nullopt},  // record 0: no answer
      {1, PercentEncodeText("名前"), std::nullopt, false},
      {1, "", std::nullopt},
      {1, std::string(256, 'a'), std::nullopt},  // longer than a name may be: not cut to another
  };
  for (const Case& c : cases) EXPECT_EQ(AskField(c.record, c.name, c.withRecord), c.value) << c.name;
}

TEST_F(Channels, FieldRequestsArriveWhileACompositionRuns) {
  Frame(Group(layer->group), "[名前]");
  Start();
  PutFile("C:\\data\\r.csv", Sjis("名前\r\n山田\r\n"));
  Import("C:\\data\\r.csv");
  std::optional<std::string> answer;
  // The answer is requested from inside the compose notification, while FOLIX2 is still running
  // ComposeAll.
  engine.whileComposing = [&](const ComposeRequest& r) { answer = AskField(r.record, PercentEncodeText("名前")); };
  ComposeAll();
  EXPECT_EQ(answer, "山田");
}

TEST_F(Channels, BatchFillsFillTheTargetsUntilTheRecordsRunOut) {
  Art* a = Group(layer->group);
  Frame(a, "[名前]");
  Art* b = Group(layer->group);
  Frame(b, "[名前]");
  Art* c = Group(layer->group);
  Frame(c, "[名前]");
  Start();
  // The path is sent as the Shift_JIS bytes, percent-coded.
  const std::string path = Sjis("C:\\データ\\表.csv");
  PutFile("C:\\データ\\表.csv", Sjis("名前\r\n1\r\n2\r\n3\r\n4\r\n5\r\n"));

  // The three targets get records 1 to 3, the last-found target c first. The count is 3 because
  // five records remain.
  EXPECT_EQ(BatchFill(PercentEncodeText(path), 1, std::nullopt), 3);
  std::vector<std::pair<uint32_t, int32_t>> sent;
  for (const auto& r : engine.requests) sent.emplace_back(r.target, r.record);
  EXPECT_EQ(sent, (std::vector<std::pair<uint32_t, int32_t>>{{Low(c), 1}, {Low(b), 2}, {Low(a), 3}}));
  EXPECT_EQ(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0), 5) << "the panel shows the file";

  engine.requests.clear();
  // Records 4 and 5 go to c and b, and a finds no record left, so the count is 0.
  EXPECT_EQ(BatchFill(PercentEncodeText(path), 4, 999), 0) << "the records ran out with this fill";
  EXPECT_EQ(engine.requests.size(), 2u);

  engine.requests.clear();
  // The range 1 to 1 sends one request and returns 1, because the fill stopped at the range's end
  // rather than by running out of records.
  EXPECT_EQ(BatchFill(PercentEncodeText(path), 1, 1), 1) << "the last record asked for stops the fill";
  EXPECT_EQ(engine.requests.size(), 1u);
  EXPECT_TRUE(host::UndoSteps().empty()) << "a batch fill makes no undo step";
}

TEST_F(Channels, BatchFillsThatCannotLoadFillNothing) {
  Frame(Group(layer->group), "[名前]");
  Start();
  struct Case {
    const char* what;
    std::optional<std::string> path;
  } cases[] = {
      {"no path", std::nullopt},
      {"a missing file", "C:\\none.csv"},
      {"a path longer than the field", "C:\\" + std::string(400, 'a') + ".csv"},
      {"an encoded path longer than the key", std::string(600, 'a')},
  };
  for (const Case& c : cases) {
    // No record range is given, so only the path decides whether anything gets filled.
    EXPECT_EQ(BatchFill(c.path, std::nullopt, std::nullopt), 0) << c.what;
    EXPECT_TRUE(engine.requests.empty()) << c.what;
  }
}

}  // namespace
}  // namespace folix2_test
