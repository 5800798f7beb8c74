/*
 * Checks how the engine finds and reads records in its record files. It covers splitting an item
 * reference into a database and an item, turning a database name into a file name and path parts,
 * and finding items by number or by name. It also covers reading a record in each mode, placing
 * art and the sortable item list. Each test writes record files through the scripted Windows
 * layer, calls the engine's functions and checks the engine globals and results. TearDown checks
 * that no file handle or memory block is left open, so every path, including failures, must
 * release what it took.
 */
#include "engine/artdb/RecordFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "RecordBuilder.h"
#include "engine/artdb/ArtRebuild.h"
#include "engine/artdb/ItemList.h"
#include "engine/artdb/ItemReference.h"
#include "engine/artdb/Lzss.h"
#include "engine/requests/EngineGlobals.h"
#include "win/testing/WinScript.h"

using namespace artdb_test;

namespace {

// A database named without a folder resolves here: WriteParts writes Parts.ORB here by default,
// and the tests then find it as "Parts" or "\Parts".
const std::string kOrbaFolder = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\ORBA";

// HostPath maps the Windows path onto the host file system. Parent folders are created first, so a
// test can write into a folder the engine has never seen. The bytes are written raw.
void WriteFile(const std::string& windowsPath, const std::string& bytes) {
  const auto path = win::WinScript::HostPath(windowsPath);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A record with one path between a pair of group markers. Only the right bound is set here, and
// the reader reports the bounds as {0, 100, right, 0}. For example, right 10 reads back as {0,
// 100, 10, 0}.
RecordBuilder Named(const std::string& name, double right = 50) {
  RecordBuilder b;
  b.name = name;
  b.bounds[2] = ToFixed(right);
  b.Add(MarkerElement("/ GroupArt")).Add(PathElement(2)).Add(MarkerElement("GroupArt /"));
  return b;
}

// Works on a copy and stores v byte-swapped, because stored records are big-endian. The caller's
// record stays unchanged.
Bytes WithStored32(Bytes r, std::size_t offset, int32_t v) {
  StoreInt32(r.data(), offset, SwapInt32(v));
  return r;
}

// The stored record with its packed section 1 replaced by a literal-only stream of n bytes.
Bytes WithSectionOneOf(const Bytes& stored, std::size_t n) {
  // The packed size of section 1, turned from stored order into native order. It is needed to find
  // where the bytes after section 1 begin.
  const int32_t p1 = SwapInt32(LoadInt32(stored.data(), kRecordPackedOne));
  std::string packed;
  // Every group of up to eight literal bytes is preceded by a 0xFF flag byte with all eight bits
  // set. For example, n = 65537 makes 8193 groups, 8192 full and one of a single byte, so the
  // packed size is 65537 + 8193.
  for (std::size_t i = 0; i < n; i += 8) {
    packed += '\xFF';
    packed += std::string(std::min<std::size_t>(8, n - i), 's');
  }
  // The bytes that follow the packed section 1, which are copied unchanged after the new stream.
  const std::size_t rest = stored.size() - kRecordHeaderSize - static_cast<std::size_t>(p1);
  Bytes r(kRecordHeaderSize + packed.size() + rest);
  std::memcpy(r.data(), stored.data(), kRecordHeaderSize);
  std::memcpy(r.data() + kRecordHeaderSize, packed.data(), packed.size());
  std::memcpy(r.data() + kRecordHeaderSize + packed.size(), stored.data() + kRecordHeaderSize + p1, rest);
  // The packed size and the record size in the header are rewritten to match the new layout.
  // Without this the reader would go by the old lengths and slice the record wrongly.
  StoreInt32(r.data(), kRecordPackedOne, SwapInt32(static_cast<int32_t>(packed.size())));
  StoreInt32(r.data(), kRecordSize, SwapInt32(static_cast<int32_t>(r.size())));
  return r;
}

// The fixture holds fresh engine globals for each test and checks that nothing leaks after it.
class RecordFileTest : public ::testing::Test {
 protected:
  // Order matters here: the scripted Windows layer is reset before the startup values fill g. g is
  // published as gPluginGlobals before any engine call, and the art-database seam goes back to its
  // defaults.
  void SetUp() override {
    win::WinScript::Reset();
    SetEngineStartupValues(*g);
    gPluginGlobals = g.get();
    ResetArtDbSeam();
  }
  // The record block and the item-list block are freed while g is still the live globals. Only
  // then is it cleared and the open handle count and live block count checked.
  void TearDown() override {
    FreeGlobalBlock(g->orba_record);
    FreeGlobalBlock(g->orba_item_list);
    ResetArtDbSeam();
    gPluginGlobals = nullptr;
    EXPECT_EQ(win::WinScript::OpenHandleCount(), 0u);
    EXPECT_EQ(win::WinScript::LiveBlockCount(), 0u);
  }
  // Writes the records as one record file named Parts.ORB in the given folder.
  void WriteParts(const std::vector<Bytes>& records, const std::string& folder = kOrbaFolder) {
    WriteFile(folder + "\\Parts.ORB", RecordFile(records));
  }
  // Reads record n into orba_record; null when no record was read.
  unsigned char* Read(int32_t n, int32_t mode, const std::string& database = "Parts", HostErr status = kNoErr) {
    EXPECT_EQ(OrbaReadRecord(database.c_str(), n, nullptr, mode, 1), status);
    return static_cast<unsigned char*>(g->orba_record);
  }
  // Copies out the four bounds OrbaGetBounds writes. When a lookup fails, the tests expect all
  // four to be zero.
  std::vector<double> Bounds(const char* reference, const char* item) {
    double b[4];
    OrbaGetBounds(reference, item, b);
    return {b[0], b[1], b[2], b[3]};
  }
  // Owned by the fixture, so each test starts from newly constructed globals.
  std::unique_ptr<EngineGlobals> g = std::make_unique<EngineGlobals>();
};

// The database is cut to 255 bytes and the item to 79 bytes. A two-byte character that would end
// past byte 255 is dropped whole, leaving 254 bytes. When the split fails, the part that was found
// is still written out, as the NoDatabase and NoItem cases show.
TEST_F(RecordFileTest, ItemReferencesSplitAtTheLastColon) {
  struct Case {
    const char* name;
    std::string source;
    int charset;
    bool ok;
    std::string database, item;
  } cases[] = {
      {"Plain", "Parts:Logo", 0, true, "Parts", "Logo"},
      {"LastColon", "A:B:C", 0, true, "A:B", "C"},
      {"Folder", "D:\\art\\Parts:#0", 0, true, "D:\\art\\Parts", "#0"},
      {"Quoted", "Parts:\"Logo\"", 0, true, "Parts", "\"Logo\""},
      {"NoColon", "Parts", 0, false, "", ""},
      {"NoDatabase", ":Logo", 0, false, "", "Logo"},
      {"NoItem", "Parts:", 0, false, "Parts", ""},
      {"LongPartsCut", std::string(300, 'd') + ":" + std::string(100, 'i'), 0, true, std::string(255, 'd'),
       std::string(79, 'i')},
      {"CutBetweenCharacters", std::string(254, 'd') + "\x82\xA0:" + "i", 0, true, std::string(254, 'd'), "i"},
      {"Utf8", "\xE9\x83\xA8\xE5\x93\x81:\xE3\x83\xAD\xE3\x82\xB4", 1, true, "\x95\x94\x95\x69", "\x83\x8D\x83\x53"},
  };
  for (const Case& c : cases) {
    char database[kDatabaseRefSize], item[kItemSize];
    // The result and both outputs are checked for every case, whether it succeeds or fails.
    EXPECT_EQ(SplitOrbaItemRef(c.source.c_str(), c.charset, database, item), c.ok) << c.name;
    EXPECT_EQ(std::string(database), c.database) << c.name;
    EXPECT_EQ(std::string(item), c.item) << c.name;
  }
}

// Mode 0 appends .ORB unless the name already ends in .ORB exactly; the match is case-sensitive,
// so "parts.orb" still gets the suffix. Mode 1 gives a leading backslash and .DAT. Names with a
// ".." component are refused. For example, 251 bytes plus ".ORB" makes 255 and fits, while 252
// bytes would make 256 and is refused.
TEST_F(RecordFileTest, FileNamesAndPaths) {
  struct Case {
    std::string database;
    int mode;
    std::string name;
  } cases[] = {
      {"Parts", 0, "Parts.ORB"},     {"Parts.ORB", 0, "Parts.ORB"},  {"parts.orb", 0, "parts.orb.ORB"},
      {"Parts", 1, "\\Parts.DAT"},   {"\\Parts", 1, "\\Parts.DAT"},  {"ORB", 0, "ORB.ORB"},
      {std::string(251, 'p'), 0, std::string(251, 'p') + ".ORB"},
      {std::string(252, 'p'), 0, ""},  // 256 bytes: refused
      {"..\\Parts", 0, ""},          {"\\sub\\..\\Parts", 1, ""},
      {"\x94\x4E\x95\x5C..", 0, "\x94\x4E\x95\x5C...ORB"},  // 年表..: the second byte of 表 is 0x5C
  };
  for (const Case& c : cases) {
    unsigned char name[kDatabaseFileNameSize];
    // The output is a length-prefixed string: name[0] holds the length, and 0 means refused. The
    // check also reads name + 1 as a C string, so a terminator follows.
    EXPECT_EQ(MakeDatabaseFileName(c.database.c_str(), name, c.mode), !c.name.empty()) << c.database;
    EXPECT_EQ(name[0], c.name.size()) << c.database;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1)), c.name) << c.database;
  }

  // At most three components are kept, so for \a\b\c\d the d is dropped. A path without a
  // backslash gives only a last component. Each component is cut to 79 bytes, but a two-byte
  // character that would cross the limit is dropped whole.
  struct Split {
    std::string path, first, second, last;
  } splits[] = {
      {"Parts", "", "", "Parts"},
      {"\\a", "", "", "a"},
      {"\\a\\b", "a", "", "b"},
      {"\\a\\b\\c\\d", "a", "b", "c"},
      {"\\" + std::string(100, 'x') + "\\b", std::string(79, 'x'), "", "b"},
      {"\\" + std::string(78, 'x') + "\x95\x94", std::string(), "", std::string(78, 'x')},
  };
  for (const Split& s : splits) {
    char first[kPathComponentSize], second[kPathComponentSize], last[kPathComponentSize];
    // Every output buffer is filled, including empty components.
    SplitDatabasePath(s.path.c_str(), first, second, last);
    EXPECT_EQ(std::string(first), s.first) << s.path;
    EXPECT_EQ(std::string(second), s.second) << s.path;
    EXPECT_EQ(std::string(last), s.last) << s.path;
  }
}

// "#n" picks a record by its 0-based number, while "#" and "#x" match nothing. A plain name
// matches the first record with exactly that name, and there is no prefix match. A leading quote
// opens a quoted name, with or without a closing quote.
TEST_F(RecordFileTest, ItemsByNumberQuotedOrPlainName) {
  WriteParts({Named("Logo", 10).Stored(), Named("Mark", 20).Stored(), Named("Logo", 30).Stored()});
  EXPECT_EQ(OrbaRecordCount("Parts"), 3);
  EXPECT_EQ(OrbaFindItem("Parts", "#0"), 0);
  EXPECT_EQ(OrbaFindItem("Parts", "#2"), 2);
  EXPECT_EQ(OrbaFindItem("Parts", "#"), -1);
  EXPECT_EQ(OrbaFindItem("Parts", "#x"), -1);
  EXPECT_EQ(OrbaFindItem("Parts", "Mark"), 1);
  EXPECT_EQ(OrbaFindItem("Parts", "Logo"), 0);  // the first of two
  EXPECT_EQ(OrbaFindItem("Parts", "\"Logo\""), 0);
  EXPECT_EQ(OrbaFindItem("Parts", "\"Mark"), 1);
  EXPECT_EQ(OrbaFindItem("Parts", "Log"), -1);
  EXPECT_EQ(OrbaFindItem("Missing", "Logo"), -1);
  // Searching and measuring leave orba_record untouched, because they read into their own buffer.
  EXPECT_EQ(g->orba_record, nullptr);  // the search reads into its own buffer

  EXPECT_EQ(Bounds("Parts", "#0"), (std::vector<double>{0, 100, 10, 0}));
  EXPECT_EQ(Bounds("Parts", "\"Logo\""), (std::vector<double>{0, 100, 10, 0}));
  // A leading backslash still resolves to the default folder.
  EXPECT_EQ(Bounds("\\Parts", "Mark"), (std::vector<double>{0, 100, 20, 0}));
  // A number past the count and a missing name both give all-zero bounds.
  EXPECT_EQ(Bounds("Parts", "#7"), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(Bounds("Parts", "Absent"), (std::vector<double>{0, 0, 0, 0}));
}

// Bytes 8 to 24 hold four big-endian 16.16 fixed values. 0x00640000 is 100 and 0x00320000 is 50,
// so the bounds read back as {0, 100, 50, 0}.
TEST_F(RecordFileTest, StoredBoundsAreBigEndianFixed) {
  const Bytes stored = Named("Logo").Stored();
  EXPECT_EQ(Bytes(stored.begin() + 8, stored.begin() + 24),
            (Bytes{0, 0, 0, 0, 0, 0x64, 0, 0, 0, 0x32, 0, 0, 0, 0, 0, 0}));
  WriteParts({stored});
  EXPECT_EQ(Bounds("Parts", "Logo"), (std::vector<double>{0, 100, 50, 0}));
}

// A folder in the reference is recorded in orba_folder only for that call. The next reference
// without a folder clears it and goes back to the default folder.
TEST_F(RecordFileTest, AnExplicitFolderLastsForOneReference) {
  WriteParts({Named("Logo", 10).Stored()});
  WriteParts({Named("Logo", 70).Stored()}, "D:\\art");
  EXPECT_EQ(Bounds("D:\\art\\Parts", "Logo")[2], 70);
  EXPECT_STREQ(g->orba_folder, "D:\\art");
  EXPECT_EQ(Bounds("Parts", "Logo")[2], 10);
  EXPECT_STREQ(g->orba_folder, "");
  EXPECT_EQ(Bounds("\\Parts", "Logo")[2], 10);
}

// Both "\" and "/" count as separators here. A refused reference gives zero bounds and a placement
// result of -1, and orba_folder stays empty.
TEST_F(RecordFileTest, ParentFoldersAreRefusedBeforeAnyFolderIsMade) {
  WriteParts({Named("Logo").Stored()});
  for (const char* reference : {"D:\\new\\..\\Parts", "..\\Parts", "\\..\\Parts", "D:\\new/..\\Parts"}) {
    EXPECT_EQ(Bounds(reference, "Logo"), (std::vector<double>{0, 0, 0, 0})) << reference;
    EXPECT_EQ(OrbaPlaceArt(nullptr, reference, "Logo", 4, 0, 0), -1) << reference;
    EXPECT_STREQ(g->orba_folder, "") << reference;
  }
  // The refusal comes before any folder is created, so D:\new must not exist afterwards.
  EXPECT_FALSE(std::filesystem::exists(win::WinScript::HostPath("D:\\new")));
  // A name that only contains two dots is a name.
  WriteParts({Named("Logo", 5).Stored()}, "D:\\a..b");
  EXPECT_EQ(Bounds("D:\\a..b\\Parts", "Logo")[2], 5);
  // So is one whose dots follow 表, whose second byte is a backslash's: the database 年表.. is
  // the file 年表...ORB.
  WriteFile(kOrbaFolder + "\\年表...ORB", RecordFile({Named("Logo", 6).Stored()}));
  EXPECT_EQ(Bounds("\x94\x4E\x95\x5C..", "Logo")[2], 6);
  // A real ".." component later in the same reference is still refused, which is why the bounds
  // read 0.
  EXPECT_EQ(Bounds("D:\\a..b\\\x94\x4E\x95\x5C..\\..\\Parts", "Logo")[2], 0);  // a ".." after it still climbs
}

// A ".." component begins after a separator that is a character of its own: the second byte of
// 表 is none.
TEST_F(RecordFileTest, ParentComponentsAreFoundCharacterByCharacter) {
  // The path is walked one character at a time, so the trail byte of a two-byte character never
  // counts as a separator. Only a component that is exactly ".." counts: "a..b", "..." and "." do
  // not. In "\x83\x5C/.." the "/" is its own character, so the ".." that follows it is a parent.
  struct Case {
    std::string path;
    bool parent;
  } cases[] = {
      {"..", true},
      {"a\\..\\b", true},
      {"a/..", true},
      {"\x94\x4E\x95\x5C..", false},     // 年表..
      {"\x94\x4E\x95\x5C..\\x", false},  // 年表..\x
      {"\x95\x5C\\..\\x", true},         // 表\..\x
      {"\x83\x5C/..", true},             // ソ/..
      {"a..b\\...\\.", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HasParentComponent(c.path.c_str()), c.parent) << c.path;
}

// A 64-byte name fills its field with no terminator, so the compare must stop at the end of the
// field. One extra byte must not match. The record after it must still be found, which shows the
// field was not overrun.
TEST_F(RecordFileTest, NamesOfSixtyFourBytesAreReadWithinTheirField) {
  const std::string full(64, 'n');
  WriteParts({Named(full).Stored(), Named("Logo").Stored()});
  EXPECT_EQ(OrbaFindItem("Parts", full.c_str()), 0);
  EXPECT_EQ(OrbaFindItem("Parts", (full + "x").c_str()), -1);
  EXPECT_EQ(OrbaFindItem("Parts", "Logo"), 1);
}

// An empty file and a two-byte file are both too short for the 4-byte count, and a missing file
// has none. Each one gives a count of 0, a null read and orba_record_number -1.
TEST_F(RecordFileTest, ZeroLengthAndMissingFilesHoldNoRecords) {
  WriteFile(kOrbaFolder + "\\Empty.ORB", "");
  WriteFile(kOrbaFolder + "\\Short.ORB", std::string("\0\0", 2));
  for (const char* database : {"Empty", "Short", "Missing"}) {
    EXPECT_EQ(OrbaRecordCount(database), 0) << database;
    EXPECT_EQ(Read(0, kReadWholeRecord, database), nullptr) << database;
    EXPECT_EQ(g->orba_record_number, -1);
  }
}

// One record is read in each mode from the second record of the file.
TEST_F(RecordFileTest, ReadModes) {
  RecordBuilder b = Named("Logo");
  b.Add(TextElement(1, {2})).Add(MeshElement(1, 1, {{{1, 1}}}));
  const Bytes stored = b.Stored(), native = b.Native();
  WriteParts({Named("First").Stored(), stored});

  // 428: the header in native order, the packed sizes as stored.
  unsigned char* r = Read(1, kReadHeader);
  // ASSERT stops the test before a null record would be dereferenced.
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(g->orba_record_number, 1);
  EXPECT_EQ(LoadInt32(r, kRecordSize), static_cast<int32_t>(stored.size()));
  // Five elements: the marker, the path and the marker that Named adds, plus the text and the
  // mesh.
  EXPECT_EQ(LoadInt32(r, kRecordElementCount), 5);
  EXPECT_EQ(LoadInt32(r, kRecordItemNumber), 7);
  EXPECT_TRUE(Bytes(r + kRecordPackedOne, r + kRecordMinimum) ==
              Bytes(stored.begin() + kRecordPackedOne, stored.begin() + kRecordMinimum));
  // The byte just past the header is cleared.
  EXPECT_EQ(r[kRecordMinimum], 0);

  // 65,964: section 1 unpacked, no element list.
  r = Read(1, kReadSectionOne);
  ASSERT_NE(r, nullptr);
  // The record size then reports the full buffer, and the packed size of section 1 reads 0.
  EXPECT_EQ(LoadInt32(r, kRecordSize), static_cast<int32_t>(kRecordBufferSize));
  EXPECT_EQ(LoadInt32(r, kRecordPackedOne), 0);
  EXPECT_TRUE(Bytes(r + kRecordHeaderSize, r + kElementListOffset) == b.sectionOne);

  // 0: both sections unpacked, every element native.
  r = Read(1, kReadWholeRecord);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(LoadInt32(r, kRecordSize), static_cast<int32_t>(native.size()));
  // The whole record must equal the builder's native form byte for byte.
  EXPECT_TRUE(Bytes(r, r + native.size()) == native);

  // A prefix: that many bytes and the header swapped.
  r = Read(1, 500);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(LoadInt32(r, kRecordSize), static_cast<int32_t>(stored.size()));
  EXPECT_TRUE(Bytes(r + kRecordHeaderSize, r + 500) == Bytes(stored.begin() + kRecordHeaderSize, stored.begin() + 500));
  // The prefix is followed by a zero byte.
  EXPECT_EQ(r[500], 0);

  // Into a caller's buffer: orba_record stays as it was.
  void* buffer = AllocRecordBuffer();
  bool held = false;
  // held reports whether the caller's buffer now holds the record.
  EXPECT_EQ(OrbaReadRecord("Parts", 1, &buffer, kReadWholeRecord, 1, &held), kNoErr);
  EXPECT_TRUE(held);
  EXPECT_TRUE(Bytes(static_cast<unsigned char*>(buffer), static_cast<unsigned char*>(buffer) + native.size()) == native);
  // The global record keeps the block from the prefix read.
  EXPECT_EQ(g->orba_record, r);
  FreeGlobalBlock(buffer);
}

// Tells whether a case is expected to leave a record in orba_record.
enum Outcome { kNone, kRead };

struct CorruptCase {
  const char* name;
  std::string file;
  int32_t n;
  int32_t mode;
  Outcome outcome;
  bool headerOnly = false;  // the header alone still reads: bounds are measured
  bool damaged = false;     // the records end before the file's count reaches n
};

// Each case writes its own Parts.ORB and checks four things: the read status (damaged or not),
// whether a record was read, the record number, and whether the header alone can still be
// measured.
TEST_F(RecordFileTest, CorruptRecordFiles) {
  const Bytes good = Named("Logo").Stored();
  const std::string two = RecordFile({good, good});
  // The packed size of section 1 in native order. The PackedTwoPastTheRecord case uses it to make
  // section 2 reach exactly one record size past section 1.
  const int32_t p1 = SwapInt32(LoadInt32(good.data(), kRecordPackedOne));
  const int32_t size = static_cast<int32_t>(good.size());
  auto file = [](const Bytes& r) { return RecordFile({r}); };
  std::string countBeyond = two;
  // The count is a big-endian 32-bit value at byte 0, so setting byte 3 claims five records in a
  // file that holds two.
  countBeyond[3] = 5;
  // A header that claims a packed section 1 above 2 MB, with the bytes to back it.
  Bytes huge = WithStored32(WithStored32(good, kRecordPackedOne, 3 * 1024 * 1024), kRecordPackedTwo, 0);
  huge.resize(kRecordMinimum + 3 * 1024 * 1024);
  huge = WithStored32(huge, kRecordSize, static_cast<int32_t>(huge.size()));

  const CorruptCase cases[] = {
      {"Good", file(good), 0, kReadWholeRecord, kRead},
      {"SecondOfTwo", two, 1, kReadWholeRecord, kRead},
      {"Truncated", two.substr(0, two.size() - 10), 1, kReadWholeRecord, kNone, false, true},
      {"TruncatedInTheHeader", two.substr(0, 200), 0, kReadHeader, kNone, false, true},
      {"CountBeyondTheRecords", countBeyond, 3, kReadWholeRecord, kNone, false, true},
      {"CountBeyondKeepsTheOthers", countBeyond, 1, kReadWholeRecord, kRead},
      {"NumberPastTheCount", two, 2, kReadWholeRecord, kNone},
      {"NegativeNumber", two, -1, kReadWholeRecord, kNone},
      {"SizeZero", file(WithStored32(good, kRecordSize, 0)), 0, kReadHeader, kNone, false, true},
      {"SizeMinusOne", file(WithStored32(good, kRecordSize, -1)), 0, kReadHeader, kNone, false, true},
      {"SizeSeven", file(WithStored32(good, kRecordSize, 7)), 0, kReadHeader, kNone, false, true},
      {"SizeHuge", file(WithStored32(good, kRecordSize, 0x7FFFFFFF)), 0, kReadHeader, kNone, false, true},
      {"SizeZeroHidesTheNext", RecordFile({WithStored32(good, kRecordSize, 0), good}), 1, kReadHeader, kNone, false, true},
      {"PackedOnePastTheRecord", file(WithStored32(good, kRecordPackedOne, size)), 0, kReadSectionOne, kNone},
      {"PackedOneNegative", file(WithStored32(good, kRecordPackedOne, -4)), 0, kReadWholeRecord, kNone},
      {"PackedTwoPastTheRecord", file(WithStored32(good, kRecordPackedTwo, size - p1)), 0, kReadWholeRecord, kNone},
      {"PackedOneAboveTwoMegabytes", file(huge), 0, kReadSectionOne, kNone, true},
      {"PackedOneAboveTwoMegabytesWhole", file(huge), 0, kReadWholeRecord, kNone, true},
      {"SectionOneShort", file(WithSectionOneOf(good, 65535)), 0, kReadSectionOne, kNone, true},
      {"SectionOneLong", file(WithSectionOneOf(good, 65537)), 0, kReadWholeRecord, kNone, true},
      {"SectionOneExact", file(WithSectionOneOf(good, 65536)), 0, kReadWholeRecord, kRead},
  };
  for (const CorruptCase& c : cases) {
    WriteFile(kOrbaFolder + "\\Parts.ORB", c.file);
    // A plain miss, such as a negative number or one past the count, returns kNoErr. Only a file
    // whose bytes end before the wanted record reports damage.
    unsigned char* r = Read(c.n, c.mode, "Parts", c.damaged ? kDamagedRecordFileErr : kNoErr);
    EXPECT_EQ(r != nullptr, c.outcome == kRead) << c.name;
    EXPECT_EQ(g->orba_record_number, c.outcome == kRead ? c.n : -1) << c.name;
    // Bounds come from the header alone, so a header that still reads gives a top of 100 even when
    // the rest of the record fails.
    const bool measured = c.outcome == kRead || c.headerOnly;
    EXPECT_EQ(Bounds("Parts", ("#" + std::to_string(c.n)).c_str())[1], measured ? 100 : 0) << c.name;
  }
}

// A count that claims more records than the file holds: every read and search stops at the
// records there are and says the file is damaged; a search is one walk of the file.
TEST_F(RecordFileTest, ACountPastTheRecordsIsBoundedAndReportedAsDamage) {
  const Bytes logo = Named("Logo").Stored(), mark = Named("Mark").Stored();
  for (int32_t claimed : {100000, 0x7FFFFFFF}) {
    std::string file = RecordFile({logo, mark});
    // The real count is overwritten with the claimed one, in big-endian order.
    StoreInt32(file.data(), 0, SwapInt32(claimed));
    WriteFile(kOrbaFolder + "\\Parts.ORB", file);
    // Every record takes at least kRecordMinimum bytes after the 4-byte count. The count reported
    // is therefore limited to the most records the file's bytes could hold.
    const int32_t room = static_cast<int32_t>((file.size() - 4) / kRecordMinimum);
    EXPECT_EQ(OrbaRecordCount("Parts"), room) << claimed;
    EXPECT_EQ(OrbaFindItem("Parts", "Mark"), 1) << claimed;
    EXPECT_EQ(OrbaFindItem("Parts", "Missing"), -1) << claimed;
    EXPECT_NE(Read(1, kReadHeader), nullptr) << claimed;
    EXPECT_EQ(Read(2, kReadHeader, "Parts", kDamagedRecordFileErr), nullptr) << claimed;
    // Asking for the last record the file claims fails as damage instead of running off the end of
    // the file.
    EXPECT_EQ(Read(claimed - 1, kReadHeader, "Parts", kDamagedRecordFileErr), nullptr) << claimed;
    EXPECT_EQ(Bounds("Parts", "Missing")[2], 0) << claimed;
    EXPECT_EQ(OrbaPlaceArt(nullptr, "Parts", "Missing", 4, 0, 0), -1) << claimed;
  }
}

// With the default folder absent, counting, searching, reading and measuring must all fail without
// creating it.
TEST_F(RecordFileTest, ReadingMakesNoFolder) {
  const auto orba = win::WinScript::HostPath(kOrbaFolder);
  ASSERT_FALSE(std::filesystem::exists(orba));
  EXPECT_EQ(OrbaRecordCount("Parts"), 0);
  EXPECT_EQ(OrbaFindItem("Parts", "Logo"), -1);
  EXPECT_EQ(Read(0, kReadWholeRecord), nullptr);
  EXPECT_EQ(Bounds("Parts", "#0")[2], 0);
  EXPECT_FALSE(std::filesystem::exists(orba));
}

// Elements 0 to 5 are: a marker, a path, a marker, a text element, a mesh element and a path. A
// bad size field ends the walk, leaving that element and all that follow in stored order. A count
// inside an element that is too large turns the element into a kSkippedElement, and the walk goes
// on.
TEST_F(RecordFileTest, ElementsThatDoNotFitEndTheWalkOrAreSkipped) {
  RecordBuilder b = Named("Logo");  // marker, path, marker
  b.Add(TextElement(1, {2})).Add(MeshElement(1, 1, {{{1, 1}}})).Add(PathElement(1));
  const Bytes native = b.Native();
  std::vector<std::size_t> at = {kElementListOffset};
  // at[e] is where element e starts in the record, and the last entry is where the list ends.
  for (const Bytes& e : b.elements) at.push_back(at.back() + e.size());

  struct Case {
    const char* name;
    std::size_t element;
    std::size_t field;
    int32_t value;
    bool sixteen;
    int skipped;  // the element made a kSkippedElement, or -1
    int ends;     // the first element left as stored, or -1
  } cases[] = {
      {"SizeZero", 1, kElementSizeField, 0, false, -1, 1},
      {"SizeNegative", 1, kElementSizeField, -28, false, -1, 1},
      {"SizeOverlong", 3, kElementSizeField, 0x7FFFFF00, false, -1, 3},
      {"SizePastTheListByOne", 5, kElementSizeField, static_cast<int32_t>(b.elements[5].size() + 1), false, -1, 5},
      {"HugeRunCount", 3, kTextRunCount, 0x7FFF, true, 3, -1},
      {"HugeBlockCount", 3, kTextBlockCount, 0x7FFF, true, 3, -1},
      {"HugeMeshI", 4, kMeshI, 0x7FFFFFFF, false, 4, -1},
      {"HugeMeshJ", 4, kMeshJ, 0x01000000, false, 4, -1},
      {"HugeMeshNodes", 4, kMeshNodeCount, 0x7FFFFFFF, false, 4, -1},
  };
  for (const Case& c : cases) {
    const std::size_t offset = at[c.element] + c.field;
    // The callback writes the bad value in stored byte order into the record before it is stored.
    WriteParts({b.Stored([&](unsigned char* r) {
      if (c.sixteen) {
        StoreInt16(r, offset, SwapInt16(static_cast<int16_t>(c.value)));
      } else {
        StoreInt32(r, offset, SwapInt32(c.value));
      }
    })});
    unsigned char* r = Read(0, kReadWholeRecord);
    ASSERT_NE(r, nullptr) << c.name;
    // Where the stored bytes begin. When nothing ends the walk, this is the end of the list, so
    // every element is checked.
    const std::size_t firstStored = c.ends >= 0 ? at[c.ends] : at.back();
    // Everything before the element that ends the walk is native; a skipped one only by its header.
    for (std::size_t e = 0; e + 1 < at.size() && at[e] < firstStored; ++e) {
      // A skipped element is checked only by its header: its type becomes kSkippedElement and its
      // size is kept, so the walk can step over it.
      const std::size_t from = at[e] + (static_cast<int>(e) == c.skipped ? kElementHeaderSize : 0);
      if (static_cast<int>(e) == c.skipped) {
        EXPECT_EQ(LoadInt32(r, at[e]), kSkippedElement) << c.name;
        EXPECT_EQ(LoadInt32(r, at[e] + kElementSizeField), static_cast<int32_t>(b.elements[e].size())) << c.name;
        continue;
      }
      EXPECT_TRUE(Bytes(r + from, r + at[e + 1]) == Bytes(native.begin() + from, native.begin() + at[e + 1]))
          << c.name << " element " << e;
    }
    if (c.ends >= 0) {
      // The element that ends the walk still holds its type in stored order, which is the native
      // type byte-swapped.
      EXPECT_EQ(LoadInt32(r, firstStored + kElementType), SwapInt32(LoadInt32(native.data(), firstStored))) << c.name;
    }
  }
}

// The first record's section 1 is a 100-byte literal stream, so it cannot be unpacked. The search
// passes it by and finds record 1, whose right bound is 20.
TEST_F(RecordFileTest, TheSearchComparesOnlyRecordsItRead) {
  // The first "Logo" cannot be unpacked: its header was read into the buffer, but it is no record.
  WriteParts({WithSectionOneOf(Named("Logo", 10).Stored(), 100), Named("Logo", 20).Stored()});
  EXPECT_EQ(OrbaFindItem("Parts", "Logo"), 1);
  EXPECT_EQ(Bounds("Parts", "Logo")[2], 20);
}

TEST_F(RecordFileTest, MemoryThatRunsOutLeavesNoRecord) {
  WriteParts({Named("Logo").Stored()});
  // Each of the first four allocations fails in turn. Either the read still completes and reports
  // record 0, or it leaves no record and -1. TearDown then checks that no block leaked.
  for (unsigned nth = 1; nth <= 4; ++nth) {
    win::WinScript::FailAllocations(nth);
    OrbaReadRecord("Parts", 0, nullptr, kReadWholeRecord, 1);
    win::WinScript::ClearFailures();
    if (g->orba_record != nullptr) {
      EXPECT_EQ(g->orba_record_number, 0) << nth;
    } else {
      EXPECT_EQ(g->orba_record_number, -1) << nth;
    }
  }
  // A caller's buffer that cannot grow stays the caller's.
  void* buffer = AllocRecordBuffer();
  bool held = true;
  win::WinScript::FailAllocations(1);
  // The buffer starts too small to grow, and the first allocation fails. held turns false, but the
  // block still belongs to the caller, who frees it.
  OrbaReadRecord("Parts", 0, &buffer, kReadWholeRecord, 1, &held);
  win::WinScript::ClearFailures();
  EXPECT_FALSE(held);
  EXPECT_NE(buffer, nullptr);
  FreeGlobalBlock(buffer);
}

// The seam's LoadArt is replaced by a lambda that captures nothing, so what it receives is passed
// out through the function-local statics.
TEST_F(RecordFileTest, PlacementStoresAlignmentAndPointAndRebuildsTheRecord) {
  WriteParts({Named("Mark").Stored(), Named("Logo").Stored()});
  static std::string database;
  static int32_t record;
  ArtDbCalls().LoadArt = [](ArtHandle, const char* name, int32_t n) {
    database = name;
    record = n;
    return 0;
  };
  EXPECT_EQ(OrbaPlaceArt(nullptr, "Parts", "Logo", 8, 12.5, -3), 0);
  EXPECT_EQ(database, "Parts");
  // Logo is the second record, so LoadArt gets record number 1.
  EXPECT_EQ(record, 1);
  EXPECT_EQ(g->orba_alignment, 8);
  EXPECT_EQ(g->orba_place_x, 12.5);
  EXPECT_EQ(g->orba_place_y, -3);
  EXPECT_EQ(OrbaPlaceArt(nullptr, "Parts", "Absent", 4, 0, 0), -1);
  // A reference that names no record is refused before LoadArt is called.
  EXPECT_EQ(OrbaPlaceArt(nullptr, "Parts", "#", 4, 0, 0), -1);
  // Without a stand-in the default is only checked to be the rebuild (its own tests drive it).
  ResetArtDbSeam();
  EXPECT_EQ(ArtDbCalls().LoadArt, &OrbaLoadArt);

  PlaceRequest request;
  // Filling the request with 0xAB first proves that each field below was written by
  // InitPlaceRequest and was not zero by chance.
  std::memset(&request, 0xAB, sizeof request);
  InitPlaceRequest(&request);
  EXPECT_EQ(request.placeMode, 0);
  EXPECT_EQ(request.oldArt, nullptr);
  EXPECT_EQ(request.newArt, nullptr);
  EXPECT_EQ(request.path, nullptr);
  EXPECT_EQ(request.parameter, 0);
  EXPECT_EQ(request.link, 0);
  EXPECT_EQ(request.reserved1, 0);
  EXPECT_EQ(request.reserved2, 0);
  EXPECT_EQ(request.reserved3, 0);
}

// After a build the list is in name order: Alpha, Beta, then Gamma. Order 1 sorts by the second
// names x, y and z, which gives Gamma, Alpha, Beta, that is records 2, 1, 0. Order 0 goes back to
// name order.
TEST_F(RecordFileTest, ItemListSortsByTheChosenOrder) {
  RecordBuilder b = Named("Beta"), c = Named("Alpha"), d = Named("Gamma");
  b.secondName = "z";
  c.secondName = "y";
  d.secondName = "x";
  b.itemNumber = 1;
  c.itemNumber = 2;
  d.itemNumber = 3;
  WriteParts({b.Stored(), c.Stored(), d.Stored()});
  OrbaSelectDatabase("Parts");
  EXPECT_EQ(g->orba_pseudo_folder, 0);
  OrbaBuildRIHList("Parts");
  auto order = [] {
    std::vector<int32_t> records;
    int32_t record;
    char database[256];
    // Reads entries from position 0 until OrbaGetRIHItem returns 0.
    for (int32_t i = 0; OrbaGetRIHItem(i, &record, database) != 0; ++i) records.push_back(record);
    return records;
  };
  EXPECT_EQ(order(), (std::vector<int32_t>{1, 0, 2}));
  OrbaSortRIHList(1);
  EXPECT_EQ(order(), (std::vector<int32_t>{2, 1, 0}));
  OrbaSortRIHList(2);
  EXPECT_EQ(order(), (std::vector<int32_t>{2, 1, 0}));
  OrbaSortRIHList(0);
  // Record 0 of Parts, Beta, is at position 1 in name order.
  EXPECT_EQ(OrbaFindRIHItem(0, "Parts"), 1);
  EXPECT_EQ(OrbaFindRIHItem(0, "Other"), -1);
  EXPECT_TRUE(OrbaRmvItemRIHList(0, "Parts"));
  // Removing the same record a second time finds nothing.
  EXPECT_FALSE(OrbaRmvItemRIHList(0, "Parts"));
  EXPECT_EQ(order(), (std::vector<int32_t>{1, 2}));
  // For a real database the count still comes from the file, not from the list.
  EXPECT_EQ(OrbaRecordCount("Parts"), 3);

  // A pseudo-folder counts the entries of the list.
  OrbaSelectDatabase("\\\x8C\x9F\x8D\xF5\x8C\x8B\x89\xCA");
  // Selecting the pseudo-folder also clears the item list.
  EXPECT_EQ(g->orba_pseudo_folder, 1);
  EXPECT_EQ(g->orba_item_list, nullptr);
  OrbaBuildRIHList("\\\x8C\x9F\x8D\xF5\x8C\x8B\x89\xCA");
  EXPECT_EQ(OrbaRecordCount("\\\x8C\x9F\x8D\xF5\x8C\x8B\x89\xCA"), 0);
  EXPECT_TRUE(OrbaAddItemRIHList(4, "Found", "", "Parts", 0));
  // Adding one entry raises the pseudo-folder's count from 0 to 1.
  EXPECT_EQ(OrbaRecordCount("\\\x8C\x9F\x8D\xF5\x8C\x8B\x89\xCA"), 1);
}

}  // namespace
