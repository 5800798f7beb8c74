// A frame script and option strings through the whole frame merge on the stand-in host: the
// script in a text frame and its tag, the replacement passes, the interpreter and the writing
// of the merged frame. Input: one byte (bit 0: the charset), then NUL-separated fields: the
// script (UTF-8), then option strings 1 to 3.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/FrameTextMerge.h"
#include "engine/markup/InlineChars.h"
#include "engine/markup/ReplaceRule.h"
#include "engine/requests/EngineDefinition.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "host/core/Registry.h"
#include "host/core/Reset.h"
#include "host/doc/Document.h"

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
  // The frame holds Unicode: only a script that is UTF-8 can stand in it.
  const std::string& script = fields[0];
  std::vector<WCHAR> wide(script.size() + 1);
  const int units = script.empty() ? 0
                                   : MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, script.data(),
                                                         static_cast<int>(script.size()), wide.data(),
                                                         static_cast<int>(wide.size()));
  if (units <= 0) return 0;

  host::Reset();
  host::doc::Document* doc = host::doc::documents().newDocument();
  host::doc::documents().setCurrent(doc);
  host::doc::Layer* layer = doc->addLayer(0, "Layer 1");
  doc->currentLayer = layer;
  host::doc::Art* group = doc->create(kGroupArt);
  doc->place(group, kPlaceInsideOnBottom, layer->group);
  host::doc::Art* frame = doc->create(kTextFrameArt);
  doc->makeTextFrame(frame, kPointTextType, 0);
  doc->place(frame, kPlaceInsideOnBottom, group);
  frame->text.thread->story->insert(0, std::u16string(reinterpret_cast<const char16_t*>(wide.data()),
                                                      static_cast<size_t>(units)));
  frame->tags.push_back({"folix2_script", "string", script});

  SetPluginDefinition(&kEngineDefinition);
  AcquireSuites(host::Basic());
  auto g = std::make_unique<EngineGlobals>();
  SetEngineStartupValues(*g);
  g->charset = static_cast<int16_t>(data[0] & 1);
  for (size_t n = 1; n < fields.size() && n <= 3; ++n) {
    const std::string option = fields[n].substr(0, 64);
    std::memcpy(g->opt_string[n - 1], option.c_str(), option.size() + 1);
  }
  gPluginGlobals = g.get();

  MergeFrameText(host::doc::toHandle<ArtHandle>(frame->handle), 0, 0);

  FreeInlineTables();
  ClearActiveRules();
  FreeReplaceRuleStore();
  std::free(g->ReloadTable.entries);
  g->ReloadTable = {};
  gPluginGlobals = nullptr;
  ReleaseSuites(host::Basic());
  host::Reset();
  return 0;
}
