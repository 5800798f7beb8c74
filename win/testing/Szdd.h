#pragma once
// The SZDD format for tests: a writer that packs every byte as a literal (the fixtures of the
// LZ calls) and the expander those calls use.

#include <string>

namespace win {

// The packed file of data, recording lastCharacter as the name's last character (0: unknown).
std::string PackSzddLiterals(const std::string& data, char lastCharacter);
// The bytes a packed file expands to (at most its recorded size); other bytes as they are.
std::string ExpandSzdd(const std::string& packed);

}  // namespace win
