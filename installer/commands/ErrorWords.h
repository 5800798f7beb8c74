#pragma once
// Why a file command failed, in words a person installing understands, from the error code the
// system gave: the log is the only place that tells of a single file's failure.

#include <windows.h>

#include <string>

namespace cairnset {

// "the disk is full", "the file is in use by another program", ...; "error N" for a code
// without words here; "" for 0 (no cause known).
std::string ErrorInWords(DWORD error);
// what, followed by ": " and the cause when one is known.
std::string WithCause(const std::string& what, DWORD error);

}  // namespace cairnset
