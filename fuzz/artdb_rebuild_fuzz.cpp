// The input is the element list of a stored record, in file byte order: byte 0 the alignment,
// byte 1 the element count, the rest the elements. The record is written as Parts.ORB and
// rebuilt as art on the stand-in host: markers, paths, texts, rasters, meshes, plug-in data and
// placed-file lines all come from the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 200000) return 0;
  win::WinScript::Reset();
  host::Reset();
  {
    const auto path = win::WinScript::HostPath(kFile);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << RecordFileOf(data + 2, size - 2, data[1]);
  }
  host::doc::Document* doc = host::doc::documents().newDocument();
  host::doc::documents().setCurrent(doc);
  doc->currentLayer = doc->addLayer(0, "Layer 1");
  host::doc::documents().pluginGroup("Twirl");

  SetPluginDefinition(&kEngineDefinition);
  AcquireSuites(host::Basic());
  auto g = std::make_unique<EngineGlobals>();
  SetEngineStartupValues(*g);
  gPluginGlobals = g.get();

  OrbaPlaceArt(nullptr, "Parts", "#0", static_cast<int16_t>(data[0] % 10), 10, 20);

  FreeGlobalBlock(g->orba_record);
  gPluginGlobals = nullptr;
  ReleaseSuites(host::Basic());
  host::Reset();
  return 0;
}
