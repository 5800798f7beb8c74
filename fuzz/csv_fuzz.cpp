// Arbitrary bytes through the encoding test, the converters and the CSV store; a cell written
// must read back and leave the other records as they were.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "datamerge/common/CsvStore.h"
#include "datamerge/common/EncodingScan.h"
#include "datamerge/common/EncodingTally.h"
#include "datamerge/common/TextEncoding.h"

using namespace datamerge;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::vector<std::string> RawRecords(std::string_view text) {
  std::vector<std::string> raws;
  for (std::size_t pos = 0; pos < text.size();) {
    CsvRecordSpan span = ScanCsvRecord(text, pos);
    Check(span.next > pos && span.next <= text.size() && span.rawEnd <= span.next);
    if (span.RawLength() > 0) raws.emplace_back(text.substr(span.begin, span.RawLength()));
    pos = span.next;
  }
  return raws;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // First byte: where the value to write begins and which cell it goes to.
  const std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = data[0] % (all.size() + 1);
  const std::string_view text = all.substr(0, split), value = all.substr(split);

  int code = DetectTextEncoding(all);
  Check(code >= kEncodingUndecided && code <= kEncodingUtf8);
  Check(EucJpToShiftJis(all).size() <= all.size());
  Check(Iso2022JpToShiftJis(all).size() <= all.size());
  std::string decoded(all);
  DecodeToUtf8(decoded);

  // EUC-JP and JIS converted in pieces, as a file is read, give what the whole text gives.
  {
    const std::string_view whole = all.substr(0, std::min(all.find('\0'), all.size()));
    const std::size_t step = 1 + data[0] % 7;
    for (bool jis : {false, true}) {
      std::string out, carried;
      Iso2022JpMode mode = Iso2022JpMode::kSingle;
      for (std::size_t at = 0;;) {
        const std::size_t fresh = std::min(step, whole.size() - at);
        carried.append(whole.substr(at, fresh));
        at += fresh;
        const bool last = fresh == 0;
        const std::size_t used = jis ? Iso2022JpToShiftJisPiece(carried, last, mode, out)
                                     : EucJpToShiftJisPiece(carried, last, out);
        Check(used <= carried.size() && (last || carried.size() - used <= 2));
        carried.erase(0, used);
        if (last) break;
      }
      Check(out == (jis ? Iso2022JpToShiftJis(whole) : EucJpToShiftJis(whole)));
    }
  }

  // The same test fed in pieces of many sizes, as a file is read, with and without the
  // early verdict.
  const std::size_t piece = 1 + data[0] % 23;
  for (bool sized : {false, true}) {
    EncodingScan scan(sized ? all.size() : EncodingScan::kUnknownSize);
    std::string buffer;
    for (std::size_t at = 0, round = 0;; ++round) {
      const std::size_t fresh = std::min<std::size_t>(1 + data[round % size] % (piece + round % 5), all.size() - at);
      buffer.append(all.substr(at, fresh));
      at += fresh;
      const std::size_t taken = scan.Feed(buffer, fresh == 0);
      if (fresh == 0) break;
      Check(taken <= buffer.size() && buffer.size() - taken <= EncodingScan::kKeep);
      buffer.erase(0, taken);
    }
    Check(scan.Verdict() == code);
  }

  // The counts behind the test, 64 bytes a step, are those of a character a step; read in
  // pieces, they are those of the whole text (a piece's end cuts no character short).
  {
    const auto* p = reinterpret_cast<const unsigned char*>(all.data());
    long long sjisA = 0, sjisB = 0, utf8A = 0, utf8B = 0, straysA = 0, straysB = 0;
    bool throughoutA = true, throughoutB = true;
    std::size_t sjisAtA = 0, sjisAtB = 0, utf8AtA = 0, utf8AtB = 0;
    for (std::size_t to = 0; to < all.size();) {
      to = std::min(all.size(), to + piece * 7);
      const std::size_t n = std::min(all.size(), to + EncodingScan::kKeep);
      sjisAtA = TallyShiftJisPairs(p, sjisAtA, to, n, sjisA);
      sjisAtB = TallyShiftJisPairsPlain(p, sjisAtB, to, n, sjisB);
      utf8AtA = TallyUtf8(p, utf8AtA, to, n, utf8A, straysA, throughoutA);
      utf8AtB = TallyUtf8Plain(p, utf8AtB, to, n, utf8B, straysB, throughoutB);
      Check(sjisA == sjisB && utf8A == utf8B && straysA == straysB && throughoutA == throughoutB);
    }
    long long utf8Whole = 0, straysWhole = 0;
    bool throughoutWhole = true;
    TallyUtf8Plain(p, 0, all.size(), all.size(), utf8Whole, straysWhole, throughoutWhole);
    Check(utf8Whole == utf8A && straysWhole == straysA && throughoutWhole == throughoutA);
  }

  // The index's block walk finds what the record-at-a-time reading finds, whole and as the
  // text grows, refusals and all; the text repeated past the longest record refuses too.
  auto sameIndex = [](std::string_view t, std::size_t step) {
    CsvRecordIndexer blocks, plain;
    for (std::size_t size = 0;;) {
      size = std::min(t.size(), size + step);
      const bool last = size == t.size();
      const bool byBlocks = blocks.Extend(t.substr(0, size), last);
      Check(byBlocks == plain.ExtendPlain(t.substr(0, size), last));
      Check(blocks.Records().size() == plain.Records().size());
      if (!byBlocks) {
        Check(blocks.TooLongRecord() == plain.TooLongRecord());
        break;
      }
      if (last) break;
    }
    for (std::size_t r = 0; r < blocks.Records().size(); ++r) {
      const CsvRecordSpan a = blocks.Records().Span(r, t), b = plain.Records().Span(r, t);
      Check(a.begin == b.begin && a.rawEnd == b.rawEnd);
    }
  };
  for (const std::size_t step : {all.size(), piece, piece * 5 + 37}) sameIndex(all, step);
  if (data[0] & 0x80) {
    std::string repeated;
    while (repeated.size() <= kCsvRecordLimit) repeated += all;
    sameIndex(repeated, piece * 1000 + 1);
  }

  CsvStore store;
  const bool assigned = store.Assign(std::string(text));
  // The index made as the text grows finds what the whole text gives.
  const std::string_view cut = text.substr(0, text.find('\0'));
  CsvRecordIndexer indexer;
  bool grown = true;
  for (std::size_t size = 0; size < cut.size() && grown;) {
    size = std::min(cut.size(), size + piece);
    grown = indexer.Extend(cut.substr(0, size), false);
  }
  grown = grown && indexer.Extend(cut, true);
  Check(grown == assigned);
  if (!assigned) return 0;
  const std::size_t records = store.RecordCount();
  Check(indexer.Records().size() == records);
  for (std::size_t r = 0; r < records; ++r) {
    const CsvRecordSpan span = indexer.Records().Span(r, cut);
    const std::string_view raw = cut.substr(span.begin, span.RawLength());
    std::size_t pos = 0;
    for (std::size_t c = 0;; ++c) {
      auto cell = store.ReadCell(r, c);
      if (!cell) {
        Check(pos >= raw.size());
        break;
      }
      // Values read straight from the record are those the decoding gives.
      std::string value;
      const CsvCellSpan split = SplitCsvCell(raw, pos, &value);
      if (raw.substr(split.begin, split.end - split.begin) == "\"\"") value.clear();
      Check(*cell == value || (r == 0 && value.empty()));
      pos = split.next;
    }
  }
  if (records == 0) return 0;

  const std::size_t row = (data[0] >> 4) % records, column = data[0] & 3;
  const std::string value0(value.substr(0, value.find('\0')));
  const std::vector<std::string> before = RawRecords(*store.Text());
  if (!store.WriteCell(row, column, value0)) return 0;
  Check(store.RecordCount() == records);
  auto back = store.ReadCell(row, column);
  Check(back.has_value());
  // An empty title reads as its column's name.
  Check(*back == value0 || (row == 0 && value0.empty()));
  const std::vector<std::string> after = RawRecords(*store.Text());
  Check(after.size() == before.size());
  for (std::size_t r = 0; r < records; ++r) {
    if (r != row) Check(after[r] == before[r]);
  }
  return 0;
}
