#include "host/tools/ScriptCheck.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

#include "engine/markup/AttributeValues.h"
#include "engine/markup/InlineInterpreter.h"
#include "engine/markup/InlineState.h"
#include "engine/markup/InlineTag.h"
#include "engine/markup/LayoutTag.h"
#include "engine/markup/ObjectTag.h"
#include "engine/markup/TagRecord.h"
#include "engine/output/InlineMeasure.h"
#include "host/core/Text.h"

namespace folixhost {
namespace {

struct ScriptTag {
  std::size_t close;  // where its '>' stands
  std::string text;   // between '<' and '>'
};

// The tags of a script where the interpreter finds them: from a '<' to the first '>' outside
// double quotes that no backslash precedes. A tag left open ends the walk. UTF-8 holds no ASCII
// byte inside a character, so bytes are compared.
std::vector<ScriptTag> ScriptTags(const std::string& script) {
  std::vector<ScriptTag> tags;
  for (std::size_t open = script.find('<'); open != std::string::npos; open = script.find('<', open)) {
    bool quoted = false;
    std::size_t close = open + 1;
    for (; close < script.size(); ++close) {
      if (script[close] == '"') {
        quoted = !quoted;
      } else if (script[close] == '>' && !quoted && script[close - 1] != '\\') {
        break;
      }
    }
    if (close >= script.size()) break;
    tags.push_back({close, script.substr(open + 1, close - open - 1)});
    open = close + 1;
  }
  return tags;
}

// A piece of script as a warning quotes it: at most 60 bytes, whole characters.
std::string Shown(std::string_view text) {
  std::size_t fit = std::min<std::size_t>(text.size(), 60);
  while (fit < text.size() && (static_cast<unsigned char>(text[fit]) & 0xC0) == 0x80) --fit;
  return std::string(text.substr(0, fit)) + (fit < text.size() ? "…" : "");
}

std::string Tag(const ScriptTag& tag) { return "<" + Shown(tag.text) + ">"; }

class FrameCheck {
 public:
  explicit FrameCheck(const std::string& place) : place_(place) {}
  ~FrameCheck() { FreeInlineState(&state_); }

  std::vector<std::string> Run(const std::string& script) {
    std::vector<const ScriptTag*> conditions;  // the open IF, ELIF and ELSE levels
    const std::vector<ScriptTag> tags = ScriptTags(script);
    for (const ScriptTag& tag : tags) {
      switch (ConditionTagOf(tag.text)) {
        case ConditionTag::kEnd:
          if (!conditions.empty()) conditions.pop_back();
          break;
        case ConditionTag::kNone:
          Other(tag);
          break;
        default:
          conditions.push_back(&tag);
      }
    }
    if (!conditions.empty() && conditions.front()->close + 1 < script.size()) {
      const ScriptTag& open = *conditions.front();
      Warn(Tag(open) + " is never closed by </IF>: while it is false, everything after it is dropped: \"" +
           Shown(std::string_view(script).substr(open.close + 1)) + "\"");
    }
    return std::move(warnings_);
  }

 private:
  void Warn(const std::string& text) {
    const std::string line = place_ + ": " + text;
    if (std::find(warnings_.begin(), warnings_.end(), line) == warnings_.end()) warnings_.push_back(line);
  }

  // Every tag but a condition: the inline side's tag reader takes it or writes it out as text;
  // inside the HTML part what it writes out is a tag again, which the layout side reads.
  void Other(const ScriptTag& tag) {
    // The engine reads its markup in the platform's code page, as the readers here do.
    const std::string text = host::Utf8ToPlatform(tag.text);
    InlineTagRecord record;
    if (ParseInlineTag(&state_, text.c_str(), 0, &record, 0) != 0) return;
    const char* rest = nullptr;
    const std::string word = ReadLayoutTagWord(text.c_str(), &rest);
    if (word == "HTML" || word == "/HTML") return;
    if (state_.html_nesting == 0) {
      Warn(Tag(tag) + " is no tag the engine knows: it is printed as text");
    } else if (!IsLayoutTagWord(word)) {
      Warn(Tag(tag) + " is no tag the engine knows: inside <HTML> it is dropped with what it holds");
    } else if (IsObjectTagWord(word.c_str())) {
      Object(tag, word, ReadLayoutTagAttributes(rest));
    }
  }

  void Object(const ScriptTag& tag, const std::string& word, const std::string& attributes) {
    ObjectTagBody body;
    ParseObjectTag(word.c_str(), attributes.c_str(), &body);
    const char* source = body.source != nullptr ? body.source : "";
    if (word == "BARCODE" && body.barcode_type == 0 && source[0] == '\0') {
      char type[kMarkupValueSize] = {};
      const std::string text = host::Utf8ToPlatform(tag.text);
      Warn(Tag(tag) + (GetMarkupAttribute(text.c_str(), "TYPE", type, true)
                           ? ": no barcode maker knows the type " + host::PlatformToUtf8(type)
                           : ": it names no TYPE") +
           ", so nothing is drawn");
    } else if (IsFileSource(source)) {
      char path[512] = {};
      if (ImageFilePath(source, path) && GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        Warn("picture file " + host::PlatformToUtf8(path) +
             " is missing: a red frame stands in its place, of no size without WIDTH and HEIGHT");
      }
    }
    ReleaseObjectBody(&body);
  }

  std::string place_;
  InlineState state_{};
  std::vector<std::string> warnings_;
};

}  // namespace

std::vector<std::string> CheckFrameScript(const std::string& place, const std::string& script) {
  return FrameCheck(place).Run(script);
}

}  // namespace folixhost
