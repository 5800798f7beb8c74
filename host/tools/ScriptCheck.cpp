#include "host/tools/ScriptCheck.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "engine/artdb/ItemReference.h"
#include "engine/artdb/RecordFile.h"
#include "engine/markup/AttributeValues.h"
#include "engine/markup/DataReference.h"
#include "engine/markup/InlineConditions.h"
#include "engine/markup/InlineInterpreter.h"
#include "engine/markup/InlineState.h"
#include "engine/markup/InlineTag.h"
#include "engine/markup/LayoutTag.h"
#include "engine/markup/MarkupText.h"
#include "engine/markup/ObjectTag.h"
#include "engine/markup/TagRecord.h"
#include "engine/output/InlineMeasure.h"
#include "host/core/Text.h"
#include "host/tools/ReaderEngine.h"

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

// FOLIX2 has the engine compose in UTF-8.
constexpr int kUtf8 = 1;

// The bytes of the first chars characters of text.
std::size_t CharsToBytes(std::string_view text, int chars) {
  std::size_t at = 0;
  for (int n = 0; n < chars && at < text.size(); ++n) at += CharBytes(text.data() + at, kUtf8);
  return std::min(at, text.size());
}

struct Reference {
  std::string token;      // the reference as the engine resolves it: "^#" and its value
  std::size_t end = 0;    // bytes of the whole reference, its argument list included
  std::string swallowed;  // what a ^# reference takes in after its value and before its arguments
};

// The reference that begins at the caret of text, which runs as far as the engine reads one (to
// the next '<' or '>'); none when the caret starts no reference. A ^# value is the run of name
// characters after it, but the reference goes on to its argument list, a tag or 30 bytes.
std::optional<Reference> ReferenceAt(std::string_view text) {
  const std::string whole(text.substr(0, text.find_first_of("<>")));
  const std::string token = ReferenceTokenAt(whole.c_str());
  if (token.size() < 2) return std::nullopt;
  int32_t input = 0, key = 0;
  char start[kSliceTextMax + 1], length[kSliceTextMax + 1];
  Reference reference;
  reference.token = token;
  reference.end = CharsToBytes(whole, ParseDataReference(whole.c_str(), kUtf8, &input, &key, start, length));
  if (token[1] == '#') {
    // Cut before the argument list, the reference ends where its name does.
    const std::string name = whole.substr(0, whole.find('('));
    const std::size_t nameEnd = CharsToBytes(name, ParseDataReference(name.c_str(), kUtf8, &input, &key, start, length));
    if (nameEnd > token.size()) reference.swallowed = name.substr(token.size(), nameEnd - token.size());
  }
  return reference;
}

constexpr char kReferenceRule[] =
    "a ^# value ends before the first character that is not a digit, a Latin letter or . - _ \\ $ #, and the "
    "reference runs on to the next \"(\", \")\", \"<\" or \">\" (30 bytes at most)";

std::string Swallowed(const Reference& reference) {
  return Shown(reference.token) + " swallowed \"" + Shown(reference.swallowed) + "\": " + kReferenceRule;
}

// The red frame that stands in for a missing picture is as large as its WIDTH and HEIGHT ask.
std::string MissingPictureFrame(const ObjectTagBody& body) {
  const bool wide = body.width != 0, high = body.height != 0;
  if (wide && high) return "a red frame of its WIDTH and HEIGHT stands in its place";
  if (!wide && !high) return "a red frame of no size stands in its place (WIDTH and HEIGHT would size it)";
  return std::string("a red frame stands in its place, ") +
         (wide ? "of no height without HEIGHT" : "of no width without WIDTH");
}

// The source of an object tag as its attributes give it: raw holds them byte for byte, the control
// characters among them too, which the engine reads as blanks.
std::string RawSource(const std::string& word, const std::string& raw) {
  ObjectTagBody body;
  ParseObjectTag(word.c_str(), raw.c_str(), &body);
  std::string source = body.source != nullptr ? body.source : "";
  ReleaseObjectBody(&body);
  return source;
}

// A picture file's path that the engine read (in the platform's code page) as a warning shows it,
// each control character written as its escape or as \xNN so that the line shows where it
// stands: one of the path's own (a tab that the escape \t of a tag's attribute gave), or one
// that raw, the same path read from the tag's own bytes, holds where the engine read a blank (a
// record's value holds it, from a CSV cell's escape); then the hints of where they come from. A
// raw path that differs in any other way is not shown.
struct VisiblePath {
  std::string text;
  std::string hint;  // empty when the path shows no control character
};

constexpr char kCellEscapeHint[] =
    "; where it shows \\n, \\r, \\t or \\xNN the record's value holds a control character, which the engine reads as "
    "a blank: in a CSV cell a backslash starts an escape (\\n a line break, \\r a return, \\t a tab), so write \\\\ "
    "or / there for a backslash";
constexpr char kAttributeEscapeHint[] =
    "; where it shows \\t or \\xNN the path holds a control character: in a tag's attribute a backslash before t "
    "starts an escape (a tab), so write / for a backslash";

VisiblePath Visible(const std::string& read, const std::string& raw) {
  std::string path = read;
  std::vector<bool> restored(read.size());
  for (std::size_t at = 0; raw.size() == read.size() && at < read.size(); ++at) {
    if (raw[at] == read[at]) continue;
    if (read[at] != ' ' || static_cast<unsigned char>(raw[at]) >= 0x20) {
      path = read;
      restored.assign(read.size(), false);
      break;
    }
    path[at] = raw[at];
    restored[at] = true;
  }
  bool fromCell = false, own = false;
  std::string shown;
  for (std::size_t at = 0; at < path.size(); ++at) {
    const auto byte = static_cast<unsigned char>(path[at]);
    if (byte >= 0x20) {
      shown += path[at];
      continue;
    }
    char escape[5];
    std::snprintf(escape, sizeof escape, "\\x%02X", byte);
    shown += byte == '\n' ? "\\n" : byte == '\r' ? "\\r" : byte == '\t' ? "\\t" : escape;
    (restored[at] ? fromCell : own) = true;
  }
  return {host::PlatformToUtf8(shown),
          std::string(fromCell ? kCellEscapeHint : "") + (own ? kAttributeEscapeHint : "")};
}

class FrameCheck {
 public:
  FrameCheck(const std::string& place, bool kept, const OpenConditions& open)
      : place_(place), kept_(kept), told_(open) {}
  ~FrameCheck() { FreeInlineState(&state_); }

  std::vector<std::string> Run(const std::string& script) {
    const std::vector<ScriptTag> tags = ScriptTags(script);
    std::size_t text = 0;  // where the running text before the next tag begins
    for (const ScriptTag& tag : tags) {
      RunningText(std::string_view(script).substr(text, tag.close - tag.text.size() - 1 - text));
      text = tag.close + 1;
      const ConditionTag kind = ConditionTagOf(tag.text);
      switch (kind) {
        case ConditionTag::kEnd:
          if (!open_.empty()) open_.pop_back();
          break;
        case ConditionTag::kNone:
          Other(tag);
          break;
        case ConditionTag::kElse:
          open_.push_back(&tag);
          break;
        default:
          Condition(tag, kind);
          open_.push_back(&tag);
      }
    }
    RunningText(std::string_view(script).substr(std::min(text, script.size())));
    if (!open_.empty()) NeverClosed(script);
    return std::move(warnings_);
  }

 private:
  void Warn(const std::string& text) {
    const std::string line = place_ + ": " + text;
    if (std::find(warnings_.begin(), warnings_.end(), line) == warnings_.end()) warnings_.push_back(line);
  }

  // The ^# references of text between tags.
  void RunningText(std::string_view text) {
    for (std::size_t at = text.find('^'); at != std::string_view::npos; at = text.find('^', at)) {
      const std::optional<Reference> reference = ReferenceAt(text.substr(at));
      if (!reference) {
        ++at;
        continue;
      }
      if (!reference->swallowed.empty()) Warn(Swallowed(*reference));
      at += std::max<std::size_t>(reference->end, 1);
    }
  }

  // The ^# references that the terms of an IF or ELIF test, their blanks dropped.
  void Condition(const ScriptTag& tag, ConditionTag kind) {
    const std::string condition(ConditionTextOf(tag.text, kind));
    char next = 0;
    for (const char* p = condition.c_str();;) {
      ConditionTerm term;
      p = ReadConditionTerm(p, kUtf8, term, next);
      const std::string& left = term.left.text;
      if (left.rfind("^#", 0) == 0)
        if (const std::optional<Reference> reference = ReferenceAt(left); reference && !reference->swallowed.empty())
          Warn(Tag(tag) + ": " + Swallowed(*reference));
      if (next == 0) break;
    }
  }

  // Conditions left open at the end of the script, told by what became of this frame for its
  // record: it was kept as it stands, or the text after the first level that is not composed
  // was dropped, or every open level was composed (so an ELSE or ELIF inside an open IF was
  // composed with it). Which levels were composed is what the engine told of its run; when it
  // told of no levels, or of other ones than the tags here open (its replacement rules rewrote
  // them), there are none to name.
  void NeverClosed(const std::string& script) {
    if (told_.depth != static_cast<int>(open_.size())) return;
    auto after = [&script](const ScriptTag* tag) { return std::string_view(script).substr(tag->close + 1); };
    auto truth = [this](std::size_t level, bool composed) {
      const bool isIf = ConditionTagOf(open_[level]->text) == ConditionTag::kIf;
      const bool elseTag = ConditionTagOf(open_[level]->text) == ConditionTag::kElse;
      if (composed) return std::string(elseTag ? "its branch is taken" : "it holds") + " for this record";
      return std::string(isIf ? "it is false" : "its branch is not taken") + " for this record";
    };
    const std::string never = Tag(*open_.front()) + " is never closed by </IF>: ";
    if (kept_) {
      const std::string why = told_.Composed(1) ? "" : truth(0, false) + " and ";
      Warn(never + why + "nothing printable was composed, so the frame is kept as it stands, its script shown with "
                         "its tags: \"" + Shown(script) + "\"");
      return;
    }
    for (std::size_t level = 0; level < open_.size(); ++level) {
      if (told_.Composed(static_cast<int>(level) + 1)) continue;
      const std::string_view rest = after(open_[level]);
      if (!rest.empty())
        Warn(Tag(*open_[level]) + " is never closed by </IF>: " + truth(level, false) +
             ", so everything after it is dropped: \"" + Shown(rest) + "\"");
      return;
    }
    const std::string_view rest = after(open_.front());
    if (rest.empty()) return;
    const auto inner = std::find_if(open_.begin() + 1, open_.end(), [](const ScriptTag* tag) {
      return ConditionTagOf(tag->text) != ConditionTag::kIf;
    });
    const bool elseTag = ConditionTagOf(open_.front()->text) == ConditionTag::kElse;
    Warn(never + truth(0, true) + ", so all after it is composed" +
         (inner != open_.end() ? ", also the text after " + Tag(**inner) + ", which lies inside it"
                               : std::string(" (for a record for which it is ") + (elseTag ? "not" : "false") +
                                     ", none of it)") +
         ": \"" + Shown(rest) + "\"");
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
      Warn(Tag(tag) + " is no tag the engine knows: inside <HTML> the tag alone is dropped, the text around it is kept");
    } else if (IsObjectTagWord(word.c_str())) {
      Object(tag, word, rest);
    }
  }

  void Object(const ScriptTag& tag, const std::string& word, const char* rest) {
    const std::string attributes = ReadLayoutTagAttributes(rest);
    // The same bytes as the tag holds them, before a blank stands for each control character.
    const std::string raw(rest, std::min(attributes.size(), std::strlen(rest)));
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
    } else if (ObjectSourceOf(body) == ObjectSource::kPicture) {
      Picture(tag, body, source, RawSource(word, raw));
    } else if (ObjectSourceOf(body) == ObjectSource::kStoredItem) {
      StoredItem(tag, body, source);
    }
    ReleaseObjectBody(&body);
  }

  void Picture(const ScriptTag& tag, const ObjectTagBody& body, const char* source, const std::string& rawSource) {
    char path[512] = {};
    if (ImageFilePath(source, path)) {
      if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) return;
      char rawPath[512] = {};
      ImageFilePath(rawSource.c_str(), rawPath);
      const VisiblePath name = Visible(path, rawPath);
      Warn("picture file " + name.text + " is missing: " + MissingPictureFrame(body) + name.hint);
    } else if (HasParentComponent(source + std::strlen("FILE://"))) {
      Warn(Tag(tag) +
           ": the picture's name has a \"..\" part, which a name in the IMAGE folder may not have, so no file is "
           "read: " +
           MissingPictureFrame(body));
    } else {
      Warn(Tag(tag) + ": it names no picture file (a name, or a path shorter than 512 bytes, after FILE://): " +
           MissingPictureFrame(body));
    }
  }

  // A source without FILE:// names an item of the art database, "database:item".
  void StoredItem(const ScriptTag& tag, const ObjectTagBody& body, const char* source) {
    char database[kDatabaseRefSize], item[kItemSize];
    if (!SplitOrbaItemRef(source, 0, database, item)) {
      Warn(Tag(tag) + ": without FILE:// its source names a stored item (database:item), and \"" +
           host::PlatformToUtf8(source) + "\" is none: " + MissingPictureFrame(body));
      return;
    }
    double bounds[4] = {};
    Readers().Run([&] { OrbaGetBounds(database, item, bounds); });
    if (bounds[2] - bounds[0] == 0) {
      Warn("stored item " + host::PlatformToUtf8(source) +
           " is not in the art database (a picture file is named with FILE://): " + MissingPictureFrame(body));
    }
  }

  // Made for the first stored item: most frames have none.
  ReaderEngine& Readers() {
    if (!readers_) readers_.emplace();
    return *readers_;
  }

  std::string place_;
  bool kept_;
  const OpenConditions& told_;
  InlineState state_{};
  std::vector<const ScriptTag*> open_;  // the tags of the open levels, outermost first
  std::optional<ReaderEngine> readers_;
  std::vector<std::string> warnings_;
};

}  // namespace

std::vector<std::string> CheckFrameScript(const std::string& place, const std::string& script, bool kept,
                                          const OpenConditions& open) {
  return FrameCheck(place, kept, open).Run(script);
}

}  // namespace folixhost
