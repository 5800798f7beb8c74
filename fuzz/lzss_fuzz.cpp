// Any bytes unpack without reading or writing out of bounds; packing then unpacking gives them back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/artdb/Lzss.h"
#include "engine/requests/EngineMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  void* unpacked = nullptr;
  std::size_t unpackedLength = 0;
  if (!LzssDecode(&unpacked, &unpackedLength, data, size, 4096)) std::abort();
  // Every two bytes unpack to at most 18, and a flag byte to nothing.
  if (unpackedLength > size * 9) std::abort();
  FreeGlobalBlock(unpacked);

  void* packed = nullptr;
  std::size_t packedLength = 0;
  if (!LzssEncode(&packed, &packedLength, data, size, 4096)) std::abort();
  if (packedLength > size + (size + 7) / 8) std::abort();
  void* back = nullptr;
  std::size_t backLength = 0;
  if (!LzssDecode(&back, &backLength, static_cast<const unsigned char*>(packed), packedLength, 4096)) std::abort();
  if (backLength != size || (size != 0 && std::memcmp(back, data, size) != 0)) std::abort();
  FreeGlobalBlock(packed);
  FreeGlobalBlock(back);
  return 0;
}
