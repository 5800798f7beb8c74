// A plug-in library loaded through dlopen, taken through its whole life.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/core/Exports.h"
#include "host/core/Failures.h"
#include "host/core/Notifiers.h"
#include "host/testing/HostFixture.h"
#include "plugins/lifecycle/LifecycleGlobals.h"
#include "sdk/Callers.h"
#include "sdk/SuiteNames.h"

namespace host {
namespace {

// The test plug-in library, in the folder given at build time.
const std::string kLifecyclePath = std::string(FOLIX_TEST_PLUGIN_DIR) + "/Lifecycle.aip";

class PluginLifecycleTest : public HostFixture {
 protected:
  // Views the host's per-plug-in globals block through the lifecycle plug-in's own layout.
  LifecycleGlobals* Globals(PluginRef p) { return static_cast<LifecycleGlobals*>(FindPlugin(p)->globals); }
};

TEST(PluginExportsTest, OnlyPluginMainIsExported) {
  // Only PluginMain may be exported, and a file that is not a library yields no symbol list.
  auto symbols = ExportedSymbols(kLifecyclePath);
  ASSERT_TRUE(symbols.has_value());
  EXPECT_EQ(*symbols, std::vector<std::string>{"PluginMain"});
  EXPECT_FALSE(ExportedSymbols(std::string(FOLIX_SOURCE_DIR) + "/CMakeLists.txt").has_value());
}

TEST_F(PluginLifecycleTest, LibraryWithoutPropertyListIsRefused) {
  PluginRef ref = nullptr;
  // A library without a property list is refused, the reference stays null, and the load error
  // says why. A path that does not exist gives kMissingErr. Neither one enters the plug-in list.
  EXPECT_EQ(host::LoadPlugin(std::string(FOLIX_TEST_PLUGIN_DIR) + "/NoPropertyList.aip", &ref), kBadParameterErr);
  EXPECT_EQ(ref, nullptr);
  EXPECT_NE(LastLoadError().find("property list"), std::string::npos) << LastLoadError();
  EXPECT_EQ(host::LoadPlugin(std::string(FOLIX_TEST_PLUGIN_DIR) + "/Missing.aip", &ref), kMissingErr);
  EXPECT_TRUE(PluginList().empty());
}

// A folder of plug-ins with an entry whose kind cannot be read (a link to itself): a plug-in so
// named fails to load, named with its folder; an entry of another name is passed over; the
// folder's other plug-ins load.
TEST_F(PluginLifecycleTest, AnEntryWhoseKindCannotBeReadIsToldAndTheOthersLoad) {
  // The process id in the name keeps parallel runs apart, and remove_all clears anything left
  // behind.
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("plugins-with-loops-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(kLifecyclePath, folder / "Lifecycle.aip");
  // Both links point at themselves. Only the one with the plug-in extension counts as a plug-in,
  // so it alone produces a fault. The folder load reports kMissingErr while the copied library
  // still loads.
  std::filesystem::create_symlink("Loop.aip", folder / "Loop.aip");
  std::filesystem::create_symlink("loop", folder / "loop");
  EXPECT_EQ(LoadPluginFolder(folder.string()), kMissingErr);
  EXPECT_EQ(PluginList().size(), 1u);
  EXPECT_EQ(Faults(), std::vector<std::string>{(folder / "Loop.aip").string() + ": Too many levels of symbolic links"});
  std::filesystem::remove_all(folder);
}

TEST_F(PluginLifecycleTest, MessagesArriveInOrderAndGlobalsSurviveUnload) {
  // The plug-in acquires "AI Art Suite" 20 at start-up; the host refuses it.
  InjectFailure({kAIArtSuite, kAcquireOperation, 20, 0, kSuiteNotFoundErr});
  // The injected failure makes the plug-in's start-up acquisition of the art suite at version 20
  // return kSuiteNotFoundErr. The plug-in records that code and that its output slot was left as
  // it was.
  PluginRef p = LoadTestPlugin("Lifecycle");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(FindPlugin(p)->name, "Lifecycle");
  EXPECT_NE(FindPlugin(p)->instance, nullptr);
  ASSERT_EQ(StartPlugins(), kNoErr);

  LifecycleGlobals* g = Globals(p);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->magic, kLifecycleMagic);
  EXPECT_EQ(g->blockWasFilled, 1);
  EXPECT_EQ(g->artAcquireCode, kSuiteNotFoundErr);
  EXPECT_EQ(g->artSlotUntouched, 1);

  // The inner notification is delivered before the outer one returns.
  EXPECT_EQ(Notify(kLifecycleOuter, nullptr), kNoErr);
  // The log shows the outer notification opening, the inner one inside it, then the outer one
  // closing, followed by About.
  EXPECT_EQ(SendAbout(p), kNoErr);
  EXPECT_STREQ(g->log, "Startup;started;outer>;inner;<outer;About;");

  // Unloading keeps the globals block, and reloading hands back the same pointer. moduleWasFresh
  // shows the library was really reopened.
  ASSERT_EQ(UnloadPlugin(p), kNoErr);
  EXPECT_EQ(FindPlugin(p)->state, PluginState::kUnloaded);
  EXPECT_EQ(Globals(p), g);  // the host keeps the block
  ASSERT_EQ(ReloadPlugin(p), kNoErr);
  EXPECT_EQ(Globals(p), g);
  EXPECT_EQ(g->reloads, 1);
  EXPECT_EQ(g->moduleWasFresh, 1) << "the library was not really closed and opened again";

  // Unloaded again: the next message reloads it first.
  ASSERT_EQ(UnloadPlugin(p), kNoErr);
  // Sending About to an unloaded plug-in first reloads it, so the log gains Unload, Reload and
  // About.
  EXPECT_EQ(SendAbout(p), kNoErr);
  EXPECT_EQ(g->reloads, 2);
  EXPECT_STREQ(g->log, "Startup;started;outer>;inner;<outer;About;Unload;Reload;Unload;Reload;About;");

  // Shut-down frees the globals, marks the plug-in kShutDown and leaves no blocks or suite
  // acquisitions outstanding.
  ShutdownPlugins();
  EXPECT_EQ(FindPlugin(p)->globals, nullptr);
  EXPECT_EQ(FindPlugin(p)->state, PluginState::kShutDown);
  EXPECT_EQ(LiveBlockCount(), 0u);
  EXPECT_TRUE(LiveAcquisitions().empty()) << LiveAcquisitions().front();

  std::vector<std::string> seen;
  // Each dispatch is written as caller/selector@depth; the inner notification is the only one at
  // depth 2.
  for (const auto& r : DispatchLog()) seen.push_back(r.caller + "/" + r.selector + "@" + std::to_string(r.depth));
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "SP Interface/Startup@1", "AI Notifier/AI Notify@1", "AI Notifier/AI Notify@1",
                      "AI Notifier/AI Notify@2", "SP Interface/About@1", "SP Access/Unload@1",
                      "SP Access/Reload@1", "SP Access/Unload@1", "SP Access/Reload@1",
                      "SP Interface/About@1", "SP Interface/Shutdown@1"}));
  // Nothing reaches a plug-in after its shut-down.
  EXPECT_EQ(SendAbout(p), kBadParameterErr);
  // A notification after shut-down still returns kNoErr but dispatches nothing, so the log does
  // not grow.
  EXPECT_EQ(Notify(kLifecycleOuter, nullptr), kNoErr);
  EXPECT_EQ(DispatchLog().size(), seen.size());
}

TEST_F(PluginLifecycleTest, NestingBeyondTheLimitIsRefused) {
  PluginRef p = LoadTestPlugin("Lifecycle");
  ASSERT_EQ(StartPlugins(), kNoErr);
  int depth = 0;
  // The plug-in keeps re-notifying itself and counts each level. The host refuses at
  // kMaxCallDepth, the refusal comes back as kNestingErr, and the depth is unwound to 0.
  EXPECT_EQ(Notify(kLifecycleDeep, &depth), kNestingErr);
  EXPECT_EQ(depth, kMaxCallDepth);
  EXPECT_EQ(Globals(p)->deepestResult, kNestingErr);
  EXPECT_EQ(CallDepth(), 0);
  ShutdownPlugins();
  EXPECT_TRUE(LiveAcquisitions().empty());
}

TEST_F(PluginLifecycleTest, EscapingExceptionIsRecordedAndTheHostGoesOn) {
  PluginRef p = LoadTestPlugin("Lifecycle");
  ASSERT_EQ(StartPlugins(), kNoErr);
  // An exception leaving the plug-in becomes kFailErr and one recorded fault. The depth is
  // unwound, and the plug-in keeps taking messages.
  EXPECT_EQ(Notify(kLifecycleThrow, nullptr), kFailErr);
  ASSERT_EQ(Faults().size(), 1u);
  EXPECT_NE(Faults()[0].find("thrown by the lifecycle plug-in"), std::string::npos) << Faults()[0];
  EXPECT_EQ(CallDepth(), 0);
  EXPECT_EQ(SendAbout(p), kNoErr);
  EXPECT_NE(std::string(Globals(p)->log).find("About;"), std::string::npos);
}

TEST_F(PluginLifecycleTest, UnloadAndReloadNeedTheRightState) {
  PluginRef p = LoadTestPlugin("Lifecycle");
  // Unload needs a started plug-in, and reload needs an unloaded one.
  EXPECT_EQ(UnloadPlugin(p), kBadParameterErr);  // not started yet
  ASSERT_EQ(StartPlugins(), kNoErr);
  EXPECT_EQ(ReloadPlugin(p), kBadParameterErr);  // not unloaded
}

}  // namespace
}  // namespace host
