// Whole files of the plug-ins' sandbox, read the way a plug-in would (through the Windows layer,
// so that injected file failures apply).
#pragma once

#include <optional>
#include <string>

namespace host::io {

// Files larger than this are refused.
inline constexpr size_t kMaxSandboxFile = 64u << 20;

// path: a Windows path in the system code page. Nothing when it cannot be opened or read.
std::optional<std::string> ReadSandboxFile(const std::string& path);

}  // namespace host::io
