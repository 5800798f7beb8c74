// folix-host: loads the plug-ins of a folder, starts them, plays a scenario, and shuts them down.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/core/Alerts.h"
#include "host/core/Plugins.h"
#include "host/core/Registry.h"
#include "host/core/Scenario.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: folix-host --plugins <folder> --scenario <file> --out <folder>\n");
  return 2;
}

void PrintAlerts(std::size_t from) {
  const auto& alerts = host::Alerts();
  for (std::size_t i = from; i < alerts.size(); ++i)
    std::printf("%s: %s\n", alerts[i].kind == host::Alert::kError ? "error alert" : "message alert",
                alerts[i].text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string plugins, scenario, out;
  for (int i = 1; i < argc; ++i) {
    std::string* target = nullptr;
    if (std::strcmp(argv[i], "--plugins") == 0) target = &plugins;
    if (std::strcmp(argv[i], "--scenario") == 0) target = &scenario;
    if (std::strcmp(argv[i], "--out") == 0) target = &out;
    if (target == nullptr || i + 1 >= argc) return Usage();
    *target = argv[++i];
  }
  if (plugins.empty() || scenario.empty() || out.empty()) return Usage();

  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "folix-host: %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  if (host::LoadPluginFolder(plugins) != kNoErr && host::PluginList().empty()) {
    for (const auto& fault : host::Faults()) std::fprintf(stderr, "folix-host: %s\n", fault.c_str());
    std::fprintf(stderr, "folix-host: no plug-in could be loaded from %s\n", plugins.c_str());
    return 1;
  }
  if (HostErr err = host::StartPlugins(); err != kNoErr)
    std::fprintf(stderr, "folix-host: a plug-in failed to start (code %d)\n", static_cast<int>(err));
  std::string error = host::RunScenarioFile(scenario, out);
  PrintAlerts(0);
  std::size_t shown = host::Alerts().size();
  host::ShutdownPlugins();
  PrintAlerts(shown);
  for (const auto& fault : host::Faults()) std::fprintf(stderr, "folix-host: %s\n", fault.c_str());
  for (const auto& live : host::LiveAcquisitions()) std::fprintf(stderr, "folix-host: still acquired: %s\n", live.c_str());
  if (!error.empty()) {
    std::fprintf(stderr, "folix-host: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
