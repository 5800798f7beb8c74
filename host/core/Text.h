#pragma once
// Text conversions of the host: "platform" text is bytes in the system code page, "Unicode"
// text is UTF-16.
#include <string>
#include <string_view>

namespace host {

std::u16string PlatformToUtf16(std::string_view bytes);
// Characters that the code page lacks become "?"; *usedDefault tells whether that happened.
std::string Utf16ToPlatform(std::u16string_view text, bool* usedDefault = nullptr);
// Invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view bytes);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
// Well-formed UTF-8: no overlong forms, surrogates or code points past U+10FFFF. Such text
// goes through Utf8ToUtf16 and back unchanged.
bool ValidUtf8(std::string_view bytes);
std::string PlatformToUtf8(std::string_view bytes);
std::string Utf8ToPlatform(std::string_view bytes);

// The longest prefix of bytes (platform or UTF-8) that fits max - 1 bytes without splitting
// a character: returns its length.
std::size_t FitPlatform(std::string_view bytes, std::size_t max);
std::size_t FitUtf8(std::string_view bytes, std::size_t max);
std::size_t FitUtf16(std::u16string_view text, std::size_t max);
// Copies into buffer (max > 0) what of the platform bytes fits, without splitting a character,
// and a NUL; returns the bytes copied.
std::size_t CopyPlatformOut(std::string_view bytes, char* buffer, std::size_t max);

}  // namespace host
