// A whole file read through the Windows file calls.
#pragma once

#include <string>

namespace datamerge {

// False when the file cannot be opened or read; bytes is then untouched. Throws
// std::bad_alloc when memory runs out, with the file closed.
bool ReadFileBytes(const char* path, std::string& bytes);

}  // namespace datamerge
