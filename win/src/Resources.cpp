// The resource registry: each module's resources under its load base, which is its HINSTANCE.

#include <win/Resources.h>

#include <dlfcn.h>

#include <map>
#include <utility>

#include "State.h"
#include "WindowsState.h"

namespace win {
namespace {

// Map from a module's load base to its resources. It is allocated once and never freed, so it
// still exists for registrations removed during static destruction.
std::map<HINSTANCE, ModuleResources>& Registry() {
  static auto* registry = new std::map<HINSTANCE, ModuleResources>;
  return *registry;
}

}  // namespace

// dladdr reports the base address of the loaded object that holds address, and that base serves as
// the HINSTANCE. Gives null for a null address or one that no loaded object holds.
HINSTANCE ModuleOf(const void* address) {
  Dl_info info;
  if (address == nullptr || ::dladdr(address, &info) == 0) return nullptr;
  return static_cast<HINSTANCE>(info.dli_fbase);
}

HINSTANCE RegisterResources(const void* anchor, ModuleResources resources) {
  HINSTANCE module = ModuleOf(anchor);
  // Registering the same module again replaces its resources. When no module holds the anchor,
  // nothing is registered and null is returned.
  if (module != nullptr) Registry()[module] = std::move(resources);
  return module;
}

void UnregisterResources(HINSTANCE module) { Registry().erase(module); }

// Uses the object's own address as the anchor, so the module registered is the one whose image
// holds this object.
ResourceRegistration::ResourceRegistration(ModuleResources resources)
    : module_(RegisterResources(this, std::move(resources))) {}

ResourceRegistration::~ResourceRegistration() {
  if (module_ != nullptr) UnregisterResources(module_);
}

// The pointer refers into the map and is valid until that module's entry is erased or replaced.
const ModuleResources* FindResources(HINSTANCE module) {
  auto it = Registry().find(module);
  return it == Registry().end() ? nullptr : &it->second;
}

const PiPL* FindPiPL(HINSTANCE module) {
  const ModuleResources* r = FindResources(module);
  return r != nullptr && r->pipl ? &*r->pipl : nullptr;
}

// Linear search; the first string with the id is returned.
const std::u16string* FindString(HINSTANCE module, UINT id) {
  const ModuleResources* r = FindResources(module);
  if (r == nullptr) return nullptr;
  for (const StringResource& s : r->strings) {
    if (s.id == id) return &s.text;
  }
  return nullptr;
}

const DialogTemplate* FindDialog(HINSTANCE module, int id) {
  const ModuleResources* r = FindResources(module);
  if (r == nullptr) return nullptr;
  for (const DialogTemplate& d : r->dialogs) {
    if (d.id == id) return &d;
  }
  return nullptr;
}

namespace {
const ImageResource* FindImage(const std::vector<ImageResource>& images, int id) {
  for (const ImageResource& image : images)
    if (image.id == id) return &image;
  return nullptr;
}
}  // namespace

const ImageResource* FindBitmap(HINSTANCE module, int id) {
  const ModuleResources* r = FindResources(module);
  return r == nullptr ? nullptr : FindImage(r->bitmaps, id);
}

const ImageResource* FindIcon(HINSTANCE module, int id) {
  const ModuleResources* r = FindResources(module);
  return r == nullptr ? nullptr : FindImage(r->icons, id);
}

}  // namespace win

using namespace win::detail;

extern "C" {

int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
  if (buffer == nullptr || bufferMax <= 0) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The buffer is emptied first, so a lookup that fails still leaves an empty string.
  buffer[0] = 0;
  const std::u16string* text = win::FindString(instance, id);
  if (text == nullptr) {
    SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // The UTF-16 text is converted to ANSI by CopyOutAnsi, whose count is the result.
  return CopyOutAnsi(*text, buffer, bufferMax);
}

int WINAPI LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax) {
  if (buffer == nullptr || bufferMax <= 0) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  buffer[0] = 0;
  const std::u16string* text = win::FindString(instance, id);
  if (text == nullptr) {
    SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  return CopyOut(*text, buffer, bufferMax);
}

}  // extern "C"
