/*
 * Spreads a reading over the first run of consecutive multi-byte text elements. The reading is
 * converted to full width and split into whole characters, and each character is appended as a
 * copy of the first base element. It is then attached to the base where its position falls.
 * Positions count in half base widths: the first character attached to a base sets that base's
 * ruby start, spacing and offset, and each attached character raises its ruby count.
 */
#include "engine/layout/RubySpread.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/layout/LayoutElements.h"
#include "engine/markup/MarkupText.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/MultiByteString.h"

namespace {

bool MultiByteText(int32_t i) {
  const LayoutElement& e = Element(i);
  // A text element counts as multi-byte when its character has at least two non-zero bytes.
  return e.kind == kElementText && e.text.character[0] != '\0' && e.text.character[1] != '\0';
}

}  // namespace

void SpreadRubyElements(int16_t first, int16_t count, const char* reading) {
  if (reading == nullptr || first < 0) return;
  const int32_t end = std::min<int32_t>(first + count, LayoutElements.count);
  int32_t base = first;
  while (base < end && !MultiByteText(base)) ++base;
  int32_t n = 0;
  while (base + n < end && MultiByteText(base + n)) ++n;
  if (n == 0) return;

  const int charset = Engine() != nullptr ? Engine()->charset : 1;
  // Three bytes out for each byte in, plus room for the terminator.
  std::vector<char> wide(std::strlen(reading) * 3 + 4);
  ToFullWidth(reading, wide.data(), wide.size(), 0, charset);
  // Whole characters, whatever their byte length.
  std::vector<std::string> chars;
  for (const char* p = wide.data(); *p;) {
    const size_t bytes = CharBytes(p, charset);
    const size_t have = std::strlen(p);
    // The last character is cut to the bytes left, so the pointer never passes the terminator.
    chars.emplace_back(p, bytes < have ? bytes : have);
    p += chars.back().size();
  }
  const int32_t m = static_cast<int32_t>(chars.size());
  if (m == 0) return;

  // In half base characters: the reading runs from the first base's start to the last's end.
  // One reading character is centred over the base.
  double pitch, start = 0;
  // Two bases with one character give pitch 4 and start 1.5, so that character sits on base 0 at
  // offset 1.5, in the middle of the four half widths.
  if (m == 1) {
    pitch = 2.0 * n;
    start = n - 0.5;
  } else if (m < 2 * n) {
    // With n = 2 and m = 3, the pitch is 1/2 + 1 = 1.5 and positions are 0, 1.5 and 3. Base 0
    // takes two characters at offset 0 and base 1 takes one at offset 1, and the last ends at 4.
    pitch = static_cast<double>(2 * n - m) / (m - 1) + 1;
  } else {
    // Too many characters to spread: n = 1 and m = 4 give pitch 0.5, positions 0 to 1.5, all on
    // base 0, and that spacing narrows them when placed.
    pitch = 2.0 * n / m;
  }
  for (int32_t k = 0; k < m; ++k) {
    LayoutElement entry = Element(base);
    std::snprintf(entry.text.character, sizeof entry.text.character, "%s", chars[k].c_str());
    // The copy keeps the base's style and paragraph but carries no group or ruby of its own.
    entry.text.group_start = entry.text.group_count = entry.text.group_kind = 0;
    entry.text.ruby_start = entry.text.ruby_count = 0;
    entry.text.ruby_spacing = 1;
    entry.text.ruby_offset = 0;
    const int32_t index = AppendSubRunCopy(entry);
    // On a failed append the loop stops, and characters already attached keep their counts.
    if (index < 0) return;
    const double pos = start + k * pitch;
    int32_t j = static_cast<int32_t>(pos / 2);
    if (j < 0) j = 0;
    if (j > n - 1) j = n - 1;
    TextElementData& b = Element(base + j).text;
    // Only the first character to reach a base sets its start, spacing and offset; later ones
    // there only raise ruby_count.
    if (b.ruby_count == 0) {
      b.ruby_start = static_cast<int16_t>(index);
      b.ruby_spacing = static_cast<float>(pitch);
      b.ruby_offset = static_cast<float>(pos - 2 * j);
    }
    ++b.ruby_count;
  }
}
