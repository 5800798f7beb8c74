// Lookups in the static text table and the catalogue block of the chosen language.

#include "installer/script/MessageCatalog.h"

#include <cstring>

#include "installer/SetupState.h"
#include "installer/TextReading.h"

namespace cairnset {
namespace {

// Linear search over all kCatalogRows rows that returns the first row with the key. Key 0 is
// refused up front because empty rows carry key 0, so a lookup of 0 would otherwise land on an
// empty row.
const CatalogRow* FindRow(int key) {
  if (key == 0) return nullptr;
  for (const CatalogRow& row : MessageCatalog)
    if (row.key == key) return &row;
  return nullptr;
}

}  // namespace

// The result is the length of what CopyText left in text, so a missing key gives 0 and "". A null
// buffer or a size of zero or less returns 0 without writing anything.
int LookupMessage(int key, char* text, int size) {
  if (text == nullptr || size <= 0) return 0;
  const CatalogRow* row = FindRow(key);
  CopyText(text, size, row != nullptr ? row->text : "", Reading::kScript);
  return static_cast<int>(std::strlen(text));
}

// A record is a 2-byte key, a 2-byte length that counts the NUL, then the text and its NUL, packed
// directly after the catalogLength bytes already used. Example: "Hi" with 10 bytes used gives
// length 3 and need 17, and fills bytes 10 to 16.
bool AddCatalogText(int key, const char* text) {
  if (g_setup == nullptr || text == nullptr) return false;
  std::size_t length = std::strlen(text) + 1;
  if (length > 0xFFFF) length = 0xFFFF;  // the record's length field is 16 bits
  std::size_t used = static_cast<std::size_t>(g_setup->catalogLength);
  std::size_t need = used + 4 + length;
  HGLOBAL block = g_setup->catalog;
  if (block == nullptr) {
    // GHND zero-fills a new block. GlobalReAlloc with GMEM_MOVEABLE may move the block, so the
    // handle is stored back only after it proved non-null; on failure the old block stays in the
    // state untouched.
    block = GlobalAlloc(GHND, need);
  } else if (GlobalSize(block) < need) {
    block = GlobalReAlloc(block, need, GMEM_MOVEABLE | GMEM_ZEROINIT);
  }
  if (block == nullptr) return false;
  g_setup->catalog = block;
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  // Both fields keep only their low 16 bits. memcpy is used because a record may start at any
  // offset.
  auto k = static_cast<uint16_t>(key), n = static_cast<uint16_t>(length);
  std::memcpy(bytes + used, &k, 2);
  std::memcpy(bytes + used + 2, &n, 2);
  std::memcpy(bytes + used + 4, text, length - 1);
  bytes[used + 4 + length - 1] = 0;
  GlobalUnlock(block);
  // The length only grows, so adding a key twice leaves two records, and GetMessageText returns
  // the first one.
  g_setup->catalogLength = static_cast<int32_t>(need);
  return true;
}

// The table row looked up is key + languageOffset, but the record is stored under the bare key, so
// readers ask with language-neutral keys. A key with no row returns true because nothing to add is
// not a failure.
bool AddCatalogMessage(int key) {
  if (g_setup == nullptr) return false;
  const CatalogRow* row = FindRow(key + g_setup->languageOffset);
  if (row == nullptr) return true;
  return AddCatalogText(key, row->text);
}

// Walks the records from offset 0, stepping 4 + n bytes each, until fewer than 4 bytes remain. The
// first record whose 16-bit key matches wins.
int GetMessageText(int key, char* text) {
  if (text == nullptr) return 0;
  text[0] = 0;
  if (g_setup == nullptr || g_setup->catalog == nullptr) return 0;
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(g_setup->catalog));
  std::size_t used = static_cast<std::size_t>(g_setup->catalogLength);
  for (std::size_t at = 0; at + 4 <= used;) {
    uint16_t k, n;
    std::memcpy(&k, bytes + at, 2);
    std::memcpy(&n, bytes + at + 2, 2);
    if (k == static_cast<uint16_t>(key)) {
      CopyText(text, kTextSize, reinterpret_cast<const char*>(bytes + at + 4), Reading::kScript);
      break;
    }
    at += 4 + n;
  }
  GlobalUnlock(g_setup->catalog);
  return static_cast<int>(std::strlen(text));
}

// languageOffset must already hold the chosen language, because each AddCatalogMessage adds it to
// the key. Failures are ignored, and keys without a row in that language are skipped.
void LoadCatalogMessages() {
  for (int key = 101; key <= 106; ++key) AddCatalogMessage(key);
  for (int key = 1001; key <= 1049; ++key) AddCatalogMessage(key);
}

}  // namespace cairnset
