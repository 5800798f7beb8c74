// The layout tag parser over a fresh engine block with the small font list of the inline tests,
// one style context, and readable forms of a record's body and of the context's five stacks.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/layout/StyleContexts.h"
#include "engine/markup/LayoutTag.h"
#include "engine/markup/TagRecord.h"
#include "inline_fixture.h"

namespace layout_tag_test {

// "none", "rgb(AAAAAA)" or "cmyk(FF000000)": the 16-bit values back as bytes.
inline std::string ColourText(const ColourSpec& c) {
  char text[40];
  // Each 16-bit channel is divided by 257, so 65535 gives 0xFF and 32896 gives 0x80.
  auto b = [](uint16_t v) { return static_cast<unsigned>(v / 257); };
  if (c.kind == kColourNone) return "none";
  // RGB prints value[1] to value[3]; any other kind but none prints all four channels, value[0]
  // first.
  if (c.kind == kColourRgb) {
    std::snprintf(text, sizeof text, "rgb(%02X%02X%02X)", b(c.value[1]), b(c.value[2]), b(c.value[3]));
  } else {
    std::snprintf(text, sizeof text, "cmyk(%02X%02X%02X%02X)", b(c.value[0]), b(c.value[1]), b(c.value[2]),
                  b(c.value[3]));
  }
  return text;
}

// Collects " name=value" pairs for a record's text and leaves out each field that is zero, empty
// or unset, so an expected string names only what a tag set.
class Fields {
 public:
  void Int(const char* name, long v) {
    if (v != 0) Add(name, std::to_string(v));
  }
  void Real(const char* name, double v) {
    // Only an exact zero is skipped; any other value is printed with %g, so 0.5 gives "0.5" and 12
    // gives "12".
    if (v == 0) return;
    char text[40];
    std::snprintf(text, sizeof text, "%g", v);
    Add(name, text);
  }
  void Colour(const char* name, const ColourSpec& c) {
    // A colour is printed when its kind is not none or any channel is nonzero, so a none kind with
    // stray channel values still shows as "none".
    if (c.kind != kColourNone || c.value[0] || c.value[1] || c.value[2] || c.value[3]) Add(name, ColourText(c));
  }
  void Text(const char* name, const char* v) {
    // Null and empty texts are skipped; any other text is wrapped in double quotes.
    if (v && *v) Add(name, std::string("\"") + v + "\"");
  }
  std::string str() const { return text_; }

 private:
  void Add(const char* name, const std::string& v) { text_ += std::string(" ") + name + "=" + v; }
  std::string text_;
};

// "code=N" and the body fields that are not zero (objects: their common fields only).
inline std::string RecordText(const TagRecord& r) {
  Fields f;
  // Each tag code reads its own member of the record's body; a code with no case and outside the
  // heading range prints only "code=N".
  switch (r.code) {
    case kTagBody:
      f.Colour("text", r.body.text);
      f.Colour("bgcolor", r.body.bgcolor);
      f.Real("leftmargin", r.body.left_margin);
      f.Real("topmargin", r.body.top_margin);
      f.Int("rotate", r.body.rotate);
      break;
    case kTagP:
    case kTagDiv:
      f.Int("align", r.block.align);
      break;
    case kTagHr:
      f.Int("align", r.rule.align);
      f.Colour("color", r.rule.color);
      f.Int("noshade", r.rule.noshade);
      f.Real("size", r.rule.size);
      f.Real("width", r.rule.width);
      break;
    case kTagBr:
      f.Int("clear", r.br.clear);
      break;
    case kTagTable:
      f.Int("align", r.table.align);
      f.Real("border", r.table.border);
      f.Colour("bordercolor", r.table.border_color);
      f.Colour("light", r.table.border_color_light);
      f.Colour("dark", r.table.border_color_dark);
      f.Real("spacing", r.table.cell_spacing);
      f.Real("padding", r.table.cell_padding);
      f.Real("width", r.table.width);
      f.Real("height", r.table.height);
      f.Int("centre", r.table.centre);
      break;
    case kTagTr:
      f.Int("align", r.row.align);
      f.Int("valign", r.row.valign);
      break;
    case kTagTd:
    case kTagTh:
      f.Int("nowrap", r.cell.nowrap);
      f.Int("rowspan", r.cell.rowspan);
      f.Int("colspan", r.cell.colspan);
      f.Int("align", r.cell.align);
      f.Int("valign", r.cell.valign);
      f.Real("width", r.cell.width);
      f.Real("height", r.cell.height);
      f.Colour("bgcolor", r.cell.bgcolor);
      break;
    case kTagUl:
    case kTagOl:
    case kTagLi:
      f.Int("type", r.list.type);
      f.Int("start", r.list.start);
      break;
    case kTagGroup:
    case 1027:
      f.Int("kind", r.group.kind);
      break;
    case kTagSound:
      f.Text("reading", r.sound.reading);
      break;
    case kTagObject:
      f.Int("align", r.object.align);
      f.Colour("color", r.object.color);
      f.Real("width", r.object.width);
      f.Real("height", r.object.height);
      f.Int("rotate", r.object.rotate);
      f.Real("scale", r.object.scale);
      f.Text("source", r.object.source);
      f.Int("object", r.object.object_kind);
      f.Int("barcode", r.object.barcode_type);
      f.Int("bounds", r.object.show_bounds);
      f.Int("chart", r.object.chart_kind);
      break;
    default:
      // Headings have no case of their own: any code from kTagH1 to kTagH6 shows its level and
      // alignment.
      if (r.code >= kTagH1 && r.code <= kTagH6) {
        f.Int("level", r.heading.level);
        f.Int("align", r.heading.align);
      }
      break;
  }
  // For example, a BR record with clear 2 gives "code=N clear=2", where N is the record's code.
  return "code=" + std::to_string(r.code) + f.str();
}

inline std::string IntStackText(const IntStack* s) {
  std::string out = "[";
  // Entries are read from index 1 up to IntStackCount(s), so a stack with no entries prints "[]".
  for (int32_t i = 1; i <= IntStackCount(s); ++i) out += (i > 1 ? "," : "") + std::to_string(s[i]);
  return out + "]";
}

inline std::string ColorStackText(const ColorStack* s) {
  std::string out = "[";
  // Colour entries use the same index range as the integer stacks and print in ColourText form,
  // for example "[rgb(FF0000)]".
  for (int32_t i = 1; i <= ColorStackCount(s); ++i) out += (i > 1 ? "," : "") + ColourText(s[i]);
  return out + "]";
}

// "align[..] color[..] flags[..] face[..] size[..]", bottom entry first.
inline std::string StacksText(const StyleContext& c) {
  return "align" + IntStackText(c.align_stack) + " color" + ColorStackText(c.color_stack) + " flags" +
         IntStackText(c.flags_stack) + " face" + IntStackText(c.face_stack) + " size" + IntStackText(c.size_stack);
}

// Each test parses into record_ with context_; TearDown releases the last record and frees the
// context stacks before the inline fixture ends.
class LayoutTagTest : public inline_test::InlineTest {
 protected:
  void SetUp() override {
    InlineTest::SetUp();
    // The context starts empty after the base setup, so stacks left by an earlier test cannot show
    // up.
    context_ = StyleContext{};
  }
  void TearDown() override {
    ReleaseTagRecord(&record_);
    ClearContext();
    InlineTest::TearDown();
  }
  void ClearContext() { FreeContextStacks(&context_); }
  // Parses tag into record_ (the previous record released first).
  std::string Parse(const std::string& tag, bool withContext = true) {
    // Releasing first lets one test call Parse many times with no record left behind.
    ReleaseTagRecord(&record_);
    // Passing false gives the parser a null context, so no style context receives the tag's
    // changes.
    ParseMarkupTag(withContext ? &context_ : nullptr, tag.c_str(), &record_);
    return RecordText(record_);
  }

  StyleContext context_{};
  TagRecord record_{};
};

}  // namespace layout_tag_test
