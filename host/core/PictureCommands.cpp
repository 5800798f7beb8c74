// The runner's pictures: a panel drawn at the moment the scenario says "picture".
#include "host/core/Pictures.h"

#include <vector>

#include "host/core/Panels.h"
#include "host/core/Scenario.h"

#ifdef FOLIX_HOST_WINSHIM
#include "win/testing/WindowPicture.h"
#include "win/testing/WizardScript.h"
#endif

namespace host {
namespace {

// Empty until SetPicturesFolder is called, and an empty folder means no pictures are written.
std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

}  // namespace

void SetPicturesFolder(const std::filesystem::path& folder) { Folder() = folder; }

bool IsPictureName(const std::string& name) {
  // Slashes and the dot names are refused, so <name>.svg always lands directly in the folder.
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

#ifdef FOLIX_HOST_WINSHIM

std::string WriteWindowPicture(HWND window, const std::string& name) {
  // The name is checked before the folder, so a bad name is reported even when pictures are off.
  if (!IsPictureName(name)) return "the picture's name '" + name + "' is no plain file name";
  if (Folder().empty()) return "";
  std::error_code ec;
  // An error here is not reported itself; if the folder is missing, the write below fails and
  // gives the reason.
  std::filesystem::create_directories(Folder(), ec);
  // Pending painting is done first so the picture shows the window's current state.
  win::WizardScript::PaintPending();
  std::string error;
  if (!win::WindowPicture::Write(window, (Folder() / (name + ".svg")).string(), &error)) return error;
  return "";
}

namespace {

// "picture <panel> [<name>]": the panel's window as <name>.svg (by default the panel's name).
std::string Picture(const ScenarioContext&, const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) return "picture wants a panel title and, if you like, a file name";
  PanelInfo* p = FindPanelByName(args[0]);
  if (p == nullptr || p->window == nullptr) return "picture: no panel '" + args[0] + "'";
  // Without a second argument the file takes the panel title or id exactly as the scenario wrote
  // it.
  std::string error = WriteWindowPicture(static_cast<HWND>(p->window), args.size() == 2 ? args[1] : args[0]);
  return error.empty() ? "" : "picture: " + error;
}

// Registered during static initialisation, and only in the Windows-layer build.
const bool registered = RegisterScenarioCommand("picture", Picture);

}  // namespace

#endif

}  // namespace host
