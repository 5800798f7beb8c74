// The layout tag parser over arbitrary tag texts, with and without a style context, with a
// recolour slice in force and option strings that references in attribute values read.
// Input: one byte of settings (charset, slice), then NUL-separated fields: the tag text, then
// option strings 1 to 3 (each cut at 64 bytes).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/StyleContexts.h"
#include "engine/markup/LayoutTag.h"
#include "engine/markup/MarkupText.h"
#include "engine/markup/TagRecord.h"
#include "engine/output/RecolorPair.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"

namespace {

EngineGlobals* Block() {
  static std::unique_ptr<EngineGlobals> block = [] {
    auto g = std::make_unique<EngineGlobals>();
    SetEngineStartupValues(*g);
    return g;
  }();
  return block.get();
}

RecolorPair gStore[4];

bool ValidCode(int16_t code) {
  return (code >= 0 && code <= 30) || (code >= 1001 && code <= 1028);
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  EngineGlobals* g = Block();
  gPluginGlobals = g;
  g->charset = static_cast<int16_t>(data[0] % 3);
  for (int i = 0; i < 4; ++i) {
    gStore[i] = RecolorPair{};
    gStore[i].from.kind = kColourRgb;
    gStore[i].to.kind = kColourCmyk;
  }
  g->RecolorPairStore = {gStore, 4};
  // A slice that may reach past the store or begin before it.
  g->recolor_first = static_cast<int16_t>(((data[0] >> 2) & 7) - 2);
  g->recolor_count = static_cast<int16_t>((data[0] >> 5) & 7);

  std::vector<std::string> fields(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      fields.emplace_back();
    } else {
      fields.back().push_back(static_cast<char>(data[i]));
    }
  }
  for (auto& option : g->opt_string) option[0] = '\0';
  for (size_t n = 1; n < fields.size() && n <= 3; ++n) {
    std::string cut = CutText(fields[n].c_str(), 64, g->charset);
    std::memcpy(g->opt_string[n - 1], cut.c_str(), cut.size() + 1);
  }

  StyleContext context{};
  for (StyleContext* c : {static_cast<StyleContext*>(nullptr), &context}) {
    TagRecord record;
    ParseMarkupTag(c, fields[0].c_str(), &record);
    Check(ValidCode(record.code));
    if (c == nullptr) Check(record.code == 0 || record.code <= 3 || (record.code >= 1001 && record.code <= 1003));
    if (record.code == kTagObject && record.object.block == ObjectBlock::kImage) {
      Check(record.object.image.pair_count >= 0 && record.object.image.pair_count <= 4 + 2047);
    }
    ReleaseTagRecord(&record);
  }
  FreeContextStacks(&context);
  g->RecolorPairStore = {nullptr, 0};
  return 0;
}
