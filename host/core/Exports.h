#pragma once
// The dynamic symbols a shared library exports (defined, global or weak), read from its ELF
// file without loading it.
#include <optional>
#include <string>
#include <vector>

namespace host {

// nullopt when the file is not a readable 64-bit little-endian ELF file.
std::optional<std::vector<std::string>> ExportedSymbols(const std::string& path);

}  // namespace host
