#include "frame/text/CodePageText.h"

#include <windows.h>

#include <string>

namespace {

int Convert(UINT from, UINT to, const char* source, char* destination, int destinationSize) {
  if (destination == nullptr || destinationSize < 1) return 0;
  destination[0] = 0;
  if (source == nullptr) return 0;
  // The terminator goes through both steps, so a text that fits arrives terminated.
  int units = MultiByteToWideChar(from, 0, source, -1, nullptr, 0);
  if (units <= 0) return 0;
  std::u16string wide(static_cast<size_t>(units), u'\0');
  if (MultiByteToWideChar(from, 0, source, -1, wide.data(), units) != units) return 0;
  int bytes = WideCharToMultiByte(to, 0, wide.data(), units, destination, destinationSize, nullptr, nullptr);
  if (bytes <= 0) {
    destination[0] = 0;
    return 0;
  }
  return bytes - 1;
}

}  // namespace

int IsShiftJisLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC) ? 1 : 0;
}

int ShiftJisToUtf8(const char* source, char* destination, int destinationSize) {
  return Convert(932, CP_UTF8, source, destination, destinationSize);
}

int Utf8ToShiftJis(const char* source, char* destination, int destinationSize) {
  return Convert(CP_UTF8, 932, source, destination, destinationSize);
}

int KoreanToUtf8(const char* source, char* destination, int destinationSize) {
  return Convert(949, CP_UTF8, source, destination, destinationSize);
}
