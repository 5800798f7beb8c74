#pragma once
// Loading plug-in libraries, their life cycle, and the dispatch of every message to PluginMain.
#include <string>
#include <vector>

#include "sdk/Messages.h"

namespace host {

// Calls nest across plug-ins (a notification sent while handling one, an event played from a
// notification, ...); a message that would go deeper gives 'NEST' without being delivered.
inline constexpr int kMaxCallDepth = 32;

enum class PluginState {
  kLoaded,    // library open, not started yet
  kStarted,   // receives messages
  kUnloaded,  // library closed after "Unload"; the host keeps its globals
  kFailed,    // "Startup" failed: no further message, library closed
  kShutDown,  // after "Shutdown", library closed
};

struct PluginInfo {
  PluginRef ref = nullptr;
  std::string name;  // from the property list, else the file name without extension
  std::string path;  // empty for an in-process plug-in
  PluginState state = PluginState::kLoaded;
  void* globals = nullptr;  // what the plug-in left in the last message
  int32_t options = 0;
  void* instance = nullptr;  // the library's load base (its HINSTANCE)
};

// dlopen (RTLD_NOW | RTLD_LOCAL), PluginMain, then the property list. 'MISS' when the file
// cannot be opened, 'PARM' without PluginMain or property list; LastLoadError() says why.
HostErr LoadPlugin(const std::string& path, PluginRef* ref = nullptr);
// Every *.aip file of a folder, in file name order. Returns the first failing code, after trying
// all; an *.aip whose kind cannot be read (a link to itself) fails as 'MISS', a fault naming it.
HostErr LoadPluginFolder(const std::string& folder);
// A plug-in whose PluginMain is linked into the process (unit tests of plug-in code).
PluginRef AddInProcessPlugin(const std::string& name, PluginMainProc main);
const std::string& LastLoadError();

// "Startup" in load order to every loaded plug-in; one that fails is closed and gets nothing
// more. Then, the first time only, the application-started notification. Returns the first
// failing code (all plug-ins are still tried).
HostErr StartPlugins();
// "Shutdown" in reverse load order; every library is closed afterwards.
void ShutdownPlugins();
// "SP Access" messages. Unload closes the library and keeps the globals; any later message
// (or ReloadPlugin) opens it again and sends "Reload" first. 'PARM' while the plug-in runs.
HostErr UnloadPlugin(PluginRef plugin);
HostErr ReloadPlugin(PluginRef plugin);
HostErr SendAbout(PluginRef plugin);

// Fills the message's self, globals and basic suite, calls PluginMain and keeps the globals
// the plug-in leaves. 'PARM' for a plug-in that may not receive messages, 'NEST' beyond the
// depth limit, 'FAIL' when an exception escapes (recorded in Faults()).
HostErr SendMessage(PluginRef plugin, const char* caller, const char* selector, MessageData* message);

const PluginInfo* FindPlugin(PluginRef plugin);
PluginInfo* FindPluginForUpdate(PluginRef plugin);
PluginRef FindPluginByName(const std::string& name);
std::vector<PluginRef> PluginList();  // load order
// Started, or unloaded and able to come back.
bool CanReceive(PluginRef plugin);

int CallDepth();
// The plug-in whose message is being handled, the innermost; null between messages.
const PluginInfo* CurrentPlugin();

struct DispatchRecord {
  std::string plugin;
  std::string caller;
  std::string selector;
  int depth = 0;  // 1 for a message from the host's top level
  HostErr result = kNoErr;
  bool returned = false;
};
// Every message, in the order it was sent (a nested message follows the one it came from).
const std::vector<DispatchRecord>& DispatchLog();
// Exceptions that escaped from PluginMain, libraries that were refused, and calls of
// operations the host does not serve yet.
const std::vector<std::string>& Faults();
void RecordFault(std::string fault);

}  // namespace host
