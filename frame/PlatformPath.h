// Paths in the system code page, read a character at a time from their start: the second byte
// of a double-byte character (表 is 0x95 0x5C, ソ 0x83 0x5C) is never taken for a separator.
#pragma once

#include <cstddef>
#include <string_view>

// Bytes of the path's folder: up to and with its last "\", "/" or ":"; 0 when it has none.
std::size_t FolderLength(std::string_view path);

// Whether the path's last character is a backslash of its own.
bool EndsWithBackslash(std::string_view path);

// Bytes of the whole characters among the path's first `limit` bytes: limit, or fewer where a
// double-byte character would be cut; the whole path when it is no longer than limit.
std::size_t WholeCharacterLength(std::string_view path, std::size_t limit);
