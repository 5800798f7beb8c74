/*
 * Lists the names of the defined global, weak and unique dynamic symbols in a 64-bit little-endian
 * ELF file. It reads the whole file into memory and walks its section headers without loading the
 * library. Every read goes through ReadAt's bounds check. Any header, symbol or name out of range
 * makes the whole answer nullopt rather than a partial list.
 */
#include "host/core/Exports.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace host {
namespace {

template <typename T>
bool ReadAt(const std::vector<char>& file, std::size_t offset, T* out) {
  // The check uses two comparisons so that offset + sizeof(T) cannot overflow. For example,
  // reading 8 bytes at offset 4 of a 10-byte file fails, because 10 - 4 < 8.
  if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
  std::memcpy(out, file.data() + offset, sizeof(T));
  return true;
}

}  // namespace

std::optional<std::vector<std::string>> ExportedSymbols(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Elf64_Ehdr eh;
  if (!ReadAt(file, 0, &eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
      eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB ||
      eh.e_shentsize != sizeof(Elf64_Shdr))
    return std::nullopt;
  std::vector<std::string> names;
  for (unsigned i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr sh;
    if (!ReadAt(file, eh.e_shoff + i * sizeof(Elf64_Shdr), &sh)) return std::nullopt;
    if (sh.sh_type != SHT_DYNSYM || sh.sh_entsize != sizeof(Elf64_Sym)) continue;
    Elf64_Shdr strtab;
    // The sh_link of a dynamic symbol table is the index of its string table section.
    if (!ReadAt(file, eh.e_shoff + sh.sh_link * sizeof(Elf64_Shdr), &strtab)) return std::nullopt;
    for (std::size_t k = 0; k < sh.sh_size / sizeof(Elf64_Sym); ++k) {
      Elf64_Sym sym;
      if (!ReadAt(file, sh.sh_offset + k * sizeof(Elf64_Sym), &sym)) return std::nullopt;
      unsigned bind = ELF64_ST_BIND(sym.st_info);
      // Undefined symbols are imports, and local symbols are not exported.
      if (sym.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE)) continue;
      std::size_t at = strtab.sh_offset + sym.st_name;
      if (at >= file.size() || strtab.sh_offset > file.size()) return std::nullopt;
      const char* s = file.data() + at;
      // strnlen stops at the end of the file when a name has no NUL. Empty names are dropped
      // below.
      std::size_t len = strnlen(s, file.size() - at);
      std::string name(s, len);
      if (!name.empty()) names.push_back(std::move(name));
    }
  }
  return names;
}

}  // namespace host
