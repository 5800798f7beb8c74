// The built plug-in Quirewell-Engine, loaded by the stand-in host like any plug-in.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frame/Channels.h"
#include "host/core/Alerts.h"
#include "host/core/Notifiers.h"
#include "host/testing/HostFixture.h"
#include "win/testing/WinScript.h"

namespace {

// Reads the whole file as bytes. A file that cannot be opened reads as an empty string.
std::string ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class EnginePluginTest : public host::HostFixture {};

// Lists the plug-in's defined dynamic symbols and keeps only the code, data, BSS and weak kinds;
// of these, PluginMain must be the only one.
TEST_F(EnginePluginTest, ExportsOnlyPluginMain) {
  const std::string command =
      "nm -D --defined-only " FOLIX_PLUGIN_DIR "/Quirewell-Engine.aip 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string symbols;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string s(line);
    const std::size_t space = s.rfind(' ');
    // nm prints value, kind letter and name separated by spaces, ending with a newline. For
    // "...1234 T PluginMain\n" the name is everything after the last space minus the newline, and
    // the kind is the letter just before that space.
    const std::string name = s.substr(space + 1, s.size() - space - 2);
    const char kind = s[space - 1];
    if (kind == 'T' || kind == 'W' || kind == 'D' || kind == 'B' || kind == 'V') symbols += name + " ";
  }
  pclose(pipe);
  EXPECT_EQ(symbols, "PluginMain ");
}

TEST_F(EnginePluginTest, LoadsStartsAndShutsDown) {
  const PluginRef engine = LoadPlugin("Quirewell-Engine");
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(host::FindPlugin(engine)->name, "Quirewell-Engine");

  // Starting registers exactly one notifier, of the compose request type, and a notify without a
  // parameter block is answered with no error.
  ASSERT_EQ(host::StartPlugins(), kNoErr);
  ASSERT_EQ(host::Notifiers().size(), 1u);
  EXPECT_EQ(host::Notifiers()[0].type, ComposeRequestNotifierType);
  EXPECT_EQ(host::Notify(ComposeRequestNotifierType, nullptr), kNoErr);

  // After shutdown nothing may be left over: no alerts, no live acquisitions and no allocated
  // blocks. The preferences file left on the host must also equal the reference copy in the test
  // data byte for byte.
  host::ShutdownPlugins();
  EXPECT_TRUE(host::Alerts().empty());
  EXPECT_TRUE(host::LiveAcquisitions().empty());
  EXPECT_EQ(host::LiveBlockCount(), 0u);
  EXPECT_EQ(ReadHostFile(win::WinScript::HostPath(
                "C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\Prefs\\Quirewell-Grand.ini")),
            ReadHostFile(FOLIX_SOURCE_DIR "/tests/engine/requests/data/Quirewell-Grand.ini"));
}

}  // namespace
