#pragma once
// Attributes and times of sandbox files. Read-only lives in the file's mode; the other
// attributes and the times live in the layer's table, carried along by moves and dropped by
// deletions.

#include <windows.h>

#include <cstdint>
#include <filesystem>

#include "State.h"

namespace win::detail {

// The virtual clock's start, 2000-01-01 00:00 UTC, as a FILETIME value.
constexpr std::uint64_t kClockStart = 125911584000000000ull;
std::uint64_t Now();  // the virtual clock as a FILETIME value

DWORD AttributesOf(const std::filesystem::path& host);  // of an existing entry
void SetAttributesOf(const std::filesystem::path& host, DWORD attributes);
bool IsHidden(const std::filesystem::path& host);

FileMeta TimesOf(const std::filesystem::path& host);
FileMeta& MetaOf(const std::filesystem::path& host);  // made when missing
void StampCreated(const std::filesystem::path& host);
void StampWritten(const std::filesystem::path& host);

// A move or deletion of an entry, with everything below it.
void MoveMeta(const std::filesystem::path& from, const std::filesystem::path& to);
void DropMeta(const std::filesystem::path& host);

FILETIME ToFileTime(std::uint64_t value);
std::uint64_t FromFileTime(const FILETIME& time);

}  // namespace win::detail
