// The input is an art database record file: count it, search it, measure an item and read every
// record in every mode. A whole record read goes back to file order and to native order again
// unchanged; the count never passes the records of the smallest size that the file could hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "engine/artdb/ItemReference.h"
#include "engine/artdb/RecordByteOrder.h"
#include "engine/artdb/RecordFile.h"
#include "engine/requests/EngineFiles.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "win/testing/WinScript.h"

namespace {

const char* kFile = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\ORBA\\Parts.ORB";

EngineGlobals& Globals() {
  static EngineGlobals* g = [] {
    win::WinScript::Reset();
    auto* block = new EngineGlobals();
    SetEngineStartupValues(*block);
    gPluginGlobals = block;
    char folder[256];
    GetArtDatabaseFolder(folder);
    return block;
  }();
  return *g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EngineGlobals& g = Globals();
  {
    std::ofstream out(win::WinScript::HostPath(kFile), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const int32_t count = OrbaRecordCount("Parts");
  if (count < 0) std::abort();
  if (static_cast<std::size_t>(count) > (size > 4 ? (size - 4) / 428 : 0)) std::abort();
  OrbaFindItem("Parts", "Logo");
  OrbaFindItem("Parts", "\"Logo\"");
  double bounds[4];
  OrbaGetBounds("Parts", "#0", bounds);

  const int32_t modes[] = {kReadHeader, kReadSectionOne, kReadWholeRecord, 9, 500};
  for (int32_t n = 0; n < count && n < 16; ++n) {
    for (int32_t mode : modes) {
      OrbaReadRecord("Parts", n, nullptr, mode, 1);
      if (mode != kReadWholeRecord || g.orba_record == nullptr) continue;
      auto* record = static_cast<unsigned char*>(g.orba_record);
      const std::size_t length = GlobalBlockSize(record);
      std::unique_ptr<unsigned char[]> copy(new unsigned char[length]);
      std::memcpy(copy.get(), record, length);
      SwapRecordToFile(record, length);
      SwapRecordToNative(record, length, 1);
      if (std::memcmp(copy.get(), record, length) != 0) std::abort();
    }
  }
  FreeGlobalBlock(g.orba_record);
  g.orba_record = nullptr;
  if (win::WinScript::OpenHandleCount() != 0) std::abort();
  return 0;
}
