// Reading a compose request: every key reset before the block is read, the charset kept and
// followed by the line-break sets, option strings in the request's charset.
#include "engine/requests/ComposeRequest.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ComposeFixture.h"
#include "host/core/UnicodeStrings.h"

namespace {

// "、。" in Shift-JIS and in UTF-8.
const std::string kSetShiftJis = "\x81\x41\x81\x42";
const std::string kSetUtf8 = "\xE3\x80\x81\xE3\x80\x82";

class ComposeRequestTest : public ComposeFixture {
 protected:
  void SetUp() override {
    ComposeFixture::SetUp();
    Frame(AddLayer("L1")->group);
  }
  static void PutUnicode(host::ParamBlockData& d, int32_t key, const std::u16string& value) {
    // UTF-16 code units are copied raw, two bytes each in machine order, with no terminator.
    std::vector<uint8_t> bytes(value.size() * 2);
    std::memcpy(bytes.data(), value.data(), bytes.size());
    d.Put(key, kActionTypeUnicodeString, bytes);
  }
  static void PutBoolean(host::ParamBlockData& d, const char* key, bool value) {
    d.Put(FourCC(key[0], key[1], key[2], key[3]), kActionTypeBoolean, {static_cast<uint8_t>(value)});
  }
  static void PutReal(host::ParamBlockData& d, const char* key, double value) {
    // Reals go in as the eight bytes of a double.
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), &value, 8);
    d.Put(FourCC(key[0], key[1], key[2], key[3]), kActionTypeReal, bytes);
  }
};

TEST_F(ComposeRequestTest, OptionKeysLayTheirDigitsInMemoryOrder) {
  // FourCC packs its first character into the high byte, as 0x70646670 for "pdfp" shows. The
  // option key instead puts the second digit highest, so for option 1 the bytes read 'o', 'p',
  // '0', '1' in little-endian memory.
  EXPECT_EQ(ComposeOptionKey(1), ('1' << 24) | ('0' << 16) | ('p' << 8) | 'o');
  EXPECT_EQ(ComposeOptionKey(99), ('9' << 24) | ('9' << 16) | ('p' << 8) | 'o');
  EXPECT_EQ(FourCC("pdfp"), 0x70646670);
}

// Fills every key once, then sends a request with only the defaults and link, which must reset
// every field. A third request, with keys of the wrong type, checks what the reset leaves behind.
TEST_F(ComposeRequestTest, EveryKeyIsReadAndResetByTheNextRequest) {
  // 300 and 1500 characters are longer than the fields, which keep the first 255 and 1023
  // characters.
  const std::string longPath(300, 'p');
  const std::string longOption(1500, 'o');
  Compose(7, 3, [&](host::ParamBlockData& d) {
    PutString(d, "pdfp", "out.pdf");
    PutString(d, "aitp", "a.ai");
    PutString(d, "csvp", longPath);
    PutString(d, "in01", "one.csv");
    PutString(d, "in20", "twenty.csv");
    PutString(d, "pdfc", "comment");
    PutString(d, "pdfs", "set");
    // fcm1 and fcm5 land in fcomment[0] and fcomment[4]; option n lands in opt_string[n - 1].
    PutBoolean(d, "fcm1", true);
    PutBoolean(d, "fcm5", true);
    PutBoolean(d, "gera", true);
    PutBoolean(d, "reld", true);
    PutBoolean(d, "link", true);
    PutUnicode(d, ComposeOptionKey(1), u"値¥");
    PutUnicode(d, ComposeOptionKey(99), std::u16string(longOption.begin(), longOption.end()));
    PutString(d, "rcms", "cmd");
    PutInteger(d, "rcmf", 5);
    PutReal(d, "mmur", 2.5);
    PutReal(d, "inur", 0.5);
  });
  EngineGlobals& g = Globals();
  EXPECT_STREQ(g.export_path, "out.pdf");
  EXPECT_STREQ(g.aitp, "a.ai");
  EXPECT_EQ(std::string(g.csvt_path), longPath.substr(0, 255));
  EXPECT_STREQ(g.inport_path[0], "one.csv");
  EXPECT_STREQ(g.inport_path[19], "twenty.csv");
  EXPECT_STREQ(g.pdf_comment, "comment");
  EXPECT_STREQ(g.pdfs, "set");
  EXPECT_EQ(g.fcomment[0], 1);
  EXPECT_EQ(g.fcomment[1], 0);
  EXPECT_EQ(g.fcomment[4], 1);
  EXPECT_EQ(g.gera, 1);
  EXPECT_EQ(g.freload, 1);
  EXPECT_EQ(g.flinkimage, 1);
  EXPECT_STREQ(g.opt_string[0], "値¥") << "options arrive as UTF-8 while charset is 1";
  EXPECT_EQ(std::string(g.opt_string[98]), longOption.substr(0, 1023));
  EXPECT_STREQ(g.report_cmd, "cmd");
  EXPECT_EQ(g.report_cmd_show, 5);
  EXPECT_EQ(g.mmur, 2.5);
  EXPECT_EQ(g.inur, 0.5);
  EXPECT_EQ(g.fxtg, 7);
  EXPECT_EQ(g.fxcr, 3);

  // What FOLIX2 sends: only fxcr, fxtg, link and cset.
  Compose(9, 1, [](host::ParamBlockData& d) { PutBoolean(d, "link", false); });
  EXPECT_STREQ(g.export_path, "");
  EXPECT_STREQ(g.aitp, "");
  EXPECT_STREQ(g.csvt_path, "");
  for (const auto& path : g.inport_path) EXPECT_STREQ(path, "");
  EXPECT_STREQ(g.pdf_comment, "");
  EXPECT_STREQ(g.pdfs, "");
  for (const auto& option : g.opt_string) EXPECT_STREQ(option, "");
  for (int16_t check : g.fcomment) EXPECT_EQ(check, 0);
  EXPECT_EQ(g.gera + g.freload + g.flinkimage, 0);
  EXPECT_STREQ(g.report_cmd, "");
  // Not every reset value is empty or zero: report_cmd_show goes back to 1 and both unit factors
  // to 1.0, while charset keeps this request's 1.
  EXPECT_EQ(g.report_cmd_show, 1);
  EXPECT_EQ(g.mmur, 1.0);
  EXPECT_EQ(g.inur, 1.0);
  EXPECT_EQ(g.fxtg, 9);
  EXPECT_EQ(g.fxcr, 1);
  EXPECT_EQ(g.charset, 1);

  // A key of the wrong type leaves the reset value; fxtg and fxcr fall back to 0.
  ActionParamBlock block = host::NewParamBlock();
  PutString(*host::FindParamBlock(block), "mmur", "3");
  PutString(*host::FindParamBlock(block), "fxtg", "3");
  host::Notify(ComposeRequestNotifierType, block);
  host::DeleteParamBlock(block);
  EXPECT_EQ(g.mmur, 1.0);
  EXPECT_EQ(g.fxtg, 0);
  EXPECT_EQ(g.fxcr, 0);
}

// This starts from charset 0 with the sets stored in Shift-JIS. The expected bytes show the sets
// are converted only when a request moves between 0 and another charset; repeating 1, or going
// from 1 to 2, leaves them unchanged.
TEST_F(ComposeRequestTest, ACharsetChangeConvertsTheLineBreakSetsOnce) {
  EngineGlobals& g = Globals();
  g.charset = 0;
  std::strcpy(g.burasagari, kSetShiftJis.c_str());
  std::strcpy(g.tume_center, kSetShiftJis.c_str());
  struct Step {
    int32_t cset;
    std::string set;
  } steps[] = {
      {1, kSetUtf8}, {1, kSetUtf8}, {2, kSetUtf8}, {1, kSetUtf8}, {0, kSetShiftJis}, {0, kSetShiftJis}, {2, kSetUtf8},
  };
  for (const Step& step : steps) {
    Compose(0, 0, [&](host::ParamBlockData& d) {
      PutInteger(d, "cset", step.cset);
      // The option bytes are given in Shift-JIS every time, yet they read back converted whenever
      // cset is not 0.
      PutString(d, ComposeOptionKey(2), "\x95\x5c");  // "表" in Shift-JIS
    });
    EXPECT_EQ(g.charset, step.cset);
    EXPECT_EQ(std::string(g.burasagari), step.set) << "cset " << step.cset;
    EXPECT_EQ(std::string(g.tume_center), step.set) << "cset " << step.cset;
    // The option follows the charset of its own request.
    EXPECT_EQ(std::string(g.opt_string[1]), step.cset == 0 ? "\x95\x5c" : "表") << "cset " << step.cset;
  }
  // A request without cset keeps the charset.
  Compose(0, 0, [](host::ParamBlockData& d) { d.entries.clear(); });
  EXPECT_EQ(g.charset, 2);
}

// A notify with no block and a notifier message naming no notifier both return no error. Both
// still leave fxcr at 42 and merge nothing.
TEST_F(ComposeRequestTest, OnlyTheEnginesOwnNotifierWithABlockIsAnswered) {
  EngineGlobals& g = Globals();
  g.fxcr = 42;
  EXPECT_EQ(host::Notify(ComposeRequestNotifierType, nullptr), kNoErr);
  EXPECT_EQ(g.fxcr, 42);
  NotifierMessage message{};
  message.d.basic = Basic();
  message.notifier = nullptr;
  message.notifyData = host::NewParamBlock();
  EXPECT_EQ(host::SendMessage(engine, "AI Notifier", "AI Notify", &message.d), kNoErr);
  EXPECT_EQ(g.fxcr, 42);
  EXPECT_TRUE(merges.empty());
  host::DeleteParamBlock(static_cast<ActionParamBlock>(message.notifyData));
}

// A request sent while a run answers its field requests would overwrite the run's fields and
// tables under it: it is refused, and the outer run goes on with its own.
TEST_F(ComposeRequestTest, ANestedRequestIsRefusedAndTheOuterRunKeepsItsState) {
  Art* target = Group(AddLayer("L2")->group);
  Frame(target);
  HostErr nested = kNoErr;
  int32_t recordAfter = 0;
  // Runs during the outer run's merge: it sends a request for record 99 and notes fxcr right after
  // it.
  onMerge = [&](EngineGlobals& g, ArtHandle art) {
    ActionParamBlock block = host::NewParamBlock();
    PutInteger(*host::FindParamBlock(block), "fxcr", 99);
    PutInteger(*host::FindParamBlock(block), "fxtg", Low(target));
    nested = host::Notify(ComposeRequestNotifierType, block);
    host::DeleteParamBlock(block);
    recordAfter = g.fxcr;
    return art;
  };
  Compose(Low(target), 5);
  EXPECT_EQ(nested, kNestingErr);
  // The inner request is refused with kNestingErr, and the fields still hold the outer record 5.
  EXPECT_EQ(recordAfter, 5);
  EXPECT_EQ(merges.size(), 1u) << "the nested request merged nothing";

  // The next request after the run is answered again.
  onMerge = nullptr;
  Compose(Low(target), 6);
  EXPECT_EQ(merges.size(), 2u);
  EXPECT_EQ(Globals().fxcr, 6);
}

}  // namespace
