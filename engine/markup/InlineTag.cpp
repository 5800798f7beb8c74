/*
 * Parses one inline tag text, the part between '<' and '>'. ReadWord takes the upper-cased tag
 * word and ReadAttributes the rest. RunRow then tries an ordered chain of tests, and the first
 * that matches updates the InlineState counters and stacks and fills the InlineTagRecord.
 * ParseInlineTag returns 1 when a row took the tag and 0 otherwise, in which case the interpreter
 * writes the tag out as text. The order of the rows matters: block, REPLACE, SET and HTML tags are
 * tested before the HTML-mode cutoff, so they act even inside HTML. Inside a KUMIMOJI block, any
 * tag that yields a code or asks for a mark records its output position.
 */
#include "engine/markup/InlineTag.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/markup/AttributeValues.h"
#include "engine/markup/DataReference.h"
#include "engine/markup/InlineFonts.h"
#include "engine/markup/InlineState.h"
#include "engine/markup/MarkupText.h"
#include "engine/markup/ColorValue.h"
#include "engine/markup/ReplaceRule.h"
#include "engine/markup/ValueStacks.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "engine/requests/MultiByteString.h"
#include "engine/requests/NumberFormat.h"

namespace {

constexpr size_t kWordMax = 63;
constexpr size_t kAttributesMax = 2047;
constexpr size_t kTextMax = 63;

struct NamedCode {
  const char* word;
  int16_t code;
};

const char* const kInlineObjectWords[] = {"IMG",       "BARCODE",    "VRNSHAPE",  "VRNMLTEXT", "QUDLSHAPE",
                                          "QUDLMLTEXT", "RADARCHART", "HISTOGRAM", "CHECKLIST"};

bool Is(const std::string& word, const char* s) { return word == s; }

bool StartsWith(const std::string& word, const char* prefix) {
  return word.compare(0, std::strlen(prefix), prefix) == 0;
}

// Every table code is nonzero, so 0 means "no row".
int16_t FindCode(const std::string& word, const NamedCode* table, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (word == table[i].word) return table[i].code;
  }
  return 0;
}

// The tag word: up to a byte below 33, '<', '>' or '=', a-z made upper case; at most 63 bytes
// are kept. Returns where the word ended.
const char* ReadWord(const char* tag, std::string& word) {
  // For example, "font face=x" gives "FONT" and stops at the blank. Bytes of 128 and above are
  // kept unchanged.
  const char* p = tag;
  while (*p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 33 || c == '<' || c == '>' || c == '=') break;
    if (word.size() < kWordMax) word.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : *p);
    ++p;
  }
  return p;
}

// The attribute text after the word: up to '<', '>' or the end, control bytes made blanks.
std::string ReadAttributes(const char* p, int charset) {
  // Only single-byte control characters become blanks, so multi-byte characters pass through
  // whole. A nested '<' also ends the attributes.
  BoundedText out(kAttributesMax);
  while (*p && *p != '<' && *p != '>') {
    size_t n = CharBytes(p, charset);
    if (n == 1 && static_cast<unsigned char>(*p) < 32) {
      out.Append(" ", 1);
    } else {
      out.Append(p, n);
    }
    p += n;
  }
  return out.text;
}

// The primary name is tried first, then the alternative, as with W before WIDTH.
bool Attribute(const std::string& attrs, const char* name, const char* alt, std::string& value) {
  char buffer[kInlineAttributeSize];
  if (GetInlineAttribute(attrs.c_str(), name, buffer, sizeof buffer) ||
      (alt != nullptr && GetInlineAttribute(attrs.c_str(), alt, buffer, sizeof buffer))) {
    value = buffer;
    return true;
  }
  return false;
}

// An absent width leaves the zero that ParseInlineTag put in the record. Percentages are taken of
// the frame width.
void ReadWidth(const std::string& attrs, double width, InlineTagRecord* rec) {
  std::string v;
  if (Attribute(attrs, "W", "WIDTH", v)) rec->width = ParseLength(v.c_str(), width);
}

// The parsed integer is narrowed to int16_t.
int16_t ReadShort(const std::string& attrs, const char* name, const char* alt) {
  std::string v;
  if (!Attribute(attrs, name, alt, v)) return 0;
  return static_cast<int16_t>(ParseInt(v.c_str()));
}

// The text is cut by whole characters to kTextMax bytes, then copied with its terminator.
void ReadText(const std::string& attrs, const char* name, const char* alt, InlineTagRecord* rec) {
  std::string v;
  if (!Attribute(attrs, name, alt, v)) return;
  std::string cut = CutText(v.c_str(), kTextMax, MarkupCharset());
  std::memcpy(rec->text, cut.c_str(), cut.size() + 1);
}

// The open-block, HTML and KUMIMOJI counters saturate at 0 and INT16_MAX instead of wrapping.
void OpenBlock(InlineState* state) {
  if (state->open_blocks < INT16_MAX) ++state->open_blocks;
}

void CloseBlock(InlineState* state) {
  if (state->open_blocks > 0) --state->open_blocks;
}

// Only the outermost KUMIMOJI empties the position list. Its memory is kept and simply
// overwritten.
void StartKumimoji(InlineState* state) {
  if (state->kumimoji_nesting == 0) state->tag_position_count = 0;
  if (state->kumimoji_nesting < INT16_MAX) ++state->kumimoji_nesting;
}

void EndKumimoji(InlineState* state) {
  if (state->kumimoji_nesting > 0) --state->kumimoji_nesting;
}

void PushFlags(InlineState* state, int32_t flags) { state->flags_stack = PushInt(state->flags_stack, flags); }

// A circumflex outside multi-byte characters.
bool HasCaret(const char* text) {
  // A trail byte that happens to equal '^' inside a multi-byte character does not trigger
  // expansion.
  int charset = MarkupCharset();
  for (const char* p = text; *p;) {
    size_t n = CharBytes(p, charset);
    if (n == 1 && *p == '^') return true;
    p += n;
  }
  return false;
}

// SIZE is read from the raw tag, everything else from the attribute text. A FONT with a face
// replaces the top flags with kFlagFont or kFlagAsciiFont. Without a face, the current top flags
// are pushed again.
void OpenFont(InlineState* state, const char* tag, const std::string& attrs, bool ascii) {
  int32_t size_code = 0;
  char size_value[kMarkupValueSize];
  if (GetMarkupAttribute(tag, "SIZE", size_value, false)) size_code = FontSizeCode(size_value);
  ColourSpec colour{};
  std::string v;
  if (Attribute(attrs, "COLOR", nullptr, v)) ParseColorValue(v.c_str(), &colour, 0, 0);
  int32_t face = 0;
  if (Attribute(attrs, "FACE", nullptr, v)) face = FindFontFace(v.c_str());
  int32_t flags = face != 0 ? (ascii ? kFlagAsciiFont : kFlagFont) : TopInt(state->flags_stack, 0);
  // All four are pushed, zeros too, so that the close tag's four pops undo exactly this tag.
  state->size_stack = PushInt(state->size_stack, size_code);
  state->color_stack = PushColor(state->color_stack, colour);
  state->face_stack = PushInt(state->face_stack, face);
  state->flags_stack = PushInt(state->flags_stack, flags);
}

void CloseFont(InlineState* state) {
  state->size_stack = PopInt(state->size_stack);
  state->color_stack = PopColor(state->color_stack);
  state->face_stack = PopInt(state->face_stack);
  state->flags_stack = PopInt(state->flags_stack);
}

bool IsInlineObject(const std::string& word) {
  for (const char* w : kInlineObjectWords) {
    if (word == w) return true;
  }
  return false;
}

// Notes an inline object that the layout side will place: one ReloadTable entry with the
// replacement rules in force here. The output pairs the n-th placed object with the n-th entry,
// so an object is entered even when its rules cannot be.
void RecordInlineObject() {
  // The count stays within int16_t range. A failed reallocation records nothing, and a failed rule
  // copy still enters the object, with no rules.
  EngineGlobals* g = Engine();
  if (g == nullptr) return;
  ReloadTableData& table = g->ReloadTable;
  if (table.count < 0 || table.count >= INT16_MAX) return;
  void* grown = ReallocMemory(table.entries, sizeof(ComposeSlot) * (table.count + 1));
  if (grown == nullptr) return;
  table.entries = static_cast<ComposeSlot*>(grown);
  ComposeSlot slot{};
  if (!CopyActiveRulesToStore(&slot.first_rule, &slot.rule_count)) {
    slot.first_rule = 0;
    slot.rule_count = 0;
  }
  table.entries[table.count++] = slot;
}

// In the alignment and number tables each close code is its open code plus 1000, for example WLEFT
// 502 and /WLEFT 1502.
const NamedCode kWidthCloses[] = {{"/FIXW", 1512}, {"/MAXW", 1513}, {"/RULEW", 1514}};
const NamedCode kAlignOpens[] = {{"WKINTOU", 501}, {"WSPACE", 516}, {"WLEFT", 502}, {"WRIGHT", 503}, {"WCENTER", 504}};
const NamedCode kAlignCloses[] = {
    {"/WKINTOU", 1501}, {"/WSPACE", 1516}, {"/WLEFT", 1502}, {"/WRIGHT", 1503}, {"/WCENTER", 1504}};
const NamedCode kNumberOpens[] = {{"KINGAKU", 505}, {"SUUJI", 506}, {"SUUJIK", 507}, {"SUUJIA", 508}};
const NamedCode kNumberCloses[] = {{"/KINGAKU", 1505}, {"/SUUJI", 1506}, {"/SUUJIK", 1507}, {"/SUUJIA", 1508}};
// These values line up with the kFlag constants: 8 bold, 16 strong, 32 italic, 256 teletype. U 64
// and S 128 have no named constant. Any matching close pops one flags entry, whichever tag pushed
// it.
const NamedCode kStyleFlags[] = {{"B", 8},     {"STRONG", 16}, {"I", 32},     {"EM", 32},      {"CITE", 32},
                                 {"U", 64},    {"S", 128},     {"STRIKE", 128}, {"TT", 256},   {"CODE", 256},
                                 {"SAMP", 256}, {"KBD", 256},   {"VAR", 256}};
const char* const kStyleCloses[] = {"/SUP", "/SUB", "/B",  "/STRONG", "/I",    "/EM",  "/CITE", "/U",
                                    "/S",   "/STRIKE", "/TT", "/CODE", "/SAMP", "/KBD", "/VAR"};
const char* const kEnclosures[] = {"WROUND", "BROUND", "WSQUARE", "BSQUARE"};

template <size_t N>
constexpr size_t Count(const NamedCode (&)[N]) {
  return N;
}

// The enclosure kind (1..4) of a raw tag text, 0 when it is none.
int16_t EnclosureKind(const char* tag) {
  for (int i = 0; i < 4; ++i) {
    if (std::strcmp(tag, kEnclosures[i]) == 0) return static_cast<int16_t>(i + 1);
  }
  return 0;
}

// Runs the row of the tag table that the word selects. Returns the result; *mark tells whether
// the row asks for the tag position inside a KUMIMOJI block.
int RunRow(InlineState* state, const char* tag, const std::string& word, const std::string& attrs,
           InlineTagRecord* rec, double width, bool& mark) {
  EngineGlobals* g = Engine();
  // Vertical writing is writing_direction 1; without engine globals the writing is taken as
  // horizontal.
  const bool vertical = g != nullptr && g->writing_direction == 1;
  int16_t code;

  // Matching is by prefix, so "FIXW2" or "RULER" opens a width block too. Only RULE blocks read
  // the R or RULE text.
  if (StartsWith(word, "FIXW") || StartsWith(word, "MAXW") || StartsWith(word, "RULE")) {
    rec->code = StartsWith(word, "FIXW") ? kBlockFixW : (StartsWith(word, "MAXW") ? kBlockMaxW : kBlockRuleW);
    OpenBlock(state);
    ReadWidth(attrs, width, rec);
    rec->line_count = ReadShort(attrs, "L", "LINE");
    if (rec->code == kBlockRuleW) ReadText(attrs, "R", "RULE", rec);
    return 1;
  }
  if ((code = FindCode(word, kWidthCloses, Count(kWidthCloses))) != 0 ||
      (code = FindCode(word, kAlignCloses, Count(kAlignCloses))) != 0 ||
      (code = FindCode(word, kNumberCloses, Count(kNumberCloses))) != 0 || (code = Is(word, "/ZENKAKU") ? 1509 : 0) != 0) {
    rec->code = code;
    CloseBlock(state);
    return 1;
  }
  if ((code = FindCode(word, kAlignOpens, Count(kAlignOpens))) != 0) {
    rec->code = code;
    OpenBlock(state);
    ReadWidth(attrs, width, rec);
    return 1;
  }
  if ((code = FindCode(word, kNumberOpens, Count(kNumberOpens))) != 0) {
    rec->code = code;
    OpenBlock(state);
    ReadWidth(attrs, width, rec);
    rec->digits = ReadShort(attrs, "D", "DIGIT");
    return 1;
  }
  if (Is(word, "ZENKAKU")) {
    rec->code = kBlockZenkaku;
    OpenBlock(state);
    return 1;
  }
  // In horizontal writing KUMIMOJI is a counted block. In vertical writing it falls through to the
  // later rows, which mark the position without opening a block.
  if (Is(word, "KUMIMOJI") && !vertical) {
    rec->code = kBlockKumimoji;
    OpenBlock(state);
    StartKumimoji(state);
    return 1;
  }
  if (Is(word, "/KUMIMOJI") && !vertical) {
    rec->code = kBlockKumimoji + kBlockCloseOffset;
    CloseBlock(state);
    EndKumimoji(state);
    return 1;
  }
  if (Is(word, "REPLACE") || Is(word, "/REPLACE")) {
    // The '>' is restored so the replace parser sees a complete tag. No code is set, so no block
    // is opened.
    std::string text = std::string(tag) + ">";
    ParseReplaceTag(text.c_str());
    return 1;
  }
  // Prefix match, so any word beginning with SET opens a SET block with an optional V or VALUE
  // integer.
  if (StartsWith(word, "SET")) {
    rec->code = kBlockSet;
    OpenBlock(state);
    std::string v;
    if (Attribute(attrs, "V", "VALUE", v)) rec->value = ParseInt(v.c_str());
    return 1;
  }
  if (Is(word, "/SET")) {
    rec->code = kBlockSet + kBlockCloseOffset;
    CloseBlock(state);
    return 1;
  }
  // Returns 0 even though the tag is recognised, so the interpreter writes the HTML tag itself out
  // as text.
  if (Is(word, "HTML")) {
    if (state->html_nesting < INT16_MAX) ++state->html_nesting;
    return 0;
  }
  if (Is(word, "/HTML")) {
    if (state->html_nesting > 0) --state->html_nesting;
    return 0;
  }
  // Inside HTML and outside any block, every remaining tag is written as text. Inline objects also
  // get a ReloadTable entry so that they pair up with the objects the layout places.
  if (state->html_nesting > 0 && state->open_blocks == 0) {
    if (IsInlineObject(word)) RecordInlineObject();
    return 0;
  }
  // The size code is 7 - level and the flags are kFlagHeading + level - 1. For example, H1 pushes
  // size 6 and flags 0x800, and H3 pushes size 4 and flags 0x802.
  if (word.size() == 2 && word[0] == 'H' && word[1] >= '1' && word[1] <= '6') {
    int level = word[1] - '0';
    state->size_stack = PushInt(state->size_stack, 7 - level);
    PushFlags(state, kFlagHeading + level - 1);
    mark = true;
    return 1;
  }
  if (Is(word, "SUP") || Is(word, "SUB")) {
    // The superscript or subscript bit is added to the current top, so enclosing styles persist.
    PushFlags(state, TopInt(state->flags_stack, 0) | (Is(word, "SUP") ? kFlagSup : kFlagSub));
    return 1;
  }
  if (Is(word, "ADDRESS")) {
    PushFlags(state, 32);
    mark = true;
    return 1;
  }
  if ((code = FindCode(word, kStyleFlags, Count(kStyleFlags))) != 0) {
    PushFlags(state, code);
    return 1;
  }
  if (Is(word, "FONT") || Is(word, "ASCIIFONT")) {
    OpenFont(state, tag, attrs, Is(word, "ASCIIFONT"));
    return 1;
  }
  // Any three-byte word whose last two bytes are H and 1..6, such as /H2, pops the size and flags
  // that a heading pushed.
  if (word.size() == 3 && word[1] == 'H' && word[2] >= '1' && word[2] <= '6') {
    state->size_stack = PopInt(state->size_stack);
    state->flags_stack = PopInt(state->flags_stack);
    mark = true;
    return 1;
  }
  for (const char* close : kStyleCloses) {
    if (word == close) {
      state->flags_stack = PopInt(state->flags_stack);
      return 1;
    }
  }
  if (Is(word, "/ADDRESS")) {
    state->flags_stack = PopInt(state->flags_stack);
    mark = true;
    return 1;
  }
  if (Is(word, "/FONT") || Is(word, "/ASCIIFONT")) {
    CloseFont(state);
    return 1;
  }
  // The four enclosures share the KUMIMOJI code. Kind 1..4 keeps them apart, so Block pairs each
  // close only with an open of the same kind.
  if (int16_t kind = EnclosureKind(tag); kind != 0) {
    rec->code = kBlockKumimoji;
    rec->kind = kind;
    return 1;
  }
  if (tag[0] == '/' && EnclosureKind(tag + 1) != 0) {
    rec->code = kBlockKumimoji + kBlockCloseOffset;
    rec->kind = EnclosureKind(tag + 1);
    return 1;
  }
  // Reached only in vertical writing, since horizontal KUMIMOJI was taken above.
  if (Is(word, "KUMIMOJI")) {  // vertical writing
    rec->code = kBlockKumimoji;
    mark = true;
    StartKumimoji(state);
    return 1;
  }
  if (Is(word, "/KUMIMOJI")) {  // vertical writing
    rec->code = kBlockKumimoji + kBlockCloseOffset;
    mark = true;
    EndKumimoji(state);
    return 1;
  }
  if (Is(word, "SOUND")) {
    rec->code = kBlockSound;
    ReadText(attrs, "VAL", "VALUE", rec);
    return 1;
  }
  if (Is(word, "/SOUND")) {
    rec->code = kBlockSound + kBlockCloseOffset;
    return 1;
  }
  // Unknown tags return 0 and leave the state unchanged.
  return 0;
}

}  // namespace

int ParseInlineTag(InlineState* state, const char* tag, int32_t output_position, InlineTagRecord* record,
                   double width) {
  std::string word;
  const char* rest = ReadWord(tag, word);
  std::string attrs = ReadAttributes(rest, MarkupCharset());
  // The record is zeroed before RunRow, so fields that a row does not set read 0. For example, a
  // code of 0 means no block.
  std::memset(record, 0, sizeof *record);
  record->first_output = output_position;

  bool mark = false;
  int result = RunRow(state, tag, word, attrs, record, width, mark);
  // Checked after RunRow. The outermost KUMIMOJI therefore records its own position, because the
  // nesting is already 1. Its /KUMIMOJI does not, because the nesting is back to 0.
  if (state->kumimoji_nesting > 0 && (record->code != 0 || mark)) AddTagPosition(state, output_position);
  return result;
}

int GetInlineAttribute(const char* attributes, const char* name, char* value, size_t size) {
  if (size == 0) return 0;
  value[0] = '\0';
  char raw[kTagAttributeSize];
  if (!GetTagAttribute(attributes, name, raw, MarkupCharset())) return 0;
  // Caret references are expanded before the cut, and the result is cut by whole characters to
  // size - 1 bytes.
  std::string cut = CutText(HasCaret(raw) ? ExpandAttributeReferences(raw).c_str() : raw, size - 1, MarkupCharset());
  std::memcpy(value, cut.c_str(), cut.size() + 1);
  return 1;
}

// Digits and dots are gathered up to the first '%' and everything else is skipped, so a minus sign
// is ignored. For example, "50%" with base 400 gives 200. With "MM", 10 gives about 28.35 points,
// scaled by mmur when it is nonzero. With "INCH", 1 gives 72, scaled by inur when it is nonzero.
// The units are searched anywhere in the text and matched case-sensitively.
float ParseLength(const char* text, double base) {
  std::string number;
  bool percent = false;
  for (const char* p = text; *p; ++p) {
    if (*p == '%') {
      percent = true;
      break;
    }
    if (((*p >= '0' && *p <= '9') || *p == '.') && number.size() < 63) number.push_back(*p);
  }
  double x = std::strtod(number.c_str(), nullptr);
  if (percent) return static_cast<float>(base * x / 100.0);
  EngineGlobals* g = Engine();
  if (std::strstr(text, "MM") != nullptr) {
    x *= 2.834645669291339;
    if (g != nullptr && g->mmur != 0) x *= g->mmur;
  }
  if (std::strstr(text, "INCH") != nullptr) {
    x *= 72;
    if (g != nullptr && g->inur != 0) x *= g->inur;
  }
  return static_cast<float>(x);
}
