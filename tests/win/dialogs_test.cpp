// Modal dialogs from a module's templates, played by script; message boxes; file dialogs.
#include <windows.h>
#include <commdlg.h>
#include <win/Resources.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace {

// Template ids held by the registration below, looked up by DialogBoxParam through
// MAKEINTRESOURCE.
constexpr int kEditDialog = 300;
constexpr int kAboutDialog = 301;

// Registers two dialog templates for the module whose handle module() returns. Each rectangle is
// left, top, right, bottom in dialog units of the 9-point font, as
// ControlsArePlacedInDialogUnitsOfTheFont measures.
const win::ResourceRegistration registration{win::ModuleResources{
    std::nullopt,
    {},
    {win::DialogTemplate{kEditDialog, u"\u7DE8\u96C6", u"MS PGothic", 9, {22, 21, 232, 192}, DS_SETFONT, 0,
                         {{"BUTTON", u"OK", IDOK, {154, 149, 199, 163}, BS_DEFPUSHBUTTON | WS_TABSTOP, 0},
                          {"BUTTON", u"Cancel", IDCANCEL, {95, 149, 145, 163}, WS_TABSTOP, 0},
                          {"EDIT", u"", 1001, {10, 10, 200, 140}, ES_MULTILINE | WS_TABSTOP, 0},
                          {"BUTTON", u"Link", 9, {68, 62, 188, 70}, BS_AUTOCHECKBOX, 0}}},
     win::DialogTemplate{kAboutDialog, u"About", u"MS PGothic", 9, {22, 21, 236, 164}, DS_SETFONT, 0,
                         {{"BUTTON", u"OK", IDOK, {160, 120, 205, 134}, BS_DEFPUSHBUTTON, 0},
                          {"STATIC", u"", 6, {75, 55, 197, 65}, SS_RIGHT, 0}}}}, {}, {}}};

// Filled by the procedures and the tick handler, and cleared in SetUp before each test.
std::vector<std::string> gSeen;
std::u16string gEdited;
int gTicks = 0;

// Edits control 1001: OK keeps its text, Cancel ends with 2.
INT_PTR CALLBACK EditProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages are recorded in gSeen in arrival order, and the tests expect WM_SETFONT before
  // WM_INITDIALOG.
  switch (message) {
    case WM_SETFONT:
      gSeen.push_back("setfont");
      return FALSE;
    case WM_INITDIALOG:
      // lParam is the last argument of DialogBoxParamW, which is 77 in the first test.
      gSeen.push_back("init:" + std::to_string(lParam));
      SetDlgItemTextW(dialog, 1001, u"start");
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == 1001 && HIWORD(wParam) == EN_CHANGE) gSeen.push_back("changed");
      // The state is read after the auto check box has toggled, so a click on an unchecked box
      // records "check:1".
      if (LOWORD(wParam) == 9) gSeen.push_back("check:" + std::to_string(IsDlgButtonChecked(dialog, 9)));
      if (LOWORD(wParam) == IDOK) {
        WCHAR text[64];
        // The text is copied before EndDialog while the edit still exists, and at most 63 units
        // plus a terminator fit.
        GetDlgItemTextW(dialog, 1001, text, 64);
        gEdited = text;
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 2);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// Only the OK button ends it; Escape and the close box do nothing.
INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetDlgItemTextA(dialog, 6, "FOLIX2 2.0.0.3");
    return TRUE;
  }
  // Any other command, IDCANCEL included, returns FALSE, so only OK can end this dialog.
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    EndDialog(dialog, 1);
    return TRUE;
  }
  return FALSE;
}

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::WinScript::Reset();
    win::WindowScript::Reset();
    // Each Ticks step adds its count to gTicks. TearDown removes the handler so that it ends with
    // the fixture.
    win::WindowScript::SetTickHandler([](int n) { gTicks += n; });
    gSeen.clear();
    gEdited.clear();
    gTicks = 0;
  }
  void TearDown() override { win::WindowScript::SetTickHandler(nullptr); }
  HINSTANCE module() const { return registration.module(); }
};

TEST_F(DialogsTest, ScriptedStepsDriveTheDialogUntilItEnds) {
  // Steps play in order until the dialog ends. Enter reaches EditProc's IDOK branch, which returns
  // 1, so the final SetText is never played.
  win::WindowScript::AnswerDialog({win::DialogStep::SetText(1001, "edited \u30C6\u30B9\u30C8"),
                                   win::DialogStep::Click(9), win::DialogStep::Ticks(12), win::DialogStep::Enter(),
                                   win::DialogStep::SetText(1001, "never played")});
  // Counted before the dialog, so the count afterwards shows that the dialog and its controls were
  // destroyed.
  std::size_t windows = win::WindowScript::WindowCount();
  INT_PTR result = DialogBoxParamW(module(), MAKEINTRESOURCEW(kEditDialog), nullptr, EditProc, 77);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(gEdited, u"edited \u30C6\u30B9\u30C8");
  EXPECT_EQ(gSeen, (std::vector<std::string>{"setfont", "init:77", "changed", "check:1"}));
  EXPECT_EQ(gTicks, 12);
  // The dialog, its controls and its font are gone again.
  EXPECT_EQ(win::WindowScript::WindowCount(), windows);
  EXPECT_EQ(win::WindowScript::LiveGdiObjects(), 0u);
  // Each DialogBoxParam call adds one record, holding the template, its caption and the controls'
  // texts by id at the end.
  ASSERT_EQ(win::WindowScript::Dialogs().size(), 1u);
  const win::DialogRecord& r = win::WindowScript::Dialogs()[0];
  EXPECT_EQ(r.templateId, kEditDialog);
  EXPECT_EQ(r.caption, "\u7DE8\u96C6");
  EXPECT_FALSE(r.unanswered);
  EXPECT_EQ(r.texts.at(1001), "edited \u30C6\u30B9\u30C8");
}

TEST_F(DialogsTest, ControlsArePlacedInDialogUnitsOfTheFont) {
  // 9 points are 12 pixels at 96 dpi, and a dialog unit is 12 / 8 pixels.
  RECT edit{}, dialogRect{};
  // Call runs while the dialog is open, the only time its rectangles can be read. Escape then ends
  // it with 2.
  win::WindowScript::AnswerDialog({win::DialogStep::Call([&](HWND dialog) {
                                     GetWindowRect(dialog, &dialogRect);
                                     GetWindowRect(GetDlgItem(dialog, 1001), &edit);
                                   }),
                                   win::DialogStep::Escape()});
  EXPECT_EQ(DialogBoxParamW(module(), MAKEINTRESOURCEW(kEditDialog), nullptr, EditProc, 0), 2);
  // At 1.5 pixels per unit, a left edge of 22 units is 33 pixels, and 232 - 22 = 210 units is 315.
  // The edit sits 10 units (15 pixels) in, and is 190 units (285) wide and 130 units (195) high.
  EXPECT_EQ(dialogRect.left, 33);
  EXPECT_EQ(dialogRect.right - dialogRect.left, 315);  // 210 units
  EXPECT_EQ(edit.left - dialogRect.left, 15);
  EXPECT_EQ(edit.right - edit.left, 285);
  EXPECT_EQ(edit.bottom - edit.top, 195);
}

TEST_F(DialogsTest, ADialogNothingEndsIsCancelledAndRecorded) {
  // Escape is offered but the procedure ignores it.
  win::WindowScript::AnswerDialog({win::DialogStep::Escape()});
  // AboutProc ignores Escape, so the dialog is still open once its steps are spent. It returns
  // IDCANCEL and is recorded as unanswered, just like the call with nothing queued.
  EXPECT_EQ(DialogBoxParamA(module(), MAKEINTRESOURCEA(kAboutDialog), nullptr, AboutProc, 0), IDCANCEL);
  // No answer at all.
  EXPECT_EQ(DialogBoxParamW(module(), MAKEINTRESOURCEW(kAboutDialog), nullptr, AboutProc, 0), IDCANCEL);
  win::WindowScript::AnswerDialog({win::DialogStep::Enter()});
  EXPECT_EQ(DialogBoxParamW(module(), MAKEINTRESOURCEW(kAboutDialog), nullptr, AboutProc, 0), 1);
  const auto& dialogs = win::WindowScript::Dialogs();
  ASSERT_EQ(dialogs.size(), 3u);
  EXPECT_TRUE(dialogs[0].unanswered);
  EXPECT_TRUE(dialogs[1].unanswered);
  EXPECT_FALSE(dialogs[2].unanswered);
  // The static's text is the one AboutProc set during WM_INITDIALOG.
  EXPECT_EQ(dialogs[2].texts.at(6), "FOLIX2 2.0.0.3");
}

// A step a person could not take there (an entry of a check box, the check of an edit box) is not
// played: the dialog is told nothing, and the record names the step.
TEST_F(DialogsTest, AStepAimedAtAnotherKindOfControlIsRefusedAndRecorded) {
  // Select needs a COMBOBOX and Check needs a BUTTON. Control 9 is a check box and 1001 is an
  // edit, so both steps are refused, and Enter still ends the dialog with 1.
  win::WindowScript::AnswerDialog(
      {win::DialogStep::Select(9, 1), win::DialogStep::Check(1001, 1), win::DialogStep::Enter()});
  EXPECT_EQ(DialogBoxParamW(module(), MAKEINTRESOURCEW(kEditDialog), nullptr, EditProc, 0), 1);
  // No "changed" or "check:" entry appears, so neither refused step reached EditProc.
  EXPECT_EQ(gSeen, (std::vector<std::string>{"setfont", "init:0"}));
  ASSERT_EQ(win::WindowScript::Dialogs().size(), 1u);
  EXPECT_EQ(win::WindowScript::Dialogs()[0].refusedSteps,
            (std::vector<std::string>{"selecting entry 1 of control 9: its class is BUTTON, not COMBOBOX",
                                      "checking control 1001: its class is EDIT, not BUTTON"}));
}

TEST_F(DialogsTest, AnswersForOneTemplateWaitForIt) {
  // An answer bound to a template waits for that template, whatever order the answers were queued
  // in.
  win::WindowScript::AnswerDialog({win::DialogStep::Enter()}, kEditDialog);
  win::WindowScript::AnswerDialog({win::DialogStep::Enter()}, kAboutDialog);
  EXPECT_EQ(DialogBoxParamW(module(), MAKEINTRESOURCEW(kAboutDialog), nullptr, AboutProc, 0), 1);
  EXPECT_EQ(win::WindowScript::PendingDialogAnswers(), 1u);
  EXPECT_EQ(DialogBoxParamW(module(), MAKEINTRESOURCEW(kEditDialog), nullptr, EditProc, 0), 1);
  EXPECT_EQ(win::WindowScript::PendingDialogAnswers(), 0u);
}

TEST_F(DialogsTest, MissingTemplatesAndInjectedFailures) {
  // An unknown id fails with -1 and ERROR_RESOURCE_NAME_NOT_FOUND, and a null module also gives
  // -1.
  EXPECT_EQ(DialogBoxParamW(module(), MAKEINTRESOURCEW(999), nullptr, EditProc, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kEditDialog), nullptr, EditProc, 0), -1);
  // Creation of this template now fails before any window exists, so EditProc never runs, the
  // queued answer stays pending, and the record is marked failed.
  win::WindowScript::FailDialogs(kEditDialog);
  win::WindowScript::AnswerDialog({win::DialogStep::Enter()});
  EXPECT_EQ(DialogBoxParamW(module(), MAKEINTRESOURCEW(kEditDialog), nullptr, EditProc, 0), -1);
  EXPECT_TRUE(gSeen.empty());  // never created
  EXPECT_EQ(win::WindowScript::PendingDialogAnswers(), 1u);
  EXPECT_TRUE(win::WindowScript::Dialogs().back().failed);
}

TEST_F(DialogsTest, MessageBoxesTakeScriptedAnswersOrTheirEscapeButton) {
  // Only the first box is answered. The other two return their escape button: IDCANCEL for
  // MB_OKCANCEL and IDOK for MB_OK.
  win::WindowScript::AnswerMessageBox(IDYES);
  EXPECT_EQ(MessageBoxA(nullptr, "\x83\x65\x83\x58\x83\x67", "Caption", MB_YESNO), IDYES);
  EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(MessageBoxW(nullptr, u"a", u"b", MB_OK | MB_ICONERROR), IDOK);
  const auto& boxes = win::WindowScript::MessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  // The record keeps the ANSI bytes as passed, together with their text converted through CP932.
  EXPECT_EQ(boxes[0].text, "\u30C6\u30B9\u30C8");
  EXPECT_EQ(boxes[0].bytes, "\x83\x65\x83\x58\x83\x67");
  EXPECT_FALSE(boxes[0].unanswered);
  EXPECT_TRUE(boxes[1].unanswered);
  EXPECT_EQ(boxes[2].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST_F(DialogsTest, FileDialogsAnswerWithAPathThatMustFit) {
  char file[32] = "";
  char title[16] = "";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  // NUL-separated pairs ending in an extra NUL, where nFilterIndex 3 picks the third pair,
  // counting from 1.
  ofn.lpstrFilter = "*.ai\0*.ai\0*.eps\0*.eps\0*.pdf\0*.pdf\0";
  ofn.nFilterIndex = 3;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = sizeof title;
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  // The 19-character path plus its terminator fits the 32-byte buffer, and the 12-character title
  // plus terminator fits 16.
  win::WindowScript::AnswerFileName(std::string("C:\\QWG\\template.pdf"));
  ASSERT_TRUE(GetOpenFileNameA(&ofn));
  EXPECT_STREQ(file, "C:\\QWG\\template.pdf");
  EXPECT_STREQ(title, "template.pdf");
  // Offset 7 is the index after the last backslash, and 16 is the index after the dot.
  EXPECT_EQ(ofn.nFileOffset, 7);
  EXPECT_EQ(ofn.nFileExtension, 16);
  // This path needs more than 32 bytes, so the call fails with FNERR_BUFFERTOOSMALL.
  win::WindowScript::AnswerFileName(std::string("C:\\a folder name that is far too long\\x.csv"));
  EXPECT_FALSE(GetOpenFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  // nullopt acts as a cancel: the call returns FALSE and the extended error is 0.
  win::WindowScript::AnswerFileName(std::nullopt);
  EXPECT_FALSE(GetSaveFileNameA(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_FALSE(GetOpenFileNameA(&ofn));  // unanswered
  const auto& files = win::WindowScript::FileNames();
  // Every call is recorded, failures and cancels included, with the filter split at its NULs.
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].filter, (std::vector<std::string>{"*.ai", "*.ai", "*.eps", "*.eps", "*.pdf", "*.pdf"}));
  EXPECT_EQ(files[0].filterIndex, 3u);
  EXPECT_TRUE(files[2].save);
  EXPECT_TRUE(files[3].unanswered);
}

}  // namespace
