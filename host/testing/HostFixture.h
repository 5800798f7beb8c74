#pragma once
// A GoogleTest fixture over the in-process host: a fresh host (and Windows sandbox) per test,
// plug-ins loaded by name, and the basic suite for plug-in code linked into the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/core/Blocks.h"
#include "host/core/Plugins.h"
#include "host/core/Registry.h"
#include "host/core/Reset.h"
#include "host/core/Scenario.h"

#ifdef FOLIX_HOST_WINSHIM
#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"
#endif

namespace host {

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
  }

  void TearDown() override {
    ShutdownPlugins();
    ResetAll();
  }

  static void ResetAll() {
    host::Reset();
#ifdef FOLIX_HOST_WINSHIM
    win::WinScript::Reset();
    win::WindowScript::Reset();
#endif
  }

#ifdef FOLIX_PLUGIN_DIR
  // A product plug-in, by file name without ".aip".
  PluginRef LoadPlugin(const std::string& name) { return LoadFrom(FOLIX_PLUGIN_DIR, name); }
#endif
#if defined(FOLIX_PLUGIN_DIR) && defined(FOLIX_SOURCE_DIR)
  // Plays examples/<name>/scenario.txt with every product plug-in, as the runner does, into a
  // new folder <temporary folder>/<name>_example (set in out); the scenario's error, "" when
  // it ran.
  static std::string PlayExample(const std::string& name, std::filesystem::path& out) {
    out = std::filesystem::path(testing::TempDir()) / (name + "_example");
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    if (LoadPluginFolder(FOLIX_PLUGIN_DIR) != kNoErr) return "the plug-ins did not load";
    return RunScenarioFile(std::filesystem::path(FOLIX_SOURCE_DIR) / "examples" / name / "scenario.txt", out, nullptr,
                           [] { return StartPlugins() == kNoErr ? "" : "the plug-ins did not start"; });
  }
#endif

  // A whole file of the test's own file system; empty when it cannot be read.
  static std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

#ifdef FOLIX_TEST_PLUGIN_DIR
  PluginRef LoadTestPlugin(const std::string& name) { return LoadFrom(FOLIX_TEST_PLUGIN_DIR, name); }
#endif
#ifdef FOLIX_STANDIN_PLUGIN_DIR
  // A stand-in for an outside plug-in (host/core/Standins.h names them and sets how they behave);
  // a test leaves one out by not loading it.
  PluginRef LoadStandinPlugin(const std::string& name) { return LoadFrom(FOLIX_STANDIN_PLUGIN_DIR, name); }
#endif

  static PluginRef LoadFrom(const std::string& folder, const std::string& name) {
    PluginRef ref = nullptr;
    HostErr err = host::LoadPlugin(folder + "/" + name + ".aip", &ref);
    EXPECT_EQ(err, kNoErr) << LastLoadError();
    return ref;
  }

  static const BasicSuite* Basic() { return host::Basic(); }

  // A suite for code that runs in the test's own process; the fixture releases nothing, so
  // the test releases what it acquires when it checks the counts.
  template <typename Suite>
  static const Suite* Acquire(const char* name, int32_t version) {
    const void* suite = nullptr;
    EXPECT_EQ(host::AcquireSuite(name, version, &suite), kNoErr) << name << " " << version;
    return static_cast<const Suite*>(suite);
  }
};

}  // namespace host
