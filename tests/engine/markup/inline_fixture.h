// The inline side over a fresh engine block: a small host font list, a source style to emit
// from, and a run of the interpreter over a script with its output read back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EngineBlock.h"
#include "engine/markup/InlineChars.h"
#include "engine/markup/InlineInterpreter.h"
#include "engine/markup/InlineState.h"
#include "engine/markup/MarkupText.h"
#include "frame/Suites.h"
#include "sdk/Errors.h"

namespace inline_test {

// Three fonts; "Mono" measures every character at zero width but the ASCII ones.
struct FakeFont {
  const char* name;
  const char* second;
};
inline const FakeFont kFonts[] = {{"Gothic Pro", "Goth Second"}, {"Mincho", "Serif Second"}, {"Mono", "Typewriter"}};

inline FontKey KeyOf(int i) { return reinterpret_cast<FontKey>(static_cast<uintptr_t>(0x100 + i)); }
inline int IndexOf(FontKey key) { return static_cast<int>(reinterpret_cast<uintptr_t>(key)) - 0x100; }

inline int32_t CountFonts(int32_t* count) {
  *count = 3;
  return 0;
}
inline int32_t IndexFontList(int32_t index, FontKey* key) {
  if (index < 0 || index >= 3) return kBadParameterErr;
  *key = KeyOf(index);
  return 0;
}
inline int32_t CopyName(const char* name, char* out, int32_t max) {
  std::snprintf(out, static_cast<size_t>(max), "%s", name);
  return 0;
}
inline int32_t GetFontName(FontKey key, char* name, int32_t max) {
  int i = IndexOf(key);
  return i >= 0 && i < 3 ? CopyName(kFonts[i].name, name, max) : kMissingErr;
}
inline int32_t GetFontSecondName(FontKey key, char* name, int32_t max) {
  int i = IndexOf(key);
  return i >= 0 && i < 3 ? CopyName(kFonts[i].second, name, max) : kMissingErr;
}
inline int32_t GlyphAdvance(FontKey key, uint32_t code_point, Real* ems) {
  int i = IndexOf(key);
  if (i < 0 || i >= 3) return kMissingErr;
  if (i == 2) {
    *ems = code_point < 0x80 ? 0.6 : 0.0;
  } else {
    *ems = code_point < 0x80 ? 0.5 : 1.0;
  }
  return 0;
}

inline const FontSuite kFontSuite = {CountFonts, IndexFontList, GetFontName, GetFontSecondName, nullptr,
                                     nullptr,    nullptr,       GlyphAdvance, nullptr};

// What a run produced: the text and each character's bytes and style.
struct Output {
  std::string text;
  std::vector<std::string> chars;
  std::vector<int> styles;
};

class InlineTest : public EngineBlockTest {
 protected:
  void SetUp() override {
    EngineBlockTest::SetUp();
    g().charset = 1;
    sAIFont = &kFontSuite;
    ResetInlineTables();
    source_style_ = SourceStyle(12.0f);
  }
  void TearDown() override {
    FreeInlineState(&state_);
    FreeInlineTables();
    std::free(g().ReloadTable.entries);
    g().ReloadTable = {};
    sAIFont = nullptr;
    EngineBlockTest::TearDown();
  }

  // A source character style of the given size, in font 0 ("Gothic Pro").
  int SourceStyle(float size) {
    InlineStyleRecord rec;
    std::memset(&rec, 0, sizeof rec);
    std::strcpy(rec.font_name, "Gothic Pro");
    rec.font_key = KeyOf(0);
    rec.size = size;
    rec.horizontal_scale = 1.0f;
    rec.vertical_scale = 1.0f;
    return InternInlineStyle(rec);
  }

  void SetOption(int n, const std::string& text) { std::snprintf(g().opt_string[n - 1], 1024, "%s", text.c_str()); }

  // The script as an input list in the engine charset, every character in the source style.
  std::vector<CharEntry> ListOf(const std::string& script) {
    std::vector<CharEntry> list;
    for (const char* p = script.c_str(); *p;) {
      int n = static_cast<int>(CharBytes(p, g().charset));
      list.push_back(MakeCharEntry(p, n, source_style_, 0));
      p += n;
    }
    list.push_back(CharEntry{});
    return list;
  }

  // left, when given, receives the conditional levels as the script ended.
  Output Run(const std::string& script, double width = 200.0, ConditionLevels* left = nullptr) {
    std::vector<CharEntry> list = ListOf(script);
    int first = InlineOutputList.count;
    InterpretInlineMarkup(&state_, list.data(), static_cast<int>(list.size()) - 1, width, 100.0, left);
    Output out;
    for (int i = first; i < InlineOutputList.count; ++i) {
      const CharEntry& e = InlineOutputList.entries[i];
      std::string ch(e.character, strnlen(e.character, sizeof e.character));
      out.text += ch;
      out.chars.push_back(ch);
      out.styles.push_back(e.style);
    }
    return out;
  }

  const InlineStyleRecord& Style(int index) { return InlineStyleTable.records[index]; }

  InlineState state_{};
  int source_style_ = 0;
};

}  // namespace inline_test
