// Field references of frame scripts: the request on the field channel, filling a script with
// the answers, and the frame text that results; answered by a responder in the test and by the
// FieldTable test plug-in nested inside a compose request.
#include "engine/requests/FieldReferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "ComposeFixture.h"
#include "frame/FrameScript.h"
#include "frame/PercentCoding.h"
#include "frame/Suites.h"
#include "sdk/Callers.h"

namespace {

// Answers field requests through a function of the decoded name and the record; none leaves
// the block without "fxvl".
std::function<std::optional<std::string>(const std::string&, int32_t)> gAnswer;
// The percent-coded names the responder received, in the order the requests arrived.
std::vector<std::string> gCodedNames;

// On start-up, registers for field-request notifications under an empty name; on a notification,
// reads the coded name from "fxel" and the record from "fxcr", asks gAnswer, and stores any answer
// percent-coded under "fxvl". Every other message returns kNoErr.
int32_t ResponderMain(const char* caller, const char* selector, void* message) {
  auto* m = static_cast<MessageData*>(message);
  const BasicSuite* basic = m->basic;
  if (basic->IsEqual(caller, kCallerInterface) && basic->IsEqual(selector, kSelectorStartup)) {
    const void* suite = nullptr;
    basic->AcquireSuite(kAINotifierSuite, 4, &suite);
    NotifierHandle handle = nullptr;
    const HostErr err = static_cast<const NotifierSuite*>(suite)->AddNotifier(m->self, "", FieldRequestNotifierType, &handle);
    // The suite is released whatever AddNotifier returned, and that error is passed back so a
    // failed registration fails start-up.
    basic->ReleaseSuite(kAINotifierSuite, 4);
    return err;
  }
  if (!basic->IsEqual(caller, kCallerNotifier)) return kNoErr;
  auto* n = static_cast<NotifierMessage*>(message);
  host::ParamBlockData* block = host::FindParamBlock(static_cast<ActionParamBlock>(n->notifyData));
  const std::string coded = block->Find(FourCC("fxel"))->String();
  gCodedNames.push_back(coded);
  const std::optional<std::string> value =
      gAnswer ? gAnswer(PercentDecodeText(coded), block->Find(FourCC("fxcr"))->Integer()) : std::nullopt;
  if (value) {
    const std::string v = PercentEncodeText(*value);
    block->Put(FourCC("fxvl"), kActionTypeString, std::vector<uint8_t>(v.begin(), v.end()));
  }
  return kNoErr;
}

class FieldReferencesTest : public host::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // x answers with the record number, price with a yen sign and digits, empty with an empty
    // string; any other name stays unanswered.
    gAnswer = [](const std::string& name, int32_t record) -> std::optional<std::string> {
      if (name == "x") return std::to_string(record);
      if (name == "price") return "¥100";
      if (name == "empty") return "";
      return std::nullopt;
    };
    gCodedNames.clear();
    host::AddInProcessPlugin("Responder", ResponderMain);
    ASSERT_EQ(host::StartPlugins(), kNoErr);
    doc = host::doc::documents().newDocument();
    host::doc::documents().setCurrent(doc);
    layer = doc->addLayer(0, "L1");
    SetPluginDefinition(&kEngineDefinition);
    // The engine's suites are acquired only after the plug-ins have started, so the field channel
    // has a responder registered.
    ASSERT_EQ(AcquireSuites(Basic()), kNoErr);
  }
  void TearDown() override {
    ReleaseSuites(Basic());
    gAnswer = nullptr;
    // Each request's parameter block must have been freed by the time the test ends.
    EXPECT_EQ(host::LiveParamBlockCount(), 0u);
    HostFixture::TearDown();
  }

  // A point text frame placed at the bottom of the layer's group, holding the given text unless
  // that text is empty.
  host::doc::Art* Frame(const std::u16string& text) {
    host::doc::Art* a = doc->create(kTextFrameArt);
    doc->makeTextFrame(a, kPointTextType, 0);
    doc->place(a, kPlaceInsideOnBottom, layer->group);
    if (!text.empty()) a->text->thread->story->insert(0, text);
    return a;
  }
  static ArtHandle H(const host::doc::Art* a) { return host::doc::toHandle<ArtHandle>(a->handle); }

  host::doc::Document* doc = nullptr;
  host::doc::Layer* layer = nullptr;
};

TEST_F(FieldReferencesTest, AnsweredReferencesAreFilledAndTheOthersStayAsTheyStand) {
  struct Case {
    std::string script, filled;
  } cases[] = {
      {"A[x]B[y]C", "A7B[y]C"},
      {"[注]は[x]件", "[注]は7件"},  // an unanswered reference does not stop the later ones
      {"[y][x]", "[y]7"},
      {"[[x]]", "[7]"},
      {"a[x", "a7"},               // an answered reference that never closes ends the text
      {"a[y", "a[y"},
      {"[empty]-[x]", "-7"},
      {"no references", "no references"},
      {"[]", "[]"},
  };
  // Record 7 is sent with every request, so each answered [x] becomes 7 and [empty] simply
  // disappears.
  for (const Case& c : cases) EXPECT_EQ(FillFieldReferences(c.script, 7), c.filled) << c.script;
}

TEST_F(FieldReferencesTest, NamesAreCutOnCharactersAndValuesComeWhole) {
  // 130 two-byte characters: 255 bytes would split the 128th.
  std::string longName;
  // Each é is two bytes: 254 bytes hold 127 whole characters, while 255 would split the 128th.
  for (int i = 0; i < 130; ++i) longName += "\xC3\xA9";
  std::string received;
  const std::string longValue(100000, 'v');
  gAnswer = [&](const std::string& name, int32_t) -> std::optional<std::string> {
    received = name;
    return longValue + "引";
  };
  const std::optional<std::string> value = RequestFieldValue(1, (longName + "]rest").c_str());
  // The name is cut to 254 bytes, on a character boundary.
  EXPECT_EQ(received, longName.substr(0, 254));
  ASSERT_EQ(gCodedNames.size(), 1u);
  // Each of the 254 bytes is sent as a three-character escape, giving 762.
  EXPECT_EQ(gCodedNames[0].size(), 254u * 3) << "every byte of the name percent-coded";
  ASSERT_TRUE(value.has_value());
  // The value is not cut: all 100000 bytes plus the final character come back.
  EXPECT_EQ(*value, longValue + "引");

  EXPECT_EQ(FieldNameAt("abc]def"), "abc");
  // Without a closing bracket, 255 single-byte characters are taken; with a bracket after 254, the
  // name stops at the bracket.
  EXPECT_EQ(FieldNameAt(std::string(300, 'n').c_str()), std::string(255, 'n'));
  EXPECT_EQ(FieldNameAt((std::string(254, 'n') + "]").c_str()), std::string(254, 'n'));
}

TEST_F(FieldReferencesTest, TheFrameTakesTheFilledScriptWithYenSignsAsBackslashes) {
  host::doc::Art* tagged = Frame(u"old text");
  tagged->tags = {{"folix2_script", "string", "A[x]B[price]C"}};
  ApplyFrameScript(H(tagged), 3);
  // The yen sign in the answer for price is written as a backslash, and the stored script is left
  // as it was.
  EXPECT_EQ(tagged->text->thread->story->text(), u"A3B\\100C");
  EXPECT_EQ(tagged->tags, (std::vector<host::doc::Tag>{{"folix2_script", "string", "A[x]B[price]C"}}));

  host::doc::Art* commented = Frame(u"<!--x-->円");
  // A script held in a leading comment of the text is filled for record 2 and then saved into the
  // tags.
  ApplyFrameScript(H(commented), 2);
  EXPECT_EQ(commented->text->thread->story->text(), u"2円");
  EXPECT_EQ(commented->tags, (std::vector<host::doc::Tag>{{"folix2_script", "string", "[x]円"}}))
      << "a script found in the text moves into the tags";

  host::doc::Art* emptied = Frame(u"text");
  emptied->tags = {{"folix2_script", "string", ""}};
  ApplyFrameScript(H(emptied), 1);
  // An empty script empties the frame's text and removes the tag.
  EXPECT_EQ(emptied->text->thread->story->text(), u"");
  EXPECT_TRUE(emptied->tags.empty());

  host::doc::Art* plain = Frame(u"plain [x]");
  ApplyFrameScript(H(plain), 1);
  EXPECT_EQ(plain->text->thread->story->text(), u"plain [x]");
  // Three requests in all: x and price for the first frame and x for the second; plain text with
  // no script sends none.
  EXPECT_TRUE(gCodedNames.size() == 3u);
}

TEST_F(FieldReferencesTest, AScriptCutOnReadingIsNeverUsed) {
  // 700 three-byte characters in ten pieces of 210 bytes: more than a script may hold.
  std::string piece;
  // 70 characters of three bytes each make a 210-byte piece, and ten pieces make 2100 bytes.
  for (int i = 0; i < 70; ++i) piece += "あ";
  std::vector<host::doc::Tag> tags;
  for (int n = 0; n < 10; ++n)
    tags.push_back({n == 0 ? "folix2_script" : "folix2_script_" + std::to_string(n), "string", piece});
  host::doc::Art* tagged = Frame(u"old");
  tagged->tags = tags;
  // The call reports failure and leaves both the tags and the text untouched.
  EXPECT_FALSE(ApplyFrameScript(H(tagged), 1));
  EXPECT_EQ(tagged->tags, tags);
  EXPECT_EQ(tagged->text->thread->story->text(), u"old") << "never filled from a cut script";

  // In the frame's own text the script is the only copy of the template.
  const std::u16string template_ = u"<!--x-->" + std::u16string(1000, u'あ') + u"END";
  host::doc::Art* commented = Frame(template_);
  EXPECT_FALSE(ApplyFrameScript(H(commented), 2));
  EXPECT_TRUE(commented->tags.empty()) << "a cut script from the text is not stored";
  EXPECT_EQ(commented->text->thread->story->text(), template_);
  // No field request is sent for a script that was cut.
  EXPECT_TRUE(gCodedNames.empty());

  host::doc::Art* fits = Frame(u"<!--x-->" + std::u16string(600, u'あ'));
  // 600 characters make 1800 bytes, which still fit, so the script is filled for record 2.
  EXPECT_TRUE(ApplyFrameScript(H(fits), 2));
  EXPECT_EQ(fits->text->thread->story->text(), u"2" + std::u16string(600, u'あ'));
}

// The compose request runs inside FOLIX2's notification; the field requests of the frame merge
// are answered by the FieldTable plug-in nested inside it.
class NestedFieldRequestTest : public ComposeFixture {};

TEST_F(NestedFieldRequestTest, AComposeRequestFillsFieldsFromTheLoadedPlugin) {
  // The FieldTable plug-in must be loaded before start-up so it can register for field requests.
  ASSERT_NE(LoadTestPlugin("FieldTable"), nullptr);
  ASSERT_EQ(host::StartPlugins(), kNoErr);
  Art* target = Group(AddLayer("L1")->group);
  Art* frame = Frame(target);
  frame->tags = {{"folix2_script", "string", "[name] [price] [割引] [注] [x]"}};
  ResetComposeSeam();  // the real frame merge fills the fields

  Compose(Low(target), 1);
  EXPECT_EQ(frame->text->thread->story->text(), u"山田 \\100 50%引 [注] 1");
  Compose(Low(target), 3);
  // Record 3 is past the table's last record, so every answered field becomes empty while [注]
  // stays unanswered.
  EXPECT_EQ(frame->text->thread->story->text(), u"   [注] ") << "a record past the last gives empty values";
  Compose(0, 2);
  // With no target, nothing is filled and the text from the previous compose stays.
  EXPECT_EQ(frame->text->thread->story->text(), u"   [注] ") << "no target: no fields filled";

  bool nested = false;
  for (const host::DispatchRecord& r : host::DispatchLog())
    if (r.plugin == "FieldTable" && r.caller == "AI Notifier" && r.depth == 2) nested = true;
  EXPECT_TRUE(nested);
  EXPECT_EQ(host::LiveParamBlockCount(), 0u);
}

}  // namespace
