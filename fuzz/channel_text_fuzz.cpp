// Strings that arrive on the field and batch-fill channels, and scripts with comment forms:
// percent decoding round-trips what the encoder writes, and the comment conversion stays
// within its bounds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/FrameScript.h"
#include "frame/PercentCoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::string decoded = PercentDecodeText(text);
  if (decoded.size() > text.size()) std::abort();
  if (PercentDecodeText(PercentEncodeText(text)) != text) std::abort();

  const std::string converted = ConvertTagCommentsText(text);
  if (converted.size() > kFrameScriptMax) std::abort();

  // The in-place forms on a C string of the input, in buffers of the documented sizes.
  const std::string cText = text.substr(0, text.find('\0'));
  std::vector<char> buffer(std::max(cText.size() * 3, kFrameScriptMax) + 1);
  std::memcpy(buffer.data(), cText.c_str(), cText.size() + 1);
  PercentEncode(buffer.data());
  PercentDecode(buffer.data());
  if (cText != buffer.data()) std::abort();
  if (cText.size() <= kFrameScriptMax) ConvertTagComments(buffer.data());
  return 0;
}
