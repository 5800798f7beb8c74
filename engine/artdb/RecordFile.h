// Record files of the art database: FOLDER\DB.ORB holds a big-endian record count and the records
// back to back, each as long as its own size field. Reading finds a record by walking the sizes
// from the first; every size, offset and count is checked against the bytes the file holds, and a
// record whose header does not add up is no record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/Errors.h"
#include "sdk/FourCC.h"

// Bytes of a name built by MakeDatabaseFileName: a length byte, at most 255 characters, a NUL.
inline constexpr std::size_t kDatabaseFileNameSize = 257;
// Components of SplitDatabasePath: at most 79 bytes and a NUL.
inline constexpr std::size_t kPathComponentSize = 80;

// The status of a read that the record file's own count sends past the records it holds: the
// file is damaged. Searches and placements then find nothing.
inline constexpr HostErr kDamagedRecordFileErr = FourCC('O', 'R', 'B', '?');

// Read modes of OrbaReadRecord besides the prefix lengths 9 ... size - 1.
inline constexpr int32_t kReadWholeRecord = 0;
inline constexpr int32_t kReadHeader = 428;
inline constexpr int32_t kReadSectionOne = 65964;

// Receives the trace texts of reads and rebuilds; it keeps nothing.
void OrbaTrace(const char* text);

// Whether a Shift-JIS path has a ".." component (between backslashes, slashes or the ends). The
// path is read a character at a time: the second byte of 表 (0x5C) ends no component.
bool HasParentComponent(const char* path);

// A zero-filled global block of 65,964 bytes with room for 2 MB, its size field set to 65,964;
// null when no memory can be had.
void* AllocRecordBuffer();

// Writes the length-prefixed name into name (kDatabaseFileNameSize bytes): mode 0 the record file
// name, mode 1 the link folder name (a backslash before it unless it has one). ".ORB" or ".DAT" is
// appended unless the name already ends in it, compared with case. False, with an empty name, when
// the name would pass 255 bytes or has a ".." component.
bool MakeDatabaseFileName(const char* database, unsigned char* name, int mode);

// Splits \a\b\c into its first three components (kPathComponentSize bytes each, cut between
// characters): one goes to last, two to first and last, three to first, second and last. A path
// without a leading backslash goes whole into last (cut the same way).
void SplitDatabasePath(const char* path, char* first, char* second, char* last);

// Whether the last component of a database name is one of the two pseudo-folder names.
bool IsPseudoFolderName(const char* database);

// The record count of a database: the item list's entry count for a pseudo-folder, 0 for a
// missing or short file; never more than the file's size can hold.
int32_t OrbaRecordCount(const char* database);

// Reads record n of a database into the caller's block held at *buffer, or, with buffer null, into
// a new block that becomes orba_record (whatever that held is freed first). Modes: 428 the header
// and the 4 bytes after it; 65,964 the header and section 1, unpacked; 0 the whole record, both
// sections unpacked; 9 ... size - 1 that many leading bytes. With swap, the header ends in native
// order (416 and 420 as stored in modes 428 and the prefix modes) and in mode 0 every element too.
// held (optional) receives whether a record was read. Returns the art database folder's status,
// not whether the record was found, or kDamagedRecordFileErr when record n is below the file's
// count but the records end before it.
HostErr OrbaReadRecord(const char* database, int32_t n, void** buffer, int32_t mode, int16_t swap,
                       bool* held = nullptr);

// The number of the record named by item ("#n", a name in double quotes, or a plain name; the
// first of several matches), -1 when there is none or a read fails. A name search walks the file
// once.
int32_t OrbaFindItem(const char* database, const char* item);

// kDamagedRecordFileErr when a read or a search since the last call found nothing because its
// record file ends before the records its count claims, else kNoErr; the next call starts anew.
// A compose run answers with it, so that the damage is told and not only drawn as a missing item.
HostErr TakeRecordFileDamage();

// An open record file, walked record by record. Closed when it goes.
class RecordScan {
 public:
  RecordScan() = default;
  RecordScan(const RecordScan&) = delete;
  RecordScan& operator=(const RecordScan&) = delete;
  ~RecordScan();

  // Opens the database's record file and reads its count, bounded by the records of the smallest
  // size that the file could hold. The folder's status; a missing file or a failing name is no
  // error and gives no records. No folder is made.
  HostErr Open(const char* database);
  // Opens a record file by its path (system code page); false when it cannot be opened.
  bool OpenFile(const char* path);
  int32_t Count() const { return count_; }
  // The count as the file states it, before it is bounded.
  int32_t ClaimedCount() const { return claimed_; }
  int64_t FileSize() const { return fileSize_; }
  // Whether the file's count claims records that the file does not hold: set by Open for a count
  // past the file's size, by Next at the first record that does not fit.
  bool Damaged() const { return damaged_; }
  // Steps to the next record: its file offset and size (at least 428, within the file). False at
  // the end of the records or at the first record that does not fit the file.
  bool Next(int64_t* offset, int32_t* size);
  // Reads length bytes from offset; false when fewer were read.
  bool Read(int64_t offset, void* destination, std::size_t length) const;

 private:
  int file_ = -1;
  int64_t fileSize_ = 0;
  int32_t count_ = 0;
  int32_t claimed_ = 0;
  int32_t index_ = 0;
  int64_t next_ = 4;
  bool damaged_ = false;
};
