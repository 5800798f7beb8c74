// The shell's folder browser, answered from the script.

#include <shlobj_core.h>
#include <windows.h>

#include <deque>

#include "WindowsState.h"
#include "win/testing/WizardScript.h"

namespace win::detail {
namespace {

// Answers are taken front first, one per call, and an empty optional stands for a cancelled
// dialog; records gains one entry per call, answered or not.
struct BrowseState {
  std::deque<std::optional<std::string>> answers;
  std::vector<BrowseRecord> records;
};

// A function-local static shared by the script and SHBrowseForFolderA; ResetBrowse replaces it
// whole.
BrowseState& B() {
  static BrowseState state;
  return state;
}

// The browser's window keeps the folder the program selects (a path when wParam is TRUE).
LRESULT CALLBACK BrowserProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == BFFM_SETSELECTIONA) {
    // SHBrowseForFolderA later reads this text back as the recorded selection.
    if (wParam && lParam != 0) SetWindowTextA(window, reinterpret_cast<LPCSTR>(lParam));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

constexpr char kBrowserClass[] = "StandinFolderBrowser";

HWND MakeBrowser(HWND owner) {
  WNDCLASSEXA c{};
  c.cbSize = sizeof c;
  c.lpfnWndProc = BrowserProc;
  c.lpszClassName = kBrowserClass;
  RegisterClassExA(&c);  // once; later calls find it registered
  return CreateWindowExA(0, kBrowserClass, "", WS_POPUP, 0, 0, 0, 0, owner, nullptr, nullptr, nullptr);
}

}  // namespace

void ResetBrowse() { B() = BrowseState{}; }

}  // namespace win::detail

namespace win {

void WizardScript::Reset() {
  detail::ResetPainting();
  detail::ResetBrowse();
  detail::ResetInputScript();
}

void WizardScript::AnswerBrowse(std::optional<std::string> folder) { detail::B().answers.push_back(std::move(folder)); }
std::size_t WizardScript::PendingBrowseAnswers() { return detail::B().answers.size(); }
const std::vector<BrowseRecord>& WizardScript::Browses() { return detail::B().records; }

}  // namespace win

using namespace win::detail;

extern "C" {

void* WINAPI SHBrowseForFolderA(BROWSEINFOA* info) {
  if (info == nullptr) return nullptr;
  BrowseState& b = B();
  b.records.emplace_back();
  // An index stays valid if records grows while the program's callback runs; a reference would
  // not.
  const std::size_t at = b.records.size() - 1;
  b.records[at].title = info->lpszTitle != nullptr ? ToUtf8(FromAnsi(info->lpszTitle)) : "";
  // The browser's own window, for the callback's messages.
  HWND browser = MakeBrowser(info->hwndOwner);
  if (info->lpfn != nullptr && browser != nullptr) info->lpfn(browser, BFFM_INITIALIZED, 0, info->lParam);
  if (browser != nullptr) {
    // The selection is the text the callback set, or empty when it set none.
    b.records[at].selection = ToUtf8(Find(browser) != nullptr ? Find(browser)->text : std::u16string());
    DestroyWindow(browser);
  }
  // With no queued answer the call is marked unanswered and returns null, as a cancelled answer
  // does.
  if (b.answers.empty()) {
    b.records[at].unanswered = true;
    return nullptr;
  }
  std::optional<std::string> answer = b.answers.front();
  b.answers.pop_front();
  b.records[at].answer = answer;
  if (!answer) return nullptr;
  if (info->pszDisplayName != nullptr) {
    // The display name is the part after the last backslash, or the whole answer when there is
    // none: "C:\Games\Save" gives "Save".
    std::size_t slash = answer->find_last_of('\\');
    std::string name = ToAnsi(FromUtf8(slash == std::string::npos ? *answer : answer->substr(slash + 1)));
    CopyOutAnsi(FromAnsi(name.c_str()), info->pszDisplayName, MAX_PATH);
  }
  // The returned list is built from the full path, not the display name.
  return MakeIdList(*answer);
}

}  // extern "C"
