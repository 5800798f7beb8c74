// FOLIX2Script.ini: an arbitrary file read into the options; what is then written reads back
// to the same options and the same 18 lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "datamerge/common/ScriptOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  datamerge::ScriptOptions options;
  datamerge::ApplyScriptOptionsText(text, options);
  if (std::strlen(options.qrcode_qr_option_text) >= datamerge::kOptionTextSize) std::abort();
  if (std::strlen(options.barcode_barcode_option_text) >= datamerge::kOptionTextSize) std::abort();

  const std::string written = datamerge::ScriptOptionsText(options);
  datamerge::ScriptOptions again;
  datamerge::ApplyScriptOptionsText(written, again);
  if (datamerge::ScriptOptionsText(again) != written) std::abort();
  return 0;
}
