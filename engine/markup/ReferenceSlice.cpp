// Slicing of a resolved reference value by its third and fourth arguments.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/markup/DataReference.h"
#include "engine/markup/MarkupText.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/MultiByteString.h"
#include "engine/requests/NumberFormat.h"

namespace {

struct SliceChar {
  size_t offset;
  size_t bytes;
  bool tume;  // listed in one of the tume sets
};

struct Line {
  size_t start;  // first character
  size_t end;    // its CR, or the end of the value
};

class SliceText {
 public:
  SliceText(const std::string& value, int charset, const EngineGlobals* g) : value_(value) {
    for (const char* p = value.c_str(); *p;) {
      size_t n = CharBytes(p, charset);
      bool tume = false;
      if (n > 1 && g) {
        std::string ch(p, n);
        tume = std::strstr(g->tume_left, ch.c_str()) || std::strstr(g->tume_right, ch.c_str()) ||
               std::strstr(g->tume_center, ch.c_str());
      }
      chars_.push_back({static_cast<size_t>(p - value.c_str()), n, tume});
      p += n;
    }
    // Lines end at CR (CR LF is one end); a final line end starts no further line.
    size_t start = 0;
    for (size_t i = 0; i < chars_.size(); ++i) {
      if (!IsCr(i)) continue;
      lines_.push_back({start, i});
      start = i + 1;
      if (start < chars_.size() && value_[chars_[start].offset] == '\n') ++start;
      if (start >= chars_.size()) return;
    }
    lines_.push_back({start, chars_.size()});
  }

  size_t count() const { return chars_.size(); }
  const std::vector<Line>& lines() const { return lines_; }

  int Weight(size_t i, bool tumeFlag) const {
    if (chars_[i].bytes == 1) return 1;
    return tumeFlag && chars_[i].tume ? 1 : 2;
  }
  bool IsCr(size_t i) const { return chars_[i].bytes == 1 && value_[chars_[i].offset] == '\r'; }

  // The first character at or after `units` units from `from`.
  size_t Forward(size_t from, long units, bool tume) const {
    long done = 0;
    size_t i = from;
    while (i < chars_.size() && done < units) done += Weight(i++, tume);
    return i;
  }
  // The characters that fit in `units` units from `from`: the index past the last of them.
  size_t ForwardFit(size_t from, long units, bool tume) const {
    long done = 0;
    size_t i = from;
    while (i < chars_.size() && done + Weight(i, tume) <= units) done += Weight(i++, tume);
    return i;
  }
  // Steps back over whole characters while they fit in `units` units before `from`.
  size_t Backward(size_t from, long units, bool tume) const {
    long done = 0;
    size_t i = from;
    while (i > 0 && done + Weight(i - 1, tume) <= units) done += Weight(--i, tume);
    return i;
  }
  // The character index of a byte offset (offsets from searches are character starts).
  size_t IndexOfOffset(size_t offset) const {
    size_t i = 0;
    while (i < chars_.size() && chars_[i].offset < offset) ++i;
    return i;
  }
  size_t OffsetOf(size_t i) const { return i < chars_.size() ? chars_[i].offset : value_.size(); }
  // The line (from 0) that holds character index i.
  size_t LineOf(size_t i) const {
    for (size_t l = 0; l < lines_.size(); ++l) {
      if (i <= lines_[l].end) return l;
    }
    return lines_.empty() ? 0 : lines_.size() - 1;
  }

 private:
  const std::string& value_;
  std::vector<SliceChar> chars_;
  std::vector<Line> lines_;
};

// Removes a final T, the flag of half-width counting of the tume characters. The text is read
// from its start: the second byte of a Shift-JIS character (サ is 0x83 0x54) is no T.
bool TakeTumeFlag(std::string& slice, int charset) {
  size_t last = 0;
  for (size_t at = 0; at < slice.size(); at += CharBytes(slice.c_str() + at, charset)) last = at;
  if (slice.empty() || last + 1 != slice.size() || slice[last] != 'T') return false;
  slice.pop_back();
  return true;
}

// Byte offset of the first occurrence of part at or after from, or npos.
size_t FindFrom(const std::string& value, size_t from, const std::string& part, int charset) {
  int at = FindSubstring(value.c_str() + from, part.c_str(), 0, charset);
  return at < 0 ? std::string::npos : from + static_cast<size_t>(at);
}

}  // namespace

void SliceReferenceValue(std::string& value, const char* sliceStart, const char* sliceLength) {
  std::string start = sliceStart ? sliceStart : "";
  std::string length = sliceLength ? sliceLength : "";

  // A search text may hold a B of its own: only an unquoted start is a bit test.
  if (start.find('B') != std::string::npos && start[0] != '"') {
    int bit = ParseInt(start.c_str());
    if (bit >= 0 && bit <= 31) {
      uint32_t number = static_cast<uint32_t>(ParseInt(value.c_str()));
      value.assign(1, (number >> bit) & 1 ? '1' : '0');
    }
    return;
  }

  const EngineGlobals* g = Engine();
  const int charset = g ? g->charset : 0;
  const bool startTume = TakeTumeFlag(start, charset);
  const bool lengthTume = TakeTumeFlag(length, charset);
  const SliceText text(value, charset, g);

  size_t s = 0;
  bool backward = false;   // the length counts back from s
  bool fromLast = false;   // the start was a line counted from the last
  size_t lPos = start.find('L');
  if (start.empty()) {
    s = 0;
  } else if (start[0] == '"') {
    std::string part = start.substr(1);
    size_t at = FindFrom(value, 0, part, charset);
    s = at == std::string::npos ? 0 : text.IndexOfOffset(at + part.size());
  } else if (lPos != std::string::npos) {
    fromLast = start[0] == '-';
    long m = ParseInt(start.c_str() + (fromLast ? 1 : 0));
    long lineCount = static_cast<long>(text.lines().size());
    if (fromLast) m = lineCount - m + 1;
    if (m < 1 || m > lineCount) {
      value.clear();
      return;
    }
    const Line& line = text.lines()[m - 1];
    std::string rest = start.substr(lPos + 1);
    if (!rest.empty() && rest[0] == '-') {
      s = text.Backward(line.end, ParseInt(rest.c_str() + 1), startTume);
      backward = true;
    } else if (rest.empty() && fromLast) {
      s = line.end;
      backward = true;
    } else {
      s = text.Forward(line.start, ParseInt(rest.c_str()), startTume);
    }
  } else if (start[0] == '-') {
    s = text.Backward(text.count(), ParseInt(start.c_str() + 1), startTume);
    backward = true;
  } else {
    s = text.Forward(0, ParseInt(start.c_str()), startTume);
  }

  size_t from = s;
  size_t to = text.count();
  if (length.empty()) {
    if (s == 0) return;
  } else if (length[0] == '"') {
    std::string part = length.substr(1);
    size_t at = FindFrom(value, text.OffsetOf(s), part, charset);
    if (at != std::string::npos) to = text.IndexOfOffset(at);
  } else if (length.find('L') != std::string::npos) {
    long k = ParseInt(length.c_str());
    if (fromLast) {
      // The k lines that end at s.
      long last = static_cast<long>(text.LineOf(s));
      if (s == 0 || k < 1 || last - k + 1 < 0) {
        value.clear();
        return;
      }
      from = text.lines()[last - k + 1].start;
      to = s;
    } else {
      // Up to (not including) the k-th line end from s.
      to = s;
      long ends = 0;
      if (k >= 1) {
        while (to < text.count() && !(text.IsCr(to) && ++ends == k)) ++to;
      }
    }
  } else {
    long k = ParseInt(length.c_str());
    if (k < 0) k = 0;
    if (backward) {
      from = text.Backward(s, k, lengthTume);
      to = s;
    } else {
      to = text.ForwardFit(s, k, lengthTume);
    }
  }
  if (to < from) to = from;
  value = value.substr(text.OffsetOf(from), text.OffsetOf(to) - text.OffsetOf(from));
}
