#pragma once
// Host-owned file paths behind FilePathRef handles (UTF-16 text; no file is touched), shared
// by the File Path suite and every suite that takes a path.
#include <cstddef>
#include <string>

#include "sdk/Types.h"

namespace host {

FilePathRef NewFilePath(std::u16string text);
// Null for a handle that is not live.
std::u16string* FindFilePath(FilePathRef path);
HostErr DisposeFilePath(FilePathRef path);
std::size_t LiveFilePathCount();

}  // namespace host
