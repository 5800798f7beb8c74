#include "engine/markup/InlineChars.h"

#include <malloc.h>

#include <cstring>

#include "engine/markup/InlineFonts.h"
#include "engine/markup/InlineState.h"
#include "engine/markup/MarkupText.h"
#include "engine/markup/Replacement.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"

InlineCharList InlineOutputList = {nullptr, 0};
InlineCharList InlineAuxList = {nullptr, 0};
InlineStyleTableData InlineStyleTable = {nullptr, 0};
InlineParaTableData InlineParaTable = {nullptr, 0};

namespace {

constexpr int kMaxRecords = 32767;  // the record tables count in 16 bits


// Grows a block to hold n records. The block is asked how much it already holds, so that it
// grows in steps yet stays a plain heap block that other code may reallocate as it likes.
template <typename Record>
bool Reserve(Record*& records, size_t n) {
  size_t held = records != nullptr ? malloc_usable_size(records) / sizeof(Record) : 0;
  if (n <= held) return true;
  size_t wanted = n < 16 ? 16 : n + n / 2;
  void* grown = ReallocMemory(records, sizeof(Record) * wanted);
  if (grown == nullptr) grown = ReallocMemory(records, sizeof(Record) * n);
  if (grown == nullptr) return false;
  records = static_cast<Record*>(grown);
  return true;
}

template <typename Record>
int Intern(Record*& records, int16_t& count, const Record& candidate) {
  // Records are unique: the newest is looked at first, as a run of characters repeats it.
  for (int i = count - 1; i >= 0; --i) {
    if (std::memcmp(&records[i], &candidate, sizeof(Record)) == 0) return i;
  }
  if (count >= kMaxRecords) return -1;
  if (!Reserve(records, static_cast<size_t>(count) + 1)) return -1;
  std::memcpy(&records[count], &candidate, sizeof(Record));
  return count++;
}

// Size after a size code: 101..107 absolute, -n a step down, n a step up, clamped to the
// first and last listed sizes; 0 leaves the size.
float ApplySizeCode(float size, int32_t code, const EngineGlobals& g) {
  if (code == 0) return size;
  double s = size;
  if (code >= 101) {
    int i = code - 101;
    if (i > 6) i = 6;
    s = g.FontSizeList[i];
  } else if (code < 0) {
    int n = code < -6 ? 6 : -code;
    s -= g.FontSizeStepList[n];
  } else {
    int n = code > 6 ? 6 : code;
    s += g.FontSizeStepList[n];
  }
  if (s < g.FontSizeList[0]) s = g.FontSizeList[0];
  if (s > g.FontSizeList[6]) s = g.FontSizeList[6];
  return static_cast<float>(s);
}

// Row of HtmlStyleRow that styles the character, -1 for none.
int StyleClass(int32_t flags, bool single_byte) {
  if (flags & kFlagBold) return 0;
  if (flags & kFlagStrong) return 1;
  if ((flags & kFlagItalic) && single_byte) return 2;
  if (flags & kFlagHeading) {
    int c = 4 + (flags & 7);
    return c > 9 ? 9 : c;
  }
  if (flags & kFlagTeletype) return 3;
  return -1;
}

FontKey FindFontByPrefix(const char* prefix) {
  size_t n = std::strlen(prefix);
  int count = InlineFontCount();
  for (int i = 0; i < count; ++i) {
    char name[80];
    if (!InlineFontName(i, false, name, sizeof name)) continue;
    if (std::strncmp(name, prefix, n) == 0) return InlineFontKeyAt(i);
  }
  return nullptr;
}

void SetFillColour(InlineStyleRecord& rec, const ColourSpec& colour) {
  std::memset(&rec.fill_color, 0, sizeof rec.fill_color);
  if (colour.kind == 1) {
    rec.fill_color.kind = kThreeColor;
    rec.fill_color.red = colour.value[1] / 65535.0;
    rec.fill_color.green = colour.value[2] / 65535.0;
    rec.fill_color.blue = colour.value[3] / 65535.0;
  } else {
    rec.fill_color.kind = kFourColor;
    rec.fill_color.cyan = colour.value[0] / 65535.0;
    rec.fill_color.magenta = colour.value[1] / 65535.0;
    rec.fill_color.yellow = colour.value[2] / 65535.0;
    rec.fill_color.black = colour.value[3] / 65535.0;
  }
  rec.fill = 1;
}

// Derives the style of one character from the markup state; -1 keeps the source style.
int StyleForChar(InlineState* state, int style, const char* ch, int length) {
  if (state == nullptr) return -1;
  const ColourSpec none{};
  int32_t size_code = TopInt(state->size_stack, 0);
  int32_t flags = TopInt(state->flags_stack, 0);
  int32_t face = TopInt(state->face_stack, 0);
  ColourSpec colour{};
  TopColor(state->color_stack, &colour, none);

  bool single_byte = length == 1;
  if (flags == kFlagAsciiFont) {
    if (single_byte && static_cast<unsigned char>(ch[0]) <= 128) {
      flags = kFlagFont;
    } else {
      // The ASCIIFONT tag pushed one entry on each stack; the rest of the text takes what was
      // in force outside it.
      size_code = IntBelowTop(state->size_stack, 0);
      flags = IntBelowTop(state->flags_stack, 0);
      face = IntBelowTop(state->face_stack, 0);
      ColorBelowTop(state->color_stack, &colour, none);
    }
  }
  if (size_code == 0 && flags == 0 && face == 0 && colour.kind == 0) return -1;

  EngineGlobals* g = Engine();
  if (g == nullptr || style < 0 || style >= InlineStyleTable.count) return -1;
  InlineStyleRecord rec;
  std::memcpy(&rec, &InlineStyleTable.records[style], sizeof rec);

  rec.size = ApplySizeCode(rec.size, size_code, *g);
  if (flags & kFlagSup) {
    rec.baseline_shift += 0.6f * rec.size;
    rec.size *= 0.5f;
  } else if (flags & kFlagSub) {
    rec.baseline_shift -= 0.25f * rec.size;
    rec.size *= 0.5f;
  }

  int cls = StyleClass(flags, single_byte);
  double scale_h = 100.0, scale_v = 100.0;
  if (flags & kFlagItalic) {
    scale_h = g->HtmlStyleRow[2].scaling_h;
    scale_v = g->HtmlStyleRow[2].scaling_v;
  }
  if (cls >= 0) {
    scale_h = g->HtmlStyleRow[cls].scaling_h;
    scale_v = g->HtmlStyleRow[cls].scaling_v;
  }

  if (cls >= 0 && g->HtmlStyleRow[cls].font[0] != '\0') {
    FontKey key = FindFontByPrefix(g->HtmlStyleRow[cls].font);
    if (key != nullptr) rec.font_key = key;
  } else if (face != 0 && (flags & kFlagFont)) {
    FontKey key = InlineFontKeyAt(face - 1);
    if (key != nullptr) rec.font_key = key;
  }

  bool vertical_multi = g->writing_direction == 1 && !single_byte;
  if (cls == 3) {
    // A zero advance cannot be scaled to half an em: the width is left alone.
    double advance = InlineGlyphAdvance(rec.font_key, ch);
    if (advance > 0) {
      if (vertical_multi) {
        rec.vertical_scale = static_cast<float>(rec.vertical_scale * (0.5 / advance));
      } else {
        rec.horizontal_scale = static_cast<float>(rec.horizontal_scale * (0.5 / advance));
      }
    }
  } else {
    if (vertical_multi) {
      double t = scale_h;
      scale_h = scale_v;
      scale_v = t;
    }
    if (scale_h != 0) rec.horizontal_scale = static_cast<float>(rec.horizontal_scale * scale_h / 100.0);
    if (scale_v != 0) rec.vertical_scale = static_cast<float>(rec.vertical_scale * scale_v / 100.0);
  }
  rec.baseline_shift *= rec.vertical_scale;

  if (colour.kind == 1 || colour.kind == 2) SetFillColour(rec, colour);
  rec.fill = rec.fill ? 1 : 0;
  return InternInlineStyle(rec);
}

}  // namespace

void FreeInlineStyleTables() {
  FreeMemory(InlineStyleTable.records);
  FreeMemory(InlineParaTable.records);
  InlineStyleTable = {nullptr, 0};
  InlineParaTable = {nullptr, 0};
}

void FreeInlineTables() {
  FreeMemory(InlineOutputList.entries);
  FreeMemory(InlineAuxList.entries);
  InlineOutputList = {nullptr, 0};
  InlineAuxList = {nullptr, 0};
  FreeInlineStyleTables();
}

// Tables a previous frame left are freed rather than dropped.
void ResetInlineTables() { FreeInlineTables(); }

int InternInlineStyle(const InlineStyleRecord& candidate) {
  return Intern(InlineStyleTable.records, InlineStyleTable.count, candidate);
}

int InternInlineParaStyle(const InlineParaRecord& candidate) {
  return Intern(InlineParaTable.records, InlineParaTable.count, candidate);
}

bool AppendCharEntry(InlineCharList& list, const CharEntry& entry) {
  if (list.count < 0 || list.count == INT32_MAX) return false;
  if (!Reserve(list.entries, static_cast<size_t>(list.count) + 1)) return false;
  list.entries[list.count++] = entry;
  return true;
}

CharEntry MakeCharEntry(const char* bytes, int length, int style, int paragraph) {
  CharEntry e{};
  // A four-byte character (outside the 16-bit range in UTF-8) fills the four bytes whole.
  if (length > 4) length = 4;
  for (int i = 0; i < length; ++i) e.character[i] = bytes[i];
  e.ruby_spacing = 1.0;
  e.style = static_cast<int16_t>(style);
  e.paragraph = static_cast<int16_t>(paragraph);
  return e;
}

int InlineCharLength(const char* text) {
  if (text[0] == '\0') return 0;
  return static_cast<int>(CharBytes(text, MarkupCharset()));
}

void EmitStyledChar(InlineState* state, int style, int paragraph, const char* text, int limit) {
  if (text == nullptr) return;
  int pos = 0;
  while (pos < limit && text[pos] != '\0') {
    int length = InlineCharLength(text + pos);
    CharEntry e = MakeCharEntry(text + pos, length, style, paragraph);
    int derived = StyleForChar(state, style, text + pos, length);
    if (derived >= 0) e.style = static_cast<int16_t>(derived);
    AppendCharEntry(InlineOutputList, e);
    pos += length;
  }
}

void ApplyReplacements(CharEntry*& list, int16_t& count) {
  if (list == nullptr || count < 0) return;
  int32_t n = count;
  ApplyReplacements<CharEntry>(list, n);
  if (n > INT16_MAX) {
    std::memset(static_cast<void*>(list + INT16_MAX), 0, sizeof(CharEntry));
    n = INT16_MAX;
  }
  count = static_cast<int16_t>(n);
}
