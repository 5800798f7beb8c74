// The engine plug-in's start-up, message hook and shut-down, driven through the stand-in host
// with the engine's code linked into the test.
#include "engine/requests/EngineLifecycle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/requests/EngineDefinition.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "engine/requests/EnginePrefs.h"
#include "engine/requests/LineBreakSets.h"
#include "frame/Channels.h"
#include "frame/PluginShell.h"
#include "host/core/Alerts.h"
#include "host/core/Failures.h"
#include "host/core/Notifiers.h"
#include "host/testing/HostFixture.h"
#include "sdk/Callers.h"
#include "sdk/SuiteNames.h"
#include "win/testing/WinScript.h"
#include "HostFile.h"

namespace {

// Where shutdown writes the preferences; tests compare its bytes with the golden file in the test
// data folder.
const char kGrand[] = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\Prefs\\Quirewell-Grand.ini";

class EngineLifecycleTest : public host::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // The definition is installed before the plug-in is added, the same order used when the host
    // is restarted below.
    SetPluginDefinition(&kEngineDefinition);
    engine = host::AddInProcessPlugin("Quirewell-Engine", PluginMain);
  }

  // Sends a zeroed message block with no notifier data, as the host would for a plain menu or
  // timer call.
  HostErr Send(const char* caller, const char* selector) {
    MessageData message{};
    return host::SendMessage(engine, caller, selector, &message);
  }

  PluginRef engine = nullptr;
};

TEST_F(EngineLifecycleTest, StartupRegistersOneComposeNotifierAndSetsTheDefaults) {
  ASSERT_EQ(host::StartPlugins(), kNoErr);
  ASSERT_EQ(host::Notifiers().size(), 1u);
  const host::NotifierInfo& notifier = host::Notifiers()[0];
  EXPECT_EQ(notifier.type, ComposeRequestNotifierType);
  // The notifier is registered with an empty name and is tied to the engine plug-in.
  EXPECT_EQ(notifier.name, "");
  EXPECT_EQ(notifier.plugin, engine);

  const EngineGlobals* g = static_cast<const EngineGlobals*>(host::FindPlugin(engine)->globals);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->notifier_handle, notifier.handle);
  EXPECT_EQ(g->charset, 0);
  // No preferences file exists yet in the sandbox, so the start-up values are kept and format
  // exactly as the golden file.
  EXPECT_EQ(FormatEnginePrefs(*g), ReadHostFile(FOLIX_TEST_DATA_DIR "/Quirewell-Grand.ini"));
  EXPECT_EQ(g->bezier_weights[0][0], 1.0);
  // The weight at index 32 of the second row is expected to be 3 × 0.5 × 0.25 = 0.375.
  EXPECT_EQ(g->bezier_weights[1][32], 3 * 0.5 * 0.25);
  EXPECT_EQ(g->TextRunState.last_text_element, -1);
  EXPECT_EQ(win::WinScript::CoInitializeCount(), 1);
  // Every suite acquired during start-up has been released again.
  EXPECT_TRUE(host::LiveAcquisitions().empty());
}

TEST_F(EngineLifecycleTest, FailingNotifierRegistrationFailsStartup) {
  // The first AddNotifier call fails; start-up returns that error, raises one alert naming caller
  // and selector, and the plug-in can no longer receive messages.
  host::InjectFailure({kAINotifierSuite, "AddNotifier", 0, 0, kFailErr});
  EXPECT_EQ(host::StartPlugins(), kFailErr);
  ASSERT_EQ(host::Alerts().size(), 1u);
  EXPECT_EQ(host::Alerts()[0].text, "Error=4641494c, LIAF (caller : SP Interface, selector : Startup)");
  EXPECT_FALSE(host::CanReceive(engine));
}

TEST_F(EngineLifecycleTest, ShutdownAfterAStartupWithoutGlobalsDoesNothing) {
  // The globals block cannot be allocated, so start-up ends without globals.
  host::InjectFailure({kSPBlocksSuite, host::kAllocateOperation, 0, 0, kOutOfMemoryErr});
  EXPECT_EQ(host::StartPlugins(), kOutOfMemoryErr);
  host::ClearFailures();
  MessageData message{engine, nullptr, Basic()};
  // Shutdown is called directly; with no globals it must neither uninitialise COM nor write the
  // preferences file.
  EXPECT_EQ(PluginMain(kCallerInterface, kSelectorShutdown, &message), kNoErr);
  EXPECT_EQ(win::WinScript::CoUninitializeCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(win::WinScript::HostPath(kGrand)));
}

TEST_F(EngineLifecycleTest, MessagesOtherThanNotificationsDoNothing) {
  ASSERT_EQ(host::StartPlugins(), kNoErr);
  EXPECT_EQ(Send(kCallerMenu, kSelectorGo), kNoErr);
  EXPECT_EQ(Send(kCallerTimer, kSelectorGo), kNoErr);
  EXPECT_EQ(Send(kCallerActionManager, kSelectorDoAction), kNoErr);
  // A notification without a parameter block is ignored and raises no alert.
  EXPECT_EQ(host::Notify(ComposeRequestNotifierType, nullptr), kNoErr);  // no block: ignored
  EXPECT_TRUE(host::Alerts().empty());
  EXPECT_TRUE(host::LiveAcquisitions().empty());
}

TEST_F(EngineLifecycleTest, ShutdownFreesTheArtDatabaseBlocksAndWritesThePreferences) {
  ASSERT_EQ(host::StartPlugins(), kNoErr);
  auto* g = static_cast<EngineGlobals*>(host::FindPlugin(engine)->globals);
  const std::size_t blocksBefore = win::WinScript::LiveBlockCount();
  // Two art database blocks are held in the globals; shutdown must free both, bringing the live
  // count back to the number before them.
  g->orba_record = AllocGlobalBlock(100, 0);
  g->orba_item_list = AllocGlobalBlock(100, 0);

  host::ShutdownPlugins();
  EXPECT_EQ(win::WinScript::LiveBlockCount(), blocksBefore);
  EXPECT_EQ(win::WinScript::CoUninitializeCount(), 1);
  EXPECT_EQ(ReadHostFile(win::WinScript::HostPath(kGrand)),
            ReadHostFile(FOLIX_TEST_DATA_DIR "/Quirewell-Grand.ini"));
  EXPECT_EQ(host::LiveBlockCount(), 0u);  // the globals block went back to the host
  EXPECT_TRUE(host::LiveAcquisitions().empty());
}

TEST_F(EngineLifecycleTest, StartupReadsThePreferencesWrittenAtTheLastShutdown) {
  ASSERT_EQ(host::StartPlugins(), kNoErr);
  auto* g = static_cast<EngineGlobals*>(host::FindPlugin(engine)->globals);
  // Changes that shutdown must save; the expected text is taken before shutdown writes the file.
  g->charset = 1;  // as a request with cset = 1 leaves it
  ConvertLineBreakSets(*g, 0, 1);
  g->kurikaesi = 3;
  const std::string expected = FormatEnginePrefs(*g);
  host::ShutdownPlugins();

  // Only the host is reset, so the file written at shutdown is still there for the second start-up
  // to read.
  host::Reset();  // the sandbox stays; the host starts afresh
  SetPluginDefinition(&kEngineDefinition);
  engine = host::AddInProcessPlugin("Quirewell-Engine", PluginMain);
  ASSERT_EQ(host::StartPlugins(), kNoErr);
  g = static_cast<EngineGlobals*>(host::FindPlugin(engine)->globals);
  EXPECT_EQ(FormatEnginePrefs(*g), expected);
  EXPECT_EQ(g->charset, 1);
}

}  // namespace
