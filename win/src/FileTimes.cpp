// File times through handles, and the calendar conversions.

#include <windows.h>

#include "FileMeta.h"
#include "Sandbox.h"

namespace win::detail {
namespace {

constexpr std::uint64_t kTicksPerMillisecond = 10000;
constexpr std::uint64_t kTicksPerDay = 86400000ull * kTicksPerMillisecond;
// Days from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kDaysTo1970 = 134774;

// Sets ERROR_INVALID_HANDLE for an unknown handle.
OpenFile* FindOpen(HANDLE handle) {
  auto& files = GetState().files;
  auto it = files.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == files.end()) {
    SetError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &it->second;
}

// Days since 1970-01-01 to a civil date and back (proleptic Gregorian).
void CivilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d) {
  // Works in eras whose years begin in March. Days 0 traces to era 4, yoe 369, doy 306, mp 10,
  // which gives day 1, month 1 and year 369 + 1600 + 1 = 1970.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// The inverse of CivilFromDays; 1970-01-01 gives 0.
std::int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace
}  // namespace win::detail

using namespace win::detail;

extern "C" {

BOOL WINAPI GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  OpenFile* open = FindOpen(file);
  if (open == nullptr) return FALSE;
  FileMeta m = TimesOf(open->host);
  if (creation != nullptr) *creation = ToFileTime(m.creation);
  if (lastAccess != nullptr) *lastAccess = ToFileTime(m.access);
  if (lastWrite != nullptr) *lastWrite = ToFileTime(m.write);
  return TRUE;
}

BOOL WINAPI SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite) {
  OpenFile* open = FindOpen(file);
  if (open == nullptr) return FALSE;
  if (!open->canWrite) {  // a handle for reading (all a read-only medium gives) may not change the times
    SetError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  FileMeta& m = MetaOf(open->host);
  // Read before any field is overwritten, so a null pointer keeps the stored time and a time never
  // set becomes kClockStart.
  FileMeta now = TimesOf(open->host);  // fills times never set
  m.creation = creation != nullptr ? FromFileTime(*creation) : now.creation;
  m.access = lastAccess != nullptr ? FromFileTime(*lastAccess) : now.access;
  m.write = lastWrite != nullptr ? FromFileTime(*lastWrite) : now.write;
  return TRUE;
}

BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* utc, LPFILETIME local) {
  if (utc == nullptr || local == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Minutes become 100 ns ticks: 60 gives 36,000,000,000, one hour. The sum is taken as signed, so
  // a negative zone moves the time back.
  std::int64_t shift = static_cast<std::int64_t>(GetState().timeZoneMinutes) * 60000 * 10000;
  *local = ToFileTime(static_cast<std::uint64_t>(static_cast<std::int64_t>(FromFileTime(*utc)) + shift));
  return TRUE;
}

BOOL WINAPI FileTimeToSystemTime(const FILETIME* time, LPSYSTEMTIME system) {
  if (time == nullptr || system == nullptr) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::uint64_t t = FromFileTime(*time);
  // Values with the top bit set are refused.
  if (t >> 63) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Whole days since 1601 plus the milliseconds into the day. 1970-01-01 is day 134774, and
  // (134774 + 1) % 7 = 4, Thursday, with Sunday as 0.
  std::int64_t days = static_cast<std::int64_t>(t / kTicksPerDay);
  std::uint64_t rest = (t % kTicksPerDay) / kTicksPerMillisecond;
  int y;
  unsigned m, d;
  CivilFromDays(days - kDaysTo1970, y, m, d);
  system->wYear = static_cast<WORD>(y);
  system->wMonth = static_cast<WORD>(m);
  system->wDay = static_cast<WORD>(d);
  system->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
  system->wHour = static_cast<WORD>(rest / 3600000);
  system->wMinute = static_cast<WORD>(rest / 60000 % 60);
  system->wSecond = static_cast<WORD>(rest / 1000 % 60);
  system->wMilliseconds = static_cast<WORD>(rest % 1000);
  return TRUE;
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* system, LPFILETIME time) {
  // wDayOfWeek is not read. Any day up to 31 passes for every month.
  if (system == nullptr || time == nullptr || system->wYear < 1601 || system->wMonth < 1 || system->wMonth > 12 ||
      system->wDay < 1 || system->wDay > 31 || system->wHour > 23 || system->wMinute > 59 || system->wSecond > 59 ||
      system->wMilliseconds > 999) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::int64_t days = DaysFromCivil(system->wYear, system->wMonth, system->wDay) + kDaysTo1970;
  std::uint64_t ms = ((static_cast<std::uint64_t>(system->wHour) * 60 + system->wMinute) * 60 + system->wSecond) * 1000 +
                     system->wMilliseconds;
  *time = ToFileTime(static_cast<std::uint64_t>(days) * kTicksPerDay + ms * kTicksPerMillisecond);
  return TRUE;
}

LONG WINAPI CompareFileTime(const FILETIME* a, const FILETIME* b) {
  std::uint64_t x = FromFileTime(*a), y = FromFileTime(*b);
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // extern "C"
