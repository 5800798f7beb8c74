/*
 * Builds JSON text in buf_ and hands it to the stream through flush, which spill calls once 64 KB
 * or more is buffered after a container closes or a text value ends, and which the destructor
 * calls at the end. empty_ holds one flag per open container, 1 until its first item is written.
 * beforeValue uses these flags to put a comma before every item but the first and to start each
 * item on a new line indented one space per level. key sets afterKey_ so that the value after it
 * stays on the key's line.
 */
#include "host/io/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <nlohmann/detail/conversions/to_chars.hpp>

namespace host::io {

void JsonWriter::flush() {
  if (buf_.empty()) return;
  out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
  buf_.clear();
}

void JsonWriter::newline() {
  buf_ += '\n';
  buf_.append(empty_.size(), ' ');
}

// Example: inside an object that already has one member, empty_ is {0}, so ",\n " is written. At
// top level (empty_ empty) nothing is written. A value right after a key only clears afterKey_.
void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (empty_.empty()) return;
  if (!empty_.back()) buf_ += ',';
  empty_.back() = 0;
  newline();
}

void JsonWriter::open(char bracket) {
  beforeValue();
  buf_ += bracket;
  empty_.push_back(1);
}

// Needs an open container. The flag is popped before newline, so the closing bracket is indented
// at the parent's depth; an empty container closes on its own line as "{}" or "[]".
void JsonWriter::close(char bracket) {
  const bool empty = empty_.back();
  empty_.pop_back();
  if (!empty) newline();
  buf_ += bracket;
  spill();
}

void JsonWriter::key(std::string_view name) {
  beforeValue();
  buf_ += '"';
  buf_ += name;
  buf_ += "\": ";
  afterKey_ = true;
}

void JsonWriter::raw(std::string_view text) {
  beforeValue();
  buf_ += text;
}

void JsonWriter::value(double v) {
  // The check runs before beforeValue, so a refused number adds no comma or indent and leaves the
  // layout state as it was.
  if (!std::isfinite(v))
    throw NotFinite(std::string("a number that is not finite (") + (std::isnan(v) ? "nan" : v > 0 ? "inf" : "-inf") + ")");
  char digits[64];
  // The conversion of the library whose layout this is, so that every number reads the same.
  char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, v);
  raw(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void JsonWriter::integer(int64_t v) {
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
  raw(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void JsonWriter::unsignedInteger(uint64_t v) {
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
  raw(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void JsonWriter::value(std::string_view text) {
  beforeValue();
  buf_ += '"';
  escaped(text);
  buf_ += '"';
  spill();
}

void JsonWriter::escaped(std::string_view text) {
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    buf_.append(text.data() + from, i - from);
    from = i + 1;
    switch (c) {
      case '"': buf_ += "\\\""; break;
      case '\\': buf_ += "\\\\"; break;
      case '\b': buf_ += "\\b"; break;
      case '\f': buf_ += "\\f"; break;
      case '\n': buf_ += "\\n"; break;
      case '\r': buf_ += "\\r"; break;
      case '\t': buf_ += "\\t"; break;
      default: {
        static const char* hex = "0123456789abcdef";
        buf_ += "\\u00";
        buf_ += hex[c >> 4];
        buf_ += hex[c & 15];
      }
    }
  }
  buf_.append(text.data() + from, text.size() - from);
}

}  // namespace host::io
