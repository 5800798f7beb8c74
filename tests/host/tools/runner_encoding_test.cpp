// CSV files composed by `folix-host compose` as people save them: UTF-8 with characters
// outside the Basic Multilingual Plane, after a byte-order mark, ended by ^Z; UTF-8 kana.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RunnerProcess.h"

namespace {

class RunnerEncodingTest : public runner::SandboxTest {};

TEST_F(RunnerEncodingTest, NamesOutsideTheBasicPlaneComposeAsWritten) {
  std::ofstream(dir / "doc.json", std::ios::binary) << R"({
  "format": "standin-document", "version": 1, "artboard": [0, 420, 595, 0],
  "stories": [{"text": "[name] 様"}, {"text": "[name] 様"}],
  "layers": [{"title": "Layer 1", "art": [
    {"type": "group", "art": [{"type": "text", "kind": "point", "matrix": [1, 0, 0, 1, 40, 360], "story": 0,
      "tags": [{"name": "folix2_script", "type": "string", "value": "[name] 様"}]}]},
    {"type": "group", "art": [{"type": "text", "kind": "point", "matrix": [1, 0, 0, 1, 40, 300], "story": 1,
      "tags": [{"name": "folix2_script", "type": "string", "value": "[name] 様"}]}]}]}]
})";
  std::ofstream(dir / "names.csv", std::ios::binary) << "\xEF\xBB\xBFname\r\n\U00020BB7\u7530\r\n\U0001F600\r\n\x1A";
  const runner::RunResult run = runner::Runner("compose --document doc.json --csv names.csv --out out", dir);
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.output, "") << "both cards filled, no field left without its column";
  const std::string saved = runner::ReadFile(dir / "out" / "doc.json");
  EXPECT_NE(saved.find("\"\U00020BB7\u7530 様\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"\U0001F600 様\""), std::string::npos) << saved;
}

// UTF-8 kana that read as more Shift_JIS pairs than UTF-8 characters: the file is UTF-8
// throughout, so its title names the column.
TEST_F(RunnerEncodingTest, KanaThatPairUpAsShiftJisComposeAsUtf8) {
  std::ofstream(dir / "doc.json", std::ios::binary) << R"({
  "format": "standin-document", "version": 1, "artboard": [0, 420, 595, 0],
  "stories": [{"text": "[名前]"}],
  "layers": [{"title": "Layer 1", "art": [
    {"type": "group", "art": [{"type": "text", "kind": "point", "matrix": [1, 0, 0, 1, 40, 360], "story": 0,
      "tags": [{"name": "folix2_script", "type": "string", "value": "[名前]"}]}]}]}]
})";
  std::ofstream(dir / "fruit.csv", std::ios::binary) << "名前\r\nりんごA\r\n";
  const runner::RunResult run = runner::Runner("compose --document doc.json --csv fruit.csv --out out", dir);
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(run.output, "") << "the card filled, its field's column found";
  const std::string saved = runner::ReadFile(dir / "out" / "doc.json");
  EXPECT_NE(saved.find("\"りんごA\""), std::string::npos) << saved;
}

}  // namespace
