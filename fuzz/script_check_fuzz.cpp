// The runner's reading of a frame script over arbitrary scripts: it never fails, and every
// warning names the frame it is about.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/tools/ScriptCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string script(reinterpret_cast<const char*>(data), size);
  for (const bool kept : {false, true})
    for (const std::string& line : folixhost::CheckFrameScript("frame", script, kept))
      if (line.rfind("frame: ", 0) != 0) std::abort();
  return 0;
}
