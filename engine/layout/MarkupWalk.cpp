/*
 * Walks an array of layout character entries once and turns the markup into layout elements: text,
 * boxes, tables and cells, list rows, rules, graphics, combined groups and ruby. Run moves an
 * index forward through Step, which sends each entry to tag, entity, data-reference or
 * plain-character handling. Start and end tags push and pop style contexts, and the current
 * context supplies the container, the indent and the style stacks that every appended element
 * reads. Tables and lists share block_depth_, and TD/TH contexts are recorded so that a cell whose
 * end tag is missing can still be closed. The result gives the span of the outer HTML tag and says
 * whether anything printable lies outside it.
 */
#include "engine/layout/MarkupWalk.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/layout/ListLevels.h"
#include "engine/layout/RubySpread.h"
#include "engine/layout/StyleContexts.h"
#include "engine/markup/DataReference.h"
#include "engine/markup/InlineEntities.h"
#include "engine/markup/LayoutTag.h"
#include "engine/markup/MarkupText.h"
#include "engine/markup/TagRecord.h"
#include "engine/markup/ValueStacks.h"
#include "engine/requests/Charset.h"
#include "engine/requests/EngineGlobals.h"

namespace {

// Caps used while reading: reference text in bytes, reference name in bytes, and entity name in
// characters.
constexpr size_t kReferenceTextBytes = 1023;
constexpr size_t kReferenceNameBytes = 79;
constexpr int kEntityNameChars = 7;
constexpr char kEndMarker[] = {kEndOfBlock, '\0'};

// The ideographic space that a combined group stands on.
const char* GroupBase() { return MarkupCharset() == 0 ? "\x81\x40" : "\xE3\x80\x80"; }

// An entry matches only when it is exactly the one byte c.
bool IsChar(const LayoutCharEntry& e, char c) { return e.character[0] == c && e.character[1] == '\0'; }

// Bounded by the entry's array in case the entry is not terminated.
size_t EntryBytes(const LayoutCharEntry& e) { return strnlen(e.character, sizeof e.character); }

// The style in force in the current context.
struct Style {
  // The values used when no context is current; InForce passes the same values to the stacks as
  // fallbacks.
  int16_t alignment = -1;
  int16_t size_code = 0;
  int16_t flags = 0;
  int32_t face = 0;
  ColourSpec colour{};
};

class Walker {
 public:
  Walker(const LayoutCharEntry* chars, int32_t count, int16_t rotation, double width, double height)
      : chars_(chars), count_(count), rotation_(rotation), width_(width), height_(height) {}

  // Each Step returns an index past j, so the loop always ends. An HTML start with no end makes
  // the span run to the last entry. The markup-only test looks for any byte above 32 outside the
  // span, so text only inside the HTML tag leaves markup_only true.
  MarkupWalkResult Run() {
    for (int32_t j = 0; j < count_;) j = Step(j);
    if (html_start_ >= 0 && html_end_ < 0) html_end_ = count_ - 1;
    FreeStyleContexts();
    MarkupWalkResult r{html_start_, html_end_, true};
    for (int32_t j = 0; j < count_; ++j) {
      if (html_start_ >= 0 && j >= html_start_ && j <= html_end_) continue;
      if (static_cast<unsigned char>(chars_[j].character[0]) > 32) {
        r.markup_only = false;
        break;
      }
    }
    return r;
  }

 private:
  StyleContext* Current() { return ContextAt(context_); }

  // No style is read without a context.
  Style InForce() {
    Style s;
    const StyleContext* c = Current();
    if (c == nullptr) return s;
    s.alignment = static_cast<int16_t>(TopInt(c->align_stack, -1));
    s.size_code = static_cast<int16_t>(TopInt(c->size_stack, 0));
    s.flags = static_cast<int16_t>(TopInt(c->flags_stack, 0));
    s.face = TopInt(c->face_stack, 0);
    TopColor(c->color_stack, &s.colour, ColourSpec{});
    return s;
  }

  int16_t Container() {
    const StyleContext* c = Current();
    return c != nullptr ? c->container : 0;
  }
  int16_t Indent() {
    const StyleContext* c = Current();
    return c != nullptr ? c->indent_level : 0;
  }

  void AppendText(const LayoutCharEntry& e, const char* ch, const Style& s, uint8_t collapsible) {
    AppendTextElement(Container(), e.char_style, e.para_style, ch, Indent(), s.alignment, s.size_code, s.flags,
                      s.face, s.colour, collapsible);
  }

  bool GroupOpen() const { return !group_kinds_.empty(); }

  // A character that goes into the innermost combined group, on a new base when one is needed.
  void AppendToGroup(const LayoutCharEntry& e, const char* ch, const Style& s, uint8_t collapsible) {
    // A base is appended, as collapsible text, only when new_base_ asks for one. If the append
    // fails, base_ is 0 and this character is dropped.
    if (new_base_) {
      const int32_t before = LayoutElements.count;
      AppendText(e, GroupBase(), s, 1);
      base_ = LayoutElements.count > before ? static_cast<int16_t>(before) : 0;
    }
    if (base_ != 0) {
      // The character becomes a sub-run of the base, of the innermost group's kind. Clearing
      // new_base_ makes the characters that follow share the base.
      AppendSubRunElement(base_, group_kinds_.back(), e.char_style, e.para_style, ch, s.size_code, s.flags, s.face,
                          s.colour, collapsible);
    }
    new_base_ = false;
  }

  int32_t Step(int32_t j) {
    const LayoutCharEntry& e = chars_[j];
    const unsigned char first = static_cast<unsigned char>(e.character[0]);
    // A lead byte of a multi-byte character is handled before any markup test, so '<', '&' and '^'
    // only act as single bytes.
    if (TrailByteCount(first, MarkupCharset()) > 0) {
      MultiByte(e);
      return j + 1;
    }
    if (IsChar(e, '<')) return Tag(j);
    // Tags are parsed even with no context, so HTML and BODY can create one. Entities, references
    // and plain characters with no context are dropped.
    if (Current() == nullptr) return j + 1;
    if (IsChar(e, '&')) return Entity(j);
    if (IsChar(e, '^')) return Reference(j);
    SingleByte(e);
    return j + 1;
  }

  void MultiByte(const LayoutCharEntry& e) {
    if (Current() == nullptr) return;
    const Style s = InForce();
    // Only groups of a non-zero kind take multi-byte characters; inside a kind-0 group they are
    // plain text.
    if (GroupOpen() && group_kinds_.back() != 0) {
      AppendToGroup(e, e.character, s, 1);
      return;
    }
    AppendText(e, e.character, s, 1);
    // Plain text ends any group base, so the next group character starts a new one.
    new_base_ = true;
  }

  void SingleByte(const LayoutCharEntry& e) {
    const Style s = InForce();
    const StyleContext* c = Current();
    const char ch = e.character[0];
    // Step has already checked for a context, so c is set here.
    const bool pre = c->pre_depth > 0;
    // Outside PRE, CR, LF and tab vanish, and a space right after a one-space text element is
    // dropped, which collapses runs of spaces. Inside PRE all of them are kept and marked
    // non-collapsible.
    if (!pre) {
      if (ch == '\r' || ch == '\n' || ch == '\t') return;
      if (ch == ' ' && LayoutElements.count > 0) {
        const LayoutElement& last = Element(LayoutElements.count - 1);
        if (last.kind == kElementText && last.text.character[0] == ' ' && last.text.character[1] == '\0') return;
      }
    }
    // Control bytes below 32 stay outside a group even while one is open.
    if (GroupOpen() && static_cast<unsigned char>(ch) >= 32) {
      AppendToGroup(e, e.character, s, pre ? 0 : 1);
      return;
    }
    AppendText(e, e.character, s, pre ? 0 : 1);
    new_base_ = true;
  }

  int32_t Entity(int32_t j) {
    std::string name;
    int32_t k = j + 1;
    // Reads at most seven characters after '&' while looking for ';'. A name of eight or more
    // leaves k off the ';', and then only the '&' is consumed.
    for (int n = 0; n < kEntityNameChars && k < count_ && !IsChar(chars_[k], ';'); ++n, ++k) {
      name.append(chars_[k].character, EntryBytes(chars_[k]));
    }
    if (k >= count_ || !IsChar(chars_[k], ';')) return j + 1;  // the '&' alone gives nothing
    std::string decoded;
    // A name that does not decode is still consumed up to the ';' and gives nothing. The decoded
    // text takes the styles of the entry after '&'.
    if (DecodeInlineEntity(name, decoded) && !decoded.empty()) {
      const LayoutCharEntry& after = chars_[j + 1 < count_ ? j + 1 : j];
      const Style s = InForce();
      if (GroupOpen() && static_cast<unsigned char>(decoded[0]) >= 32) {
        AppendToGroup(after, decoded.c_str(), s, 0);
      } else {
        AppendText(after, decoded.c_str(), s, 0);
        new_base_ = true;
      }
    }
    return k + 1;
  }

  int32_t Reference(int32_t j) {
    std::string text, name;
    bool nameDone = false;
    int32_t k = j;
    // Text runs from the '^' up to the first '<' or '>', or up to 1023 bytes. The name, '^'
    // included, stops at the first parenthesis, capped at 79 bytes.
    for (; k < count_; ++k) {
      const LayoutCharEntry& c = chars_[k];
      if (IsChar(c, '<') || IsChar(c, '>')) break;
      if (!nameDone && (IsChar(c, '(') || IsChar(c, ')'))) nameDone = true;
      const size_t n = EntryBytes(c);
      if (!nameDone && name.size() + n <= kReferenceNameBytes) name.append(c.character, n);
      if (text.size() + n > kReferenceTextBytes) break;
      text.append(c.character, n);
    }
    // The character after the name must open an argument list.
    const int32_t afterName = j + static_cast<int32_t>(NameChars(j));
    // A name of only the '^', or no '(' right after the name, consumes just the '^', and the rest
    // reads as text.
    if (name.size() <= 1 || afterName >= count_ || !IsChar(chars_[afterName], '(')) return j + 1;

    int32_t input = 0, key = 0;
    char sliceStart[kSliceTextMax + 1] = {};
    char sliceLength[kSliceTextMax + 1] = {};
    int extent = ParseDataReference(text.c_str(), &input, &key, sliceStart, sliceLength);
    // The extent, at least 1, is added to j whether or not a value resolves, and is clamped to the
    // end of the array.
    if (extent < 1) extent = 1;
    if (auto value = ResolveDataReference(input, key, name.c_str(), true)) {
      SliceReferenceValue(*value, sliceStart, sliceLength);
      const LayoutCharEntry& after = chars_[j + 1 < count_ ? j + 1 : j];
      const Style s = InForce();
      const int charset = MarkupCharset();
      // The resolved value, once sliced, is appended one character per text element, all
      // collapsible and in the style of the entry after '^'.
      for (const char* p = value->c_str(); *p;) {
        const size_t n = CharBytes(p, charset);
        const std::string ch(p, strnlen(p, n));
        AppendText(after, ch.c_str(), s, 1);
        p += ch.size();
      }
      new_base_ = true;
    }
    const int32_t end = j + extent;
    return end < count_ ? end : count_;
  }

  // Characters of the reference name at j, the "^" included.
  int32_t NameChars(int32_t j) const {
    int32_t k = j + 1;
    while (k < count_ && !IsChar(chars_[k], '(') && !IsChar(chars_[k], ')') && !IsChar(chars_[k], '<') &&
           !IsChar(chars_[k], '>'))
      ++k;
    return k - j;
  }

  int32_t Tag(int32_t j) {
    std::string tag;
    int32_t k = j + 1;
    // Bytes beyond kWalkTagTextMax are dropped, but the scan still runs to the '>'. An unclosed
    // tag consumes the rest of the array, and close falls back to the last index.
    for (; k < count_ && !IsChar(chars_[k], '>'); ++k) {
      const size_t n = EntryBytes(chars_[k]);
      if (tag.size() + n <= kWalkTagTextMax) tag.append(chars_[k].character, n);
    }
    const int32_t close = k < count_ ? k : count_ - 1;
    if (!tag.empty()) {
      const Style s = InForce();
      TagRecord record;
      // The record is zeroed before parsing and released after use on every path.
      std::memset(static_cast<void*>(&record), 0, sizeof record);
      ParseMarkupTag(Current(), tag.c_str(), &record);
      // Any recognised tag inside a group forces a fresh base for the next group character.
      if (record.code != 0 && GroupOpen()) new_base_ = true;
      // Codes of 1000 and above are end tags, and non-zero codes below that are start tags. Code 0
      // is ignored.
      if (record.code >= 1000) {
        EndTag(record, j, close, s);
      } else if (record.code != 0) {
        StartTag(record, j, s);
      }
      ReleaseTagRecord(&record);
    }
    return k + 1;
  }

  void Break(int32_t j, const Style& s, int blankLine) { InsertParagraphBreak(context_, chars_[j], s.alignment, blankLine); }

  // A cell opened by TD or TH whose end tag is missing is closed before the next cell or row,
  // or the end of its table.
  void CloseOpenCell(int32_t j, const Style& s) {
    while (!cell_contexts_.empty() && cell_contexts_.back() > context_) cell_contexts_.pop_back();
    if (cell_contexts_.empty() || cell_contexts_.back() != context_ || context_ < 0) return;
    cell_contexts_.pop_back();
    EndCell(j, s);
  }

  // Ends the cell with an end-of-block marker, pops the alignment that TD/TH pushed on it, and
  // then pops the context.
  void EndCell(int32_t j, const Style& s) {
    if (StyleContext* c = Current()) {
      AppendTextElement(c->container, chars_[j].char_style, chars_[j].para_style, kEndMarker, c->indent_level,
                        s.alignment, 0, 0, 0, ColourSpec{}, 1);
      c->align_stack = PopInt(c->align_stack);
    }
    context_ = PopStyleContext();
  }

  // The new context becomes current, on the given container.
  int16_t PushContext(int16_t container) {
    context_ = PushStyleContext();
    if (StyleContext* c = Current()) c->container = container;
    return context_;
  }

  void StartTag(TagRecord& r, int32_t j, const Style& s) {
    StyleContext* c = Current();
    switch (r.code) {
      case kTagHtml:
        // Only the first outermost HTML tag sets html_start_; a nested HTML tag only deepens the
        // count.
        if (html_depth_ == 0 && html_start_ < 0) html_start_ = j;
        ++html_depth_;
        return;
      case kTagHead:
        return;
      case kTagBody:
        // A BODY box is made only inside HTML, sized to the walk's width and height. It sets the
        // compose rotation to the walk's rotation plus the tag's. body_depth_ counts either way,
        // so the end tag balances.
        if (html_depth_ > 0) {
          const int16_t box = AppendBoxElement(0, static_cast<float>(width_), static_cast<float>(height_),
                                               r.body.bgcolor, 0, s.alignment);
          if (Engine() != nullptr) Engine()->compose_rotation = static_cast<int16_t>(rotation_ + r.body.rotate);
          if (box >= 0) PushContext(box);
        }
        ++body_depth_;
        return;
      // P and ADDRESS ask for a blank line; DIV asks for one break and indents one step.
      case kTagP:
      case kTagAddress:
        Break(j, s, 1);
        return;
      case kTagDiv:
        Break(j, s, 0);
        if (c != nullptr) ++c->indent_level;
        return;
      case kTagPre:
        if (c != nullptr) ++c->pre_depth;
        return;
      case kTagBlockquote:
        Break(j, s, 1);
        if (c != nullptr) ++c->indent_level;
        return;
      case kTagHr:
        if (c != nullptr) AppendHorizontalRuleElement(c->container, r.rule, c->indent_level, s.alignment);
        return;
      case kTagObject:
        if (c != nullptr) AppendGraphicElement(c->container, &r.object, c->indent_level, s.alignment);
        return;
      case kTagTable:
        // Tables and lists together nest at most kMaxBlockDepth deep, and a table past that is
        // ignored.
        if (c == nullptr || block_depth_ >= kMaxBlockDepth) return;
        ++block_depth_;
        {
          const int16_t table = AppendTableElement(c->container, r.table, c->indent_level, s.alignment);
          // If the table element cannot be appended, a context still opens on the parent's
          // container, so the end tag's pop stays balanced.
          PushContext(table < 0 ? c->container : table);
        }
        return;
      case kTagTr:
        // Rows only count inside a table or list. An open cell is closed first so that the row
        // counters touched are those of the table's context.
        if (c == nullptr || block_depth_ == 0) return;
        CloseOpenCell(j, s);
        if ((c = Current()) == nullptr) return;
        ++c->row;
        c->column = 0;
        c->row_align = r.row.align;
        c->row_valign = r.row.valign;
        return;
      case kTagTd:
      case kTagTh:
        if (c == nullptr || block_depth_ == 0) return;
        CloseOpenCell(j, s);
        if ((c = Current()) == nullptr) return;
        ++c->column;
        // Alignments of -1 inherit the row's, as set by the last TR.
        if (r.cell.align == -1) r.cell.align = c->row_align;
        if (r.cell.valign == -1) r.cell.valign = c->row_valign;
        {
          const int16_t parent = c->container;
          const int16_t cell = AppendCellElement(parent, r.cell, c->row, c->column);
          PushContext(cell < 0 ? parent : cell);
          if (StyleContext* inner = Current()) {
            inner->align_stack = PushInt(inner->align_stack, r.cell.align);
            // Recorded so that a missing end tag can be closed by CloseOpenCell.
            cell_contexts_.push_back(context_);
          }
        }
        return;
      case kTagUl:
      case kTagOl:
      case kTagDl:
        OpenList(r, j, s);
        return;
      case kTagLi:
        if (c == nullptr || list_depth_ == 0) return;
        // levels_ is indexed by depth from 1, and OpenList grows it so that levels_[list_depth_]
        // exists.
        context_ = StartListItem(context_, levels_[list_depth_], list_depth_, &open_item_, r.list, s.colour,
                                 s.alignment);
        return;
      case kTagDt:
      case kTagDd:
        if (c == nullptr || list_depth_ == 0) return;
        context_ = StartDefinitionItem(context_, levels_[list_depth_], &open_item_, r.code == kTagDd, s.alignment);
        return;
      case kTagGroup:
        if (c == nullptr) return;
        // Each GROUP pushes its kind and forces a fresh base for its first character.
        group_kinds_.push_back(r.group.kind);
        base_ = 0;
        new_base_ = true;
        return;
      case kTagSound:
        if (c == nullptr) return;
        // Only the outermost SOUND records its first element and reading; nested ones only deepen
        // the count.
        if (sound_depth_ == 0) {
          sound_first_ = LayoutElements.count;
          reading_ = r.sound.reading;
        }
        ++sound_depth_;
        return;
      default:  // headings, CENTER, BR and any other start tag
        Break(j, s, 0);
        return;
    }
  }

  void OpenList(const TagRecord& r, int32_t j, const Style& s) {
    if (Current() == nullptr || block_depth_ >= kMaxBlockDepth) return;
    // A nested list first closes the enclosing level's open item and gets a row of its own. A
    // top-level UL or OL starts with a break, and a top-level DL does not.
    if (list_depth_ > 0) {
      context_ = OpenListContext(context_, levels_[list_depth_], open_item_, s.alignment);
      open_item_ = kNoItem;
    } else if (r.code != kTagDl) {
      Break(j, s, 0);
    }
    ++block_depth_;
    ++list_depth_;
    ListLevel level = MakeListLevel(r.code, r.list, chars_[j].char_style, chars_[j].para_style);
    // A DL directly inside a DL is one definition depth deeper; for example, inside a DL of
    // def_depth 0 it gets 1.
    if (r.code == kTagDl && list_depth_ > 1 && levels_[list_depth_ - 1].code == kTagDl)
      level.def_depth = static_cast<int16_t>(levels_[list_depth_ - 1].def_depth + 1);
    if (static_cast<int32_t>(levels_.size()) <= list_depth_) levels_.resize(list_depth_ + 1);
    levels_[list_depth_] = level;
    TableTagBody body{};
    // Each list is a table element with width -100 whose context becomes current.
    body.width = -100;
    const int16_t container = Container();
    const int16_t table = AppendTableElement(container, body, Indent(), s.alignment);
    PushContext(table < 0 ? container : table);
  }

  void CloseList(const TagRecord& r, int32_t j, const Style& s) {
    if (block_depth_ == 0 || list_depth_ == 0) return;
    // An open item is closed first so that the current context is the list table's before the pop
    // below.
    if (open_item_ != kNoItem) {
      context_ = CloseListLevel(context_, levels_[list_depth_], open_item_, s.alignment);
      open_item_ = kNoItem;
    }
    --block_depth_;
    --list_depth_;
    context_ = PopStyleContext();
    // A top-level UL or OL ends with a blank line. A nested list then closes the enclosing row's
    // content cell opened by OpenListContext, with no DD step.
    if (list_depth_ == 0) {
      if (r.code != EndTagCode(kTagDl)) Break(j, s, 1);
    } else {
      context_ = CloseListLevel(context_, levels_[list_depth_], kNoItem, s.alignment);
    }
  }

  void EndTag(const TagRecord& r, int32_t j, int32_t close, const Style& s) {
    StyleContext* c = Current();
    const int16_t code = r.code;
    if (code == EndTagCode(kTagHtml)) {
      // html_end_ is the closing '>' of the end tag that brings the HTML depth back to zero.
      if (html_depth_ > 0 && --html_depth_ == 0 && html_end_ < 0) html_end_ = close;
    } else if (code == EndTagCode(kTagHead) || code == EndTagCode(kTagHr) || code == EndTagCode(kTagTr)) {
    } else if (code == EndTagCode(kTagBody)) {
      // An unmatched end BODY is ignored. A matched one ends the body box with an end-of-block
      // marker and pops its context.
      if (body_depth_ == 0) return;
      --body_depth_;
      if (c != nullptr) {
        AppendTextElement(c->container, chars_[j].char_style, chars_[j].para_style, kEndMarker, c->indent_level,
                          s.alignment, 0, 0, 0, ColourSpec{}, 1);
        context_ = PopStyleContext();
      }
    } else if (code == EndTagCode(kTagCenter)) {
      Break(j, s, 0);
    } else if (code == EndTagCode(kTagDiv)) {
      Break(j, s, 0);
      if (c != nullptr && c->indent_level > 0) --c->indent_level;
    } else if (code == EndTagCode(kTagPre)) {
      if (c != nullptr && c->pre_depth > 0) --c->pre_depth;
    } else if (code == EndTagCode(kTagBlockquote)) {
      Break(j, s, 1);
      if (c != nullptr && c->indent_level > 0) --c->indent_level;
    } else if (code == EndTagCode(kTagTable)) {
      // Closes a cell left open, then pops the table's context.
      if (block_depth_ == 0) return;
      CloseOpenCell(j, s);
      --block_depth_;
      context_ = PopStyleContext();
    } else if (code == EndTagCode(kTagTd) || code == EndTagCode(kTagTh)) {
      if (block_depth_ == 0 || c == nullptr) return;
      // An explicit cell end removes its record, so a later TR or TD does not close the cell
      // again.
      if (!cell_contexts_.empty() && cell_contexts_.back() == context_) cell_contexts_.pop_back();
      EndCell(j, s);
    } else if (code == EndTagCode(kTagUl) || code == EndTagCode(kTagOl) || code == EndTagCode(kTagDl)) {
      CloseList(r, j, s);
    } else if (code == EndTagCode(kTagLi) || code == EndTagCode(kTagDt) || code == EndTagCode(kTagDd)) {
      // Clearing open_item_ means the next LI, DT or DD has nothing left to close.
      if (block_depth_ == 0 || list_depth_ == 0 || open_item_ == kNoItem) return;
      context_ = CloseListLevel(context_, levels_[list_depth_], open_item_, s.alignment);
      open_item_ = kNoItem;
    } else if (code == EndTagCode(kTagGroup)) {
      if (c == nullptr || !GroupOpen()) return;
      group_kinds_.pop_back();
      // Leaving a group also forces a fresh base, whether or not an outer group is still open.
      base_ = 0;
      new_base_ = true;
    } else if (code == EndTagCode(kTagSound)) {
      if (c == nullptr || sound_depth_ == 0) return;
      // When the outermost SOUND closes, its reading is spread over every element appended since
      // it opened. An empty reading or no new elements gives no ruby.
      if (--sound_depth_ == 0 && !reading_.empty()) {
        const int32_t n = LayoutElements.count - sound_first_;
        if (n > 0) SpreadRubyElements(static_cast<int16_t>(sound_first_), static_cast<int16_t>(n), reading_.c_str());
      }
    } else {  // headings, P, ADDRESS and any other end tag
      Break(j, s, 1);
    }
  }

  const LayoutCharEntry* chars_;
  int32_t count_;
  int16_t rotation_;
  double width_, height_;
  // Starts at -1; until BODY or a table pushes a context, only tags are handled.
  int16_t context_ = -1;
  int32_t html_start_ = -1, html_end_ = -1;
  int32_t html_depth_ = 0, body_depth_ = 0;
  int16_t block_depth_ = 0;
  int list_depth_ = 0;
  // Index 0 is never a list; levels_[d] is the list at depth d.
  std::vector<ListLevel> levels_ = std::vector<ListLevel>(1);
  int16_t open_item_ = kNoItem;
  // Kinds of the open GROUP tags, innermost last.
  std::vector<int16_t> group_kinds_;
  // Element index of the current group base, or 0 for none.
  int16_t base_ = 0;
  // Set by plain text and by group starts and ends, so the next group character appends a fresh
  // base.
  bool new_base_ = true;
  int sound_depth_ = 0;
  // Element count at the outermost SOUND start, where the ruby spread begins.
  int32_t sound_first_ = 0;
  std::string reading_;
  std::vector<int16_t> cell_contexts_;  // contexts opened by TD and TH, innermost last
};

}  // namespace

MarkupWalkResult WalkMarkup(const LayoutCharEntry* chars, int32_t count, int16_t rotation, double width,
                            double height) {
  // The rotation is set before the input is checked, so it holds even for empty input; BODY may
  // add to it later.
  if (Engine() != nullptr) Engine()->compose_rotation = rotation;
  // Null or empty input reports no HTML span and counts as markup only.
  if (chars == nullptr || count <= 0) return MarkupWalkResult{-1, -1, true};
  return Walker(chars, count, rotation, width, height).Run();
}
