// LZ expansion of SZDD files over the sandbox's file handles.
//
// Header: "SZDD" 88 F0 27 33, 'A', the last character of the original name (0 when unknown),
// the expanded size (uint32, little-endian). Body: LZSS over a 4096-byte window of blanks,
// written from position 4096 - 16; each flag byte is read from its low bit: 1 a literal byte,
// 0 a reference of two bytes b1 b2 at position b1 | (b2 & 0xF0) << 4, (b2 & 0x0F) + 3 long.

#include <windows.h>
#include <lzexpand.h>

#include <cstring>
#include <string>

#include "Sandbox.h"
#include "win/testing/Szdd.h"

namespace win {
namespace {

constexpr char kMagic[8] = {'S', 'Z', 'D', 'D', '\x88', '\xF0', '\x27', '\x33'};
constexpr std::size_t kHeader = 14;

bool IsSzdd(const std::string& bytes) { return bytes.size() >= kHeader && std::memcmp(bytes.data(), kMagic, 8) == 0; }

bool ReadAll(INT file, std::string& out) {
  out.clear();
  char buffer[4096];
  for (;;) {
    UINT n = _lread(static_cast<HFILE>(file), buffer, sizeof buffer);
    if (n == static_cast<UINT>(HFILE_ERROR)) return false;
    out.append(buffer, n);
    if (n < sizeof buffer) return true;
  }
}

}  // namespace

std::string ExpandSzdd(const std::string& packed) {
  if (!IsSzdd(packed)) return packed;
  std::uint32_t size = static_cast<unsigned char>(packed[10]) | static_cast<unsigned char>(packed[11]) << 8 |
                       static_cast<unsigned char>(packed[12]) << 16 |
                       static_cast<std::uint32_t>(static_cast<unsigned char>(packed[13])) << 24;
  unsigned char window[4096];
  std::memset(window, ' ', sizeof window);
  unsigned at = 4096 - 16;
  std::string out;
  std::size_t in = kHeader;
  auto put = [&](unsigned char c) {
    out.push_back(static_cast<char>(c));
    window[at] = c;
    at = (at + 1) & 0xFFF;
  };
  // The output never passes the recorded size, and every byte needs input behind it.
  while (in < packed.size() && out.size() < size) {
    unsigned flags = static_cast<unsigned char>(packed[in++]);
    for (int bit = 0; bit < 8 && in < packed.size() && out.size() < size; ++bit, flags >>= 1) {
      if (flags & 1) {
        put(static_cast<unsigned char>(packed[in++]));
        continue;
      }
      if (in + 1 >= packed.size()) {
        in = packed.size();
        break;
      }
      unsigned b1 = static_cast<unsigned char>(packed[in]), b2 = static_cast<unsigned char>(packed[in + 1]);
      in += 2;
      unsigned from = b1 | (b2 & 0xF0) << 4;
      for (unsigned n = (b2 & 0x0F) + 3; n > 0 && out.size() < size; --n) put(window[from++ & 0xFFF]);
    }
  }
  return out;
}

std::string PackSzddLiterals(const std::string& data, char lastCharacter) {
  std::string out(kMagic, 8);
  out += 'A';
  out += lastCharacter;
  auto size = static_cast<std::uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) out += static_cast<char>(size >> (8 * i) & 0xFF);
  for (std::size_t i = 0; i < data.size(); i += 8) {
    out += '\xFF';
    out += data.substr(i, 8);
  }
  return out;
}

}  // namespace win

extern "C" {

INT WINAPI LZOpenFileA(LPSTR path, LPOFSTRUCT info, WORD style) {
  HFILE file = (style & OF_CREATE) ? _lcreat(path, 0) : _lopen(path, style & 3);
  if (info != nullptr) {
    *info = OFSTRUCT{};
    info->cBytes = sizeof(OFSTRUCT);
    info->nErrCode = file == HFILE_ERROR ? static_cast<WORD>(GetLastError()) : 0;
    if (path != nullptr) std::strncpy(info->szPathName, path, OFS_MAXPATHNAME - 1);
  }
  return file == HFILE_ERROR ? LZERROR_BADINHANDLE : static_cast<INT>(file);
}

LONG WINAPI LZCopy(INT source, INT destination) {
  std::string packed;
  if (!win::ReadAll(source, packed)) return LZERROR_BADINHANDLE;
  std::string bytes = win::ExpandSzdd(packed);
  if (bytes.empty()) return 0;
  UINT written = _lwrite(static_cast<HFILE>(destination), bytes.data(), static_cast<UINT>(bytes.size()));
  if (written != bytes.size()) return LZERROR_BADOUTHANDLE;
  return static_cast<LONG>(bytes.size());
}

void WINAPI LZClose(INT file) { _lclose(static_cast<HFILE>(file)); }

INT WINAPI GetExpandedNameA(LPSTR source, LPSTR expanded) {
  if (source == nullptr || expanded == nullptr) return LZERROR_BADVALUE;
  HFILE file = _lopen(source, OF_READ);
  if (file == HFILE_ERROR) return LZERROR_BADINHANDLE;
  char header[win::kHeader];
  UINT n = _lread(file, header, sizeof header);
  _lclose(file);
  std::size_t length = std::strlen(source);
  std::memmove(expanded, source, length + 1);
  if (n == sizeof header && win::IsSzdd(std::string(header, sizeof header)) && header[9] != 0 && length > 0 &&
      expanded[length - 1] == '_') {
    // The name's last character comes back, in the case of the letter before it.
    char c = header[9];
    bool lower = length > 1 && expanded[length - 2] >= 'a' && expanded[length - 2] <= 'z';
    if (lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    expanded[length - 1] = c;
  }
  return 1;
}

}  // extern "C"
