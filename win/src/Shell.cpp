// Shell folders, COM initialisation, the beep and debug output.

#include <shlobj.h>

#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "Sandbox.h"

namespace win::detail {
namespace {

// Holds every list MakeIdList handed out and not yet freed. The set is made with new and never
// deleted, like the state, so static destruction order never leaves it dead.
std::unordered_set<void*>& IdLists() {
  static auto* lists = new std::unordered_set<void*>;
  return *lists;
}

// Frees only pointers recorded by MakeIdList and keeps liveIdLists in step. It returns false for
// any other pointer, so CoTaskMemFree can fall back to a plain free.
bool FreeIdList(void* p) {
  if (IdLists().erase(p) == 0) return false;
  --GetState().liveIdLists;
  std::free(p);
  return true;
}

}  // namespace

}  // namespace win::detail

namespace win::detail {

// The layout is a USHORT size, the path's UTF-8 bytes with their NUL, then two zero bytes from
// calloc as the ending item. For example, "C:\A" gives itemSize 2+4+1 = 7 and a 9-byte block: cb 7
// at offset 0, the path at 2..6, and zeros at 7..8.
void* MakeIdList(const std::string& path) {
  // One item holding the path, then the empty item that ends every list.
  std::size_t itemSize = sizeof(USHORT) + path.size() + 1;
  auto* bytes = static_cast<unsigned char*>(std::calloc(1, itemSize + sizeof(USHORT)));
  if (bytes == nullptr) return nullptr;
  auto cb = static_cast<USHORT>(itemSize);
  std::memcpy(bytes, &cb, sizeof cb);
  std::memcpy(bytes + sizeof cb, path.c_str(), path.size() + 1);
  IdLists().insert(bytes);
  ++GetState().liveIdLists;
  return bytes;
}

}  // namespace win::detail

using namespace win::detail;

extern "C" {

// Clears the output before any failure. A folder with no path, or one made to fail, gives E_FAIL.
// Otherwise the folder is made on disk first, so a list handed out names a folder that is there.
HRESULT WINAPI SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* idList) {
  if (idList == nullptr) return E_INVALIDARG;
  *idList = nullptr;
  std::optional<std::string> path = SpecialFolderPath(folder);
  if (!path) return E_FAIL;
  CreateSpecialFolder(folder);  // a folder of the Windows folder follows it when it moves
  *idList = static_cast<LPITEMIDLIST>(MakeIdList(*path));
  return *idList != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Accepts only lists MakeIdList produced; any other pointer fails with an empty string. It reads
// the UTF-8 path after the 2-byte size and converts it to the system code page. A result of
// MAX_PATH bytes or more fails, leaving the caller's buffer empty.
BOOL WINAPI SHGetPathFromIDListA(LPCITEMIDLIST idList, LPSTR path) {
  if (path == nullptr) return FALSE;
  path[0] = 0;
  if (idList == nullptr || IdLists().count(const_cast<ITEMIDLIST*>(idList)) == 0) return FALSE;
  const char* utf8 = reinterpret_cast<const char*>(idList) + sizeof(USHORT);
  std::string bytes;
  EncodeMultiByte(CP_ACP, Utf8ToUtf16String(utf8), bytes);
  if (bytes.size() >= MAX_PATH) return FALSE;
  std::memcpy(path, bytes.c_str(), bytes.size() + 1);
  return TRUE;
}

void WINAPI ILFree(LPITEMIDLIST idList) {
  if (idList != nullptr) FreeIdList(idList);
}

// Zero bytes are rounded up to one, so a request of zero still gets its own non-null block.
LPVOID WINAPI CoTaskMemAlloc(SIZE_T bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }

// One free path serves both the lists from MakeIdList and blocks from CoTaskMemAlloc.
void WINAPI CoTaskMemFree(LPVOID block) {
  if (block != nullptr && !FreeIdList(block)) std::free(block);
}

// S_OK only when every earlier CoInitialize has been matched by a CoUninitialize; otherwise
// S_FALSE. For example, init, init gives S_OK then S_FALSE; after two uninits, the next init gives
// S_OK again. CoCreateInstance works only while initialisations outnumber uninitialisations.
HRESULT WINAPI CoInitialize(LPVOID) {
  State& state = GetState();
  bool first = state.coInitialize == state.coUninitialize;
  ++state.coInitialize;
  return first ? S_OK : S_FALSE;
}

void WINAPI CoUninitialize(void) { ++GetState().coUninitialize; }

// Only records the beep type in the state; no sound is made.
BOOL WINAPI MessageBeep(UINT type) {
  GetState().beeps.push_back(type);
  return TRUE;
}

void WINAPI OutputDebugStringA(LPCSTR text) {
  if (text != nullptr) GetState().debugOutput.emplace_back(text);
}

}  // extern "C"
