// Start-up, notifiers and events with plug-ins linked into the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/Events.h"
#include "host/core/Notifiers.h"
#include "host/testing/HostFixture.h"
#include "sdk/Callers.h"
#include "sdk/SuiteNames.h"
#include "sdk/suites/ActionManagerSuite.h"
#include "sdk/suites/NotifierSuite.h"

namespace host {
namespace {

// What the in-process plug-ins saw: "<plug-in>:<caller>/<selector>[:<notifier type>]".
std::vector<std::string> gSeen;
// Start-up answer per plug-in name.
HostErr gStartupResult[2];

// Acquires notifier version 4 through the given basic suite without checking the result. The
// caller releases it.
const NotifierSuite* Notifier(const BasicSuite* basic) {
  const void* s = nullptr;
  basic->AcquireSuite(kAINotifierSuite, 4, &s);
  return static_cast<const NotifierSuite*>(s);
}

// One plug-in main per Index: 0 records as "A" and 1 as "B". Each reads its own gStartupResult
// slot and answers notifiers with its own globals.
template <int Index>
int32_t RecordingMain(const char* caller, const char* selector, void* message) {
  auto* m = static_cast<MessageData*>(message);
  std::string entry = std::string(Index == 0 ? "A" : "B") + ":" + caller + "/" + selector;
  // On notifier calls, the message is read as a NotifierMessage so its type can join the entry.
  if (std::string(caller) == kCallerNotifier) entry += std::string(":") + static_cast<NotifierMessage*>(message)->type;
  if (std::string(caller) == kCallerActionManager) {
    auto* a = static_cast<DoActionMessage*>(message);
    // Action calls record the dialog status and whether a parameter block came with them.
    entry += ":status " + std::to_string(a->dialogStatus) + (a->parameters ? " block" : " none");
  }
  gSeen.push_back(entry);
  // A plug-in whose start-up answer is an error registers nothing. Otherwise it adds two
  // notifiers, releases the suite, and sets its globals to 0x1000 plus its index, so each answer
  // shows which plug-in gave it.
  if (std::string(selector) == kSelectorStartup) {
    if (gStartupResult[Index] != kNoErr) return gStartupResult[Index];
    NotifierHandle h = nullptr;
    const NotifierSuite* n = Notifier(m->basic);
    // The second registration overwrites the handle; only the registration itself matters here.
    n->AddNotifier(m->self, "", "shared", &h);
    n->AddNotifier(m->self, "", kApplicationStartedNotifier, &h);
    m->basic->ReleaseSuite(kAINotifierSuite, 4);
    m->globals = reinterpret_cast<void*>(uintptr_t{0x1000 + Index});
  }
  if (std::string(caller) == kCallerNotifier) {
    auto* n = static_cast<NotifierMessage*>(message);
    // Receivers answer in the data they are given.
    if (n->notifyData) static_cast<std::vector<void*>*>(n->notifyData)->push_back(m->globals);
  }
  return kNoErr;
}

class DispatchTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // Both plug-in mains share these globals, so each case resets them.
    gSeen.clear();
    gStartupResult[0] = gStartupResult[1] = kNoErr;
  }
};

TEST_F(DispatchTest, NotifiersHearInRegistrationOrderWithTheirGlobals) {
  AddInProcessPlugin("A", RecordingMain<0>);
  AddInProcessPlugin("B", RecordingMain<1>);
  // Start-up runs in registration order, A then B. The application-started notifier reaches both
  // after start-up, and "shared" then reaches A before B.
  ASSERT_EQ(StartPlugins(), kNoErr);
  std::vector<void*> answers;
  EXPECT_EQ(Notify("shared", &answers), kNoErr);
  // Each receiver adds its own globals: A's 0x1000, then B's 0x1001.
  EXPECT_EQ(answers, (std::vector<void*>{reinterpret_cast<void*>(0x1000), reinterpret_cast<void*>(0x1001)}));
  // A type nobody registered still answers kNoErr.
  EXPECT_EQ(Notify("nobody listens", nullptr), kNoErr);
  EXPECT_EQ(gSeen, (std::vector<std::string>{
                       "A:SP Interface/Startup", "B:SP Interface/Startup",
                       "A:AI Notifier/AI Notify:AI Application Started Notifier",
                       "B:AI Notifier/AI Notify:AI Application Started Notifier",
                       "A:AI Notifier/AI Notify:shared", "B:AI Notifier/AI Notify:shared"}));
  gSeen.clear();
  ShutdownPlugins();
  // Shutdown runs in reverse registration order.
  EXPECT_EQ(gSeen, (std::vector<std::string>{"B:SP Interface/Shutdown", "A:SP Interface/Shutdown"}));
}

TEST_F(DispatchTest, PluginWhoseStartupFailsGetsNothingMore) {
  gStartupResult[0] = kOutOfMemoryErr;
  PluginRef a = AddInProcessPlugin("A", RecordingMain<0>);
  AddInProcessPlugin("B", RecordingMain<1>);
  // A's failure code becomes the result of StartPlugins, while B still starts.
  EXPECT_EQ(StartPlugins(), kOutOfMemoryErr);
  EXPECT_EQ(FindPlugin(a)->state, PluginState::kFailed);
  // A plug-in whose start-up failed is refused further messages, such as About, with
  // kBadParameterErr.
  EXPECT_EQ(SendAbout(a), kBadParameterErr);
  ShutdownPlugins();
  // A gets neither the started notifier nor shutdown, while B gets both.
  EXPECT_EQ(gSeen, (std::vector<std::string>{
                       "A:SP Interface/Startup", "B:SP Interface/Startup",
                       "B:AI Notifier/AI Notify:AI Application Started Notifier", "B:SP Interface/Shutdown"}));
}

TEST_F(DispatchTest, AddNotifierChecksItsArguments) {
  PluginRef a = AddInProcessPlugin("A", RecordingMain<0>);
  NotifierHandle h = nullptr;
  // A null plug-in or an empty type is refused. A null name is accepted, and two registrations
  // with the same arguments get distinct handles.
  EXPECT_EQ(AddNotifier(nullptr, "", "t", &h), kBadParameterErr);
  EXPECT_EQ(AddNotifier(a, "", "", &h), kBadParameterErr);
  EXPECT_EQ(AddNotifier(a, nullptr, "t", &h), kNoErr);  // a notifier may have no name
  NotifierHandle h2 = nullptr;
  EXPECT_EQ(AddNotifier(a, nullptr, "t", &h2), kNoErr);
  EXPECT_NE(h, h2);
}

TEST_F(DispatchTest, PlayedEventReachesItsPluginWithBlockAndStatus) {
  PluginRef a = AddInProcessPlugin("A", RecordingMain<0>);
  ASSERT_EQ(StartPlugins(), kNoErr);
  auto* am = Acquire<ActionManagerSuite>(kAIActionManagerSuite, 5);
  ActionParamType type = nullptr;
  ASSERT_EQ(am->NewParamType(&type), kNoErr);
  ASSERT_EQ(am->RegisterEvent("A_EVENT", "A Event", 1, 0, nullptr, a, nullptr, type), kNoErr);
  EXPECT_EQ(am->DeleteParamType(type), kNoErr);  // the event does not depend on it
  // Registering an event name a second time is refused, even with other arguments.
  EXPECT_EQ(am->RegisterEvent("A_EVENT", "again", 1, 0, nullptr, a, nullptr, nullptr), kBadParameterErr);

  ActionParamBlock block = nullptr;
  ASSERT_EQ(am->NewParamBlock(&block), kNoErr);
  // The block holds one integer, 3, under the key 'fxcr'.
  ASSERT_EQ(am->SetInteger(block, FourCC("fxcr"), 3), kNoErr);
  gSeen.clear();
  // kActionDialogOff reaches the plug-in as dialog status 3, as the recorded entry shows.
  EXPECT_EQ(am->PlayEvent("A_EVENT", kActionDialogOff, block), kNoErr);
  EXPECT_EQ(am->PlayEvent("A_EVENT", 0, nullptr), kNoErr);
  // An unknown event reaches no plug-in and answers kUnknownEventErr.
  EXPECT_EQ(am->PlayEvent("NO_SUCH_EVENT", kActionDialogOff, nullptr), kUnknownEventErr);
  EXPECT_EQ(gSeen, (std::vector<std::string>{"A:Action Manager/Do Action:status 3 block",
                                              "A:Action Manager/Do Action:status 0 none"}));
  // Every play is logged, the failed one included, with its block's values and its result.
  ASSERT_EQ(PlayLog().size(), 3u);
  EXPECT_EQ(PlayLog()[0].block.Find(FourCC("fxcr"))->Integer(), 3);
  EXPECT_EQ(PlayLog()[2].result, kUnknownEventErr);
  EXPECT_EQ(am->DeleteParamBlock(block), kNoErr);
}

TEST_F(DispatchTest, BuiltinEventRunsInTheHost) {
  // The lambda captures nothing, so the values it sets must be statics.
  static int runs;
  static int32_t status;
  runs = 0;  // counted from this case on, whatever ran before it in the process
  status = -1;
  RegisterBuiltinEvent("test_builtin", [](ActionParamBlock, int32_t s) {
    ++runs;
    status = s;
    return kNoErr;
  });
  EXPECT_EQ(PlayEvent("test_builtin", 3, nullptr), kNoErr);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(status, 3);
  // The built-in event holds its name, so a plug-in event under the same name is refused.
  EXPECT_EQ(RegisterEvent({"test_builtin", "", 1, 0, nullptr, nullptr, nullptr}), kBadParameterErr);
}

}  // namespace
}  // namespace host
