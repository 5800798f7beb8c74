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
#include "engine/artdb/Lzss.h"
#include "engine/artdb/RecordByteOrder.h"
#include "engine/artdb/RecordLayout.h"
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

// The packed form of bytes, as a record file stores a section.
std::string Packed(const unsigned char* bytes, std::size_t length) {
  void* block = nullptr;
  std::size_t packed = 0;
  if (!LzssEncode(&block, &packed, bytes, length, 4096)) std::abort();
  std::string out(static_cast<const char*>(block), packed);
  FreeGlobalBlock(block);
  return out;
}

// The record file of one record whose element list is the given bytes. Section 1 is empty in
// every input, so it is packed once.
std::string RecordFileOf(const uint8_t* elements, std::size_t length, int32_t count) {
  static const std::string packedOne = [] {
    const std::string zeros(kSectionOneSize, '\0');
    return Packed(reinterpret_cast<const unsigned char*>(zeros.data()), zeros.size());
  }();
  const std::string packedTwo = Packed(elements, length);
  unsigned char header[kRecordMinimum] = {};
  StoreInt32(header, kRecordElementCount, count);
  StoreInt32(header, kRecordSize, static_cast<int32_t>(kRecordMinimum + packedOne.size() + packedTwo.size()));
  StoreInt32(header, kRecordBounds + 4, 100 << 16);
  StoreInt32(header, kRecordBounds + 8, 50 << 16);
  std::memcpy(header + kRecordName, "Item", 4);
  StoreInt32(header, kRecordPackedOne, static_cast<int32_t>(packedOne.size()));
  StoreInt32(header, kRecordPackedTwo, static_cast<int32_t>(packedTwo.size()));
  SwapRecordHeader(header);
  StoreInt32(header, kRecordPackedOne, SwapInt32(LoadInt32(header, kRecordPackedOne)));
  StoreInt32(header, kRecordPackedTwo, SwapInt32(LoadInt32(header, kRecordPackedTwo)));
  std::string file = {0, 0, 0, 1};
  file.append(reinterpret_cast<const char*>(header), kRecordHeaderSize);
  file += packedOne;
  file += packedTwo;
  file.append(4, '\0');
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
  host::doc::Document* doc = host::doc::documents().newDocument();
  host::doc::documents().setCurrent(doc);
  doc->currentLayer = doc->addLayer(0, "Layer 1");
  host::doc::documents().pluginGroup("Twirl");

  // One block for every input, set to its start-up values each time: a new one costs more
  // in fresh pages than the whole rebuild.
  static auto* const g = new EngineGlobals;
  *g = EngineGlobals{};
  SetEngineStartupValues(*g);
  gPluginGlobals = g;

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
  // Nothing of the input outlives it, so that the fuzzer sees every block given back.
  host::doc::documents().reset();
  return 0;
}
