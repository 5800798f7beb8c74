// Texts of the plug-ins' sources are UTF-8; the host and the system take the system code page.
#pragma once

#include <string>

namespace datamerge {

std::string PlatformText(const char* utf8);

}  // namespace datamerge
