// A file the runner writes (a document, a picture): filled by write as a stream beside its place
// and renamed over it once whole, and reported when any of it could not be written. A write
// that fails or throws leaves whatever was at the file's place as it was.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace host::io {

template <class Write>
bool WriteOutputFile(const std::filesystem::path& file, std::string* error, Write write) {
  std::filesystem::path part = file;
  part += ".part";
  std::error_code ec;
  bool written = false;
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    try {
      if (out) write(out);
    } catch (...) {
      out.close();
      std::filesystem::remove(part, ec);
      throw;
    }
    if (out) out.close();
    written = !out.fail();
  }
  if (written) std::filesystem::rename(part, file, ec);
  if (!written || ec) {
    std::filesystem::remove(part, ec);
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace host::io
