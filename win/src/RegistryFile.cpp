// The registry file: written whole after every change and read back when a sandbox root is set,
// so that a run finds what an earlier run on the same root left. The reader takes exactly what
// the writer gives (any JSON spacing, escapes and member order aside) and refuses anything
// else with its line and column, so that a damaged file is told, never half read.

#include "RegistryFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

#include "Sandbox.h"

namespace win::detail {

const char* const kRegistryRootNames[4] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                           "HKEY_USERS"};

RegistryRoots::RegistryRoots() {
  for (int i = 0; i < 4; ++i) keys[i].name = kRegistryRootNames[i];
}

std::u16string FoldName(const std::u16string& name) {
  std::u16string out = name;
  for (char16_t& c : out) c = FoldCase(c);
  return out;
}

namespace {

constexpr const char* kValuesMember = "@values";

std::string JsonText(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// REG_NONE through REG_DWORD are 0 to 4, and RegistryTypeName has a name for each of them. Any
// higher type is written as its number, and the reader takes a number back as the type itself.
bool IsNamedType(DWORD type) { return type <= REG_DWORD; }

// Writes one key as a JSON object. Its "@values" member comes first, then its subkeys in the order
// of the map, which is sorted by folded name. indent is the key's own indent, and its members
// stand two blanks further in.
void WriteKey(std::ostream& out, const RegistryKey& k, const std::string& indent) {
  out << "{";
  bool first = true;
  // The first member follows the brace on a new line; each later one is preceded by a comma.
  auto comma = [&] {
    out << (first ? "\n" : ",\n");
    first = false;
  };
  // A subkey named like the values' member stands after an "@values" of its own, so that the
  // reader never takes it for the values.
  auto named = k.children.find(FoldName(u"@values"));
  // The folded lookup also finds a subkey spelled "@VALUES", but only the exact spelling "@values"
  // forces the values member, because the reader compares member names exactly.
  const bool valuesNamedKey = named != k.children.end() && named->second->name == kValuesMember;
  // Even with no values, a subkey named "@values" gets an empty "@values": {} written ahead of it.
  // The reader takes only a key's first member as its values, so the subkey's later member is read
  // as a subkey.
  if (!k.values.empty() || valuesNamedKey) {
    comma();
    out << indent << "  \"" << kValuesMember << "\": {";
    bool firstValue = true;
    for (const auto& [folded, v] : k.values) {
      out << (firstValue ? "\n" : ",\n") << indent << "    " << JsonText(v.name) << ": {\"type\": ";
      if (IsNamedType(v.type))
        out << "\"" << RegistryTypeName(v.type) << "\"";
      else
        out << v.type;  // a type without a name keeps its number
      // A double word is written as a bare number; every other type's text becomes a JSON string.
      out << ", \"data\": "
          << (v.type == REG_DWORD ? RegistryValueText(v) : JsonText(RegistryValueText(v))) << "}";
      firstValue = false;
    }
    // A key with no values of its own writes "{}" on the same line.
    out << (firstValue ? "}" : "\n" + indent + "  }");
  }
  for (const auto& [folded, child] : k.children) {
    comma();
    out << indent << "  " << JsonText(child->name) << ": ";
    WriteKey(out, *child, indent + "  ");
  }
  out << (first ? "}" : "\n" + indent + "}");
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Encodes one code point as 1 to 4 UTF-8 bytes. For example, U+00E9 gives 0xC0|(0xE9>>6) = 0xC3,
// then 0x80|(0xE9&0x3F) = 0xA9. String refuses NUL and lone surrogates before calling this.
void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A JSON token of a value's members: a string (decoded) or a number (as written).
struct Datum {
  // Set when the member is met, so that a second "type" or "data" is refused.
  bool present = false;
  bool isString = false;
  std::string text;
  // Byte offset of the token's first character, used as the place of errors about its content.
  std::size_t at = 0;
};

// A recursive-descent reader over s_, with at_ as its cursor. Each step returns false on the first
// failure; Fail has already recorded the place and the message, so the caller only unwinds.
class Reader {
 public:
  explicit Reader(const std::string& text) : s_(text) {}

  // The top level must be an object whose members are root names, each at most once. A root that
  // is not mentioned stays an empty key.
  std::string Read(RegistryRoots& roots) {
    bool seen[4] = {};
    bool ok = Members([&](const std::string& name, std::size_t nameAt) {
      int root = -1;
      for (int i = 0; i < 4; ++i)
        if (name == kRegistryRootNames[i]) root = i;
      if (root < 0) return Fail(nameAt, JsonText(name) + " is no root of the registry");
      if (seen[root]) return Fail(nameAt, "the root " + name + " stands twice");
      seen[root] = true;
      // path_ names the key being read, so that a failure inside it reports where it happened.
      path_.push_back(name);
      bool read = Key(roots.keys[root]);
      path_.pop_back();
      return read;
    });
    if (ok) {
      SkipBlanks();
      // Blanks after the closing brace are allowed; anything else is refused.
      if (at_ < s_.size()) ok = Fail(at_, "something follows the registry's closing brace");
    }
    if (ok) return "";
    // A failed read leaves all four roots empty instead of half filled.
    roots = RegistryRoots{};
    return Place(errorAt_) + ": " + error_;
  }

 private:
  // Returns false so that callers can write return Fail(...). The key path is joined with
  // backslashes, and the value name is added when one is being read. For example: ... (in
  // HKEY_CURRENT_USER\Software, value "Path").
  bool Fail(std::size_t at, const std::string& what) {
    errorAt_ = at;
    error_ = what;
    if (!path_.empty()) {
      std::string where = path_[0];
      for (std::size_t i = 1; i < path_.size(); ++i) where += "\\" + path_[i];
      error_ += " (in " + where + (value_.empty() ? "" : ", value " + JsonText(value_)) + ")";
    }
    return false;
  }

  // Turns a byte offset into a 1-based line:column. Continuation bytes (10xxxxxx) do not advance
  // the column. For "ab\ncd", offset 4 gives 2:2.
  std::string Place(std::size_t at) const {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at && i < s_.size(); ++i) {
      if (s_[i] == '\n') {
        ++line;
        column = 1;
      } else if ((static_cast<unsigned char>(s_[i]) & 0xC0) != 0x80) {
        ++column;  // characters, not bytes
      }
    }
    return std::to_string(line) + ":" + std::to_string(column);
  }

  void SkipBlanks() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
  }

  bool Expect(char c, const char* what) {
    SkipBlanks();
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    // At the end of the text, the message says the file ends instead of naming what was expected.
    return Fail(at_, at_ < s_.size() ? std::string("expected ") + what : std::string("the file ends where ") + what +
                                                                             " should stand");
  }

  // A JSON string: valid UTF-8, escapes decoded; no NUL, which no name or text of the
  // registry's calls can hold.
  bool String(std::string& out) {
    SkipBlanks();
    // A string that never closes is reported at its opening quote.
    const std::size_t start = at_;
    if (!Expect('"', "a string in double quotes")) return false;
    out.clear();
    while (true) {
      if (at_ >= s_.size()) return Fail(start, "a string that never ends");
      const unsigned char c = static_cast<unsigned char>(s_[at_]);
      if (c == '"') {
        ++at_;
        break;
      }
      // JSON allows no raw control characters in a string; they must be escaped.
      if (c < 0x20) return Fail(at_, "a control character inside a string");
      if (c != '\\') {
        // Raw bytes are copied here without checking; their UTF-8 validity is tested once the
        // whole string has been read.
        out += static_cast<char>(c);
        ++at_;
        continue;
      }
      const std::size_t escape = at_;
      if (++at_ >= s_.size()) return Fail(start, "a string that never ends");
      const char e = s_[at_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          char32_t unit = 0;
          if (!Hex4(unit)) return Fail(escape, "a \\u escape without four hex digits");
          if (unit >= 0xDC00 && unit <= 0xDFFF) return Fail(escape, "half a surrogate pair");
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            char32_t low = 0;
            if (at_ + 1 >= s_.size() || s_[at_] != '\\' || s_[at_ + 1] != 'u') return Fail(escape, "half a surrogate pair");
            at_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail(escape, "half a surrogate pair");
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          }
          if (unit == 0) return Fail(escape, "a NUL inside a string");
          AppendUtf8(unit, out);
          break;
        }
        default:
          return Fail(escape, "an escape JSON does not know");
      }
    }
    std::u16string checked;
    // The decoded bytes are run through DecodeMultiByte as UTF-8 and refused when it fails. The
    // UTF-16 result is thrown away.
    if (!DecodeMultiByte(CP_UTF8, out.data(), out.size(), true, checked)) return Fail(start, "a string that is no UTF-8");
    return true;
  }

  // Shifts four hex digits into unit, so the caller starts it at 0. On failure at_ does not move.
  bool Hex4(char32_t& unit) {
    if (at_ + 4 > s_.size()) return false;
    for (int i = 0; i < 4; ++i) {
      const int d = HexDigit(s_[at_ + i]);
      if (d < 0) return false;
      unit = unit << 4 | static_cast<char32_t>(d);
    }
    at_ += 4;
    return true;
  }

  // "{", then name ":" value pairs split by commas, then "}"; member reads the value.
  template <class Member>
  bool Members(Member member) {
    if (!Expect('{', "\"{\"")) return false;
    SkipBlanks();
    // An empty object "{}" calls member for nothing.
    if (at_ < s_.size() && s_[at_] == '}') {
      ++at_;
      return true;
    }
    while (true) {
      SkipBlanks();
      const std::size_t nameAt = at_;
      std::string name;
      if (!String(name) || !Expect(':', "\":\" after a name") || !member(name, nameAt)) return false;
      SkipBlanks();
      // After a comma, String must find a quote, so a trailing comma before "}" is refused.
      if (at_ < s_.size() && s_[at_] == ',') {
        ++at_;
        continue;
      }
      return Expect('}', "\",\" or \"}\"");
    }
  }

  bool Key(RegistryKey& key) {
    // path_ holds the root plus one name per level, so a key d levels below its root fails only
    // when d exceeds kRegistryMaxDepth. This also bounds the recursion.
    if (path_.size() > kRegistryMaxDepth + 1) return Fail(at_, "keys nested deeper than a registry holds");
    bool firstMember = true;
    return Members([&](const std::string& name, std::size_t nameAt) {
      // Only the first member can be the values object. A later "@values" becomes a subkey,
      // matching the way WriteKey orders them.
      const bool values = firstMember && name == kValuesMember;
      firstMember = false;
      if (values) return Values(key);
      if (name.empty()) return Fail(nameAt, "a key without a name");
      // A backslash separates key names in a path, so no name can hold one.
      if (name.find('\\') != std::string::npos) return Fail(nameAt, "a key name with a backslash");
      const std::u16string folded = FoldName(Utf8ToUtf16String(name));
      if (key.children.count(folded) != 0) return Fail(nameAt, "a second key named " + JsonText(name) + " (case ignored)");
      auto child = std::make_unique<RegistryKey>();
      child->name = name;
      // The child is placed in the tree before its contents are read. References to std::map
      // elements stay valid as siblings are added.
      RegistryKey& made = *key.children.emplace(folded, std::move(child)).first->second;
      path_.push_back(name);
      const bool read = Key(made);
      path_.pop_back();
      return read;
    });
  }

  // value_ stays set while a value is read, so that Fail can name it. It is cleared only after the
  // value is stored.
  bool Values(RegistryKey& key) {
    return Members([&](const std::string& name, std::size_t nameAt) {
      const std::u16string folded = FoldName(Utf8ToUtf16String(name));
      value_ = name;
      if (key.values.count(folded) != 0) return Fail(nameAt, "a second value of that name (case ignored)");
      RegistryValue v;
      v.name = name;
      if (!Value(v)) return false;
      key.values.emplace(folded, std::move(v));
      value_.clear();
      return true;
    });
  }

  // Takes "type" and "data" in either order, each exactly once, then reads the data according to
  // the type.
  bool Value(RegistryValue& v) {
    SkipBlanks();
    const std::size_t start = at_;
    Datum type, data;
    bool ok = Members([&](const std::string& name, std::size_t nameAt) {
      Datum* d = name == "type" ? &type : name == "data" ? &data : nullptr;
      if (d == nullptr) return Fail(nameAt, "a value has only a \"type\" and \"data\", not " + JsonText(name));
      if (d->present) return Fail(nameAt, "\"" + name + "\" stands twice");
      return Token(*d);
    });
    if (!ok) return false;
    if (!type.present) return Fail(start, "a value without its \"type\"");
    if (!data.present) return Fail(start, "a value without its \"data\"");
    if (type.isString) {
      v.type = REG_NONE;
      bool known = false;
      // Among the type names, only REG_NONE through REG_DWORD can match. Each name differs, so at
      // most one t is kept.
      for (DWORD t = REG_NONE; t <= REG_DWORD; ++t)
        if (type.text == RegistryTypeName(t)) {
          v.type = t;
          known = true;
        }
      if (!known) return Fail(type.at, "the type " + JsonText(type.text) + " is none the registry knows");
    } else if (!WholeNumber(type, v.type)) {
      return false;
    }
    if (v.type == REG_DWORD) {
      if (data.isString) return Fail(data.at, "a double word's data is a number, not a string");
      DWORD n = 0;
      if (!WholeNumber(data, n)) return false;
      // The number's four bytes are stored in the host's own byte order. RegistryValueText reads
      // them back the same way.
      v.bytes.assign(reinterpret_cast<const char*>(&n), 4);
    } else if (!data.isString) {
      return Fail(data.at, std::string("a ") + (IsStringType(v.type) ? "string value's" : "value's") +
                               " data is a string, not a number");
    } else if (IsStringType(v.type)) {
      const std::u16string wide = Utf8ToUtf16String(data.text);
      // The UTF-8 text is stored in the current code page. When decoding those bytes does not give
      // the same text back, fileText keeps the UTF-8 text, so that writing the file again loses
      // nothing.
      EncodeMultiByte(CP_ACP, wide, v.bytes);
      std::u16string back;
      DecodeMultiByte(CP_ACP, v.bytes.data(), v.bytes.size(), false, back);
      if (back != wide) v.fileText = data.text;
      // The NUL is stored as a program's own call would store it. RegistryValueText cuts the text
      // at the first NUL.
      v.bytes += '\0';
    } else {
      // Pairs of hex digits in either case become bytes: "0aFF" gives 0x0A 0xFF. The writer emits
      // lowercase.
      if (data.text.size() % 2 != 0) return Fail(data.at, "the bytes' hex digits are not in pairs");
      for (std::size_t i = 0; i < data.text.size(); i += 2) {
        const int hi = HexDigit(data.text[i]), lo = HexDigit(data.text[i + 1]);
        if (hi < 0 || lo < 0) return Fail(data.at, "the bytes hold a character that is no hex digit");
        v.bytes += static_cast<char>(hi << 4 | lo);
      }
    }
    return true;
  }

  // A string or a number; nothing else stands in a value.
  bool Token(Datum& d) {
    SkipBlanks();
    d.present = true;
    d.at = at_;
    if (at_ < s_.size() && s_[at_] == '"') {
      d.isString = true;
      return String(d.text);
    }
    while (at_ < s_.size() && std::strchr("+-.0123456789eE", s_[at_]) != nullptr && s_[at_] != '\0') d.text += s_[at_++];
    if (d.text.empty()) return Fail(d.at, "expected a string or a number");
    return true;
  }

  // The number 0 to 4294967295, written plainly.
  bool WholeNumber(const Datum& d, DWORD& out) {
    std::uint64_t n = 0;
    // Only digits, with no sign, no leading zero except "0" itself, and at most ten digits. The
    // sum is built in 64 bits so that "4294967296" can be refused as too large; "007" and "1e3"
    // are refused as not plain.
    bool plain = !d.text.empty() && d.text.size() <= 10 && (d.text[0] != '0' || d.text.size() == 1);
    for (char c : d.text) {
      plain = plain && c >= '0' && c <= '9';
      if (plain) n = n * 10 + static_cast<unsigned>(c - '0');
    }
    if (!plain || n > 0xFFFFFFFFu) return Fail(d.at, "expected a whole number from 0 to 4294967295, not " + d.text);
    out = static_cast<DWORD>(n);
    return true;
  }

  const std::string& s_;
  std::size_t at_ = 0;
  std::vector<std::string> path_;  // the key being read, from its root
  std::string value_;              // the value being read, if any
  std::size_t errorAt_ = 0;
  std::string error_;
};

}  // namespace

// A double word of exactly four bytes gives decimal text. A string type gives fileText when set,
// otherwise its bytes up to the first NUL decoded from the code page into UTF-8. Anything else
// gives lowercase hex, so bytes 0x0A 0xFF give "0aff".
std::string RegistryValueText(const RegistryValue& v) {
  if (v.type == REG_DWORD && v.bytes.size() == 4) {
    std::uint32_t n;
    std::memcpy(&n, v.bytes.data(), 4);
    return std::to_string(n);
  }
  if (IsStringType(v.type)) {
    if (!v.fileText.empty()) return v.fileText;
    std::string bytes = v.bytes.substr(0, v.bytes.find('\0'));
    std::u16string wide;
    DecodeMultiByte(CP_ACP, bytes.data(), bytes.size(), false, wide);
    return Utf16ToUtf8String(wide);
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : v.bytes) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

// Any type without a name of its own is reported as REG_NONE.
const char* RegistryTypeName(DWORD type) {
  switch (type) {
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    default: return "REG_NONE";
  }
}

// All four roots are always written, in the order of kRegistryRootNames, with a final newline.
std::string RegistryFileText(const RegistryRoots& roots) {
  std::ostringstream out;
  out << "{";
  for (int i = 0; i < 4; ++i) {
    out << (i == 0 ? "\n" : ",\n") << "  " << JsonText(kRegistryRootNames[i]) << ": ";
    WriteKey(out, roots.keys[i], "  ");
  }
  out << "\n}\n";
  return out.str();
}

std::string ReadRegistryFileText(const std::string& text, RegistryRoots& roots) {
  // Emptied here so that a successful read starts from four empty roots.
  roots = RegistryRoots{};
  return Reader(text).Read(roots);
}

}  // namespace win::detail
