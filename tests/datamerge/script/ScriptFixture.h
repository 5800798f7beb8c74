// FOLIX2Script loaded by the stand-in host (beside FOLIX2's fixture, which builds the document),
// with its panel's edit box read and typed into as a user would.
#pragma once

#include <string>

#include "datamerge/folix2/Folix2Fixture.h"
#include "datamerge/script/ScriptGlobals.h"
#include "host/doc/Lookup.h"

namespace script_test {

using folix2_test::Art;

inline constexpr int kScriptTicks = 30;
inline constexpr char kOptionsFile[] = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator\\Prefs\\FOLIX2Script.ini";

class ScriptFixture : public folix2_test::Folix2Fixture {
 protected:
  void StartScript() {
    script = LoadPlugin("FOLIX2Script");
    ASSERT_EQ(host::StartPlugins(), kNoErr);
    ASSERT_NE(ScriptPanel(), nullptr);
  }
  ScriptPluginGlobals* Script() const { return static_cast<ScriptPluginGlobals*>(host::FindPlugin(script)->globals); }
  host::PanelInfo* ScriptPanel() const { return host::FindPanelByName("FOLIXSCR_INFO_PANEL"); }
  HWND Box() const { return GetDlgItem(static_cast<HWND>(ScriptPanel()->window), 1001); }
  std::string BoxText() const { return win::WindowScript::Text(Box()); }
  // Replaces the box's text as typing does (EN_CHANGE follows).
  void TypeInBox(const std::string& text) const {
    SetWindowTextW(Box(), u"");
    win::WindowScript::Type(Box(), text);
  }
  static void Tick() { host::Tick(kScriptTicks); }

  static std::string ScriptOf(const Art* a) {
    for (const auto& t : a->tags)
      if (t.name == "folix2_script") return t.value;
    return std::string();
  }
  // The only selected art of the document.
  void SelectOnly(Art* chosen) const {
    doc->walk([chosen](Art* a) { a->selected = a == chosen; });
  }

  PluginRef script = nullptr;
};

}  // namespace script_test
