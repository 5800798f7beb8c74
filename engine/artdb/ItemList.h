// The item list of the selected database (RIHList): one entry per record, kept sorted by name,
// by second name or by item number, in a global block held by orba_item_list.
#pragma once

#include <cstdint>

struct RIHItem {
  int32_t record;
  char name[64];
  char second_name[64];
  char database[256];
  int32_t item_number;
};

// Entries of the list, 0 when there is none.
int32_t ItemListCount();

// Selects a database for the list: nothing when it is already selected; else the record buffer
// and the list are dropped and orba_pseudo_folder says whether it is a pseudo-folder.
void OrbaSelectDatabase(const char* name);
// Reads the header of every record of the database into a new list; for a pseudo-folder only
// starts an empty list when there is none.
void OrbaBuildRIHList(const char* database);
// Inserts an entry before the first one that sorts after it under orba_sort_mode. Names are
// taken over their 64 bytes, the database cut to 255 bytes. False when memory runs out.
bool OrbaAddItemRIHList(int32_t record, const char* name, const char* secondName, const char* database,
                        int32_t itemNumber);
// Removes the entry that OrbaFindRIHItem finds; false when there is none.
bool OrbaRmvItemRIHList(int32_t record, const char* database);
// The first entry with this record number and database, -1 when absent.
int32_t OrbaFindRIHItem(int32_t record, const char* database);
// Entry i's record number and database (256 bytes): 1, or 0 when i is out of range.
int OrbaGetRIHItem(int32_t i, int32_t* record, char* database);
// Re-sorts the list under a new mode (0 name, 1 second name then name, 2 item number descending
// then name); nothing when the mode is unchanged.
void OrbaSortRIHList(int16_t mode);
