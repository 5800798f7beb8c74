/*
 * Converts UTF-8 to the system code page through a buffer twice the input length plus one.
 */
#include "datamerge/common/PlatformText.h"

#include <vector>

#include "frame/text/CodePageText.h"

namespace datamerge {

std::string PlatformText(const char* utf8) {
  std::vector<char> out(std::char_traits<char>::length(utf8) * 2 + 1);
  Utf8ToShiftJis(utf8, out.data(), static_cast<int>(out.size()));
  return out.data();
}

}  // namespace datamerge
