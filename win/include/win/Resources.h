#pragma once
// Resources of a module (plug-in property list, string table, dialog templates) as C++ data.
// A module registers them from a static initialiser:
//
//   static const win::ResourceRegistration resources{win::ModuleResources{...}};
//
// The registration finds the module's load base through the address of that object; the base
// is the module's HINSTANCE, so nothing beyond PluginMain needs to be exported.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace win {

// The host's plug-in property list.
struct PiPL {
  std::string kind = "SPEA";
  int interfaceVersion = 2;
  // Windows code property: the entry point's name; present but empty is allowed.
  std::optional<std::string> windowsCode;
  std::optional<std::string> name;
};

struct StringResource {
  UINT id = 0;
  std::u16string text;
};

struct DialogControl {
  std::string className;  // "BUTTON", "EDIT", "STATIC", "COMBOBOX", "SysListView32", ...
  std::u16string text;
  int id = 0;
  RECT rect{};  // dialog units: left, top, right, bottom
  DWORD style = 0;
  DWORD exStyle = 0;
};

struct DialogTemplate {
  int id = 0;
  std::u16string caption;
  std::u16string fontName;
  int fontPoints = 9;
  RECT rect{};  // dialog units
  DWORD style = 0;
  DWORD exStyle = 0;
  std::vector<DialogControl> controls;
};

// A bitmap or icon: its size, and its picture as rows of palette letters (nothing is drawn
// from them; they say what the image shows).
struct ImageResource {
  int id = 0;
  int width = 0;
  int height = 0;
  std::vector<std::string> rows;
};

struct ModuleResources {
  std::optional<PiPL> pipl;
  std::vector<StringResource> strings;
  std::vector<DialogTemplate> dialogs;
  std::vector<ImageResource> bitmaps;
  std::vector<ImageResource> icons;
};

// The HINSTANCE of the module that holds the address (its load base), or null.
HINSTANCE ModuleOf(const void* address);

// Registers resources for the module that holds anchor; a later registration of the same
// module replaces the earlier one.
HINSTANCE RegisterResources(const void* anchor, ModuleResources resources);
void UnregisterResources(HINSTANCE module);

// Registers at construction and withdraws at destruction (the module's unload).
class ResourceRegistration {
 public:
  explicit ResourceRegistration(ModuleResources resources);
  ~ResourceRegistration();
  ResourceRegistration(const ResourceRegistration&) = delete;
  ResourceRegistration& operator=(const ResourceRegistration&) = delete;
  HINSTANCE module() const { return module_; }

 private:
  HINSTANCE module_;
};

// Lookups by HINSTANCE (null when the module registered nothing or lacks the item).
const ModuleResources* FindResources(HINSTANCE module);
const PiPL* FindPiPL(HINSTANCE module);
const std::u16string* FindString(HINSTANCE module, UINT id);
const DialogTemplate* FindDialog(HINSTANCE module, int id);
const ImageResource* FindBitmap(HINSTANCE module, int id);
const ImageResource* FindIcon(HINSTANCE module, int id);

}  // namespace win
