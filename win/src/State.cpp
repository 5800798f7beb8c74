// Process-wide state of the layer and the last-error value.

#include "State.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace win::detail {
namespace {

void RemoveOwnedRoot() {
  State& state = GetState();
  for (auto& [id, file] : state.files) ::close(file.fd);
  state.files.clear();
  state.finds.clear();
  state.meta.clear();
  if (state.rootOwned && !state.root.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(state.root, ignored);
  }
  state.root.clear();
  state.rootOwned = false;
}

}  // namespace

State::~State() = default;

State& GetState() {
  // Never destroyed: plug-ins may call the layer from their own static destructors.
  static State* state = [] {
    auto* s = new State;
    std::atexit(RemoveOwnedRoot);
    return s;
  }();
  return *state;
}

const std::filesystem::path& Root() {
  State& state = GetState();
  if (state.root.empty()) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "winshim-XXXXXX").string();
    bool made = ::mkdtemp(pattern.data()) != nullptr;
    // TMPDIR may name a folder where nothing can be made ("/proc").
    if (!made && base != "/tmp") {
      pattern = "/tmp/winshim-XXXXXX";
      made = ::mkdtemp(pattern.data()) != nullptr;
    }
    if (!made) {  // no sandbox, no file system at all
      std::fprintf(stderr, "winshim: no sandbox folder can be made in %s or /tmp: %s\n", base.c_str(),
                   std::strerror(errno));
      std::abort();
    }
    state.root = pattern;
    state.rootOwned = true;
    CreateSpecialFolders();
  }
  return state.root;
}

void ReleaseRoot() { RemoveOwnedRoot(); }

void SetError(DWORD code) { GetState().lastError = code; }

void LogChange(std::string line) { GetState().changeLog.push_back(std::move(line)); }

}  // namespace win::detail

extern "C" {

DWORD WINAPI GetLastError(void) { return win::detail::GetState().lastError; }
void WINAPI SetLastError(DWORD code) { win::detail::GetState().lastError = code; }

}  // extern "C"
