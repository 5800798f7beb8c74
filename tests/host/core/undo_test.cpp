// Played events make undo steps named by the texts set inside them.
#include <gtest/gtest.h>

#include <string>

#include "host/core/Events.h"
#include "host/core/Undo.h"
#include "host/testing/HostFixture.h"
#include "sdk/ActionEvents.h"
#include "sdk/Callers.h"
#include "sdk/SuiteNames.h"
#include "sdk/suites/ActionManagerSuite.h"
#include "sdk/suites/UndoSuite.h"

namespace host {
namespace {

// What the plug-in does inside "Do Action": set the texts, and for the outer event play the
// inner one (whose texts come last).
int32_t PluginMain(const char* caller, const char*, void* message) {
  if (std::string(caller) != kCallerActionManager) return kNoErr;
  auto* m = static_cast<DoActionMessage*>(message);
  const void* undo = nullptr;
  const void* actions = nullptr;
  m->d.basic->AcquireSuite(kAIUndoSuite, 9, &undo);
  m->d.basic->AcquireSuite(kAIActionManagerSuite, 5, &actions);
  bool outer = m->dialogStatus == kActionDialogOff;
  static_cast<const UndoSuite*>(undo)->SetUndoText(outer ? "outer undo" : "inner undo", outer ? "outer redo" : "inner redo");
  if (outer) static_cast<const ActionManagerSuite*>(actions)->PlayEvent("INNER", 0, nullptr);
  m->d.basic->ReleaseSuite(kAIUndoSuite, 9);
  m->d.basic->ReleaseSuite(kAIActionManagerSuite, 5);
  return kNoErr;
}

class UndoTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    PluginRef p = AddInProcessPlugin("Composer", PluginMain);
    ASSERT_EQ(StartPlugins(), kNoErr);
    for (const char* name : {"OUTER", "INNER"}) {
      EventInfo e;
      e.name = name;
      e.plugin = p;
      ASSERT_EQ(RegisterEvent(e), kNoErr);
    }
    undo_ = Acquire<UndoSuite>(kAIUndoSuite, 6);
  }
  void TearDown() override {
    ReleaseSuite(kAIUndoSuite, 6);
    HostFixture::TearDown();
  }
  const UndoSuite* undo_ = nullptr;
};

TEST_F(UndoTest, APlayIsOneStepAndNestedPlaysJoinIt) {
  ASSERT_EQ(PlayEvent("OUTER", kActionDialogOff, nullptr), kNoErr);
  ASSERT_EQ(UndoSteps().size(), 1u);
  EXPECT_EQ(UndoSteps()[0].event, "OUTER");
  // The texts set last inside the step name it.
  EXPECT_EQ(UndoSteps()[0].undoText, "inner undo");
  EXPECT_EQ(UndoSteps()[0].redoText, "inner redo");
  ASSERT_EQ(PlayEvent("INNER", 0, nullptr), kNoErr);
  ASSERT_EQ(UndoSteps().size(), 2u);
  EXPECT_EQ(UndoSteps()[1].event, "INNER");
  char undo[8], redo[8];
  EXPECT_EQ(undo_->GetUndoText(undo, redo, sizeof undo), kNoErr);
  EXPECT_STREQ(undo, "inner u");
}

TEST_F(UndoTest, GetUndoTextCutsBetweenDoubleByteCharacters) {
  ASSERT_EQ(undo_->SetUndoText("\x83\x65\x83\x58\x83\x67", "a\x83\x65"), kNoErr);  // テスト, aテ
  char undo[4], redo[4];
  ASSERT_EQ(undo_->GetUndoText(undo, redo, 4), kNoErr);
  EXPECT_STREQ(undo, "\x83\x65");
  EXPECT_STREQ(redo, "a\x83\x65");
}

TEST_F(UndoTest, BuiltInAndUnknownEventsMakeNoStep) {
  EXPECT_EQ(PlayEvent("NO_SUCH_EVENT", 0, nullptr), kUnknownEventErr);
  PlayEvent(kSaveDocumentEvent, kActionDialogOff, nullptr);  // no document: fails, no step either way
  EXPECT_TRUE(UndoSteps().empty());
  char undo[8], redo[8];
  EXPECT_EQ(undo_->GetUndoText(undo, redo, sizeof undo), kMissingErr);
  // Texts set outside any play name a step of their own.
  EXPECT_EQ(undo_->SetUndoText("u", "r"), kNoErr);
  ASSERT_EQ(UndoSteps().size(), 1u);
  EXPECT_EQ(UndoSteps()[0].event, "");
  EXPECT_EQ(undo_->SetUndoText(nullptr, "r"), kBadParameterErr);
}

}  // namespace
}  // namespace host
