/*
 * Turns an inline object's source text into a database reference and an item, and uses them to
 * measure or place the stored item. OrbaGetBounds and OrbaPlaceArt both first split the reference
 * with SelectDatabaseFolder, which leaves the folder in orba_folder for the calls that follow.
 * They then look the item up with OrbaFindItem, and placement ends in the rebuild held by the seam
 * table.
 */
#include "engine/artdb/ItemReference.h"

#include <cstring>

#include "engine/artdb/ArtRebuild.h"
#include "engine/artdb/RecordFile.h"
#include "engine/artdb/RecordLayout.h"
#include "engine/artdb/ShiftJisCut.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/NumberFormat.h"

namespace {

constexpr std::size_t kReferenceSize = 512;  // a converted reference: 511 bytes and a NUL

// The seam starts with OrbaLoadArt. ArtDbCalls lets callers swap the entry, and ResetArtDbSeam
// copies these defaults back.
constexpr ArtDbSeam kDefaults = {OrbaLoadArt};
ArtDbSeam gSeam = kDefaults;

// Byte offset of the last c in a Shift-JIS text, stepping over trail bytes; -1 when absent.
int LastOf(const char* text, char c) {
  int last = -1;
  // Stepping by whole characters means a trail byte equal to c is never taken for it.
  for (int i = 0; text[i] != '\0'; i += CharacterLength(text + i, 0)) {
    if (text[i] == c) last = i;
  }
  return last;
}

// Takes the folder of a database reference into orba_folder (empty for the default folder) and
// its name into database (kDatabaseRefSize bytes). False for an empty name or a ".." component,
// which is refused before any folder is made.
bool SelectDatabaseFolder(const char* reference, char* database) {
  EngineGlobals* g = Engine();
  g->orba_folder[0] = '\0';
  database[0] = '\0';
  if (HasParentComponent(reference)) return false;
  const int slash = LastOf(reference, '\\');
  // "D:\art\Parts" sets orba_folder to "D:\art" and database to "Parts". "Parts" and "\sub\Parts"
  // have no folder part taken out and go whole into database.
  if (reference[0] == '\\' || slash < 0) {
    CopyWholeCharacters(reference, std::strlen(reference), database, kDatabaseRefSize);
  } else {
    CopyWholeCharacters(reference, static_cast<std::size_t>(slash), g->orba_folder, sizeof g->orba_folder);
    CopyWholeCharacters(reference + slash + 1, std::strlen(reference + slash + 1), database, kDatabaseRefSize);
  }
  return database[0] != '\0';
}

}  // namespace

ArtDbSeam& ArtDbCalls() { return gSeam; }

void ResetArtDbSeam() { gSeam = kDefaults; }

bool SplitOrbaItemRef(const char* source, int charset, char* databaseRef, char* item) {
  databaseRef[0] = item[0] = '\0';
  char text[kReferenceSize];
  if (IsUtf8Charset(charset)) {
    Utf8ToShiftJis(source, text, sizeof text);
  } else {
    CopyWholeCharacters(source, std::strlen(source), text, sizeof text);
  }
  // The last colon is used so a drive colon stays in the database part: "D:\art\Parts:#0" splits
  // into "D:\art\Parts" and "#0".
  const int colon = LastOf(text, ':');
  if (colon < 0) return false;
  CopyWholeCharacters(text, static_cast<std::size_t>(colon), databaseRef, kDatabaseRefSize);
  CopyWholeCharacters(text + colon + 1, std::strlen(text + colon + 1), item, kItemSize);
  return databaseRef[0] != '\0' && item[0] != '\0';
}

void OrbaGetBounds(const char* databaseRef, const char* item, double bounds[4]) {
  bounds[0] = bounds[1] = bounds[2] = bounds[3] = 0.0;
  char database[kDatabaseRefSize];
  if (!SelectDatabaseFolder(databaseRef, database)) return;
  const int32_t n = OrbaFindItem(database, item);
  if (n < 0) return;
  if (OrbaReadRecord(database, n, nullptr, kReadHeader, 1) != kNoErr) return;
  const void* record = Engine()->orba_record;
  if (record == nullptr) return;
  // Four 32-bit fixed-point values lie 4 bytes apart from kRecordBounds in the header that was
  // read into orba_record.
  for (int i = 0; i < 4; ++i) bounds[i] = FixedToReal(LoadInt32(record, kRecordBounds + 4 * static_cast<std::size_t>(i)));
}

int32_t OrbaPlaceArt(ArtHandle parent, const char* databaseRef, const char* item, int16_t alignment, double x,
                     double y) {
  char database[kDatabaseRefSize];
  if (!SelectDatabaseFolder(databaseRef, database)) return -1;
  const int32_t n = OrbaFindItem(database, item);
  if (n < 0) return -1;
  EngineGlobals* g = Engine();
  // These globals are set before the rebuild is called, since the rebuild reads the alignment and
  // target point from them rather than from its arguments.
  g->orba_alignment = alignment;
  g->orba_place_x = x;
  g->orba_place_y = y;
  return gSeam.LoadArt(parent, database, n);
}

void InitPlaceRequest(PlaceRequest* request) {
  request->placeMode = 0;
  request->oldArt = nullptr;
  request->newArt = nullptr;
  request->path = nullptr;
  request->parameter = 0;
  request->link = 0;
  request->reserved1 = request->reserved2 = request->reserved3 = 0;
}
