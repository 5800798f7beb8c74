// The stand-in registry's file as the layer reads it from a sandbox root: any bytes are read or
// refused with a place ("line:column: ..."), never half read, and a registry that was read is
// written to a file that reads back to the same registry, written the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "win/src/RegistryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  win::detail::RegistryRoots roots;
  const std::string error = win::detail::ReadRegistryFileText(text, roots);
  if (!error.empty()) {
    if (error.find(':') == std::string::npos || error[0] < '1' || error[0] > '9') std::abort();
    for (const auto& key : roots.keys)
      if (!key.children.empty() || !key.values.empty()) std::abort();  // nothing kept of a refused file
    return 0;
  }
  const std::string written = win::detail::RegistryFileText(roots);
  win::detail::RegistryRoots again;
  if (!win::detail::ReadRegistryFileText(written, again).empty()) std::abort();
  if (win::detail::RegistryFileText(again) != written) std::abort();
  return 0;
}
