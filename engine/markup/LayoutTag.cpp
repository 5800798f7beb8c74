/*
 * Turns one tag of the layout side into a TagRecord and keeps the StyleContext's style stacks in
 * step with it. ParseMarkupTag zeroes the record and reads the upper-cased word and the attribute
 * text. It then tries the word against four groups in turn: element start codes,
 * combined-character groups, object tags, and the style tags with FONT and ASCIIFONT. Element tags
 * go through ReadStartTag or ReadEndTag, which fill the record and push or pop the align, size and
 * flags stacks. Each entry that a start tag pushes is popped by the matching end tag, so the
 * stacks only stay balanced when tags are properly nested.
 */
#include "engine/markup/LayoutTag.h"

#include <cstring>

#include "engine/layout/StyleContext.h"
#include "engine/markup/InlineFonts.h"
#include "engine/markup/LayoutTagAttributes.h"
#include "engine/markup/ObjectTag.h"
#include "engine/markup/TagRecord.h"

namespace {

struct NamedCode {
  const char* word;
  int16_t code;
};

// Tags that make elements, by start code (the objects are matched apart).
constexpr NamedCode kStartTags[] = {
    {"HTML", kTagHtml},    {"HEAD", kTagHead},     {"BODY", kTagBody},       {"H1", 4},          {"H2", 5},
    {"H3", 6},             {"H4", 7},              {"H5", 8},                {"H6", 9},          {"P", kTagP},
    {"CENTER", kTagCenter}, {"DIV", kTagDiv},      {"PRE", kTagPre},         {"BLOCKQUOTE", kTagBlockquote},
    {"HR", kTagHr},        {"BR", kTagBr},         {"TABLE", kTagTable},     {"TR", kTagTr},     {"TD", kTagTd},
    {"TH", kTagTh},        {"UL", kTagUl},         {"OL", kTagOl},           {"LI", kTagLi},     {"DL", kTagDl},
    {"DT", kTagDt},        {"DD", kTagDd},         {"ADDRESS", kTagAddress}, {"SOUND", kTagSound},
};
// The combined-character tags, by kind.
constexpr const char* kGroupWords[] = {"KUMIMOJI", "WROUND", "BROUND", "WSQUARE", "BSQUARE"};

struct FlagTag {
  const char* word;
  int32_t flag;
};
// Style-only tags: their flag alone is pushed; SUP and SUB add theirs to the flags in force.
constexpr FlagTag kFlagTags[] = {
    {"B", kStyleBold},       {"STRONG", kStyleStrong},  {"I", kStyleItalic},      {"EM", kStyleItalic},
    {"CITE", kStyleItalic},  {"U", kStyleUnderline},    {"S", kStyleStrike},      {"STRIKE", kStyleStrike},
    {"TT", kStyleTeletype},  {"CODE", kStyleTeletype},  {"SAMP", kStyleTeletype}, {"KBD", kStyleTeletype},
    {"VAR", kStyleTeletype}, {"SUP", kStyleSup},        {"SUB", kStyleSub},
};

// The reading buffer's size less one, kept for the terminating zero that the memcpy in
// ReadStartTag copies.
constexpr size_t kSoundReadingMax = sizeof(SoundTagBody::reading) - 1;

// Linear search for an exact, case-sensitive match, so callers must pass the upper-cased word
// without its '/'. Returns kTagNone for a word that is not in kStartTags.
int16_t FindStartCode(const std::string& word) {
  for (const NamedCode& row : kStartTags) {
    if (word == row.word) return row.code;
  }
  return kTagNone;
}

// The index returned is the group kind stored in the record, 0 for KUMIMOJI up to 4 for BSQUARE;
// -1 means the word is not a group tag.
int16_t FindGroupKind(const std::string& word) {
  for (int16_t i = 0; i < 5; ++i) {
    if (word == kGroupWords[i]) return i;
  }
  return -1;
}

// Returns a pointer into the static table, so the caller can test which flag the row carries.
const FlagTag* FindFlagTag(const std::string& word) {
  for (const FlagTag& row : kFlagTags) {
    if (word == row.word) return &row;
  }
  return nullptr;
}

// The only codes ParseMarkupTag accepts when it has no StyleContext.
bool AcceptedWithoutContext(int16_t code) { return code == kTagHtml || code == kTagHead || code == kTagBody; }

// The stack helpers return the new stack head, and it must be stored back into the context.
void PushAlign(StyleContext* context, int32_t align) { context->align_stack = PushInt(context->align_stack, align); }
void PushFlags(StyleContext* context, int32_t flags) { context->flags_stack = PushInt(context->flags_stack, flags); }
void PopAlign(StyleContext* context) { context->align_stack = PopInt(context->align_stack); }
void PopFlags(StyleContext* context) { context->flags_stack = PopInt(context->flags_stack); }

// FONT and ASCIIFONT push one entry on each of four stacks, so that the end tag pops exactly them.
void PushFont(StyleContext* context, LayoutTagAttributes& attrs, bool ascii) {
  // SIZE is upper-cased before FontSizeCode reads it, while FACE is read as written; each gives 0
  // when absent.
  const int32_t size = attrs.Get("SIZE") ? FontSizeCode(attrs.value()) : 0;
  const ColourSpec colour = attrs.Colour("COLOR");
  const int32_t face = attrs.Get("FACE", false) ? FindFontFace(attrs.value()) : 0;
  int32_t flags = TopInt(context->flags_stack, 0);
  // A face replaces the inherited flags instead of adding to them. Without FACE the top flags are
  // pushed again unchanged.
  if (face != 0) flags = ascii ? kStyleAsciiFace : kStyleFace;
  // All four stacks are pushed even when every attribute is absent, so that PopFont's four pops
  // always match.
  context->size_stack = PushInt(context->size_stack, size);
  context->color_stack = PushColor(context->color_stack, colour);
  context->face_stack = PushInt(context->face_stack, face);
  PushFlags(context, flags);
}

void PopFont(StyleContext* context) {
  context->size_stack = PopInt(context->size_stack);
  context->color_stack = PopColor(context->color_stack);
  context->face_stack = PopInt(context->face_stack);
  PopFlags(context);
}

// The body of a start tag that makes an element, and its stack effects.
void ReadStartTag(StyleContext* context, int16_t code, LayoutTagAttributes& attrs, TagRecord* record) {
  // The start code itself. The body of the record depends on the code, and the other fields stay
  // zero.
  record->code = code;
  switch (code) {
    case kTagBody:
      record->body.text = attrs.Colour("TEXT");
      record->body.bgcolor = attrs.Colour("BGCOLOR");
      record->body.left_margin = static_cast<float>(attrs.Length("LEFTMARGIN", 0));
      record->body.top_margin = static_cast<float>(attrs.Length("TOPMARGIN", 0));
      record->body.rotate = attrs.Short("ROTATE", 0);
      break;
    case kTagP:
    case kTagDiv:
      // ALIGN defaults to -1 and is pushed even then, because the end tag pops the align stack
      // unconditionally.
      record->block.align = attrs.Short("ALIGN", -1);
      PushAlign(context, record->block.align);
      break;
    case kTagCenter:
      PushAlign(context, 1);
      break;
    case kTagHr:
      record->rule.align = attrs.Short("ALIGN", -1);
      record->rule.color = attrs.Colour("COLOR");
      record->rule.noshade = attrs.HasWord("NOSHADE") ? 1 : 0;
      record->rule.size = static_cast<float>(attrs.Length("SIZE", 2));
      // Length gives a percentage as a negative value, so the default -100 means the full width.
      record->rule.width = static_cast<float>(attrs.Length("WIDTH", -100));
      break;
    case kTagBr:
      record->br.clear = attrs.Short("CLEAR", 0);
      break;
    case kTagTable: {
      TableTagBody& t = record->table;
      const bool aligned = attrs.Get("ALIGN");
      t.align = aligned ? static_cast<int16_t>(ParseKeywordValue(attrs.value())) : 0;
      // centre is 1 when ALIGN is absent or parses to 1, otherwise 0. For example, no ALIGN gives
      // align 0 and centre 1, and ALIGN parsed to 2 gives centre 0.
      t.centre = aligned && t.align != 1 ? 0 : 1;
      t.border = static_cast<float>(attrs.Length("BORDER", 0));
      t.border_color = attrs.Colour("BORDERCOLOR");
      t.border_color_light = attrs.Colour("BORDERCOLORLIGHT", kColourRgb, 0xAAAAAA);
      t.border_color_dark = attrs.Colour("BORDERCOLORDARK", kColourRgb, 0x555555);
      t.cell_spacing = static_cast<float>(attrs.Length("CELLSPACING", 2));
      t.cell_padding = static_cast<float>(attrs.Length("CELLPADDING", 1));
      t.width = static_cast<float>(attrs.Length("WIDTH", 0));
      t.height = static_cast<float>(attrs.Length("HEIGHT", 0));
      break;
    }
    case kTagTr:
      record->row.align = attrs.Short("ALIGN", 0);
      record->row.valign = attrs.Short("VALIGN", 0);
      break;
    case kTagTd:
    case kTagTh: {
      CellTagBody& c = record->cell;
      c.nowrap = attrs.HasWord("NOWRAP") ? 1 : 0;
      c.rowspan = attrs.Short("ROWSPAN", 0);
      c.colspan = attrs.Short("COLSPAN", 0);
      c.align = attrs.Short("ALIGN", -1);
      c.valign = attrs.Short("VALIGN", -1);
      c.width = static_cast<float>(attrs.Length("WIDTH", 0));
      c.height = static_cast<float>(attrs.Length("HEIGHT", 0));
      c.bgcolor = attrs.Colour("BGCOLOR");
      break;
    }
    case kTagUl:
    case kTagOl:
      // TYPE is read without upper-casing, so ParseKeywordValue sees the value's case.
      record->list.type = attrs.Short("TYPE", 0, false);
      record->list.start = attrs.Keyword("START", 1);
      break;
    case kTagLi:
      record->list.type = attrs.Short("TYPE", 0, false);
      // LI stores its VALUE in the same start field that UL and OL use for START, with
      // kNoListValue when absent.
      record->list.start = attrs.Keyword("VALUE", kNoListValue);
      break;
    case kTagAddress:
      // ADDRESS pushes italic alone, replacing the flags in force, and its end tag pops the entry.
      PushFlags(context, kStyleItalic);
      break;
    case kTagSound: {
      // A reading is text to show: it keeps its case.
      std::string reading = attrs.Text("VAL");
      // VAL is tried first, then VALUE. The reading is cut on a character boundary so that it fits
      // the buffer together with its zero byte.
      if (reading.empty()) reading = attrs.Text("VALUE");
      reading = CutText(reading.c_str(), kSoundReadingMax, MarkupCharset());
      std::memcpy(record->sound.reading, reading.c_str(), reading.size() + 1);
      break;
    }
    default:
      // Headings get level 1 to 6 from their code. They push align, a size of 7 - level (H1 gives
      // 6, H6 gives 1) and a heading flag that replaces the flags in force.
      if (code >= kTagH1 && code <= kTagH6) {
        const int16_t level = static_cast<int16_t>(code - kTagH1 + 1);
        record->heading.level = level;
        record->heading.align = attrs.Short("ALIGN", -1);
        PushAlign(context, record->heading.align);
        context->size_stack = PushInt(context->size_stack, 7 - level);
        PushFlags(context, kStyleHeading + level - 1);
      }
      break;
  }
}

void ReadEndTag(StyleContext* context, int16_t code, TagRecord* record) {
  // Every known end tag gets its end code; only the tags below pop stacks, in the same order their
  // start tags pushed.
  record->code = EndTagCode(code);
  if ((code >= kTagH1 && code <= kTagH6) || code == kTagP || code == kTagCenter || code == kTagDiv) {
    PopAlign(context);
  }
  if (code >= kTagH1 && code <= kTagH6) {
    context->size_stack = PopInt(context->size_stack);
    PopFlags(context);
  }
  if (code == kTagAddress) PopFlags(context);
}

}  // namespace

// Stops at a blank or control byte, an angle bracket or '='; '/' is kept, so an end tag's word
// begins with it. Only single-byte a-z are upper-cased. When the word reaches 63 bytes, *rest
// stays at the first character not taken, so the remainder of an overlong word becomes attribute
// text.
std::string ReadLayoutTagWord(const char* tag, const char** rest) {
  std::string word;
  const int charset = MarkupCharset();
  const char* p = tag;
  while (*p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c <= 32 || c == '<' || c == '>' || c == '=') break;
    const size_t n = CharBytes(p, charset);
    if (!AppendChar(word, p, n, kLayoutTagWordMax)) break;
    if (n == 1 && c >= 'a' && c <= 'z') word.back() = static_cast<char>(c - 'a' + 'A');
    p += n;
  }
  if (rest != nullptr) *rest = p;
  return word;
}

std::string ReadLayoutTagAttributes(const char* rest) {
  BoundedText out(kLayoutTagAttributesMax);
  const int charset = MarkupCharset();
  bool quoted = false;
  // Stops at the first angle bracket outside quotes, or once a character no longer fits the
  // 2047-byte limit.
  for (const char* p = rest; *p && !out.full;) {
    const size_t n = CharBytes(p, charset);
    const unsigned char c = static_cast<unsigned char>(*p);
    // Only single-byte characters toggle quoting or end the text, so a multi-byte character is
    // never taken for a quote or a bracket.
    if (n == 1) {
      if (c == '"') quoted = !quoted;
      if (!quoted && (c == '<' || c == '>')) break;
      const char blank = ' ';
      out.Append(c < 32 ? &blank : p, 1);
    } else {
      out.Append(p, n);
    }
    p += n;
  }
  return out.text;
}

// An object word counts only as a start tag: "/IMG"-like end words are known only if they also
// name an element, group, style or font tag.
bool IsLayoutTagWord(const std::string& word) {
  const bool end = !word.empty() && word[0] == '/';
  const std::string name = end ? word.substr(1) : word;
  return FindStartCode(name) != kTagNone || FindGroupKind(name) >= 0 || (!end && IsObjectTagWord(name.c_str())) ||
         FindFlagTag(name) != nullptr || name == "FONT" || name == "ASCIIFONT";
}

void ParseMarkupTag(StyleContext* context, const char* tag, TagRecord* record) {
  // Zeroing first gives code 0 for unknown words, a null tag and tags refused without a context.
  std::memset(record, 0, sizeof *record);
  if (tag == nullptr) return;
  const char* rest = nullptr;
  std::string word = ReadLayoutTagWord(tag, &rest);
  const std::string attributes = ReadLayoutTagAttributes(rest);
  const bool end = !word.empty() && word[0] == '/';
  if (end) word.erase(0, 1);

  const int16_t code = FindStartCode(word);
  if (context == nullptr) {
    // With no context, every word except HTML, HEAD and BODY ends here, before any stack could be
    // touched.
    if (!AcceptedWithoutContext(code)) return;
  }
  LayoutTagAttributes attrs(attributes.c_str());
  if (code != kTagNone) {
    if (end) {
      ReadEndTag(context, code, record);
    } else {
      ReadStartTag(context, code, attrs, record);
    }
    return;
  }
  if (context == nullptr) return;

  const int16_t kind = FindGroupKind(word);
  if (kind >= 0) {
    // A group's end tag also carries its kind, so the closing record names the same group as the
    // opening one.
    record->code = end ? EndTagCode(kTagGroup) : static_cast<int16_t>(kTagGroup);
    record->group.kind = kind;
  } else if (!end && IsObjectTagWord(word.c_str())) {
    record->code = kTagObject;
    // The object reader gets the bare word and the unnormalised attribute text; the record then
    // owns the texts it allocates.
    ParseObjectTag(word.c_str(), attributes.c_str(), &record->object);
  } else if (const FlagTag* flag = FindFlagTag(word)) {
    if (end) {
      // Any style end tag pops the top flags entry, whichever tag pushed it.
      PopFlags(context);
    } else if (flag->flag == kStyleSup || flag->flag == kStyleSub) {
      // SUP and SUB are combined with the flags in force. Inside <B>, for example, <SUP> pushes
      // kStyleBold | kStyleSup, while <I> pushes kStyleItalic alone.
      PushFlags(context, TopInt(context->flags_stack, 0) | flag->flag);
    } else {
      PushFlags(context, flag->flag);
    }
  } else if (word == "FONT" || word == "ASCIIFONT") {
    if (end) {
      PopFont(context);
    } else {
      PushFont(context, attrs, word == "ASCIIFONT");
    }
  }
}
