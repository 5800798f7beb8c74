// Packing and unpacking the two sections of a record in place: section 1 (65,536 opaque bytes)
// and the element list.
#pragma once

#include <cstdint>

// Unpacks the record block held at *record (it may move; *record receives the new one): section 1
// from offset 424, and with both the element list after it, each as long as its packed size at
// offsets 416 and 420 (native order). Afterwards section 1 lies at 424, the element list at
// 65,960, both packed sizes are 0 and the record size is 428 + both unpacked sizes.
// False, with the record unchanged, when a packed section reaches past the block, section 1 does
// not unpack to 65,536 bytes, or memory runs out.
bool DecompressRecordSections(void** record, int16_t both);

// Packs an unpacked record in place (native header): packed section 1 from offset 424, packed
// section 2 directly after it, their sizes at 416 and 420, record size 428 + both. Changes no
// byte order. False, with the record unchanged, when its size field does not fit the block or
// memory runs out.
bool CompressRecordSections(void** record);
