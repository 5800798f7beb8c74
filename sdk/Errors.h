#pragma once
// Result codes of every host call: 0 is success, anything else a four-character code.
#include <cstdint>

#include "sdk/FourCC.h"

typedef int32_t HostErr;

inline constexpr HostErr kNoErr = 0;
inline constexpr HostErr kSuiteNotFoundErr = FourCC('S', '!', 'F', 'd');  // pair not served, or injected
inline constexpr HostErr kCanceledErr = FourCC('S', 'T', 'O', 'P');       // the user cancelled
inline constexpr HostErr kBadParameterErr = FourCC('P', 'A', 'R', 'M');   // bad argument, stale handle, range, type
inline constexpr HostErr kMissingErr = FourCC('M', 'I', 'S', 'S');       // key or object absent
inline constexpr HostErr kOutOfMemoryErr = FourCC('!', 'M', 'E', 'M');
inline constexpr HostErr kUnknownEventErr = FourCC('E', 'V', 'N', 'T');
inline constexpr HostErr kNestingErr = FourCC('N', 'E', 'S', 'T');       // calls nested too deep
inline constexpr HostErr kFailErr = FourCC('F', 'A', 'I', 'L');          // a failure of no other kind, or injected
inline constexpr HostErr kNotImplementedErr = FourCC('!', 'I', 'M', 'P'); // a call the host does not serve yet
