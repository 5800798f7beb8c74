/*
 * Keeps the selected database's item list in one global block: an int32 entry count followed by
 * RIHItem entries packed in sort order. OrbaSelectDatabase drops the list when the database
 * changes, and OrbaBuildRIHList fills it from the record headers. Single entries are added, found
 * and removed by record number and database name. Every insertion, each step of a re-sort
 * included, goes through Insert, which orders entries under orba_sort_mode, so the mode must be
 * set before entries are inserted under it.
 */
#include "engine/artdb/ItemList.h"

#include <cstring>
#include <vector>

#include "engine/artdb/RecordByteOrder.h"
#include "engine/artdb/RecordFile.h"
#include "engine/artdb/RecordLayout.h"
#include "engine/artdb/ShiftJisCut.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"

namespace {

// The list grows 128 KB at a time, room for about 334 entries of 392 bytes.
constexpr std::size_t kListStep = 128 * 1024;
constexpr std::size_t kListHeader = sizeof(int32_t);

RIHItem* Items(void* list) {
  return list != nullptr ? reinterpret_cast<RIHItem*>(static_cast<char*>(list) + kListHeader) : nullptr;
}

int32_t Count(void* list) { return list != nullptr ? LoadInt32(list, 0) : 0; }

// Negative when a sorts before b under the mode.
int Compare(const RIHItem& a, const RIHItem& b, int16_t mode) {
  if (mode == 1) {
    // strncmp over the whole 64 bytes lets a name that fills its field without a terminator still
    // compare.
    const int c = std::strncmp(a.second_name, b.second_name, sizeof a.second_name);
    if (c != 0) return c;
  } else if (mode == 2 && a.item_number != b.item_number) {
    // Item numbers run descending, so 7 sorts before 3; equal numbers fall through to the name.
    return a.item_number > b.item_number ? -1 : 1;
  }
  return std::strncmp(a.name, b.name, sizeof a.name);
}

bool Insert(const RIHItem& item) {
  EngineGlobals* g = Engine();
  const int32_t count = Count(g->orba_item_list);
  void* list = GrowGlobalBlock(g->orba_item_list, kListHeader + (count + 1) * sizeof(RIHItem), kListStep);
  // When the block cannot grow, orba_item_list stays as it was and the entry is not added.
  if (list == nullptr) return false;
  g->orba_item_list = list;
  RIHItem* items = Items(list);
  int32_t at = 0;
  while (at < count && Compare(items[at], item, g->orba_sort_mode) <= 0) ++at;
  std::memmove(items + at + 1, items + at, (count - at) * sizeof(RIHItem));
  items[at] = item;
  StoreInt32(list, 0, count + 1);
  return true;
}

void FreeList(EngineGlobals* g) {
  FreeGlobalBlock(g->orba_item_list);
  g->orba_item_list = nullptr;
}

}  // namespace

int32_t ItemListCount() {
  const EngineGlobals* g = Engine();
  return g != nullptr ? Count(g->orba_item_list) : 0;
}

void OrbaSelectDatabase(const char* name) {
  EngineGlobals* g = Engine();
  if (std::strcmp(name, g->orba_database_name) == 0) return;
  CopyWholeCharacters(name, std::strlen(name), g->orba_database_name, sizeof g->orba_database_name);
  FreeGlobalBlock(g->orba_record);
  g->orba_record = nullptr;
  FreeList(g);
  g->orba_pseudo_folder = IsPseudoFolderName(name) ? 1 : 0;
  g->orba_record_number = -1;
}

void OrbaBuildRIHList(const char* database) {
  EngineGlobals* g = Engine();
  if (g->orba_pseudo_folder != 0) {
    if (g->orba_item_list == nullptr) {
      // A pseudo-folder has no records to read. An existing list is kept; otherwise a block
      // holding just the count header is made.
      g->orba_item_list = AllocGlobalBlock(kListHeader, kListStep);
    }
    return;
  }
  FreeList(g);
  RecordScan scan;
  if (scan.Open(database) != kNoErr) return;
  unsigned char header[kRecordPackedOne];
  int64_t offset = 0;
  int32_t size = 0;
  // i counts records in scan order and becomes each entry's record number. A header that cannot be
  // read ends the list there.
  for (int32_t i = 0; scan.Next(&offset, &size); ++i) {
    if (!scan.Read(offset, header, sizeof header)) break;
    OrbaAddItemRIHList(i, reinterpret_cast<const char*>(header + kRecordName),
                       reinterpret_cast<const char*>(header + kRecordSecondName), database,
                       SwapInt32(LoadInt32(header, kRecordItemNumber)));
  }
}

bool OrbaAddItemRIHList(int32_t record, const char* name, const char* secondName, const char* database,
                        int32_t itemNumber) {
  // The entry is zeroed first, so shorter names end in zeros and a 64-byte name fills its field
  // with no terminator.
  RIHItem item{};
  item.record = record;
  std::memcpy(item.name, name, strnlen(name, sizeof item.name));
  std::memcpy(item.second_name, secondName, strnlen(secondName, sizeof item.second_name));
  CopyWholeCharacters(database, std::strlen(database), item.database, sizeof item.database);
  item.item_number = itemNumber;
  return Insert(item);
}

bool OrbaRmvItemRIHList(int32_t record, const char* database) {
  const int32_t at = OrbaFindRIHItem(record, database);
  if (at < 0) return false;
  EngineGlobals* g = Engine();
  const int32_t count = Count(g->orba_item_list);
  RIHItem* items = Items(g->orba_item_list);
  // Later entries move down one slot, the freed last slot is zeroed, and the block keeps its size.
  std::memmove(items + at, items + at + 1, (count - at - 1) * sizeof(RIHItem));
  std::memset(items + count - 1, 0, sizeof(RIHItem));
  StoreInt32(g->orba_item_list, 0, count - 1);
  return true;
}

int32_t OrbaFindRIHItem(int32_t record, const char* database) {
  const EngineGlobals* g = Engine();
  const int32_t count = Count(g->orba_item_list);
  const RIHItem* items = Items(g->orba_item_list);
  for (int32_t i = 0; i < count; ++i) {
    if (items[i].record == record && std::strcmp(items[i].database, database) == 0) return i;
  }
  return -1;
}

int OrbaGetRIHItem(int32_t i, int32_t* record, char* database) {
  const EngineGlobals* g = Engine();
  if (i < 0 || i >= Count(g->orba_item_list)) return 0;
  const RIHItem& item = Items(g->orba_item_list)[i];
  *record = item.record;
  std::memcpy(database, item.database, sizeof item.database);
  return 1;
}

void OrbaSortRIHList(int16_t mode) {
  EngineGlobals* g = Engine();
  // The mode is stored before reinsertion because Insert sorts under orba_sort_mode.
  if (mode == g->orba_sort_mode) return;
  g->orba_sort_mode = mode;
  const int32_t count = Count(g->orba_item_list);
  if (count == 0) return;
  const RIHItem* items = Items(g->orba_item_list);
  // Entries are copied out, the count is set to 0 and each entry is inserted again, so entries
  // equal under the new mode keep their previous order.
  std::vector<RIHItem> all(items, items + count);
  StoreInt32(g->orba_item_list, 0, 0);
  for (const RIHItem& item : all) Insert(item);
}
