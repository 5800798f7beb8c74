// A file the stand-in platform keeps on the real disk (the runner's documents and pictures, the
// registry file): filled by write as a stream into a new file beside its place and renamed over it
// once whole, and reported when any of it could not be written. The new file takes a short name of
// its own, made only where no file is (so that it never stands on a file of the folder, and fits
// beside a target of the longest name); a write that fails or throws leaves whatever was at the
// file's place as it was, and no new file.
// Header-only over the C++ and POSIX libraries, at the bottom of the layers: the Windows layer
// and the host above it both save through it.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <system_error>

namespace win::io {

// The new file's name: this prefix (a dot: hidden while it lasts) and eight hexadecimal digits.
inline constexpr char kOutputTemporaryPrefix[] = ".folix-";

namespace detail {

// Writes what it holds to a descriptor in large blocks; a write the system refuses fails the
// stream.
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    for (const char* at = pbase(); at < pptr();) {
      const ssize_t n = ::write(fd_, at, static_cast<std::size_t>(pptr() - at));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      at += n;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return true;
  }

  int fd_;
  char buffer_[1 << 16];
};

// Creates a file beside `file` under a name that no file had (O_EXCL), with the mode any new
// file of the process gets; its descriptor, or -1 with errno set.
inline int CreateBeside(const std::filesystem::path& file, std::filesystem::path& created) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[sizeof kOutputTemporaryPrefix + 8];
    std::snprintf(name, sizeof name, "%s%08x", kOutputTemporaryPrefix, static_cast<unsigned>(random()));
    created = file.parent_path() / name;
    const int fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace detail

template <class Write>
bool WriteOutputFile(const std::filesystem::path& file, std::string* error, Write write) {
  std::filesystem::path temporary;
  const int fd = detail::CreateBeside(file, temporary);
  bool written = fd >= 0;
  if (written) {
    detail::DescriptorBuffer buffer(fd);
    std::ostream out(&buffer);
    try {
      write(out);
    } catch (...) {
      ::close(fd);
      ::unlink(temporary.c_str());
      throw;
    }
    written = !out.flush().fail();
    written = ::close(fd) == 0 && written;
  }
  std::error_code ec;
  if (written) std::filesystem::rename(temporary, file, ec);
  if (!written || ec) {
    if (fd >= 0) ::unlink(temporary.c_str());
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace win::io
