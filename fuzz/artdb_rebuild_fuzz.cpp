// The input is the element list of a stored record, in file byte order: byte 0 the alignment,
// byte 1 the element count, the rest the elements. The record is written as Parts.ORB and
// rebuilt as art on the stand-in host: markers, paths, texts, rasters, meshes, plug-in data and
// placed-file lines all come from the input.
// Checked: the item's bounds are the record's; the rebuild makes no more art than two pieces
// (a text and its path) for every element that the read record holds.
// The host and the engine's suites are set up once; every input gets a fresh sandbox file,
// document and engine block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/artdb/ArtRebuild.h"
#include "engine/artdb/ItemReference.h"
#include "engine/artdb/RecordByteOrder.h"
#include "engine/artdb/RecordLayout.h"
#include "engine/artdb/RecordSections.h"
#include "engine/requests/EngineDefinition.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "frame/PluginGlobals.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "host/core/Registry.h"
#include "host/core/Reset.h"
#include "host/doc/Document.h"
#include "win/testing/WinScript.h"

namespace {

const char* kFile = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\ORBA\\Parts.ORB";

// The record file of one record whose element list is the given bytes.
std::string RecordFileOf(const uint8_t* elements, std::size_t length, int32_t count) {
  const std::size_t size = kRecordBufferSize + length;
  void* block = AllocGlobalBlock(size, 0);
  auto* r = static_cast<unsigned char*>(block);
  StoreInt32(r, kRecordElementCount, count);
  StoreInt32(r, kRecordSize, static_cast<int32_t>(size));
  StoreInt32(r, kRecordBounds + 4, 100 << 16);
  StoreInt32(r, kRecordBounds + 8, 50 << 16);
  std::memcpy(r + kRecordName, "Item", 4);
  if (length > 0) std::memcpy(r + kElementListOffset, elements, length);
  CompressRecordSections(&block);
  r = static_cast<unsigned char*>(block);
  const std::size_t stored = static_cast<std::size_t>(LoadInt32(r, kRecordSize));
  SwapRecordHeader(r);
  StoreInt32(r, kRecordPackedOne, SwapInt32(LoadInt32(r, kRecordPackedOne)));
  StoreInt32(r, kRecordPackedTwo, SwapInt32(LoadInt32(r, kRecordPackedTwo)));
  std::string file = {0, 0, 0, 1};
  file.append(reinterpret_cast<const char*>(r), stored);
  FreeGlobalBlock(block);
  return file;
}

void SetUpHostOnce() {
  static const bool ready = [] {
    win::WinScript::Reset();
    host::Reset();
    SetPluginDefinition(&kEngineDefinition);
    AcquireSuites(host::Basic());
    return true;
  }();
  (void)ready;
}

// Every piece of art below art, itself included.
std::size_t ArtCount(ArtHandle art) {
  std::size_t n = 0;
  for (; art != nullptr; sAIArt->GetArtSibling(art, &art)) {
    ++n;
    ArtHandle child = nullptr;
    if (sAIArt->GetArtFirstChild(art, &child) == kNoErr) n += ArtCount(child);
  }
  return n;
}

// Elements of the record, counted through the reader's own element copy.
std::size_t ElementsHeld(const void* record) {
  void* element = AllocGlobalBlock(kElementHeaderSize, 0);
  std::size_t n = 0;
  while (GetORBAObj(record, static_cast<int32_t>(n), &element) == 0) ++n;
  FreeGlobalBlock(element);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 200000) return 0;
  SetUpHostOnce();
  {
    const auto path = win::WinScript::HostPath(kFile);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << RecordFileOf(data + 2, size - 2, data[1]);
  }
  host::doc::documents().reset();
  host::doc::Document* doc = host::doc::documents().newDocument();
  host::doc::documents().setCurrent(doc);
  doc->currentLayer = doc->addLayer(0, "Layer 1");
  host::doc::documents().pluginGroup("Twirl");

  auto g = std::make_unique<EngineGlobals>();
  SetEngineStartupValues(*g);
  gPluginGlobals = g.get();

  double bounds[4];
  OrbaGetBounds("Parts", "#0", bounds);
  if (bounds[0] != 0 || bounds[1] != 100 || bounds[2] != 50 || bounds[3] != 0) std::abort();

  OrbaPlaceArt(nullptr, "Parts", "#0", static_cast<int16_t>(data[0] % 10), 10, 20);
  if (g->orba_record != nullptr) {
    const std::size_t made = ArtCount(host::doc::toHandle<ArtHandle>(doc->layers[0]->group->handle)) - 1;
    if (made > 2 * ElementsHeld(g->orba_record)) std::abort();
  }

  FreeGlobalBlock(g->orba_record);
  gPluginGlobals = nullptr;
  return 0;
}
