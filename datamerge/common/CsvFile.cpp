// Reading and writing CSV files through the Windows file calls.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

#include "datamerge/common/CsvStore.h"
#include "datamerge/common/EncodingScan.h"
#include "datamerge/common/TextEncoding.h"
#include "frame/ReplaceFile.h"
#include "frame/text/CodePageText.h"

namespace datamerge {

namespace {

constexpr UINT kChunk = 1u << 20;
// Files are read through a buffer of this size, small enough to stay in the cache while
// its bytes are tested and converted.
constexpr std::size_t kPiece = 64 * 1024;

// A file opened for one load; closed however the load ends.
class LoadedFile {
 public:
  explicit LoadedFile(const char* path) : file_(path != nullptr ? _lopen(path, OF_READ) : HFILE_ERROR) {}
  ~LoadedFile() {
    if (file_ != HFILE_ERROR) _lclose(file_);
  }
  LoadedFile(const LoadedFile&) = delete;
  LoadedFile& operator=(const LoadedFile&) = delete;

  bool IsOpen() const { return file_ != HFILE_ERROR; }
  // The size the file has now, or unknown.
  std::uint64_t Size() {
    const LONG size = _llseek(file_, 0, FILE_END);
    _llseek(file_, 0, FILE_BEGIN);
    return size >= 0 ? static_cast<std::uint64_t>(size) : EncodingScan::kUnknownSize;
  }
  bool Rewind() { return _llseek(file_, 0, FILE_BEGIN) == 0; }

  // Reads the file from where it stands to its end a piece at a time, handing the bytes to
  // take(bytes, count, fresh, last): fresh of them are new, and take returns how many of
  // them it used; the others are given again before the next piece. False on a read error
  // or when take returns more than count (it stops the reading).
  template <typename Take>
  bool ReadPieces(std::string& buffer, Take&& take) {
    std::size_t kept = 0;
    for (;;) {
      if (buffer.size() < kept + kPiece) buffer.resize(kept + kPiece);
      const UINT got = _lread(file_, buffer.data() + kept, static_cast<UINT>(kPiece));
      if (got == static_cast<UINT>(HFILE_ERROR)) return false;
      const std::size_t have = kept + got;
      const bool last = got == 0;
      const std::size_t used = take(buffer.data(), have, static_cast<std::size_t>(got), last);
      if (used > have) return false;
      if (last) return true;
      std::memmove(buffer.data(), buffer.data() + used, have - used);
      kept = have - used;
    }
  }

 private:
  HFILE file_;
};

bool IsLoadableCode(int code) {
  return code == kEncodingAscii || code == kEncodingUtf8 || code == kEncodingShiftJis || code == kEncodingEucJp ||
         code == kEncodingIso2022Jp;
}

// The Shift_JIS converter counts its UTF-8 in an int, at most three bytes a byte.
constexpr std::uint64_t kMostShiftJis = (static_cast<std::uint64_t>(INT_MAX) - 1) / 3;

constexpr std::size_t kStop = static_cast<std::size_t>(-1);

// Turns the bytes of a Shift_JIS, UTF-8 or ASCII file into UTF-8 a piece at a time as they
// are read, and indexes the records as the text grows.
class PieceConverter {
 public:
  // lookForNul false: the encoding test reads the same bytes, and a NUL among them makes the
  // file no text in any case.
  PieceConverter(std::string& out, CsvRecordIndexer* indexer, bool lookForNul)
      : out_(out), indexer_(indexer), lookForNul_(lookForNul) {}

  // Takes count bytes, the last fresh of them new; returns how many it used (the others are
  // given again with the next piece), or kStop when the bytes hold a NUL (stopped), fail to
  // convert (stopped) or make a record too long (tooLong).
  std::size_t Take(int code, const char* bytes, std::size_t count, std::size_t fresh, bool last) {
    if (lookForNul_ && std::memchr(bytes + (count - fresh), 0, fresh) != nullptr) {
      stopped = true;
      return kStop;
    }
    std::size_t from = 0;
    if (!started_) {
      // A byte-order mark would stick to the first column title.
      if (count < 3 && !last) return 0;
      started_ = true;
      from = ByteOrderMarkLength(std::string_view(bytes, count));
    }
    if (code == kEncodingShiftJis) {
      // A byte below 0x40 is never a trail byte: each piece is converted up to the last one
      // and the rest waits for the next piece, so that pieces convert as the whole would.
      std::size_t cut = count;
      if (!last) {
        cut = from;
        for (std::size_t k = count; k > std::max(count - fresh, from); --k) {
          if (static_cast<unsigned char>(bytes[k - 1]) < 0x40) {
            cut = k - 1;
            break;
          }
        }
      }
      if (!AppendShiftJisAsUtf8(bytes + from, cut - from, out_)) {
        stopped = true;
        return kStop;
      }
      return Grown(last) ? cut : kStop;
    }
    out_.append(bytes + from, count - from);
    return Grown(last) ? count : kStop;
  }

  bool stopped = false;
  bool tooLong = false;

 private:
  bool Grown(bool last) {
    if (last) DropEndOfFileMark(out_);
    if (indexer_ != nullptr && !indexer_->Extend(out_, last)) tooLong = true;
    return !tooLong;
  }

  std::string& out_;
  CsvRecordIndexer* indexer_;
  bool lookForNul_;
  bool started_ = false;
};

// Turns the bytes of an EUC-JP or JIS file into UTF-8 through Shift_JIS a piece at a time,
// and each piece of Shift_JIS on to UTF-8 up to its last byte below 0x40, so that the text
// comes out as the whole file's would. As there, a NUL in the Shift_JIS text ends the text,
// one at its start fails, and a failure tells before a record too long.
class ShiftJisRoute {
 public:
  // ascii: bytes already in out, all ASCII (the same in every encoding).
  ShiftJisRoute(int code, std::string& out, CsvRecordIndexer* indexer, bool lookForNul, std::size_t ascii)
      : code_(code), out_(out), indexer_(indexer), lookForNul_(lookForNul), sjisTotal_(ascii), taken_(ascii) {}

  // As PieceConverter::Take; a record too long is told by Finish.
  std::size_t Take(const char* bytes, std::size_t count, std::size_t fresh, bool last) {
    if (lookForNul_ && std::memchr(bytes + (count - fresh), 0, fresh) != nullptr) {
      stopped = true;
      return kStop;
    }
    std::size_t from = 0;
    if (!started_) {
      // A byte-order mark at the file's start would stick to the first column title.
      if (taken_ == 0) {
        if (count < 3 && !last) return 0;
        from = ByteOrderMarkLength(std::string_view(bytes, count));
      }
      started_ = true;
    }
    const std::size_t before = sjis_.size();
    const std::string_view piece(bytes + from, count - from);
    const std::size_t used = from + (code_ == kEncodingEucJp ? EucJpToShiftJisPiece(piece, last, sjis_)
                                                             : Iso2022JpToShiftJisPiece(piece, last, mode_, sjis_));
    sjisTotal_ += sjis_.size() - before;
    if (ended_) {
      sjis_.clear();
      return used;
    }
    const std::size_t nul = sjis_.find('\0', before);
    if (nul != std::string::npos) {
      sjis_.resize(nul);
      ended_ = true;
      emptyStart_ = taken_ + nul == 0;
    }
    std::size_t cut = sjis_.size();
    if (!last && !ended_) {
      while (cut > 0 && static_cast<unsigned char>(sjis_[cut - 1]) >= 0x40) --cut;
      if (cut > 0) --cut;
    }
    if (cut > 0 && !AppendShiftJisAsUtf8(sjis_.data(), cut, out_)) {
      stopped = true;
      return kStop;
    }
    taken_ += cut;
    sjis_.erase(0, cut);
    if (last || ended_) DropEndOfFileMark(out_);
    if (!indexFailed_ && indexer_ != nullptr && !indexer_->Extend(out_, last || ended_)) indexFailed_ = true;
    return used;
  }

  // After the last piece.
  void Finish() {
    if (!stopped && (emptyStart_ || sjisTotal_ > kMostShiftJis)) stopped = true;
    if (!stopped) tooLong = indexFailed_;
  }

  bool stopped = false;
  bool tooLong = false;

 private:
  int code_;
  std::string& out_;
  CsvRecordIndexer* indexer_;
  bool lookForNul_;
  std::string sjis_;             // converted, not yet taken on to UTF-8
  std::uint64_t sjisTotal_;      // every Shift_JIS byte made, past a NUL too
  std::uint64_t taken_;          // Shift_JIS bytes taken on to UTF-8
  bool started_ = false, ended_ = false, emptyStart_ = false, indexFailed_ = false;
  Iso2022JpMode mode_ = Iso2022JpMode::kSingle;
};

// The store's text, let go, when its memory holds room bytes and is not far larger.
void ReuseStoreText(CsvStore* store, std::uint64_t room, std::string& out) {
  if (store == nullptr) return;
  std::string old = store->TakeText();
  if (room > 0 && old.capacity() >= room && old.capacity() / 2 <= room) {
    out = std::move(old);
    out.clear();
  }
}

// The text of a file as UTF-8, read once where the encoding test allows: the bytes are
// tested and converted in the same pass on the encoding the test leans to after the first
// piece (ASCII while it has seen no other byte). When the file's verdict turns out other than
// the guess, a second pass converts it as it is. The file's bytes are never held whole beside
// their UTF-8 form. With an indexer, records are indexed as the text grows.
// A NUL byte or a UTF-16 byte-order mark makes no text: loaded cut short, it would be saved
// back over the whole file.
// With a store, its text is let go once conversion starts, on a guess or once the file is
// known to load (a failure from then on empties the store, a read error included), and its
// memory is used again when it fits.
bool LoadText(const char* path, std::string& text, CsvRecordIndexer* indexer, CsvStore* store, CsvError& error) {
  LoadedFile file(path);
  if (!file.IsOpen()) {
    error = CsvError::kCannotOpen;
    return false;
  }
  const std::uint64_t size = file.Size();
  std::string buffer, out;
  EncodingScan scan(size);
  std::uint64_t total = 0;

  // The guess the bytes are converted on: ASCII while no other byte was seen (its bytes come
  // out the same in every encoding), then the encoding the test leans to; kEncodingUndecided
  // once the guess is given up.
  int guess = kEncodingNonText;
  bool storeTaken = false;
  PieceConverter guessed(out, indexer, false);
  std::optional<ShiftJisRoute> route;  // for a guess of EUC-JP or JIS
  auto prepare = [&](int code) {
    std::uint64_t room = size == EncodingScan::kUnknownSize ? 0 : size;
    if (room > 0 && code != kEncodingAscii && code != kEncodingUtf8) {
      // Each byte of 0x80 and above may give two bytes more as Shift_JIS, one more (for two)
      // as EUC-JP: room for as many of them as the bytes read so far hold, and an eighth more.
      // A file that holds far more of them further on makes its text move once it has grown
      // past that.
      const std::uint64_t high = size * scan.HighBytes() / std::max<std::uint64_t>(total, 1);
      room = code == kEncodingShiftJis ? std::min(3 * size, size + 2 * (high + high / 8) + kPiece)
             : code == kEncodingEucJp  ? size + (high + high / 8) / 2 + kPiece
                                       : size + size / 2;
    }
    if (!storeTaken) {
      // EUC-JP and JIS texts start in memory of their own, as in a second pass.
      ReuseStoreText(store, code == kEncodingEucJp || code == kEncodingIso2022Jp ? 0 : room, out);
      storeTaken = true;
    }
    if (room > out.capacity()) out.reserve(static_cast<std::size_t>(room));
    if (code == kEncodingEucJp || code == kEncodingIso2022Jp) route.emplace(code, out, indexer, false, out.size());
  };
  // Bytes already taken by the test and by the converter, past those handed back to the read.
  std::size_t scanAhead = 0, convertAhead = 0;
  bool read = file.ReadPieces(buffer, [&](const char* bytes, std::size_t count, std::size_t fresh, bool last) {
    total += fresh;
    const std::size_t scanned = scanAhead + scan.Feed(std::string_view(bytes + scanAhead, count - scanAhead), last);
    std::size_t converted = count;
    const bool halted = route ? route->stopped : guessed.stopped || guessed.tooLong;
    if (guess != kEncodingUndecided && !halted) {
      const int leaning = scan.SawNul() ? kEncodingNonText : scan.Verdict();
      const bool asciiSoFar = guess == kEncodingNonText || guess == kEncodingAscii;
      if (leaning == kEncodingAscii && asciiSoFar) {
        if (guess != kEncodingAscii) prepare(guess = kEncodingAscii);
        converted = scanned;
      } else if (IsLoadableCode(leaning) && (leaning != kEncodingShiftJis || size <= kMostShiftJis) &&
                 (guess == leaning || asciiSoFar)) {
        if (guess != leaning) prepare(guess = leaning);
      } else {
        guess = kEncodingUndecided;
      }
      if (guess != kEncodingUndecided) {
        const std::size_t from = std::min(convertAhead, converted);
        const std::size_t view = converted - from, newBytes = std::min(fresh, view);
        const bool end = last && converted == count;
        const std::size_t used = route ? route->Take(bytes + from, view, newBytes, end)
                                       : guessed.Take(guess, bytes + from, view, newBytes, end);
        converted = used == kStop ? count : from + used;
      }
    }
    const std::size_t used = std::min(scanned, converted);
    scanAhead = scanned - used;
    convertAhead = converted - used;
    return used;
  });
  if (!read) {
    error = CsvError::kCannotOpen;
    return false;
  }
  const int code = scan.SawNul() ? kEncodingNonText : scan.Verdict();
  if (!IsLoadableCode(code) || (code == kEncodingShiftJis && total > kMostShiftJis)) {
    error = CsvError::kNotText;
    return false;
  }

  bool stopped = false;  // the converter failed, or a second pass met a NUL: the file changed
  bool tooLong = false;
  // A guess of ASCII still stands at the end only where the conversion stopped; its bytes come
  // out the same as UTF-8. As Shift_JIS they would too, but a failure of the converter would
  // tell before a record too long.
  if (guess == code && route) {
    route->Finish();
    stopped = route->stopped;
    tooLong = route->tooLong;
  } else if (guess == code || (guess == kEncodingAscii && code == kEncodingUtf8)) {
    stopped = guessed.stopped;
    tooLong = guessed.tooLong;
  } else {
    if (!file.Rewind()) {
      error = CsvError::kCannotOpen;
      return false;
    }
    if (indexer != nullptr) *indexer = CsvRecordIndexer();
    const std::uint64_t room = code == kEncodingShiftJis                          ? total + 2 * scan.HighBytes()
                               : code == kEncodingAscii || code == kEncodingUtf8 ? total
                                                                                 : 0;
    if (!storeTaken) ReuseStoreText(store, room, out);
    if (room == 0 || out.capacity() < room || out.capacity() / 2 > room) std::string().swap(out);
    out.clear();
    if (code == kEncodingShiftJis || code == kEncodingAscii || code == kEncodingUtf8) {
      out.reserve(static_cast<std::size_t>(room));
      PieceConverter converter(out, indexer, true);
      read = file.ReadPieces(buffer, [&](const char* bytes, std::size_t count, std::size_t fresh, bool last) {
        return converter.Take(code, bytes, count, fresh, last);
      });
      stopped = converter.stopped;
      tooLong = converter.tooLong;
    } else {
      out.reserve(static_cast<std::size_t>(code == kEncodingEucJp ? total + scan.HighBytes() / 2 : total + total / 2));
      ShiftJisRoute route(code, out, indexer, true, 0);
      read = file.ReadPieces(buffer, [&](const char* bytes, std::size_t count, std::size_t fresh, bool last) {
        return route.Take(bytes, count, fresh, last);
      });
      if (read) route.Finish();
      stopped = route.stopped;
      tooLong = route.tooLong;
    }
  }
  if (tooLong) {
    error = CsvError::kRecordTooLong;
    return false;
  }
  if (stopped) {
    error = CsvError::kNotText;
    return false;
  }
  if (!read) {
    error = CsvError::kCannotOpen;
    return false;
  }
  text = std::move(out);
  error = CsvError::kNone;
  return true;
}

}  // namespace

bool ReadCsvText(const char* path, std::string& text, CsvError& error) {
  try {
    return LoadText(path, text, nullptr, nullptr, error);
  } catch (const std::bad_alloc&) {
    error = CsvError::kOutOfMemory;
    return false;
  }
}

int LoadCsvFile(const char* path) {
  CsvStore& store = TheCsvStore();
  try {
    std::string text;
    CsvError error = CsvError::kNone;
    CsvRecordIndexer indexer;
    if (!LoadText(path, text, &indexer, &store, error)) {
      if (error != CsvError::kCannotOpen) store.Clear();
      store.SetError(error, error == CsvError::kRecordTooLong ? indexer.TooLongRecord() : 0);
      return 0;
    }
    store.Adopt(std::move(text), std::move(indexer.Records()));
    return 1;
  } catch (const std::bad_alloc&) {
    store.Clear();
    store.SetError(CsvError::kOutOfMemory);
    return 0;
  }
}

bool WriteCsvFile(const char* path) {
  CsvStore& store = TheCsvStore();
  const std::string* text = store.Text();
  if (!text || !path) return false;
  // The old file stays until the new one is complete: a failed write loses nothing.
  const ReplaceResult result = ReplaceFileContents(path, [text](HFILE file) {
    for (std::size_t done = 0; done < text->size();) {
      UINT part = static_cast<UINT>(std::min<std::size_t>(kChunk, text->size() - done));
      if (_lwrite(file, text->data() + done, part) != part) return false;
      done += part;
    }
    return true;
  });
  switch (result) {
    case ReplaceResult::kReplaced:
      store.SetError(CsvError::kNone);
      return true;
    case ReplaceResult::kCannotCreate:
      store.SetError(CsvError::kCannotCreate);
      return false;
    default:
      store.SetError(CsvError::kCannotWrite);
      return false;
  }
}

}  // namespace datamerge
