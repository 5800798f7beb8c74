// The engine started in-process on the stand-in host with one document, compose requests sent
// on its notifier, and the layout steps of the run replaced by recorders.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/requests/ComposeSeam.h"
#include "engine/requests/EngineDefinition.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/Channels.h"
#include "frame/PluginShell.h"
#include "host/core/Notifiers.h"
#include "host/core/ParamBlocks.h"
#include "host/doc/Document.h"
#include "host/testing/HostFixture.h"
#include "sdk/suites/TextFrameSuite.h"
#include "sdk/FourCC.h"
#include "win/testing/WinScript.h"

// Root of the host's data folder as a Windows path. Tests write input files beneath it with
// WriteHostFile.
inline constexpr char kDataFolder[] = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator";

class ComposeFixture : public host::HostFixture {
 protected:
  using Art = host::doc::Art;

  // The engine definition is set before the plug-in is added, and a current document exists before
  // plug-ins start. The recorders replace the seam's merge and layout steps only after start-up.
  void SetUp() override {
    HostFixture::SetUp();
    SetPluginDefinition(&kEngineDefinition);
    engine = host::AddInProcessPlugin("Quirewell-Engine", PluginMain);
    doc = host::doc::documents().newDocument();
    host::doc::documents().setCurrent(doc);
    ASSERT_EQ(host::StartPlugins(), kNoErr);
    // active lets the static recorders, which the seam calls with no context, reach this fixture.
    active = this;
    ComposeCalls().MergeFrameText = RecordMerge;
    ComposeCalls().ComposeFrame = RecordCompose;
  }
  void TearDown() override {
    // The seam is reset before active is cleared, because the recorders dereference active.
    ResetComposeSeam();
    active = nullptr;
    HostFixture::TearDown();
  }

  EngineGlobals& Globals() {
    // The globals pointer lives in the host's plug-in record. FindPlugin gives a const record,
    // hence the cast.
    return *static_cast<EngineGlobals*>(const_cast<host::PluginInfo*>(host::FindPlugin(engine))->globals);
  }

  host::doc::Layer* AddLayer(const std::string& title, bool visible = true, bool editable = true) {
    // Layers are appended after the existing ones. The first one added also becomes the current
    // layer when there is none.
    host::doc::Layer* layer = doc->addLayer(doc->layers.size(), title);
    layer->visible = visible;
    layer->editable = editable;
    if (doc->currentLayer == nullptr) doc->currentLayer = layer;
    return layer;
  }
  Art* Group(Art* parent) {
    Art* a = doc->create(kGroupArt);
    doc->place(a, kPlaceInsideOnBottom, parent);
    return a;
  }
  // Frames default to point text. Text goes into the frame's story only when it is non-empty.
  Art* Frame(Art* parent, const std::u16string& text = u"", int16_t kind = kPointTextType) {
    Art* a = doc->create(kTextFrameArt);
    doc->makeTextFrame(a, kind, 0);
    doc->place(a, kPlaceInsideOnBottom, parent);
    if (!text.empty()) a->text->thread->story->insert(0, text);
    return a;
  }
  static ArtHandle H(const Art* a) { return host::doc::toHandle<ArtHandle>(a->handle); }
  // Targets travel as 32-bit integers, so tests pass the low 32 bits of the art's handle value.
  static int32_t Low(const Art* a) { return static_cast<int32_t>(static_cast<uint32_t>(a->handle)); }

  // Sends one compose request; fill adds further keys.
  void Compose(int32_t target, int32_t record,
               const std::function<void(host::ParamBlockData&)>& fill = nullptr) {
    // The three defaults are written before fill runs. That lets fill add keys, put other values
    // under the same keys, or clear the entries altogether.
    ActionParamBlock block = host::NewParamBlock();
    host::ParamBlockData* data = host::FindParamBlock(block);
    PutInteger(*data, "fxcr", record);
    PutInteger(*data, "fxtg", target);
    PutInteger(*data, "cset", 1);
    if (fill) fill(*data);
    EXPECT_EQ(host::Notify(ComposeRequestNotifierType, block), kNoErr);
    host::DeleteParamBlock(block);
  }
  static void PutInteger(host::ParamBlockData& data, const char* key, int32_t value) {
    // Integers go in as four bytes in the machine's own order, keyed by the four characters packed
    // with FourCC.
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    data.Put(FourCC(key[0], key[1], key[2], key[3]), kActionTypeInteger, bytes);
  }
  static void PutString(host::ParamBlockData& data, int32_t key, const std::string& value) {
    data.Put(key, kActionTypeString, std::vector<uint8_t>(value.begin(), value.end()));
  }
  static void PutString(host::ParamBlockData& data, const char* key, const std::string& value) {
    PutString(data, FourCC(key[0], key[1], key[2], key[3]), value);
  }

  static void WriteHostFile(const std::string& windowsPath, const std::string& bytes) {
    // Maps the Windows path onto the host's file system and creates any missing parent folders
    // first.
    const std::filesystem::path path = win::WinScript::HostPath(windowsPath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // What the run handed to the layout steps.
  struct Merge {
    uint64_t art;
    // The recolour slice is read from the engine globals at the time of the merge, next to the
    // rule slice passed as arguments.
    int16_t firstRule, ruleCount, recolorFirst, recolorCount;
  };
  struct Layout {
    uint64_t art;
    int16_t rotation;
  };
  std::vector<Merge> merges;
  std::vector<Layout> layouts;
  // Called inside each merge with the engine block, before it is recorded.
  std::function<ArtHandle(EngineGlobals&, ArtHandle)> onMerge;

  std::vector<uint64_t> Merged() const {
    std::vector<uint64_t> arts;
    for (const Merge& m : merges) arts.push_back(m.art);
    return arts;
  }

  PluginRef engine = nullptr;
  host::doc::Document* doc = nullptr;

 private:
  // One fixture at a time is active; it is set in SetUp and cleared in TearDown.
  static inline ComposeFixture* active = nullptr;

  // The merge is recorded before onMerge is called, so inside onMerge merges.size() already counts
  // it. The return value is the frame the run goes on to lay out.
  static ArtHandle RecordMerge(ArtHandle art, int16_t firstRule, int16_t ruleCount) {
    EngineGlobals& g = *Engine();
    active->merges.push_back({host::doc::handleValue(art), firstRule, ruleCount, g.recolor_first, g.recolor_count});
    return active->onMerge ? active->onMerge(g, art) : art;
  }
  // Records the art and rotation and reports 0 to the run.
  static int32_t RecordCompose(ArtHandle art, int32_t, int16_t rotation) {
    active->layouts.push_back({host::doc::handleValue(art), rotation});
    return 0;
  }
};
