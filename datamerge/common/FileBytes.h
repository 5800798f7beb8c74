// A whole small file (a settings file) read through the Windows file calls.
#pragma once

#include <string>

namespace datamerge {

// False when the file cannot be opened or read; bytes is then untouched.
bool ReadFileBytes(const char* path, std::string& bytes);

}  // namespace datamerge
