// A frame script and option strings through the whole frame merge on the stand-in host: the
// script in a text frame and its tag, the replacement passes, the interpreter and the writing
// of the merged frame. Input: one byte (bit 0: the charset; bit 1: the script is built from
// inline-tag and character tokens, one per following byte), then NUL-separated fields: the
// script (UTF-8), then option strings 1 to 3.
// Checked: the merged frame never holds more than a story may be merged from; a script of
// inline tags and plain characters leaves no tag in the merged text.
// The host and the engine's suites are set up once; every input gets a fresh document and
// engine block.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/FrameTextMerge.h"
#include "engine/layout/MergeTextRead.h"
#include "engine/markup/InlineChars.h"
#include "engine/markup/ReplaceRule.h"
#include "engine/requests/EngineDefinition.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "host/core/Alerts.h"
#include "host/core/Registry.h"
#include "host/core/Reset.h"
#include "host/doc/Document.h"
#include "host/doc/TextRefs.h"

namespace {

// Inline tags that the merge interprets, and characters that stand for themselves.
const char* const kTokens[] = {"<B>",   "</B>",  "<I>",      "</I>",      "<U>",    "</U>",    "<S>",  "</S>",
                               "<SUP>", "</SUP>", "<SUB>",   "</SUB>",    "<TT>",   "</TT>",   "<EM>", "</EM>",
                               "a",     "Z",     "\xE3\x81\x82", "\xE5\xAD\x97", " ",  "1",     ".",    "\xF0\xA0\xAE\xB7"};

std::string TokenScript(const std::string& choices) {
  std::string script;
  for (unsigned char c : choices) script += kTokens[c % (sizeof kTokens / sizeof kTokens[0])];
  return script;
}

void SetUpHostOnce() {
  static const bool ready = [] {
    host::Reset();
    SetPluginDefinition(&kEngineDefinition);
    AcquireSuites(host::Basic());
    return true;
  }();
  (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  std::vector<std::string> fields(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      fields.emplace_back();
    } else {
      fields.back().push_back(static_cast<char>(data[i]));
    }
  }
  const bool tokens = (data[0] & 2) != 0;
  if (tokens) fields[0] = TokenScript(fields[0]);
  // The frame holds Unicode: only a script that is UTF-8 can stand in it.
  const std::string& script = fields[0];
  std::vector<WCHAR> wide(script.size() + 1);
  const int units = script.empty() ? 0
                                   : MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, script.data(),
                                                         static_cast<int>(script.size()), wide.data(),
                                                         static_cast<int>(wide.size()));
  if (units <= 0) return 0;

  SetUpHostOnce();
  host::doc::Document* doc = host::doc::documents().newDocument();
  host::doc::documents().setCurrent(doc);
  host::doc::Layer* layer = doc->addLayer(0, "Layer 1");
  doc->currentLayer = layer;
  host::doc::Art* group = doc->create(kGroupArt);
  doc->place(group, kPlaceInsideOnBottom, layer->group);
  host::doc::Art* frame = doc->create(kTextFrameArt);
  doc->makeTextFrame(frame, kPointTextType, 0);
  doc->place(frame, kPlaceInsideOnBottom, group);
  frame->text->thread->story->insert(0, std::u16string(reinterpret_cast<const char16_t*>(wide.data()),
                                                      static_cast<size_t>(units)));
  frame->tags.push_back({"folix2_script", "string", script});

  auto g = std::make_unique<EngineGlobals>();
  SetEngineStartupValues(*g);
  g->charset = static_cast<int16_t>(data[0] & 1);
  for (size_t n = 1; n < fields.size() && n <= 3; ++n) {
    const std::string option = fields[n].substr(0, 64);
    std::memcpy(g->opt_string[n - 1], option.c_str(), option.size() + 1);
  }
  gPluginGlobals = g.get();

  ArtHandle merged = MergeFrameText(host::doc::toHandle<ArtHandle>(frame->handle), 0, 0);

  if (merged != nullptr) {
    const host::doc::Art* art = host::doc::documents().art(host::doc::handleValue(merged));
    if (art == nullptr || !art->text->thread) std::abort();
    const std::u16string& text = art->text->thread->story->text();
    if (text.size() > static_cast<size_t>(kMergeListMax)) std::abort();
    if (tokens && art != frame && text.find_first_of(u"<>") != std::u16string::npos) std::abort();
  }

  FreeInlineTables();
  ClearActiveRules();
  FreeReplaceRuleStore();
  std::free(g->ReloadTable.entries);
  g->ReloadTable = {};
  gPluginGlobals = nullptr;
  // Nothing of the input outlives it, so that the fuzzer sees every block given back.
  host::doc::documents().reset();
  host::doc::textRefs() = host::doc::TextRefs{};
  host::ClearAlerts();
  return 0;
}
