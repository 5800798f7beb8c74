// The shell link object: its path, saved as a small file "target=<path>".

#include <windows.h>
#include <shobjidl.h>

#include <cstring>
#include <string>

#include "Sandbox.h"
#include "WindowsState.h"

extern "C" {
// These are defined here with C linkage, so code that names these identifiers from the shell and
// COM headers links against them.
const CLSID CLSID_ShellLink = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IUnknown = {0x00000000, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IShellLinkA = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IPersistFile = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
}

namespace win::detail {
namespace {

// Compares all bytes of the GUID, so two GUIDs match only when every field is equal.
bool Same(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

class ShellLink;

// The link's IPersistFile face. It keeps no count of its own: all three IUnknown methods forward
// to the owning link, so both interfaces share one lifetime. The owner pointer is not owned, and
// the part lives inside the link it points to.
class PersistPart : public IPersistFile {
 public:
  explicit PersistPart(ShellLink* owner) : owner_(owner) {}
  HRESULT WINAPI QueryInterface(REFIID id, void** object) override;
  ULONG WINAPI AddRef() override;
  ULONG WINAPI Release() override;
  HRESULT WINAPI Save(LPCWSTR fileName, BOOL) override;

 private:
  ShellLink* owner_;
};

// The count starts at 1 for the creator, CoCreateInstance, which drops it once the caller has its
// own reference.
class ShellLink final : public IShellLinkA {
 public:
  // IUnknown and IShellLinkA give the same pointer; IPersistFile gives the embedded part. Only a
  // successful query adds a reference.
  HRESULT WINAPI QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (Same(id, IID_IUnknown) || Same(id, IID_IShellLinkA)) {
      *object = static_cast<IShellLinkA*>(this);
    } else if (Same(id, IID_IPersistFile)) {
      *object = &persist_;
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG WINAPI AddRef() override { return ++count_; }
  // Reads the remaining count before a possible delete, so the returned value never touches the
  // freed object.
  ULONG WINAPI Release() override {
    ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }
  // Stores the bytes as given, in the caller's code page, without checking that the target exists.
  HRESULT WINAPI SetPath(LPCSTR path) override {
    if (path == nullptr) return E_INVALIDARG;
    path_ = path;
    return S_OK;
  }
  const std::string& Path() const { return path_; }

 private:
  ULONG count_ = 1;
  std::string path_;
  PersistPart persist_{this};
};

HRESULT PersistPart::QueryInterface(REFIID id, void** object) { return owner_->QueryInterface(id, object); }
ULONG PersistPart::AddRef() { return owner_->AddRef(); }
ULONG PersistPart::Release() { return owner_->Release(); }

// Goes through the layer's own CreateFileA, so sandbox resolution and injected failures apply to
// the save. CREATE_ALWAYS truncates an existing file. The content has no newline or NUL. For
// example, SetPath("C:\App\a.exe") saves "target=C:\App\a.exe", which is 19 bytes.
HRESULT PersistPart::Save(LPCWSTR fileName, BOOL) {
  if (fileName == nullptr) return E_INVALIDARG;
  std::string name = ToAnsi(FromWide(fileName));
  HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return E_FAIL;
  std::string content = "target=" + owner_->Path();
  DWORD written = 0;
  BOOL ok = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(file);
  return ok ? S_OK : E_FAIL;
}

}  // namespace
}  // namespace win::detail

// Needs an outstanding CoInitialize, refuses aggregation, and knows only the shell link class. The
// new link starts at count 1; a successful QueryInterface raises it to 2, and the Release leaves 1
// held by the caller. A failed query leaves *object null and the Release deletes the link.
extern "C" HRESULT WINAPI CoCreateInstance(REFCLSID classId, void* outer, DWORD, REFIID interfaceId, LPVOID* object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  win::detail::State& state = win::detail::GetState();
  if (state.coInitialize <= state.coUninitialize) return static_cast<HRESULT>(0x800401F0);  // CO_E_NOTINITIALIZED
  if (outer != nullptr || !win::detail::Same(classId, CLSID_ShellLink)) return REGDB_E_CLASSNOTREG;
  auto* link = new win::detail::ShellLink;
  HRESULT result = link->QueryInterface(interfaceId, object);
  link->Release();
  return result;
}
