/*
 * Finds and reads the records of an art-database file. RecordScan opens the named file under the
 * art-database folder, takes the record count stored at its start, and steps from record to record
 * by each record's size. It marks the file damaged when the count or a size does not fit the file.
 * ReadRecord reads a record's header with section one, or the whole record, into a global block,
 * then unpacks it and swaps it to native order. OrbaReadRecord and OrbaFindItem build on these,
 * and any damage they meet is kept in gDamage until TakeRecordFileDamage collects it.
 */
#include "engine/artdb/RecordFile.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "engine/artdb/ItemList.h"
#include "engine/artdb/RecordByteOrder.h"
#include "engine/artdb/RecordLayout.h"
#include "engine/artdb/RecordSections.h"
#include "engine/artdb/ShiftJisCut.h"
#include "engine/requests/Charset.h"
#include "engine/requests/EngineFiles.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "engine/requests/NumberFormat.h"

namespace {

// The two pseudo-folder names of the item list, in Shift-JIS.
constexpr const char* kPseudoFolders[] = {
    "\x8C\x9F\x8D\xF5\x8C\x8B\x89\xCA",                  // search results
    "\x83\x74\x83\x48\x83\x8B\x83\x5F\x82\xF0\x91\x49\x91\xF0",  // choose a folder
};

// A NUL counts as a separator, so ".." at the end of a path is also a parent component.
bool IsSeparator(char c) { return c == '\\' || c == '/' || c == '\0'; }

// Reads the header and the wanted bytes of the record at offset into a block: the caller's at
// *buffer, or a new one. The block that holds them, null when the record cannot be read.
void* ReadRecordBytes(const RecordScan& scan, int64_t offset, int32_t size, int32_t mode, void** buffer) {
  unsigned char head[kRecordMinimum];
  if (!scan.Read(offset, head, sizeof head)) return nullptr;
  // The packed sizes are stored in file order.
  const int64_t packedOne = SwapInt32(LoadInt32(head, kRecordPackedOne));
  const int64_t packedTwo = SwapInt32(LoadInt32(head, kRecordPackedTwo));
  // After the header, both packed sections must lie within the record's size as the scan found it.
  if (packedOne < 0 || packedTwo < 0 || static_cast<int64_t>(kRecordMinimum) + packedOne + packedTwo > size) {
    return nullptr;
  }

  void* block = buffer != nullptr ? *buffer : AllocRecordBuffer();
  if (block == nullptr) return nullptr;
  std::size_t length;
  bool ok = true;
  if (mode == kReadSectionOne) {
    // The header and packed section 1 go into the buffer as it is: its room bounds section 1.
    length = kRecordMinimum + static_cast<std::size_t>(packedOne);
    ok = length <= GlobalBlockSize(block);
  } else {
    length = static_cast<std::size_t>(size);
    // A mode above 8 and below the record's size is a byte count to read; e.g. mode 4,096 on a
    // 10,000-byte record reads 4,096 bytes.
    if (mode > 8 && mode < size) length = static_cast<std::size_t>(mode);
    // A moved block is handed back through buffer so the caller keeps the live one; on failure the
    // block is left as it was.
    void* grown = GrowGlobalBlock(block, length, kRecordStep);
    if (grown != nullptr) {
      block = grown;
      if (buffer != nullptr) *buffer = block;
    }
    ok = grown != nullptr;
  }
  ok = ok && scan.Read(offset, block, length);
  // A block made here is freed on failure; a caller's block stays with the caller.
  if (!ok && buffer == nullptr) {
    FreeGlobalBlock(block);
    return nullptr;
  }
  return ok ? block : nullptr;
}

void SwapSizeFields(unsigned char* record) {
  StoreInt32(record, kRecordSize, SwapInt32(LoadInt32(record, kRecordSize)));
  StoreInt32(record, kRecordPackedOne, SwapInt32(LoadInt32(record, kRecordPackedOne)));
  StoreInt32(record, kRecordPackedTwo, SwapInt32(LoadInt32(record, kRecordPackedTwo)));
}

// Unpacks and swaps a record just read; false when its sections do not unpack.
bool PrepareRecord(void** block, int32_t mode) {
  // The size fields are turned for the unpacking; the second swap turns them back, so the header
  // is as stored when SwapRecordToNative takes it.
  SwapSizeFields(static_cast<unsigned char*>(*block));
  bool ok = true;
  // Other modes are swapped without unpacking.
  if (mode == kReadSectionOne) ok = DecompressRecordSections(block, 0);
  if (mode == kReadWholeRecord) ok = DecompressRecordSections(block, 1);
  if (!ok) return false;
  unsigned char* record = static_cast<unsigned char*>(*block);
  SwapSizeFields(record);
  SwapRecordToNative(record, GlobalBlockSize(record), mode == kReadWholeRecord ? 1 : 0);
  return true;
}

// Reads the record at offset in the given mode and, with swap, unpacks and swaps it: the block
// that holds it (handed back through buffer when it is the caller's), null when it is no record.
void* ReadRecord(const RecordScan& scan, int64_t offset, int32_t size, int32_t mode, void** buffer, int16_t swap) {
  void* block = ReadRecordBytes(scan, offset, size, mode, buffer);
  if (block == nullptr || swap == 0) return block;
  const bool ok = PrepareRecord(&block, mode);
  // Unpacking may move the block, so buffer is updated even when unpacking fails.
  if (buffer != nullptr) *buffer = block;
  if (ok) return block;
  if (buffer == nullptr) FreeGlobalBlock(block);
  return nullptr;
}

// Holds the last damage met by a read or a find, until TakeRecordFileDamage takes it.
HostErr gDamage = kNoErr;

}  // namespace

// Discards its message.
void OrbaTrace(const char*) {}

// ".." counts only at the start of the path or right after a one-byte slash or backslash, and only
// when a separator or the end follows: "a\..\b" has one, "a..\b" has none. Stepping by
// CharacterLength keeps a multi-byte character from setting starts.
bool HasParentComponent(const char* path) {
  bool starts = true;
  for (const char* p = path; *p != '\0';) {
    if (starts && p[0] == '.' && p[1] == '.' && IsSeparator(p[2])) return true;
    const int n = CharacterLength(p, 0);
    starts = n == 1 && (*p == '\\' || *p == '/');
    p += n;
  }
  return false;
}

// The block's size field is set to the buffer's room.
void* AllocRecordBuffer() {
  void* block = AllocGlobalBlock(kRecordBufferSize, kRecordStep);
  if (block != nullptr) StoreInt32(block, kRecordSize, static_cast<int32_t>(kRecordBufferSize));
  return block;
}

// Builds a length-prefixed name ending in ".ORB" (mode 0) or ".DAT" (other modes), with a leading
// backslash added in mode 1; e.g. "Shapes" in mode 0 gives length 10 and "Shapes.ORB". name needs
// room for a length byte, up to 255 bytes and a NUL. Returns false, with name left empty, for a
// parent component or a name over 255 bytes.
bool MakeDatabaseFileName(const char* database, unsigned char* name, int mode) {
  name[0] = 0;
  name[1] = '\0';
  if (HasParentComponent(database)) return false;
  std::string built;
  if (mode == 1 && database[0] != '\\') built = "\\";
  built += database;
  const char* extension = mode == 0 ? ".ORB" : ".DAT";
  // The extension test is case-sensitive, so "a.orb" becomes "a.orb.ORB".
  if (built.size() <= 3 || built.compare(built.size() - 4, 4, extension) != 0) built += extension;
  if (built.size() > 255) return false;
  name[0] = static_cast<unsigned char>(built.size());
  std::memcpy(name + 1, built.c_str(), built.size() + 1);
  return true;
}

// Without a leading backslash the whole path goes to last. Otherwise one component goes to last,
// two go to first and last, and three go to first, second and last; anything after a third is
// ignored. E.g. "\A\B" gives first "A", second "" and last "B".
void SplitDatabasePath(const char* path, char* first, char* second, char* last) {
  first[0] = second[0] = last[0] = '\0';
  if (path[0] != '\\') {
    CopyWholeCharacters(path, std::strlen(path), last, kPathComponentSize);
    return;
  }
  char parts[3][kPathComponentSize] = {};
  int count = 0;
  const char* p = path + 1;
  while (count < 3) {
    // Components are cut at backslashes, stepping by CharacterLength, and each is copied into
    // kPathComponentSize bytes.
    const char* end = p;
    while (*end != '\0' && *end != '\\') end += CharacterLength(end, 0);
    CopyWholeCharacters(p, static_cast<std::size_t>(end - p), parts[count++], kPathComponentSize);
    if (*end == '\0') break;
    p = end + 1;
  }
  char* targets[3][3] = {{last, nullptr, nullptr}, {first, last, nullptr}, {first, second, last}};
  for (int i = 0; i < count; ++i) std::memcpy(targets[count - 1][i], parts[i], kPathComponentSize);
}

// Only the last component is compared with the pseudo-folder names.
bool IsPseudoFolderName(const char* database) {
  char first[kPathComponentSize], second[kPathComponentSize], last[kPathComponentSize];
  SplitDatabasePath(database, first, second, last);
  for (const char* name : kPseudoFolders) {
    if (std::strcmp(last, name) == 0) return true;
  }
  return false;
}

int32_t OrbaRecordCount(const char* database) {
  if (IsPseudoFolderName(database)) return ItemListCount();
  RecordScan scan;
  scan.Open(database);
  return scan.Count();
}

// n counts from 0. Without buffer, the record the engine held is freed first and the new one is
// held in its place; held tells whether a block was produced.
HostErr OrbaReadRecord(const char* database, int32_t n, void** buffer, int32_t mode, int16_t swap, bool* held) {
  OrbaTrace("OrbaReadRecord_START\r\n");
  if (held != nullptr) *held = false;
  EngineGlobals* g = Engine();
  if (buffer == nullptr && g != nullptr) {
    FreeGlobalBlock(g->orba_record);
    g->orba_record = nullptr;
    g->orba_record_number = -1;
  }

  RecordScan scan;
  HostErr status = scan.Open(database);
  void* block = nullptr;
  if (status == kNoErr && n >= 0) {
    int64_t offset = 0;
    int32_t size = 0;
    // Scans n + 1 records, so n 2 stops with the offset of the third. A scan that ends early on
    // damage reports kDamagedRecordFileErr.
    int32_t i = 0;
    while (i <= n && scan.Next(&offset, &size)) ++i;
    if (i > n) {
      block = ReadRecord(scan, offset, size, mode, buffer, swap);
    } else if (scan.Damaged()) {
      status = kDamagedRecordFileErr;
      gDamage = status;
    }
  }
  // Without an engine there is nowhere to hold the block, so it is freed.
  if (block != nullptr && buffer == nullptr) {
    if (g != nullptr) {
      g->orba_record = block;
      g->orba_record_number = n;
    } else {
      FreeGlobalBlock(block);
      block = nullptr;
    }
  }
  if (held != nullptr) *held = block != nullptr;
  OrbaTrace("OrbaReadRecord_END\r\n");
  return status;
}

// '#' followed by a digit hands the rest to ParseInt without reading the file. A quoted item
// matches up to its closing quote; otherwise the whole text is the name. Returns the record's
// index from 0, or -1.
int32_t OrbaFindItem(const char* database, const char* item) {
  if (item[0] == '#') {
    // "#" without digits names no record.
    if (item[1] < '0' || item[1] > '9') return -1;
    return ParseInt(item + 1);
  }
  std::string wanted = item;
  if (item[0] == '"') {
    wanted = item + 1;
    wanted = wanted.substr(0, wanted.find('"'));
  }

  void* buffer = AllocRecordBuffer();
  if (buffer == nullptr) return -1;
  int32_t found = -1;
  RecordScan scan;
  if (scan.Open(database) == kNoErr) {
    int64_t offset = 0;
    int32_t size = 0;
    for (int32_t i = 0; found < 0 && scan.Next(&offset, &size); ++i) {
      // A record that was not read leaves the previous one's name in the buffer.
      if (ReadRecord(scan, offset, size, kReadSectionOne, &buffer, 1) == nullptr) continue;
      const char* name = static_cast<const char*>(buffer) + kRecordName;
      const std::size_t length = strnlen(name, kRecordNameSize);
      // Names must match exactly, over at most kRecordNameSize bytes.
      if (length == wanted.size() && std::memcmp(name, wanted.data(), length) == 0) found = i;
    }
    // Damage is noted only when the name was not found.
    if (found < 0 && scan.Damaged()) gDamage = kDamagedRecordFileErr;
  }
  FreeGlobalBlock(buffer);
  return found;
}

// Returns the noted damage and clears it.
HostErr TakeRecordFileDamage() {
  const HostErr damage = gDamage;
  gDamage = kNoErr;
  return damage;
}

RecordScan::~RecordScan() {
  if (file_ >= 0) _lclose(file_);
}

HostErr RecordScan::Open(const char* database) {
  char folder[256];
  const HostErr status = GetArtDatabaseFolder(folder, false);
  if (status != kNoErr) return status;
  unsigned char name[kDatabaseFileNameSize];
  // An unusable name, such as one with a parent component, opens nothing and still returns kNoErr,
  // as does a file that fails to open.
  if (!MakeDatabaseFileName(database, name, 0)) return kNoErr;
  std::string path = folder;
  if (name[1] != '\\') path += '\\';
  path += reinterpret_cast<const char*>(name + 1);
  OpenFile(path.c_str());
  return kNoErr;
}

bool RecordScan::OpenFile(const char* path) {
  const HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return false;
  file_ = file;
  const LONG end = _llseek(file_, 0, FILE_END);
  fileSize_ = end > 0 ? end : 0;
  unsigned char count[4];
  // claimed_ keeps the count as stored; a negative count is taken as 0.
  if (Read(0, count, sizeof count)) claimed_ = count_ = SwapInt32(LoadInt32(count, 0));
  if (count_ < 0) count_ = 0;
  // room is how many minimal records fit after the 4-byte count; e.g. a file of 4 + 3 ×
  // kRecordMinimum bytes that claims 10 records is cut to 3 and marked damaged.
  const int64_t room = fileSize_ > 4 ? (fileSize_ - 4) / static_cast<int64_t>(kRecordMinimum) : 0;
  if (count_ > room) {
    count_ = static_cast<int32_t>(room);
    damaged_ = true;
  }
  return true;
}

bool RecordScan::Next(int64_t* offset, int32_t* size) {
  if (file_ < 0 || index_ >= count_) return false;
  unsigned char head[8];
  int32_t length = 0;
  // A size that cannot be read stays 0 and ends the scan as damage.
  if (next_ + 8 <= fileSize_ && Read(next_, head, sizeof head)) length = SwapInt32(LoadInt32(head, kRecordSize));
  // A size below a header, or past the file, leaves no way to the next record.
  if (length < static_cast<int32_t>(kRecordMinimum) || next_ + length > fileSize_) {
    index_ = count_;
    damaged_ = true;
    return false;
  }
  *offset = next_;
  *size = length;
  next_ += length;
  ++index_;
  return true;
}

bool RecordScan::Read(int64_t offset, void* destination, std::size_t length) const {
  // Offsets and lengths that reach past the file size are refused before any seek.
  if (file_ < 0 || offset < 0 || offset + static_cast<int64_t>(length) > fileSize_) return false;
  if (_llseek(file_, static_cast<LONG>(offset), FILE_BEGIN) != static_cast<LONG>(offset)) return false;
  return _lread(file_, destination, static_cast<UINT>(length)) == static_cast<UINT>(length);
}
