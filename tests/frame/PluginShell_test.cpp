// The frame against a hand-made host: suite acquisition and nesting, dispatch, the error
// filter and the life-cycle selectors.
#include "frame/PluginShell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "frame/Suites.h"
#include "sdk/Callers.h"

namespace {

// Fake host state reached by the plain callback functions through the global `host`. Tests set the
// failure fields before sending a message, then check the counts, alerts and blocks afterwards.
struct FakeHost {
  // An entry is erased when its count returns to zero, so an empty map means every acquisition was
  // matched by a release.
  std::map<std::string, int> acquired;  // acquisitions not yet released, by name
  // A name listed here makes Acquire return the given error before it writes `*out` or counts
  // anything.
  std::map<std::string, HostErr> failAcquire;
  HostErr failRelease = kNoErr;
  std::string failReleaseName;
  // When set, Allocate returns kOutOfMemoryErr and allocates nothing.
  bool failAlloc = false;
  // Text of every ErrorAlert and MessageAlert call, in call order.
  std::vector<std::string> alerts;
  // Blocks handed out by Allocate and not yet passed to Free; TearDown frees whatever is left.
  std::vector<void*> liveBlocks;
  // Counts every Acquire call, including the ones that fail.
  int acquireCalls = 0;
};
// Set by each fixture's SetUp, because the callbacks are free functions with no other way to reach
// the current test's state.
FakeHost* host = nullptr;

// A UnicodeStringRef from this host points at one of these; FromPlatform creates it and Dispose
// deletes it.
struct FakeString {
  std::string text;
};

// The length argument is ignored, so the text is copied up to the first NUL.
HostErr FromPlatform(const char* bytes, int32_t, UnicodeStringRef* out) {
  *out = reinterpret_cast<UnicodeStringRef>(new FakeString{bytes});
  return kNoErr;
}
HostErr Dispose(UnicodeStringRef s) {
  delete reinterpret_cast<FakeString*>(s);
  return kNoErr;
}
// Also installed as MessageAlert, so both kinds of alert end up in the same list.
HostErr ErrorAlert(UnicodeStringRef s) {
  host->alerts.push_back(reinterpret_cast<FakeString*>(s)->text);
  return kNoErr;
}

// Only the two alert entries are set; every other entry of the value-initialised suite stays null.
UserSuite MakeUser() {
  UserSuite s{};
  s.ErrorAlert = ErrorAlert;
  s.MessageAlert = ErrorAlert;
  return s;
}
const UserSuite kUser = MakeUser();
UnicodeStringSuite MakeUnicode() {
  UnicodeStringSuite s{};
  s.FromPlatform = FromPlatform;
  s.Dispose = Dispose;
  return s;
}
const UnicodeStringSuite kUnicode = MakeUnicode();
// Any suite name other than the user and Unicode suites gets the address of this int; the tests
// only check that a slot is non-null.
const int kArtSuiteStandIn = 0;

int32_t IsEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
// Counts the call first, then returns any configured failure, then picks the suite address by name
// and counts one more holding of that name.
HostErr Acquire(const char* name, int32_t, const void** out) {
  ++host->acquireCalls;
  auto failure = host->failAcquire.find(name);
  if (failure != host->failAcquire.end()) return failure->second;  // *out left as it was
  if (std::strcmp(name, kAIUserSuite) == 0) *out = &kUser;
  else if (std::strcmp(name, kAIUnicodeStringSuite) == 0) *out = &kUnicode;
  else *out = &kArtSuiteStandIn;
  // Counting per name lets a test see unbalanced acquisitions even when the same suite is acquired
  // more than once.
  ++host->acquired[name];
  return kNoErr;
}
// A failure is returned only for the one configured name, and the count is left alone, so that
// suite stays listed in `acquired`.
HostErr Release(const char* name, int32_t) {
  if (host->failRelease != kNoErr && host->failReleaseName == name) return host->failRelease;
  // A release without a matching acquire would leave -1 in the map, which still shows up as held.
  if (--host->acquired[name] == 0) host->acquired.erase(name);
  return kNoErr;
}
// The block is filled with 0xA5 bytes, so a field that neither the frame nor a hook sets reads as
// nonzero rather than zero.
HostErr Allocate(size_t size, void** block) {
  if (host->failAlloc) return kOutOfMemoryErr;
  *block = std::malloc(size);
  std::memset(*block, 0xA5, size);
  host->liveBlocks.push_back(*block);
  return kNoErr;
}
// The block is removed from `liveBlocks` before it is freed, so an empty list after shutdown shows
// the frame freed its globals.
HostErr Free(void* block) {
  std::erase(host->liveBlocks, block);
  std::free(block);
  return kNoErr;
}
BasicSuite MakeBasic() {
  BasicSuite s{};
  s.IsEqual = IsEqual;
  s.AcquireSuite = Acquire;
  s.ReleaseSuite = Release;
  s.AllocateBlock = Allocate;
  s.FreeBlock = Free;
  return s;
}
const BasicSuite kBasic = MakeBasic();

// Its size is passed to the frame as the globals size; Startup writes `startups` into the block
// the frame allocated.
struct TestGlobals {
  int startups;
  char filler[60];
};

// Hook behaviour chosen by each test, plus the calls the hooks recorded.
struct Recorder {
  std::vector<std::string> calls;
  int throwKind = 0;  // 1: std::bad_alloc, 2: another exception, after an unmatched acquire
  HostErr messageResult = kNoErr;
  HostErr shutdownResult = kNoErr;
  // When set, a menu message sends a notifier message back through PluginMain from inside the
  // hook.
  bool nestNotification = false;
  // Value of sAIArt read right after the nested PluginMain returns.
  const void* artDuringNested = nullptr;
};
Recorder* rec = nullptr;

HostErr Startup(MessageData* m) {
  rec->calls.push_back("startup");
  static_cast<TestGlobals*>(m->globals)->startups = 1;
  return kNoErr;
}
HostErr Shutdown(MessageData*) {
  rec->calls.push_back("shutdown");
  return rec->shutdownResult;
}
// Returns a nonzero code on purpose; the startup test expects kNoErr and no alert, which shows the
// frame drops the about hook's result.
HostErr About(MessageData*) {
  rec->calls.push_back("about");
  return FourCC('o', 'o', 'p', 's');
}
HostErr Reload(MessageData*) {
  rec->calls.push_back("reload");
  return kNoErr;
}
void Unload(MessageData*) { rec->calls.push_back("unload"); }
// Records "caller/selector", so the tests can check the order in which nested and outer messages
// were dispatched.
HostErr Message(const char* caller, const char* selector, MessageData* m) {
  rec->calls.push_back(std::string(caller) + "/" + selector);
  if (rec->throwKind != 0) {
    AcquireSuites(m->basic);  // unwound past its release
    // Since the exception leaves the hook after AcquireSuites, ExpectNothingHeld can only pass if
    // the frame undoes that acquisition and its nesting count while it catches.
    if (rec->throwKind == 1) throw std::bad_alloc();
    throw 42;
  }
  if (rec->nestNotification && std::strcmp(caller, kCallerMenu) == 0) {
    // The nested message copies the outer MessageData, including its basic suite and globals.
    NotifierMessage inner{*m, nullptr, "type", nullptr};
    PluginMain(kCallerNotifier, kSelectorNotify, &inner);
    rec->artDuringNested = sAIArt;  // the outer message's suites are still there
  }
  return rec->messageResult;
}

// Three rows have a slot, hence the three Acquire calls per message. The release test shows rows
// are released in this order: User is cleared, a failure at UnicodeString stops the loop, and Art
// stays set.
const SuiteImportEntry kTable[] = {
    {kAIUserSuite, 17, reinterpret_cast<const void**>(&sAIUser)},
    {kAIUnicodeStringSuite, 8, reinterpret_cast<const void**>(&sAIUnicodeString)},
    {kAIFontSuite, 6, nullptr},  // a row without a slot is skipped
    {kAIArtSuite, 20, reinterpret_cast<const void**>(&sAIArt)},
};
// The row count, the globals size, and the hooks in the order startup, shutdown, about, reload,
// unload, message.
const PluginDefinition kDefinition = {kTable, 4, sizeof(TestGlobals),
                                      {Startup, Shutdown, About, Reload, Unload, Message}};

class PluginShellTest : public ::testing::Test {
 protected:
  // SuiteNestingCount and gPluginGlobals are frame-wide state shared by all tests, so they are
  // reset here along with the definition and the host pointers.
  void SetUp() override {
    host = &fake;
    rec = &recorder;
    SetPluginDefinition(&kDefinition);
    SuiteNestingCount = 0;
    gPluginGlobals = nullptr;
    // The plugin reference is any nonzero value; globals start out null, as before startup.
    msg = {reinterpret_cast<PluginRef>(0x1234), nullptr, &kBasic};
  }
  // Frees blocks a test left allocated, and clears suite slots that some tests leave set, such as
  // after a failed release.
  void TearDown() override {
    for (void* b : fake.liveBlocks) std::free(b);
    sAIUser = nullptr;
    sAIUnicodeString = nullptr;
    sAIArt = nullptr;
  }
  HostErr Send(const char* caller, const char* selector) {
    return PluginMain(caller, selector, &msg);
  }
  // Checks that every acquisition was released, the nesting count is back to zero, and the slots
  // are cleared.
  void ExpectNothingHeld() {
    EXPECT_TRUE(fake.acquired.empty());
    EXPECT_EQ(SuiteNestingCount, 0);
    EXPECT_EQ(sAIUser, nullptr);
    EXPECT_EQ(sAIArt, nullptr);
  }

  FakeHost fake;
  Recorder recorder;
  MessageData msg;
};

// std::bad_alloc must become kOutOfMemoryErr and any other exception kFailErr. Either way there is
// one alert, and the suites acquired inside the hook are released.
TEST_F(PluginShellTest, AnExceptionStopsAtTheFrameAsAnErrorCodeAndAlert) {
  const std::pair<int, HostErr> cases[] = {{1, kOutOfMemoryErr}, {2, kFailErr}};
  for (const auto& [kind, code] : cases) {
    fake.alerts.clear();
    recorder.throwKind = kind;
    HostErr result = kNoErr;
    EXPECT_NO_THROW(result = Send(kCallerMenu, kSelectorGo));
    EXPECT_EQ(result, code);
    ASSERT_EQ(fake.alerts.size(), 1u);
    // `rfind` with a start position of 0 tests for a prefix only.
    EXPECT_EQ(fake.alerts[0].rfind("Unexpected internal error=", 0), 0u) << fake.alerts[0];
    ExpectNothingHeld();
  }
}

// kNoErr, 1, kCanceledErr and kSuiteNotFoundErr come back silently. Other codes are alerted in
// hex, followed by their four bytes from lowest to highest: 0x41424344 is shown as "DCBA".
TEST_F(PluginShellTest, ErrorFilterAlertsOnlyRealFailures) {
  struct Case {
    HostErr code;
    const char* alert;  // null: silent
  };
  const Case cases[] = {
      {kNoErr, nullptr},
      {1, nullptr},
      {kCanceledErr, nullptr},
      {kSuiteNotFoundErr, nullptr},
      {0x41424344, "Error=41424344, DCBA (caller : AI Menu, selector : AI Go)"},
      {kMissingErr, "Error=4d495353, SSIM (caller : AI Menu, selector : AI Go)"},
  };
  for (const Case& c : cases) {
    fake.alerts.clear();
    recorder.messageResult = c.code;
    EXPECT_EQ(Send(kCallerMenu, kSelectorGo), c.code) << std::hex << c.code;
    if (c.alert == nullptr) {
      EXPECT_TRUE(fake.alerts.empty()) << std::hex << c.code;
    } else {
      ASSERT_EQ(fake.alerts.size(), 1u) << std::hex << c.code;
      EXPECT_EQ(fake.alerts[0], c.alert);
    }
    ExpectNothingHeld();
  }
}

// The nested notifier runs while the outer suites are held, so it acquires nothing and must not
// release them: sAIArt is still set when it returns.
TEST_F(PluginShellTest, NestedMessageAcquiresAndReleasesNothing) {
  recorder.nestNotification = true;
  EXPECT_EQ(Send(kCallerMenu, kSelectorGo), kNoErr);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"AI Menu/AI Go", "AI Notifier/AI Notify"}));
  EXPECT_EQ(fake.acquireCalls, 3);  // one per row with a slot, for the outer message only
  EXPECT_NE(recorder.artDuringNested, nullptr);
  ExpectNothingHeld();
}

// The slot is preset to a non-null value, so the final check shows the frame clears slots on
// failure instead of leaving old pointers.
TEST_F(PluginShellTest, FailedAcquisitionDispatchesNothingAndLeavesNoStalePointer) {
  sAIArt = reinterpret_cast<const ArtSuite*>(0xDEAD);  // left by someone before
  fake.failAcquire[kAIArtSuite] = kFailErr;
  EXPECT_EQ(Send(kCallerMenu, kSelectorGo), kFailErr);
  EXPECT_TRUE(recorder.calls.empty());
  ASSERT_EQ(fake.alerts.size(), 1u);
  EXPECT_EQ(fake.alerts[0], "Error=4641494c, LIAF (caller : AI Menu, selector : AI Go)");
  ExpectNothingHeld();  // the suites that were acquired are released again

  // A suite the host does not serve fails silently; without the user suite nothing is shown.
  fake.alerts.clear();
  // kSuiteNotFoundErr is returned without an alert, like any other message result with that code.
  fake.failAcquire = {{kAIArtSuite, kSuiteNotFoundErr}};
  EXPECT_EQ(Send(kCallerNotifier, kSelectorNotify), kSuiteNotFoundErr);
  // With the user suite not acquired there is no way to alert, so even kFailErr stays silent.
  fake.failAcquire = {{kAIUserSuite, kFailErr}};
  EXPECT_EQ(Send(kCallerNotifier, kSelectorNotify), kFailErr);
  EXPECT_TRUE(fake.alerts.empty());
  EXPECT_TRUE(recorder.calls.empty());
  ExpectNothingHeld();
}

// The message still returns kNoErr and the nesting count still drops to zero. ExpectNothingHeld is
// not used because UnicodeString is still counted as held.
TEST_F(PluginShellTest, FailedReleaseStopsTheReleaseLoop) {
  fake.failRelease = kFailErr;
  fake.failReleaseName = kAIUnicodeStringSuite;
  EXPECT_EQ(Send(kCallerMenu, kSelectorGo), kNoErr);
  EXPECT_EQ(SuiteNestingCount, 0);
  EXPECT_EQ(sAIUser, nullptr);
  EXPECT_NE(sAIUnicodeString, nullptr);
  EXPECT_NE(sAIArt, nullptr);  // after the failed row: still acquired
}

// The globals block comes from the host's AllocateBlock and is stored in both msg.globals and
// gPluginGlobals before the startup hook runs.
TEST_F(PluginShellTest, StartupAllocatesGlobalsAndShutdownFreesThem) {
  EXPECT_EQ(Send(kCallerInterface, kSelectorStartup), kNoErr);
  ASSERT_NE(msg.globals, nullptr);
  EXPECT_EQ(msg.globals, gPluginGlobals);
  EXPECT_EQ(static_cast<TestGlobals*>(msg.globals)->startups, 1);
  ExpectNothingHeld();

  EXPECT_EQ(Send(kCallerInterface, kSelectorAbout), kNoErr);  // the about hook's code is dropped
  EXPECT_TRUE(fake.alerts.empty());

  // Shutdown's kFailErr is not passed on; the block is freed and both pointers are nulled.
  recorder.shutdownResult = kFailErr;
  EXPECT_EQ(Send(kCallerInterface, kSelectorShutdown), kNoErr);
  EXPECT_EQ(msg.globals, nullptr);
  EXPECT_EQ(gPluginGlobals, nullptr);
  EXPECT_TRUE(fake.liveBlocks.empty());
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"startup", "about", "shutdown"}));
  ExpectNothingHeld();
}

// Startup returns kOutOfMemoryErr with one alert, and the startup hook is never called.
TEST_F(PluginShellTest, FailedGlobalsAllocationFailsStartupWithoutTheHook) {
  fake.failAlloc = true;
  EXPECT_EQ(Send(kCallerInterface, kSelectorStartup), kOutOfMemoryErr);
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_EQ(msg.globals, nullptr);
  EXPECT_EQ(fake.alerts.size(), 1u);
  ExpectNothingHeld();
}

// Suites are still acquired for an unrecognised interface selector, though no hook runs.
TEST_F(PluginShellTest, UnknownInterfaceSelectorStillAcquiresAndReleases) {
  EXPECT_EQ(Send(kCallerInterface, "Something"), kNoErr);
  EXPECT_EQ(fake.acquireCalls, 3);
  EXPECT_TRUE(recorder.calls.empty());
  ExpectNothingHeld();
}

// The access selectors acquire no suites at all (acquireCalls stays 0), and "Other" dispatches
// nothing.
TEST_F(PluginShellTest, AccessSelectorsKeepTheBlockWithTheHostAndTouchNoSuite) {
  // Reload without globals: 0, no hook, the count is reset.
  SuiteNestingCount = 3;
  EXPECT_EQ(Send(kCallerAccess, kSelectorReload), kNoErr);
  EXPECT_EQ(SuiteNestingCount, 0);
  EXPECT_EQ(gPluginGlobals, nullptr);
  EXPECT_TRUE(recorder.calls.empty());

  TestGlobals block{};
  msg.globals = &block;
  // Unload hands the globals back through msg.globals; Reload then takes gPluginGlobals from
  // msg.globals.
  EXPECT_EQ(Send(kCallerAccess, kSelectorUnload), kNoErr);
  EXPECT_EQ(msg.globals, &block);  // the module's pointer goes back to the host
  EXPECT_EQ(Send(kCallerAccess, kSelectorReload), kNoErr);
  EXPECT_EQ(gPluginGlobals, &block);
  EXPECT_EQ(Send(kCallerAccess, "Other"), kNoErr);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"unload", "reload"}));
  EXPECT_EQ(fake.acquireCalls, 0);
}

// Reads the bytes in the opposite order to the error filter, from highest to lowest, so 0x41424344
// is shown as "ABCD".
TEST_F(PluginShellTest, UnexpectedErrorReadsTheCodeFromItsHighestByte) {
  const void* user = &kUser;
  const void* unicode = &kUnicode;
  sAIUser = static_cast<const UserSuite*>(user);
  sAIUnicodeString = static_cast<const UnicodeStringSuite*>(unicode);
  ReportUnexpectedError(0x41424344);
  ASSERT_EQ(fake.alerts.size(), 1u);
  EXPECT_EQ(fake.alerts[0], "Unexpected internal error=41424344, ABCD");
}

}  // namespace
