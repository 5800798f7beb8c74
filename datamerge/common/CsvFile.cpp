// Reading and writing CSV files through the Windows file calls.
#include <windows.h>

#include <algorithm>
#include <new>

#include "datamerge/common/CsvStore.h"
#include "datamerge/common/FileBytes.h"
#include "datamerge/common/TextEncoding.h"
#include "frame/ReplaceFile.h"

namespace datamerge {

namespace {

constexpr UINT kChunk = 1u << 20;

// A NUL byte, or a UTF-16 byte-order mark: text that would load cut short and then be saved
// back over the whole file.
bool IsSurelyNotText(const std::string& bytes) {
  if (bytes.find('\0') != std::string::npos) return true;
  return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

}  // namespace

bool ReadCsvText(const char* path, std::string& text, CsvError& error) {
  std::string bytes;
  try {
    if (!ReadFileBytes(path, bytes)) {
      error = CsvError::kCannotOpen;
      return false;
    }
  } catch (const std::bad_alloc&) {
    error = CsvError::kOutOfMemory;
    return false;
  }

  if (IsSurelyNotText(bytes)) {
    error = CsvError::kNotText;
    return false;
  }
  int code = DecodeToUtf8(bytes);
  if (code != kEncodingAscii && code != kEncodingUtf8 && code != kEncodingShiftJis &&
      code != kEncodingEucJp && code != kEncodingIso2022Jp) {
    error = CsvError::kNotText;
    return false;
  }
  text = std::move(bytes);
  error = CsvError::kNone;
  return true;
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
