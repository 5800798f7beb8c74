// MultiByteToWideChar and WideCharToMultiByte. The double-byte pages are read from glibc's
// iconv converters ("CP932", "CP949") once into tables; "SHIFT_JIS" would turn 0x5C into a
// yen sign and differs from Windows in several rows. UTF-8 is decoded strictly by hand.

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "Sandbox.h"
#include "State.h"

namespace win::detail {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr std::uint16_t kNone = 0xFFFF;

// A byte that is not a lead looks up single, and a lead with its trail indexes pairs. A reverse
// entry below 0x100 is one byte; otherwise the lead is its high byte, so 0x8140 is written as 0x81
// then 0x40.
struct DbcsTable {
  std::array<std::uint16_t, 256> single{};  // kNone: lead byte or invalid
  std::array<bool, 256> lead{};
  std::vector<std::uint16_t> pairs;    // [lead << 8 | trail] → unit, kNone when undefined
  std::vector<std::uint16_t> reverse;  // unit → byte (< 0x100) or pair, kNone when unmappable
};

// Converts one small input with iconv; returns the output bytes, or an errno value.
int IconvOnce(iconv_t cd, const char* in, std::size_t inLen, std::string& out) {
  // Sixteen bytes hold the output of the one- or two-byte inputs this is given.
  char buffer[16];
  char* inPtr = const_cast<char*>(in);
  char* outPtr = buffer;
  std::size_t inLeft = inLen, outLeft = sizeof buffer;
  // Resets the converter so nothing from an earlier, incomplete input carries into this one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  int err = r == static_cast<std::size_t>(-1) ? errno : 0;
  // Input left over without an error counts as incomplete too, which BuildTable reads as a lead
  // byte.
  if (err == 0 && inLeft != 0) err = EINVAL;
  if (err == 0) {
    // Flush any shift state so the output is complete.
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  }
  // Output is kept even on error; callers check its size as well as the result.
  out.assign(buffer, outPtr);
  return err;
}

// Fills the tables in three passes: every byte alone, every trail after each lead byte, then every
// UTF-16 unit outside the surrogate range, about 63,000 calls for reverse alone. When either
// converter cannot be opened, the table maps only ASCII, both ways.
std::unique_ptr<DbcsTable> BuildTable(const char* name) {
  auto table = std::make_unique<DbcsTable>();
  table->single.fill(kNone);
  table->pairs.assign(65536, kNone);
  table->reverse.assign(65536, kNone);
  iconv_t toUnicode = iconv_open("UTF-16LE", name);
  iconv_t fromUnicode = iconv_open(name, "UTF-16LE");
  if (toUnicode == reinterpret_cast<iconv_t>(-1) || fromUnicode == reinterpret_cast<iconv_t>(-1)) {
    if (toUnicode != reinterpret_cast<iconv_t>(-1)) iconv_close(toUnicode);
    if (fromUnicode != reinterpret_cast<iconv_t>(-1)) iconv_close(fromUnicode);
    for (int b = 0; b < 0x80; ++b) table->single[b] = static_cast<std::uint16_t>(b);
    for (int u = 0; u < 0x80; ++u) table->reverse[u] = static_cast<std::uint16_t>(u);
    return table;
  }
  std::string out;
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    int err = IconvOnce(toUnicode, &in, 1, out);
    // Two output bytes are exactly one UTF-16 unit; a byte that decodes to nothing or to a
    // surrogate pair stays kNone.
    if (err == 0 && out.size() == 2) {
      table->single[b] = static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) |
                                                    static_cast<unsigned char>(out[1]) << 8);
    } else if (err == EINVAL) {
      table->lead[b] = true;
    }
  }
  for (int b = 0; b < 256; ++b) {
    if (!table->lead[b]) continue;
    for (int t = 0; t < 256; ++t) {
      char in[2] = {static_cast<char>(b), static_cast<char>(t)};
      if (IconvOnce(toUnicode, in, 2, out) == 0 && out.size() == 2) {
        table->pairs[b << 8 | t] = static_cast<std::uint16_t>(
            static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
      }
    }
  }
  for (int u = 0; u < 65536; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    // The unit is passed low byte first, as the UTF-16LE converter expects.
    char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    if (IconvOnce(fromUnicode, in, 2, out) != 0) continue;
    if (out.size() == 1) {
      table->reverse[u] = static_cast<unsigned char>(out[0]);
    } else if (out.size() == 2) {
      // Packed lead high and trail low, the order EncodeDbcs writes them back in.
      table->reverse[u] = static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                                     static_cast<unsigned char>(out[1]));
    }
  }
  iconv_close(toUnicode);
  iconv_close(fromUnicode);
  return table;
}

// Page 949 gets the CP949 table and every other page the CP932 one. Each is a function-local
// static, built on first use only and kept for the process.
const DbcsTable& TableFor(UINT codePage) {
  if (codePage == 949) {
    static const std::unique_ptr<DbcsTable> korean = BuildTable("CP949");
    return *korean;
  }
  static const std::unique_ptr<DbcsTable> japanese = BuildTable("CP932");
  return *japanese;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Where a converter puts its output. Each conversion runs through one loop; the calls count
// the result first, so that nothing is written to a buffer that turns out too small, and
// then write it straight into the caller's buffer without a copy.
template <typename Unit>
struct CountSink {
  std::size_t size = 0;
  void Put(Unit) { ++size; }
  void Put(const Unit*, std::size_t count) { size += count; }
};

template <typename Unit>
struct BufferSink {
  // Writes without bounds checks; callers use it only after a count or a known bound showed the
  // buffer large enough.
  Unit* at;
  void Put(Unit u) { *at++ = u; }
  void Put(const Unit* units, std::size_t count) {
    std::memcpy(at, units, count * sizeof(Unit));
    at += count;
  }
};

template <typename String>
struct StringSink {
  // Appends to the string without clearing it first.
  String& out;
  void Put(typename String::value_type u) { out.push_back(u); }
  void Put(const typename String::value_type* units, std::size_t count) { out.append(units, count); }
};

// Decodes UTF-8; an ill-formed sequence gives one replacement for its longest valid prefix.
template <typename Sink>
bool DecodeUtf8(const unsigned char* s, std::size_t n, bool strict, Sink& out) {
  // Worked case: E2 82 41 starts a three-byte form; 0x82 passes, 0x41 is no continuation, so k
  // stops at 2, one U+FFFD is put, i skips E2 82, and 0x41 then decodes as 'A'.
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    if (c < 0x80) {
      out.Put(c);
      ++i;
      continue;
    }
    std::size_t need = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the first continuation byte
    // lo and hi narrow the first continuation byte so that overlong forms (E0 80..9F, F0 80..8F),
    // encoded surrogates (ED A0..BF) and values above U+10FFFF (F4 90..BF) fail; C0, C1 and F5..FF
    // never start a sequence.
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2;
      cp = c & 0x0F;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3;
      cp = c & 0x07;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      if (strict) return false;
      out.Put(kReplacement);
      ++i;
      continue;
    }
    std::size_t k = 1;
    for (; k <= need; ++k) {
      // A sequence cut off by the end of input fails the same way as a bad byte.
      if (i + k >= n) break;
      unsigned char t = s[i + k];
      if (k == 1 ? (t < lo || t > hi) : !IsContinuation(t)) break;
      cp = cp << 6 | (t & 0x3F);
    }
    if (k <= need) {
      if (strict) return false;
      out.Put(kReplacement);
      i += k;
      continue;
    }
    // Values from U+10000 become a pair: U+1F600 less 0x10000 is 0xF600, giving 0xD800 + 0x3D =
    // 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.Put(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.Put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.Put(static_cast<char16_t>(cp));
    }
    i += need + 1;
  }
  return true;
}

template <typename Sink>
bool DecodeDbcs(const DbcsTable& table, const unsigned char* s, std::size_t n, bool strict, Sink& out) {
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    // Bytes that are not leads decode alone; one with no mapping gives U+FFFD unless strict.
    if (!table.lead[c]) {
      if (table.single[c] == kNone) {
        if (strict) return false;
        out.Put(kReplacement);
      } else {
        out.Put(static_cast<char16_t>(table.single[c]));
      }
      ++i;
      continue;
    }
    // A lead byte at the end of input, or followed by a byte with no pair entry, falls through to
    // failure.
    if (i + 1 < n) {
      std::uint16_t unit = table.pairs[c << 8 | s[i + 1]];
      if (unit != kNone) {
        out.Put(static_cast<char16_t>(unit));
        i += 2;
        continue;
      }
    }
    if (strict) return false;
    out.Put(kReplacement);
    // A byte that could be a trail byte goes with the lead; anything lower starts afresh.
    i += (i + 1 < n && s[i + 1] >= 0x40 && s[i + 1] != 0x7F) ? 2 : 1;
  }
  return true;
}

// Decodes a resolved page (0 counts as 932).
template <typename Sink>
bool Decode(UINT page, const unsigned char* s, std::size_t n, bool strict, Sink& out) {
  // Page 0, which ResolveCodePage gives for unsupported pages, falls back to 932 here; the
  // exported functions reject it before calling.
  if (page == CP_UTF8) return DecodeUtf8(s, n, strict, out);
  return DecodeDbcs(TableFor(page ? page : 932), s, n, strict, out);
}

template <typename Sink>
void AppendUtf8(char32_t cp, Sink& out) {
  if (cp < 0x80) {
    out.Put(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.Put(static_cast<char>(0xC0 | cp >> 6));
    out.Put(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.Put(static_cast<char>(0xE0 | cp >> 12));
    out.Put(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.Put(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.Put(static_cast<char>(0xF0 | cp >> 18));
    out.Put(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    out.Put(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.Put(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD, or fails when strict.
template <typename Sink>
bool EncodeUtf8(const char16_t* s, std::size_t n, bool strict, Sink& out) {
  for (std::size_t i = 0; i < n; ++i) {
    char32_t u = s[i];
    // A high surrogate followed by a low one is one code point: D83D DE00 gives 0x10000 + (0x3D <<
    // 10) + 0x200 = U+1F600, and both units are consumed.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      AppendUtf8(0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00), out);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      if (strict) return false;
      AppendUtf8(kReplacement, out);
    } else {
      AppendUtf8(u, out);
    }
  }
  return true;
}

// UTF-16 to a double-byte page; returns false when a default character was used.
template <typename Sink>
bool EncodeDbcs(const DbcsTable& table, const char16_t* s, std::size_t n, const std::string& defaultChar,
                Sink& out) {
  bool exact = true;
  for (std::size_t i = 0; i < n; ++i) {
    char16_t u = s[i];
    // reverse holds no surrogates, since BuildTable skipped them, so each surrogate takes the
    // default character.
    std::uint16_t code = (u >= 0xD800 && u <= 0xDFFF) ? kNone : table.reverse[u];
    if (code == kNone) {
      exact = false;
      // The default character may be one or two bytes, so it goes in as a run.
      out.Put(defaultChar.data(), defaultChar.size());
      // A surrogate pair is one character.
      if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) ++i;
    } else if (code < 0x100) {
      out.Put(static_cast<char>(code));
    } else {
      out.Put(static_cast<char>(code >> 8));
      out.Put(static_cast<char>(code & 0xFF));
    }
  }
  return exact;
}

}  // namespace

// Maps the system aliases to the state's page, passes 932, 949 and UTF-8 through, and turns any
// other page into 0, which the exported functions treat as invalid.
UINT ResolveCodePage(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_THREAD_ACP:
      return GetState().codePage;
    case 932:
    case 949:
    case CP_UTF8:
      return codePage;
    default:
      return 0;
  }
}

// Appends to out without clearing it; when strict input is ill-formed it returns false, and out
// may already hold part of the text.
bool DecodeMultiByte(UINT codePage, const char* bytes, std::size_t count, bool strict,
                     std::u16string& out) {
  StringSink<std::u16string> sink{out};
  return Decode(ResolveCodePage(codePage), reinterpret_cast<const unsigned char*>(bytes), count, strict, sink);
}

// Not strict: a lone surrogate becomes U+FFFD rather than failing.
std::string Utf16ToUtf8String(const std::u16string& text) {
  std::string out;
  StringSink<std::string> sink{out};
  EncodeUtf8(text.data(), text.size(), false, sink);
  return out;
}

// Not strict: each ill-formed sequence becomes U+FFFD rather than failing.
std::u16string Utf8ToUtf16String(const std::string& text) {
  std::u16string out;
  StringSink<std::u16string> sink{out};
  DecodeUtf8(reinterpret_cast<const unsigned char*>(text.data()), text.size(), false, sink);
  return out;
}

// Appends; false means some unit had no form in the page and "?" took its place, which never
// happens for UTF-8.
bool EncodeMultiByte(UINT codePage, const std::u16string& text, std::string& out) {
  UINT page = ResolveCodePage(codePage);
  StringSink<std::string> sink{out};
  if (page == CP_UTF8) return EncodeUtf8(text.data(), text.size(), false, sink);
  return EncodeDbcs(TableFor(page ? page : 932), text.data(), text.size(), "?", sink);
}

}  // namespace win::detail

using namespace win::detail;

extern "C" {

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceBytes,
                               LPWSTR destination, int destinationUnits) {
  // Arguments are checked before flags, so a call wrong in both reports ERROR_INVALID_PARAMETER;
  // source and destination may not start at the same address.
  UINT page = ResolveCodePage(codePage);
  if (page == 0 || source == nullptr || sourceBytes == 0 || sourceBytes < -1 ||
      destinationUnits < 0 || (destination == nullptr && destinationUnits > 0) ||
      (destination != nullptr && static_cast<const void*>(source) == destination)) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (flags & ~static_cast<DWORD>(MB_PRECOMPOSED | MB_ERR_INVALID_CHARS)) {
    SetError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // With -1 the terminating zero is counted, so it is converted and included in the result.
  std::size_t length = sourceBytes == -1 ? std::strlen(source) + 1 : static_cast<std::size_t>(sourceBytes);
  const auto* bytes = reinterpret_cast<const unsigned char*>(source);
  const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  // No byte gives more than one unit: a buffer of one unit per byte needs no counting
  // first, unless a strict conversion must fail without writing.
  if (strict || static_cast<std::size_t>(destinationUnits) < length) {
    CountSink<char16_t> counter;
    if (!Decode(page, bytes, length, strict, counter)) {
      SetError(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
    if (destinationUnits == 0) return static_cast<int>(counter.size);
    if (counter.size > static_cast<std::size_t>(destinationUnits)) {
      SetError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
  }
  BufferSink<char16_t> writer{destination};
  Decode(page, bytes, length, strict, writer);
  // The result is the number of units actually written.
  return static_cast<int>(writer.at - destination);
}

int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceUnits,
                               LPSTR destination, int destinationBytes, LPCSTR defaultChar,
                               LPBOOL usedDefaultChar) {
  UINT page = ResolveCodePage(codePage);
  if (page == 0 || source == nullptr || sourceUnits == 0 || sourceUnits < -1 ||
      destinationBytes < 0 || (destination == nullptr && destinationBytes > 0) ||
      (destination != nullptr && static_cast<const void*>(source) == destination)) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::size_t length = 0;
  if (sourceUnits == -1) {
    while (source[length] != 0) ++length;
    ++length;
  } else {
    length = static_cast<std::size_t>(sourceUnits);
  }
  const bool strict = (flags & WC_ERR_INVALID_CHARS) != 0;
  if (page == CP_UTF8) {
    // UTF-8 has no default character; Windows refuses the arguments.
    if (defaultChar != nullptr || usedDefaultChar != nullptr) {
      SetError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    // No unit gives more than three bytes (a pair gives four for its two).
    if (strict || static_cast<std::size_t>(destinationBytes) / 3 < length) {
      CountSink<char> counter;
      if (!EncodeUtf8(source, length, strict, counter)) {
        SetError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
      }
      if (destinationBytes == 0) return static_cast<int>(counter.size);
      if (counter.size > static_cast<std::size_t>(destinationBytes)) {
        SetError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
      }
    }
    BufferSink<char> writer{destination};
    EncodeUtf8(source, length, strict, writer);
    return static_cast<int>(writer.at - destination);
  }
  const DbcsTable& table = TableFor(page);
  std::string fallback = "?";
  // A non-empty default character takes two bytes when its first is a lead byte of the page and a
  // second byte follows, otherwise one; null or empty keeps "?".
  if (defaultChar != nullptr && defaultChar[0] != 0) {
    const auto* d = reinterpret_cast<const unsigned char*>(defaultChar);
    bool lead = table.lead[d[0]] && d[1] != 0;
    fallback.assign(defaultChar, lead ? 2 : 1);
  }
  // No unit gives more than two bytes, and neither does the default character.
  if (static_cast<std::size_t>(destinationBytes) / 2 < length) {
    CountSink<char> counter;
    bool exact = EncodeDbcs(table, source, length, fallback, counter);
    if (usedDefaultChar != nullptr) *usedDefaultChar = exact ? FALSE : TRUE;
    if (destinationBytes == 0) return static_cast<int>(counter.size);
    if (counter.size > static_cast<std::size_t>(destinationBytes)) {
      SetError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
  }
  BufferSink<char> writer{destination};
  bool exact = EncodeDbcs(table, source, length, fallback, writer);
  if (usedDefaultChar != nullptr) *usedDefaultChar = exact ? FALSE : TRUE;
  return static_cast<int>(writer.at - destination);
}

// Both pages come from the same state value, so the ANSI and OEM pages never differ here.
UINT WINAPI GetACP(void) { return GetState().codePage; }
UINT WINAPI GetOEMCP(void) { return GetState().codePage; }

// UTF-8 reports no lead bytes; an unsupported page fails with ERROR_INVALID_PARAMETER.
BOOL WINAPI IsDBCSLeadByteEx(UINT codePage, BYTE byte) {
  UINT page = ResolveCodePage(codePage);
  if (page == 0) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (page == CP_UTF8) return FALSE;
  return TableFor(page).lead[byte] ? TRUE : FALSE;
}

BOOL WINAPI IsDBCSLeadByte(BYTE byte) { return IsDBCSLeadByteEx(CP_ACP, byte); }

// A count of -1 means measure up to the terminating zero, which is left out of the comparison; on
// a common prefix the shorter string is less, so "ab" comes before "abc". Errors return 0.
int WINAPI CompareStringOrdinal(LPCWSTR string1, int count1, LPCWSTR string2, int count2, BOOL ignoreCase) {
  if (string1 == nullptr || string2 == nullptr || count1 < -1 || count2 < -1) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto length = [](LPCWSTR s, int count) {
    if (count >= 0) return static_cast<std::size_t>(count);
    std::size_t n = 0;
    while (s[n] != 0) ++n;
    return n;
  };
  const std::size_t n1 = length(string1, count1), n2 = length(string2, count2);
  // The same upper-casing as the sandbox's own lookup of names, so both agree on what is one name.
  for (std::size_t i = 0; i < n1 && i < n2; ++i) {
    char16_t a = static_cast<char16_t>(string1[i]), b = static_cast<char16_t>(string2[i]);
    if (ignoreCase) {
      a = FoldCase(a);
      b = FoldCase(b);
    }
    // Raw 16-bit units are compared, so a character above U+FFFF sorts by its high surrogate.
    if (a != b) return a < b ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  }
  return n1 == n2 ? CSTR_EQUAL : n1 < n2 ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
}

}  // extern "C"
