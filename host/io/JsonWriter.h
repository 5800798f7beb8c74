// JSON written as it is made, in the layout of nlohmann's dump(1): one space of indent a level,
// every member and item on a line of its own, "key": value, floating-point numbers shortest
// round-trip with ".0" on whole ones, texts escaped as that dump escapes them (control
// characters, quote and backslash only). Members come in the order they are given: whoever
// writes an object writes its keys sorted. Texts must be UTF-8; keys are the format's own plain
// names and are written as they are. JSON has no number that is not finite: such a value is
// refused (NotFinite is thrown) and nothing of it is written.
#pragma once

#include <concepts>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host::io {

class JsonWriter {
 public:
  struct NotFinite : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  explicit JsonWriter(std::ostream& out) : out_(out) {}
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;
  ~JsonWriter() { flush(); }

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }
  void key(std::string_view name);

  // The C++ type picks the form, as it did in the tree this layout comes from: a bool is
  // true/false, an integer has no decimal point, a double always has one (or an exponent).
  void value(bool v) { raw(v ? std::string_view("true") : std::string_view("false")); }
  void value(double v);
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  void value(T v) {
    if constexpr (std::is_signed_v<T>) integer(static_cast<int64_t>(v));
    else unsignedInteger(static_cast<uint64_t>(v));
  }
  void value(std::string_view text);
  void value(const char* text) { value(std::string_view(text)); }
  void value(const std::string& text) { value(std::string_view(text)); }

  template <class T>
  void field(std::string_view name, const T& v) {
    key(name);
    value(v);
  }

  // Hands what is buffered to the stream (done every 64 KB and at the end).
  void flush();

 private:
  void open(char bracket);
  void close(char bracket);
  void beforeValue();
  void raw(std::string_view text);
  void integer(int64_t v);
  void unsignedInteger(uint64_t v);
  void escaped(std::string_view text);
  void newline();
  void spill() {
    if (buf_.size() >= (1u << 16)) flush();
  }

  std::ostream& out_;
  std::string buf_;
  std::vector<char> empty_;  // per open container: nothing written in it yet
  bool afterKey_ = false;
};

}  // namespace host::io
