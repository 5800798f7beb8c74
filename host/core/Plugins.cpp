/*
 * Loads plug-in libraries, keeps one record per plug-in, and routes every message through Deliver.
 * Deliver logs the call, tracks nesting depth and the stack of plug-ins being called, turns
 * exceptions into kFailErr plus a faults entry, and copies back the plug-in's globals.
 * StartPlugins starts loaded plug-ins. UnloadPlugin unloads one, and SendMessage reloads it on
 * demand. ShutdownPlugins shuts them down in reverse load order. In-process plug-ins have a main
 * procedure but no library. A reset closes the libraries and clears everything except the
 * reference counter.
 */
#include "host/core/Plugins.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>

#include "host/core/Notifiers.h"
#include "host/core/Registry.h"
#include "host/core/Reset.h"
#include "sdk/Callers.h"

#ifdef FOLIX_HOST_WINSHIM
#include <win/Resources.h>
#endif

namespace host {
namespace {

struct Plugin {
  PluginInfo info;
  void* library = nullptr;
  PluginMainProc main = nullptr;
  bool inProcess = false;
  // UnloadPlugin refuses while this is above 0.
  int active = 0;  // messages of this plug-in on the call stack
};

struct PluginsState {
  std::vector<std::unique_ptr<Plugin>> plugins;
  uintptr_t nextRef = 0x7100001;  // never reused, so a stale reference is caught
  int depth = 0;
  std::vector<Plugin*> calls;  // the plug-ins handling a message, outermost first
  bool appStarted = false;
  std::string lastLoadError;
  std::vector<DispatchRecord> log;
  std::vector<std::string> faults;
};

PluginsState& S() {
  static PluginsState state;
  return state;
}

void CloseLibrary(Plugin& p) {
  if (p.library != nullptr) dlclose(p.library);
  p.library = nullptr;
  // An in-process plug-in keeps its main procedure, because no library backs it.
  if (!p.inProcess) p.main = nullptr;
}

const bool registered = OnReset([] {
  auto& s = S();
  for (auto& p : s.plugins) CloseLibrary(*p);
  uintptr_t next = s.nextRef;
  s = PluginsState{};
  s.nextRef = next;
});

Plugin* Find(PluginRef ref) {
  for (auto& p : S().plugins)
    if (p->info.ref == ref) return p.get();
  return nullptr;
}

// Opens the library and checks it; fills library, main and instance. kNoErr or the failure.
HostErr OpenLibrary(Plugin& p) {
  auto& s = S();
  // RTLD_NOW makes unresolved symbols fail here rather than at a later call.
  void* lib = dlopen(p.info.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    const char* why = dlerror();
    s.lastLoadError = p.info.path + ": " + (why ? why : "cannot be opened");
    return kMissingErr;
  }
  auto main = reinterpret_cast<PluginMainProc>(dlsym(lib, "PluginMain"));
  if (main == nullptr) {
    s.lastLoadError = p.info.path + ": no PluginMain";
    dlclose(lib);
    return kBadParameterErr;
  }
  void* instance = nullptr;
  std::string name = std::filesystem::path(p.info.path).stem().string();
#ifdef FOLIX_HOST_WINSHIM
  HINSTANCE module = win::ModuleOf(reinterpret_cast<const void*>(main));
  const win::PiPL* pipl = win::FindPiPL(module);
  // In the Windows-layer build the module must carry a property list of kind "SPEA" and interface
  // version 2. Its name, when present, replaces the file stem.
  if (pipl == nullptr || pipl->kind != "SPEA" || pipl->interfaceVersion != 2) {
    s.lastLoadError = p.info.path + ": no plug-in property list";
    dlclose(lib);
    return kBadParameterErr;
  }
  instance = module;
  if (pipl->name && !pipl->name->empty()) name = *pipl->name;
#else
  Dl_info where{};
  // Elsewhere the instance is the base address of the library that holds PluginMain.
  if (dladdr(reinterpret_cast<const void*>(main), &where) != 0) instance = where.dli_fbase;
#endif
  p.library = lib;
  p.main = main;
  p.info.instance = instance;
  // Set only when empty, so a reload keeps the name the plug-in already has.
  if (p.info.name.empty()) p.info.name = name;
  return kNoErr;
}

const char* OrEmpty(const char* s) { return s ? s : ""; }

HostErr Deliver(Plugin& p, const char* caller, const char* selector, MessageData* message) {
  auto& s = S();
  // Checked before logging, so a refused call leaves no record.
  if (s.depth >= kMaxCallDepth) return kNestingErr;
  message->self = p.info.ref;
  message->globals = p.info.globals;
  message->basic = Basic();
  std::size_t at = s.log.size();
  // An index is kept rather than a reference, because nested calls append to the log and may move
  // it.
  s.log.push_back({p.info.name, OrEmpty(caller), OrEmpty(selector), s.depth + 1, kNoErr, false});
  ++s.depth;
  ++p.active;
  s.calls.push_back(&p);
  HostErr result;
  try {
    result = p.main(caller, selector, message);
  } catch (const std::exception& e) {
    s.faults.push_back(p.info.name + " threw from " + OrEmpty(caller) + "/" + OrEmpty(selector) + ": " + e.what());
    result = kFailErr;
  } catch (...) {
    s.faults.push_back(p.info.name + " threw from " + OrEmpty(caller) + "/" + OrEmpty(selector));
    result = kFailErr;
  }
  // Guarded because a reset during the call may already have emptied the stack.
  if (!s.calls.empty()) s.calls.pop_back();
  --p.active;
  --s.depth;
  // Copied back so a plug-in can replace its globals during any message.
  p.info.globals = message->globals;
  s.log[at].result = result;
  s.log[at].returned = true;
  return result;
}

HostErr Reload(Plugin& p) {
  if (!p.inProcess) {
    if (HostErr err = OpenLibrary(p); err != kNoErr) {
      S().faults.push_back(S().lastLoadError);
      return err;
    }
  }
  // Marked started before the reload message, so messages it sends back during reload find it
  // started.
  p.info.state = PluginState::kStarted;
  AccessMessage m{};
  return Deliver(p, kCallerAccess, kSelectorReload, &m);
}

}  // namespace

HostErr LoadPlugin(const std::string& path, PluginRef* ref) {
  auto p = std::make_unique<Plugin>();
  p->info.path = path;
  if (HostErr err = OpenLibrary(*p); err != kNoErr) {
    S().faults.push_back(S().lastLoadError);
    return err;
  }
  p->info.ref = reinterpret_cast<PluginRef>(S().nextRef++);
  if (ref) *ref = p->info.ref;
  S().plugins.push_back(std::move(p));
  return kNoErr;
}

HostErr LoadPluginFolder(const std::string& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // A plug-in whose kind cannot be read (a link to itself) is told as one that cannot be loaded.
  std::vector<std::string> unreadable;
  // Iteration stops at the first folder error, which is reported after the loop.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".aip") continue;
    std::error_code why;
    const std::filesystem::file_type kind = it->status(why).type();
    if (kind == std::filesystem::file_type::regular) files.push_back(it->path());
    else if (kind == std::filesystem::file_type::none) unreadable.push_back(it->path().string() + ": " + why.message());
  }
  if (ec) {
    S().lastLoadError = folder + ": " + ec.message();
    return kMissingErr;
  }
  // Sorted so plug-ins load in path order whatever order the folder lists them in.
  std::sort(files.begin(), files.end());
  HostErr first = unreadable.empty() ? kNoErr : kMissingErr;
  for (std::string& fault : unreadable) {
    S().lastLoadError = fault;
    S().faults.push_back(std::move(fault));
  }
  for (const auto& f : files) {
    // A failed load does not stop the rest; only the first error is returned.
    HostErr err = LoadPlugin(f.string());
    if (first == kNoErr) first = err;
  }
  return first;
}

PluginRef AddInProcessPlugin(const std::string& name, PluginMainProc main) {
  auto p = std::make_unique<Plugin>();
  p->info.name = name;
  p->info.ref = reinterpret_cast<PluginRef>(S().nextRef++);
  p->main = main;
  p->inProcess = true;
  PluginRef ref = p->info.ref;
  S().plugins.push_back(std::move(p));
  return ref;
}

const std::string& LastLoadError() { return S().lastLoadError; }

HostErr StartPlugins() {
  HostErr first = kNoErr;
  // Index loop: a plug-in may be added while another starts.
  for (std::size_t i = 0; i < S().plugins.size(); ++i) {
    Plugin& p = *S().plugins[i];
    // Only loaded plug-ins start, so a second call starts just the ones added since.
    if (p.info.state != PluginState::kLoaded) continue;
    p.info.state = PluginState::kStarted;
    InterfaceMessage m{};
    HostErr err = Deliver(p, kCallerInterface, kSelectorStartup, &m);
    if (err != kNoErr) {
      p.info.state = PluginState::kFailed;
      // A plug-in whose startup fails is marked failed and its library is closed.
      CloseLibrary(p);
      if (first == kNoErr) first = err;
    }
  }
  // The application-started notification goes out once, after the first round of startups.
  if (!S().appStarted) {
    S().appStarted = true;
    Notify(kApplicationStartedNotifier, nullptr);
  }
  return first;
}

void ShutdownPlugins() {
  auto& plugins = S().plugins;
  for (auto it = plugins.rbegin(); it != plugins.rend(); ++it) {
    Plugin& p = **it;
    // An unloaded plug-in is reloaded to hear shutdown. If that fails it is marked shut down
    // without the message.
    if (p.info.state == PluginState::kUnloaded && Reload(p) != kNoErr) {
      p.info.state = PluginState::kShutDown;
      continue;
    }
    if (p.info.state != PluginState::kStarted) continue;
    InterfaceMessage m{};
    Deliver(p, kCallerInterface, kSelectorShutdown, &m);
    p.info.state = PluginState::kShutDown;
  }
  // Libraries close only after every plug-in has had shutdown, so none is called into a closed
  // library.
  for (auto& p : plugins) CloseLibrary(*p);
}

HostErr UnloadPlugin(PluginRef plugin) {
  Plugin* p = Find(plugin);
  // Refused while the plug-in is handling a message.
  if (p == nullptr || p->info.state != PluginState::kStarted || p->active > 0) return kBadParameterErr;
  AccessMessage m{};
  HostErr err = Deliver(*p, kCallerAccess, kSelectorUnload, &m);
  // Marked unloaded whatever the unload message returned.
  p->info.state = PluginState::kUnloaded;
  CloseLibrary(*p);
  return err;
}

HostErr ReloadPlugin(PluginRef plugin) {
  Plugin* p = Find(plugin);
  if (p == nullptr || p->info.state != PluginState::kUnloaded) return kBadParameterErr;
  return Reload(*p);
}

HostErr SendAbout(PluginRef plugin) {
  InterfaceMessage m{};
  return SendMessage(plugin, kCallerInterface, kSelectorAbout, &m);
}

HostErr SendMessage(PluginRef plugin, const char* caller, const char* selector, MessageData* message) {
  Plugin* p = Find(plugin);
  if (p == nullptr || message == nullptr) return kBadParameterErr;
  if (p->info.state == PluginState::kUnloaded) {
    // Reload itself delivers a message, so the depth is checked before reloading.
    if (S().depth >= kMaxCallDepth) return kNestingErr;
    if (HostErr err = Reload(*p); err != kNoErr) return err;
  }
  if (p->info.state != PluginState::kStarted) return kBadParameterErr;
  return Deliver(*p, caller, selector, message);
}

const PluginInfo* FindPlugin(PluginRef plugin) {
  Plugin* p = Find(plugin);
  return p ? &p->info : nullptr;
}

PluginInfo* FindPluginForUpdate(PluginRef plugin) {
  Plugin* p = Find(plugin);
  return p ? &p->info : nullptr;
}

PluginRef FindPluginByName(const std::string& name) {
  for (auto& p : S().plugins)
    if (p->info.name == name) return p->info.ref;
  return nullptr;
}

std::vector<PluginRef> PluginList() {
  std::vector<PluginRef> refs;
  for (auto& p : S().plugins) refs.push_back(p->info.ref);
  return refs;
}

bool CanReceive(PluginRef plugin) {
  const Plugin* p = Find(plugin);
  // Unloaded counts as able to receive, because SendMessage reloads it first.
  return p && (p->info.state == PluginState::kStarted || p->info.state == PluginState::kUnloaded);
}

int CallDepth() { return S().depth; }

// The innermost plug-in now handling a message, or null outside any message.
const PluginInfo* CurrentPlugin() { return S().calls.empty() ? nullptr : &S().calls.back()->info; }

const std::vector<DispatchRecord>& DispatchLog() { return S().log; }

const std::vector<std::string>& Faults() { return S().faults; }

void RecordFault(std::string fault) { S().faults.push_back(std::move(fault)); }

}  // namespace host
