// The data folder of the plug-ins: the user's Documents folder + "\Adobe\Illustrator".
#pragma once

#include <cstddef>

#include "sdk/Errors.h"

inline constexpr std::size_t kDataFolderMax = 200;  // bytes kept of the path, never half a character

// destination holds at least kDataFolderMax + 1 bytes. Every missing level is created. When the
// shell gives no Documents folder the destination is empty and the result is 'MISS'.
HostErr GetIllustratorDataFolder(char* destination);

// Creates one folder level; an existing folder is no error. Non-zero when the folder exists.
bool CreateFolder(const char* path);
