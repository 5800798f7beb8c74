// Inline objects over the in-process host: element lists built from markup tags under a 100-point
// body, the stand-in code and object makers loaded on demand, files written into the sandbox's
// data folder, and the records the stand-ins keep.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OutputFixture.h"
#include "engine/layout/LayoutElements.h"
#include "engine/layout/StyleContexts.h"
#include "engine/markup/LayoutTag.h"
#include "engine/output/InlineMeasure.h"
#include "engine/output/InlinePlace.h"
#include "engine/output/DocumentPoint.h"
#include "engine/output/OutputPaths.h"
#include "engine/requests/ArtServices.h"
#include "engine/requests/EngineMemory.h"
#include "host/core/Standins.h"
#include "host/doc/Bounds.h"
#include "win/testing/WinScript.h"

inline const std::string kDataFolder = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator";

class InlineObjectTest : public OutputTest {
 protected:
  void SetUp() override {
    OutputTest::SetUp();
    FreeLayoutLists();
    AppendBoxElement(-1, 100, 200, ColourSpec{}, 0, -1);
  }
  void TearDown() override {
    FreeLayoutLists();
    FreeMemory(g().ReloadTable.entries);
    FreeMemory(g().RecolorPairStore.pairs);
    OutputTest::TearDown();
  }

  int16_t Object(const std::string& tag) {
    TagRecord r{};
    StyleContext scratch{};
    ParseMarkupTag(&scratch, tag.c_str(), &r);
    FreeContextStacks(&scratch);
    EXPECT_EQ(r.code, kTagObject) << tag;
    return AppendGraphicElement(0, &r.object, 0, -1);
  }
  LayoutElement& E(int16_t i) { return Element(i); }

  void Start(std::initializer_list<const char*> standins) {
    for (const char* n : standins) LoadStandinPlugin(n);
    ASSERT_EQ(host::StartPlugins(), kNoErr);
  }

  static void PutFile(const std::string& windowsPath, const std::string& bytes) {
    auto where = win::WinScript::HostPath(windowsPath);
    std::filesystem::create_directories(where.parent_path());
    std::ofstream(where, std::ios::binary) << bytes;
  }
  static void PutImage(const std::string& name, const std::string& bytes) {
    PutFile(kDataFolder + "\\QWG\\IMAGE\\" + name, bytes);
  }

  // The art of the current layer, topmost first.
  std::vector<ArtHandle> LayerArt() {
    ArtHandle top = nullptr;
    LayerHandle layer = nullptr;
    sAILayer->GetCurrentLayer(&layer);
    sAILayer->GetFirstArtOfLayer(layer, &top);
    return Children(top);
  }
  static RealRect Bounds(ArtHandle art) {
    RealRect b{};
    sAIArt->GetArtBounds(art, &b);
    return b;
  }
  static int16_t Type(ArtHandle art) {
    int16_t t = 0;
    sAIArt->GetArtType(art, &t);
    return t;
  }
  // The stand-in records of one plug-in, in order.
  static std::vector<host::StandinRecord> Records(const std::string& plugin) {
    std::vector<host::StandinRecord> out;
    for (const auto& r : host::StandinRecords())
      if (r.plugin == plugin) out.push_back(r);
    return out;
  }
};
