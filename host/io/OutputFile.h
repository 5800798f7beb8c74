// A file the runner writes (a document, a picture): made anew, filled by write as a stream,
// and reported when any of it could not be written.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace host::io {

template <class Write>
bool WriteOutputFile(const std::filesystem::path& file, std::string* error, Write write) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) write(out);
  if (out) out.flush();
  if (!out) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace host::io
