// Dialogs from the modules' templates, message boxes and the system file dialogs. Nothing
// waits for a user: a modal dialog plays the next scripted answer, and one that its answer
// does not end (or that has none) is closed as IDCANCEL and recorded as unanswered.

#include <windows.h>

#include <commdlg.h>
#include <dbt.h>
#include <win/Resources.h>

#include <deque>
#include <optional>

#include "State.h"
#include "WindowsState.h"
#include "win/testing/WindowScript.h"

namespace win::detail {
namespace {

// A queued script for one modal dialog; templateId 0 lets it answer whichever dialog comes next.
struct DialogAnswer {
  int templateId = 0;
  std::vector<DialogStep> steps;
};

// A rule that makes dialog creation fail. templateId 0 matches every template. nth 0 fails every
// match; otherwise only the nth match fails, counted in seen.
struct DialogFailure {
  int templateId = 0;
  unsigned nth = 0;
  unsigned seen = 0;
};

struct DialogState {
  std::deque<DialogAnswer> answers;
  std::vector<DialogRecord> dialogs;
  std::deque<int> boxAnswers;
  std::vector<MessageBoxRecord> boxes;
  std::deque<std::optional<std::string>> fileAnswers;
  std::vector<FileNameRecord> files;
  std::vector<DialogFailure> failures;
  // Why the last file dialog returned FALSE, read by CommDlgExtendedError; it is 0 for a cancel.
  DWORD fileDialogError = 0;
  std::function<void(int)> ticks;  // kept across resets
};

DialogState& D() {
  // Created on first use and never freed; resets assign a new state in place.
  static auto* state = new DialogState;
  return *state;
}

// Rules are tried in order and the first that fires wins. Each rule checked before that counts the
// dialog, but rules after the firing one do not. With rule {5, nth 2}, the first dialog 5 opens,
// the second fails and the third opens again.
bool MustFail(int templateId) {
  for (DialogFailure& f : D().failures) {
    if (f.templateId != 0 && f.templateId != templateId) continue;
    ++f.seen;
    if (f.nth == 0 || f.nth == f.seen) return true;
  }
  return false;
}

const DialogTemplate* Lookup(HINSTANCE instance, ULONG_PTR name) {
  // Templates are found by number only.
  if (!IS_INTRESOURCE(name)) return nullptr;
  return FindDialog(instance, static_cast<int>(name));
}

// Dialog units to pixels for a font of the given size: h = MulDiv(points, 96, 72), one unit is
// h / 8 pixels across and down.
RECT ToPixels(const RECT& units, int fontPixels) {
  // With an 8-point font h is MulDiv(8, 96, 72) = 11, so 16 units become MulDiv(16, 11, 8) = 22
  // pixels.
  auto px = [&](LONG u) { return static_cast<LONG>(MulDiv(static_cast<int>(u), fontPixels, 8)); };
  return RECT{px(units.left), px(units.top), px(units.right), px(units.bottom)};
}

HWND Build(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param) {
  int fontPixels = MulDiv(t.fontPoints, 96, 72);
  RECT r = ToPixels(t.rect, fontPixels);
  // WS_VISIBLE and WS_CHILD are stripped and WS_POPUP is always set, so the dialog is a hidden
  // popup until the caller shows it.
  DWORD style = (t.style | WS_POPUP) & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD);
  // DS_MODALFRAME in the template becomes the extended modal-frame style.
  DWORD exStyle = t.exStyle | ((t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  // The template gives the client area; the frame and caption come around it.
  RECT frame{0, 0, r.right - r.left, r.bottom - r.top};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  // The procedure is attached only after creation, so messages sent while the window is being
  // created reach no dialog procedure.
  HWND dialog = CreateWindowExW(exStyle, u"#32770", t.caption.c_str(), style, r.left, r.top, frame.right - frame.left,
                                frame.bottom - frame.top, owner, nullptr, instance, nullptr);
  if (dialog == nullptr) return nullptr;
  Window* w = Find(dialog);
  w->dialogProc = proc;
  // One font serves the dialog and all its controls. RunModal deletes it only after the window is
  // destroyed, since the controls use it until then.
  HFONT font = CreateSystemFont(fontPixels, t.fontName);
  w->font = font;
  for (const DialogControl& c : t.controls) {
    RECT cr = ToPixels(c.rect, fontPixels);
    std::u16string cls = FromUtf8(c.className);
    // Every control is forced to WS_CHILD and gets its template id as its child id, which is what
    // GetDlgItem finds.
    HWND control = CreateWindowExW(c.exStyle, cls.c_str(), c.text.c_str(), c.style | WS_CHILD, cr.left, cr.top,
                                   cr.right - cr.left, cr.bottom - cr.top, dialog,
                                   reinterpret_cast<HMENU>(static_cast<intptr_t>(c.id)), instance, nullptr);
    // A control that fails to create is skipped, and the rest of the dialog is still built.
    if (control != nullptr) Send(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  Send(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // The first WS_TABSTOP child in child order goes to WM_INITDIALOG as wParam, or null when no
  // child has the style.
  HWND first = nullptr;
  for (HWND c : w->children)
    if (Find(c)->style & WS_TABSTOP) {
      first = c;
      break;
    }
  // WM_INITDIALOG is sent last, once all controls exist, so the procedure can fill them; it may
  // already end the dialog here.
  Send(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  return dialog;
}

// A destroyed dialog counts as ended.
bool Ended(HWND dialog) {
  Window* w = Find(dialog);
  return w == nullptr || w->dialogEnded;
}

void Command(HWND dialog, int id, WORD code, HWND control) {
  Send(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

// Whether the control is of the class a step for it needs; if not, the step is not played, and
// *refused tells it (a person cannot pick an entry of a button, nor tick a list).
bool OfClass(HWND control, const std::string& className, const std::string& doing, std::vector<std::string>* refused) {
  const Window* w = Find(control);
  // The class name is compared upper-cased, so a template that says "ComboBox" still passes.
  if (Upper(w->className) == className) return true;
  refused->push_back(doing + ": its class is " + w->className + ", not " + className);
  return false;
}

void Play(HWND dialog, const DialogStep& step, std::vector<std::string>* refused) {
  // A step whose control id is missing from the dialog is skipped with no note in refused; Enter,
  // Escape, Ticks, Call and DeviceArrival do not need a control.
  HWND control = GetDlgItem(dialog, step.id);
  switch (step.kind) {
    case DialogStep::kSetText:
      if (control == nullptr) return;
      SetWindowTextW(control, FromUtf8(step.text).c_str());
      // Edits that do not send EN_CHANGE themselves on a text change get one here, so the dialog
      // sees the typing either way.
      if (Find(control)->className == "EDIT" && !EditNotifiesOnText(control)) NotifyParentCommand(control, EN_CHANGE);
      return;
    case DialogStep::kSelect:
      if (control == nullptr ||
          !OfClass(control, "COMBOBOX", "selecting entry " + std::to_string(step.value) + " of control " +
                                            std::to_string(step.id), refused))
        return;
      // The selection is set first and CBN_SELCHANGE is sent after it, so the handler reads the
      // new entry; an out-of-range value clears the selection.
      Send(control, CB_SETCURSEL, static_cast<WPARAM>(step.value), 0);
      NotifyParentCommand(control, CBN_SELCHANGE);
      return;
    case DialogStep::kCheck:
      if (control == nullptr || !OfClass(control, "BUTTON", "checking control " + std::to_string(step.id), refused))
        return;
      // value is the check state handed to BM_SETCHECK, such as BST_CHECKED.
      Send(control, BM_SETCHECK, static_cast<WPARAM>(step.value), 0);
      NotifyParentCommand(control, BN_CLICKED);
      return;
    case DialogStep::kClick:
      // BM_CLICK lets the button notify the dialog itself, as a real click would.
      if (control != nullptr) Send(control, BM_CLICK, 0, 0);
      return;
    case DialogStep::kEnter:
      // Enter sends IDOK as though its button were clicked, with a null control when the dialog
      // has no IDOK button.
      Command(dialog, IDOK, BN_CLICKED, GetDlgItem(dialog, IDOK));
      return;
    case DialogStep::kEscape:
      Command(dialog, IDCANCEL, BN_CLICKED, GetDlgItem(dialog, IDCANCEL));
      return;
    case DialogStep::kTicks:
      RunTicks(step.value);
      return;
    case DialogStep::kCall:
      if (step.call) step.call(dialog);
      return;
    case DialogStep::kDeviceArrival:
      // The system tells every top-level window; the dialog is the one that listens here.
      Send(dialog, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0);
      return;
  }
}

void DrainQueue() {
  MSG m;
  // Posted messages run after every step, so work that one step posts happens before the next
  // step; a WM_QUIT is removed and dropped.
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
    if (m.message != WM_QUIT) DispatchMessageW(&m);
}

// Returns the dialog result, or -1 when the template is missing, creation is set to fail or the
// window cannot be made.
INT_PTR RunModal(HINSTANCE instance, ULONG_PTR name, HWND owner, DLGPROC proc, LPARAM param) {
  DialogState& ds = D();
  const DialogTemplate* t = Lookup(instance, name);
  if (t == nullptr) {
    SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  DialogRecord record;
  record.module = instance;
  record.templateId = t->id;
  record.caption = ToUtf8(t->caption);
  // A dialog set to fail is recorded with result -1 but never built, so its procedure gets no
  // messages.
  if (MustFail(t->id)) {
    record.failed = true;
    record.result = -1;
    ds.dialogs.push_back(record);
    SetError(ERROR_NOT_ENOUGH_MEMORY);
    return -1;
  }
  DialogTemplate copy = *t;  // the module's table may change while the dialog runs
  HWND dialog = Build(instance, copy, owner, proc, param);
  // A window that could not be created leaves no record.
  if (dialog == nullptr) return -1;
  // Shown only if WM_INITDIALOG did not already end it.
  if (!Ended(dialog)) ShowWindow(dialog, SW_SHOW);
  std::optional<DialogAnswer> answer;
  // The first queued answer for this template, or for any template (id 0), is taken out; answers
  // for other templates keep their places.
  for (auto it = ds.answers.begin(); it != ds.answers.end(); ++it)
    if (it->templateId == 0 || it->templateId == copy.id) {
      answer = std::move(*it);
      ds.answers.erase(it);
      break;
    }
  if (answer)
    for (const DialogStep& step : answer->steps) {
      // Steps after the one that ends the dialog are not played.
      if (Ended(dialog)) break;
      Play(dialog, step, &record.refusedSteps);
      DrainQueue();
    }
  Window* w = Find(dialog);
  // When the steps run out (or there were none) and the dialog is still open, it ends as IDCANCEL
  // without the procedure being told.
  if (w != nullptr && !w->dialogEnded) {
    record.unanswered = true;
    w->dialogEnded = true;
    w->dialogResult = IDCANCEL;
  }
  record.result = w ? w->dialogResult : IDCANCEL;
  if (w != nullptr) {
    // Each child's final text is kept by control id before the window goes, so the text can be
    // checked after the dialog.
    for (HWND c : w->children) {
      Window* cw = Find(c);
      record.texts[cw->id] = ToUtf8(cw->text);
    }
    HFONT font = w->font;
    DestroyWindow(dialog);
    // The font is deleted only after DestroyWindow, once no control uses it.
    DeleteSystemFont(font);
  }
  D().dialogs.push_back(record);
  return record.result;
}

// A message box with no answer ends as its Escape key would: Cancel when it has one.
int Unanswered(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    // MB_YESNO has no Cancel, so it gets No; MB_OK gets OK, and MB_YESNOCANCEL falls to Cancel.
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDCANCEL;
  }
}

// Answers are taken in queue order whatever the box's type, and are returned as they are even when
// the box has no such button. bytes carries the ANSI text as passed, and is empty for the wide
// call.
int Box(const std::u16string& text, const std::u16string& caption, std::string bytes, UINT type) {
  MessageBoxRecord r;
  r.text = ToUtf8(text);
  r.caption = ToUtf8(caption);
  r.bytes = std::move(bytes);
  r.type = type;
  if (D().boxAnswers.empty()) {
    r.unanswered = true;
    r.result = Unanswered(type);
  } else {
    r.result = D().boxAnswers.front();
    D().boxAnswers.pop_front();
  }
  D().boxes.push_back(r);
  return r.result;
}

// The filter list: texts ended by NUL, a second NUL after the last.
template <typename Ch>
std::vector<std::string> Filters(const Ch* filter) {
  std::vector<std::string> out;
  if (filter == nullptr) return out;
  // Stops at the double NUL or after 256 strings. Description and pattern are separate entries:
  // "Text\0*.txt\0\0" gives {"Text", "*.txt"}.
  while (*filter != 0 && out.size() < 256) {
    std::basic_string<Ch> item(filter);
    if constexpr (sizeof(Ch) == 1)
      out.push_back(ToUtf8(FromAnsi(item.c_str())));
    else
      out.push_back(ToUtf8(item));
    // Steps past the string and its NUL, counted in characters of Ch.
    filter += item.size() + 1;
  }
  return out;
}

template <typename Ofn, typename Ch>
BOOL FileName(Ofn* ofn, bool save) {
  DialogState& ds = D();
  // Cleared first, so a null argument or a cancel leaves 0 for CommDlgExtendedError.
  ds.fileDialogError = 0;
  if (ofn == nullptr) return FALSE;
  FileNameRecord r;
  r.save = save;
  r.owner = ofn->hwndOwner;
  r.filter = Filters<Ch>(reinterpret_cast<const Ch*>(ofn->lpstrFilter));
  r.filterIndex = ofn->nFilterIndex;
  r.flags = ofn->Flags;
  r.maxFile = ofn->nMaxFile;
  r.maxFileTitle = ofn->nMaxFileTitle;
  // An empty queue counts as a cancel and is marked unanswered; a queued nullopt is an answered
  // cancel.
  if (ds.fileAnswers.empty()) {
    r.unanswered = true;
  } else {
    r.answer = ds.fileAnswers.front();
    ds.fileAnswers.pop_front();
  }
  // The call is recorded before the answer is written out, so a buffer that is too small still
  // leaves a record.
  ds.files.push_back(r);
  if (!r.answer) return FALSE;
  std::u16string path = FromUtf8(*r.answer);
  // The name starts after the last backslash or slash, and its extension after the name's last
  // dot.
  std::size_t slash = path.find_last_of(u"\\/");
  std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.find_last_of(u'.');
  if constexpr (sizeof(Ch) == 1) {
    std::string bytes = ToAnsi(path), nameBytes = ToAnsi(name);
    // The path and its NUL must fit in nMaxFile bytes, counted after conversion to the ANSI code
    // page.
    if (ofn->lpstrFile == nullptr || bytes.size() + 1 > ofn->nMaxFile) {
      ds.fileDialogError = FNERR_BUFFERTOOSMALL;
      if (ofn->lpstrFile != nullptr && ofn->nMaxFile >= 2) {
        // The size needed, in the first two bytes.
        ofn->lpstrFile[0] = static_cast<char>((bytes.size() + 1) & 0xFF);
        // Low byte first: needing 300 bytes stores 44, then 1.
        ofn->lpstrFile[1] = static_cast<char>(((bytes.size() + 1) >> 8) & 0xFF);
      }
      return FALSE;
    }
    std::copy(bytes.c_str(), bytes.c_str() + bytes.size() + 1, ofn->lpstrFile);
    if (ofn->lpstrFileTitle != nullptr) CopyOutAnsi(name, ofn->lpstrFileTitle, static_cast<int>(ofn->nMaxFileTitle));
    // Offsets are in bytes of the ANSI text, so a path with multibyte characters still points at
    // the first byte of the name.
    ofn->nFileOffset = static_cast<WORD>(bytes.size() - nameBytes.size());
    ofn->nFileExtension = dot == std::u16string::npos
                              ? 0
                              : static_cast<WORD>(ofn->nFileOffset + ToAnsi(name.substr(0, dot + 1)).size());
  } else {
    // A 10-character path needs 11; with nMaxFile 8 the call fails and lpstrFile[0] becomes 11.
    if (ofn->lpstrFile == nullptr || path.size() + 1 > ofn->nMaxFile) {
      ds.fileDialogError = FNERR_BUFFERTOOSMALL;
      if (ofn->lpstrFile != nullptr && ofn->nMaxFile >= 1) ofn->lpstrFile[0] = static_cast<WCHAR>(path.size() + 1);
      return FALSE;
    }
    CopyOut(path, ofn->lpstrFile, static_cast<int>(ofn->nMaxFile));
    if (ofn->lpstrFileTitle != nullptr) CopyOut(name, ofn->lpstrFileTitle, static_cast<int>(ofn->nMaxFileTitle));
    // For C:\a\b.txt the length is 10 and the name b.txt is 5, so nFileOffset is 5 and
    // nFileExtension is 5 + 1 + 1 = 7, at "txt". A name with no dot gives 0.
    ofn->nFileOffset = static_cast<WORD>(path.size() - name.size());
    ofn->nFileExtension = dot == std::u16string::npos ? 0 : static_cast<WORD>(ofn->nFileOffset + dot + 1);
  }
  return TRUE;
}

}  // namespace

// Everything but the tick handler is cleared, so a host hook set once keeps getting ticks after
// each reset.
void ResetDialogs() {
  auto ticks = std::move(D().ticks);
  D() = DialogState{};
  D().ticks = std::move(ticks);
}

// Only the failure rules go; queued answers and records stay.
void ClearDialogFailures() { D().failures.clear(); }

// Zero or negative counts do nothing. Without a handler the clock moves count * 1000 / 60 ms,
// rounded down, so 60 ticks are 1000 ms and one tick is 16 ms.
void RunTicks(int count) {
  if (count <= 0) return;
  if (D().ticks) {
    D().ticks(count);
  } else {
    // No host: the ticks are only time passing (1/60 s each), for the window timers.
    win::WindowScript::AdvanceClock(static_cast<DWORD>(count) * 1000 / 60);
  }
}

// The dialog class: the dialog procedure first, then the default handling.
LRESULT CALLBACK DialogClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProcW(window, message, wParam, lParam);
}

}  // namespace win::detail

namespace win {

DialogStep DialogStep::SetText(int id, std::string text) {
  DialogStep s;
  s.kind = kSetText;
  s.id = id;
  s.text = std::move(text);
  return s;
}
DialogStep DialogStep::Select(int id, int index) {
  DialogStep s;
  s.kind = kSelect;
  s.id = id;
  s.value = index;
  return s;
}
DialogStep DialogStep::Check(int id, int state) {
  DialogStep s;
  s.kind = kCheck;
  s.id = id;
  s.value = state;
  return s;
}
DialogStep DialogStep::Click(int id) {
  DialogStep s;
  s.kind = kClick;
  s.id = id;
  return s;
}
DialogStep DialogStep::Enter() { return DialogStep{}; }
DialogStep DialogStep::Escape() {
  DialogStep s;
  s.kind = kEscape;
  return s;
}
DialogStep DialogStep::Ticks(int count) {
  DialogStep s;
  s.kind = kTicks;
  s.value = count;
  return s;
}
DialogStep DialogStep::DeviceArrival() {
  DialogStep s;
  s.kind = kDeviceArrival;
  return s;
}
DialogStep DialogStep::Call(std::function<void(HWND)> call) {
  DialogStep s;
  s.kind = kCall;
  s.call = std::move(call);
  return s;
}

void WindowScript::SetTickHandler(std::function<void(int)> handler) { detail::D().ticks = std::move(handler); }

// templateId 0 lets the answer take the next modal dialog of any template.
void WindowScript::AnswerDialog(std::vector<DialogStep> steps, int templateId) {
  detail::D().answers.push_back({templateId, std::move(steps)});
}

std::size_t WindowScript::PendingDialogAnswers() { return detail::D().answers.size(); }
const std::vector<DialogRecord>& WindowScript::Dialogs() { return detail::D().dialogs; }
void WindowScript::AnswerMessageBox(int button) { detail::D().boxAnswers.push_back(button); }
const std::vector<MessageBoxRecord>& WindowScript::MessageBoxes() { return detail::D().boxes; }
std::size_t WindowScript::PendingMessageBoxAnswers() { return detail::D().boxAnswers.size(); }
void WindowScript::AnswerFileName(std::optional<std::string> path) { detail::D().fileAnswers.push_back(std::move(path)); }
const std::vector<FileNameRecord>& WindowScript::FileNames() { return detail::D().files; }
std::size_t WindowScript::PendingFileNameAnswers() { return detail::D().fileAnswers.size(); }

// seen starts at 0; nth 0 fails every matching dialog from now on.
void WindowScript::FailDialogs(int templateId, unsigned nth) {
  detail::D().failures.push_back({templateId, nth, 0});
}

}  // namespace win

using namespace win::detail;

extern "C" {

// Names are looked up only as numbers, so the A and W forms differ only in type.
INT_PTR WINAPI DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  return RunModal(instance, reinterpret_cast<ULONG_PTR>(name), owner, proc, param);
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  return RunModal(instance, reinterpret_cast<ULONG_PTR>(name), owner, proc, param);
}

HWND WINAPI CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  const win::DialogTemplate* t = Lookup(instance, reinterpret_cast<ULONG_PTR>(name));
  if (t == nullptr) {
    SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // Unlike the modal path, a failure here leaves no record and sets no error.
  if (MustFail(t->id)) return nullptr;
  win::DialogTemplate copy = *t;
  HWND dialog = Build(instance, copy, owner, proc, param);
  // Visible only when the template asks for WS_VISIBLE, since Build strips it.
  if (dialog != nullptr && (copy.style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
  return dialog;
}

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  return CreateDialogParamW(instance, reinterpret_cast<LPCWSTR>(name), owner, proc, param);
}

// Only marks the dialog ended with its result. The window stays until it is destroyed, which
// RunModal does for modal dialogs.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
  Window* w = Find(dialog);
  if (w == nullptr || w->className != "#32770") {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  w->dialogEnded = true;
  w->dialogResult = result;
  return TRUE;
}

LRESULT WINAPI DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(dialog);
  if (w == nullptr) return 0;
  DLGPROC proc = w->dialogProc;
  if (proc != nullptr) {
    // The procedure's return value says whether it handled the message.
    INT_PTR handled = proc(dialog, message, wParam, lParam);
    // Messages whose answer is the procedure's own result; the others answer through
    // DWLP_MSGRESULT.
    switch (message) {
      case WM_INITDIALOG:
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORLISTBOX:
      case WM_CTLCOLORBTN:
      case WM_CTLCOLORDLG:
      case WM_CTLCOLORSTATIC:
        if (handled) return handled;
        break;
      default:
        if (handled) {
          // Looked up again because the procedure may have destroyed the dialog, in which case the
          // answer is 0.
          Window* again = Find(dialog);
          return again ? again->messageResult : 0;
        }
    }
  }
  switch (message) {
    // With no procedure, or one that returns FALSE, WM_INITDIALOG answers TRUE.
    case WM_INITDIALOG:
      return TRUE;
    case WM_CLOSE:
      // As a real dialog does: the close box is Cancel, which the procedure may ignore.
      Send(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return 0;
    default:
      return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

UINT WINAPI GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int max) {
  // The buffer is emptied first, so a missing control leaves an empty string and returns 0.
  if (buffer != nullptr && max > 0) buffer[0] = 0;
  HWND control = GetDlgItem(dialog, id);
  return control ? static_cast<UINT>(GetWindowTextW(control, buffer, max)) : 0;
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int max) {
  if (buffer != nullptr && max > 0) buffer[0] = 0;
  HWND control = GetDlgItem(dialog, id);
  return control ? static_cast<UINT>(GetWindowTextA(control, buffer, max)) : 0;
}

BOOL WINAPI SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowTextW(control, text) : FALSE;
}

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SetWindowTextA(control, text) : FALSE;
}

// Accepts only spaces, an optional '-' when signed, digits and trailing spaces; anything else
// returns 0 with *translated FALSE.
UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  if (translated != nullptr) *translated = FALSE;
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return 0;
  std::u16string text = Find(control)->text;
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (isSigned && i < text.size() && text[i] == u'-') {
    negative = true;
    ++i;
  }
  if (i >= text.size() || text[i] < u'0' || text[i] > u'9') return 0;
  long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Stops as soon as the value exceeds 32 bits, so a long digit string cannot overflow value.
    if (value > 0xFFFFFFFFLL) return 0;
  }
  while (i < text.size() && text[i] == u' ') ++i;
  if (i != text.size()) return 0;
  // The signed range is -2147483648 to 2147483647. " -12 " gives 4294967284, which is -12 read as
  // an int.
  if (isSigned && value > (negative ? 0x80000000LL : 0x7FFFFFFFLL)) return 0;
  if (translated != nullptr) *translated = TRUE;
  return static_cast<UINT>(negative ? -value : value);
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // Signed reads the bits as an int: 0xFFFFFFFF shows as "-1" when signed and as "4294967295" when
  // unsigned.
  std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemTextW(dialog, id, FromUtf8(text).c_str());
}

LRESULT WINAPI SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(dialog, id);
  return control ? SendMessageA(control, message, wParam, lParam) : 0;
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return FALSE;
  // TRUE whenever the control exists, whatever BM_SETCHECK answered.
  SendMessageW(control, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  return control ? static_cast<UINT>(SendMessageW(control, BM_GETCHECK, 0, 0)) : 0;
}

int WINAPI MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
  return Box(FromWide(text), FromWide(caption), {}, type);
}

int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  // The ANSI form also keeps the raw text bytes in the record.
  return Box(FromAnsi(text), FromAnsi(caption), text ? std::string(text) : std::string(), type);
}

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn) { return FileName<OPENFILENAMEA, char>(ofn, false); }
BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn) { return FileName<OPENFILENAMEA, char>(ofn, true); }
BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW ofn) { return FileName<OPENFILENAMEW, WCHAR>(ofn, false); }
BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW ofn) { return FileName<OPENFILENAMEW, WCHAR>(ofn, true); }
// Reports only the most recent file dialog's error; message boxes and dialogs do not touch it.
DWORD WINAPI CommDlgExtendedError(void) { return D().fileDialogError; }

}  // extern "C"
