// The main window and its pages: the way through them with the keys, the controls and their
// places, the space line, the option list, the accelerators and the checks of the set-up page.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WizardFixture.h"
#include "installer/hosts/SetupChecks.h"
#include "win/testing/MachineScript.h"
#include "win/testing/WindowScript.h"

namespace cairnset::testing {
namespace {

// Each test drives the wizard through the fixture's Start, Key and Command helpers and reads its
// state through g_setup and main_.
class WizardTest : public WizardFixture {};

// The page order with COVERPAGE and CONFIRM set is 0, then 4, then 1, then 2 for a CI set.
// searchCount stays 0 until page 1 is reached, so the host search runs only on entering the set-up
// page. Escape steps back from 2 to 1, and from 1 it closes the wizard.
TEST_F(WizardTest, CoverAndAgreementComeBeforeTheSetUpPageWhichRunsTheSearch) {
  // This is the only host registered, so the search on page 1 ends with hostCount 1.
  AddHost("C:\\Apps\\Illustrator 17\\Illustrator.exe", 17, 0, true);
  Start(English("COVERPAGE=TRUE\nCONFIRM=TRUE\nSEARCHKEY=Illustrator.exe\nINSTALLSET1=Plug-ins,CI"));
  EXPECT_TRUE(IsWindowVisible(main_));
  EXPECT_EQ(g_setup->page, 0);
  EXPECT_EQ(g_setup->searchCount, 0);
  EXPECT_EQ(Caption(kForwardButton), "BStart");
  Key(VK_RETURN);
  EXPECT_EQ(g_setup->page, 4);
  EXPECT_EQ(g_setup->searchCount, 0);
  Key(VK_RETURN);
  EXPECT_EQ(g_setup->page, 1);
  EXPECT_GT(g_setup->searchCount, 0);
  EXPECT_EQ(g_setup->hostCount, 1);
  EXPECT_EQ(Caption(kForwardButton), "BContinue");
  Key(VK_RETURN);  // CI: the options page
  EXPECT_EQ(g_setup->page, 2);
  EXPECT_EQ(Caption(kForwardButton), "BInstall");
  // From the options page, Escape goes back one page instead of closing. Only the second Escape,
  // on page 1, destroys the window and frees g_setup.
  Key(VK_ESCAPE);
  EXPECT_EQ(g_setup->page, 1);
  Key(VK_ESCAPE);
  EXPECT_FALSE(IsWindow(main_));
  EXPECT_EQ(g_setup, nullptr);  // destroyed and freed
}

// The descriptor's first letter picks the path. S and M go straight from page 1 to the progress
// page 3 and start the install there. C stops on the options page 2 with commandCounter still
// negative. On page 2 the second letter decides the forward caption, and pressing forward again
// reaches page 3 with commandCounter 0.
TEST_F(WizardTest, InstallModeDecidesWhetherTheOptionsPageIsShown) {
  struct Case {
    const char* descriptor;
    int page;
    int installs;
  };
  const Case cases[] = {{"SI", 3, 1}, {"MI", 3, 1}, {"CI", 2, 0}, {"SD", 3, 1}, {"CD", 2, 0}};
  for (const Case& c : cases) {
    Start(English(std::string("INSTALLSET1=Set,") + c.descriptor));
    ASSERT_EQ(g_setup->page, 1);
    win::WindowScript::AnswerDialog({win::DialogStep::Click(IDOK)});  // the question before starting
    // The answer is queued before the command because the question box opens while the command is
    // being handled.
    Command(kForwardButton);
    EXPECT_EQ(g_setup->page, c.page) << c.descriptor;
    EXPECT_EQ(g_setup->commandCounter >= 0, c.installs == 1) << c.descriptor;
    if (c.page == 2) {
      EXPECT_EQ(Caption(kForwardButton), c.descriptor[1] == 'D' ? "BUninstall" : "BInstall");
      Command(kForwardButton);
      EXPECT_EQ(g_setup->page, 3);
      EXPECT_EQ(g_setup->commandCounter, 0);
    }
    // Each case calls Start again. The old window is destroyed and its posted messages are run
    // first, so no page or counter carries over to the next descriptor.
    DestroyWindow(main_);
    win::WindowScript::DispatchPosted();
  }
}

// Enter and Escape still reach the wizard while focus sits inside the option list. Escape from the
// first row goes back to page 1. Enter from the second row answers the start question and moves on
// to page 3.
TEST_F(WizardTest, EnterAndEscapeWorkFromTheOptionList) {
  Start(English("INSTALLSET1=Set,CI,0,0\nOPTION1=Samples,10\nOPTION2=Docs,20"));
  Command(kForwardButton);
  ASSERT_EQ(g_setup->page, 2);
  SetFocus(GetDlgItem(g_setup->optionList, kFirstOptionRow));
  Key(VK_ESCAPE);
  EXPECT_EQ(g_setup->page, 1);
  Command(kForwardButton);
  SetFocus(GetDlgItem(g_setup->optionList, kFirstOptionRow + 1));
  win::WindowScript::AnswerDialog({win::DialogStep::Click(IDOK)});
  Key(VK_RETURN);
  EXPECT_EQ(g_setup->page, 3);
}

// On page 3 Enter and Escape are both ignored, even after posted messages are run. Abort asks a
// question: answering No keeps the window, and answering Yes destroys it.
TEST_F(WizardTest, OnTheProgressPageOnlyTheAbortButtonWorks) {
  Start(English("INSTALLSET1=Set,SI"));
  ShowPage(3);
  EXPECT_EQ(VisibleControls(), std::vector<int>{kAbortButton});
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  // Any close posted by the keys would run here, so the window surviving shows that neither key
  // asked for one.
  win::WindowScript::DispatchPosted();
  EXPECT_TRUE(IsWindow(main_));
  EXPECT_EQ(g_setup->page, 3);
  win::WindowScript::AnswerDialog({win::DialogStep::Click(7)});  // No
  Command(kAbortButton);
  win::WindowScript::DispatchPosted();
  EXPECT_TRUE(IsWindow(main_));
  // The style of the abort question is pinned to its exact flag value.
  EXPECT_EQ(g_setup->boxType, 0x144u);
  win::WindowScript::AnswerDialog({win::DialogStep::Click(6)});  // Yes
  Command(kAbortButton);
  win::WindowScript::DispatchPosted();
  EXPECT_FALSE(IsWindow(main_));
}

// The FINDMESSAGE text is asked in a box captioned CAIRNSET after the search finds a host, before
// the window is shown. Declining with Escape leaves the window hidden and sets quitRequest instead
// of closing at once.
TEST_F(WizardTest, DecliningTheFoundHostsEndsTheProgramUnseen) {
  AddHost("C:\\Apps\\Illustrator 17\\Illustrator.exe", 17, 0, true);
  // The answer must be queued before Start, because the box opens inside Start.
  win::WindowScript::AnswerDialog({win::DialogStep::Escape()});
  Start(English("SEARCHKEY=Illustrator.exe\nFINDMESSAGE=Install into the host found?\nINSTALLSET1=Set,CI"));
  EXPECT_STREQ(g_setup->boxText, "Install into the host found?");
  EXPECT_STREQ(g_setup->boxCaption, "CAIRNSET");
  EXPECT_FALSE(IsWindowVisible(main_));
  EXPECT_EQ(g_setup->quitRequest, 1);
  SendMessageA(main_, WM_NULL, 0, 0);  // the next message asks for the close
  win::WindowScript::DispatchPosted();
  EXPECT_FALSE(IsWindow(main_));
}

// Button 1 accepts the found host. The directory box then receives the executable's folder:
// C:\Apps\Illustrator 17\Illustrator.exe gives C:\Apps\Illustrator 17, and forward is enabled.
TEST_F(WizardTest, AcceptingTheFoundHostsTakesItsFolder) {
  AddHost("C:\\Apps\\Illustrator 17\\Illustrator.exe", 17, 0, true);
  win::WindowScript::AnswerDialog({win::DialogStep::Click(1)});
  Start(English("SEARCHKEY=Illustrator.exe\nFINDMESSAGE=Found.\nINSTALLSET1=Set,CI"));
  EXPECT_TRUE(IsWindowVisible(main_));
  char text[kTextSize];
  GetDlgItemTextA(main_, kDirectoryBox, text, kTextSize);
  EXPECT_STREQ(text, "C:\\Apps\\Illustrator 17");
  EXPECT_TRUE(IsWindowEnabled(Control(kForwardButton)));
}

// While waiting is nonzero, WM_CLOSE does not destroy the window but posts another WM_CLOSE. Once
// waiting is cleared, that reposted close ends the window.
TEST_F(WizardTest, CloseWaitsForAStartedProgram) {
  Start(English("INSTALLSET1=Set,SI"));
  g_setup->waiting = 1;
  PostMessageA(main_, WM_CLOSE, 0, 0);
  MSG m;
  // Exactly one message is dispatched by hand, so the reposted close can be seen before anything
  // runs it.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageA(&m);
  EXPECT_TRUE(IsWindow(main_));
  EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));  // asked again
  g_setup->waiting = 0;
  win::WindowScript::DispatchPosted();
  EXPECT_FALSE(IsWindow(main_));
}

// Nine fixed drives C to K are set up, then D is made a CD-ROM and E removable. Drive buttons
// start at id 1610 and sit 41 pixels apart from x 30 at y 232: J, the eighth, lands at 30 + 7 × 41
// = 317. K wraps to a second row at x 20, y 248.
TEST_F(WizardTest, WindowAndControlsTakeTheirPlaces) {
  std::vector<win::WinScript::Drive> drives;
  // 100 << 20 is 104,857,600 bytes, that is 100 MB per drive.
  for (char letter = 'C'; letter <= 'K'; ++letter) drives.push_back({letter, DRIVE_FIXED, 100ull << 20});
  drives[1].type = DRIVE_CDROM;
  drives[2].type = DRIVE_REMOVABLE;
  win::WinScript::SetDrives(drives);
  Start(English("INSTALLSET1=Set,SI"));
  EXPECT_EQ(win::WindowScript::Text(main_), "Plug-in Installer");
  RECT window{};
  GetWindowRect(main_, &window);
  EXPECT_EQ(window.right - window.left, 500);
  // The 380 is added to the system caption height, so the window stays 380 pixels tall below the
  // caption on any machine.
  EXPECT_EQ(window.bottom - window.top, GetSystemMetrics(SM_CYCAPTION) + 380);
  // K is the ninth drive, so its index counted from 0 is 8.
  EXPECT_EQ(g_setup->lastDriveButton, 8);
  struct Button {
    int id;
    std::string caption;
    LONG x, y;
  };
  // The caption's leading letter follows the drive type: D for the fixed C:, O for the CD-ROM D:,
  // d for the removable E:.
  const Button buttons[] = {{1610, "DC:", 30, 232}, {1611, "OD:", 71, 232}, {1612, "dE:", 112, 232},
                            {1617, "DJ:", 317, 232}, {1618, "DK:", 20, 248}};
  for (const Button& b : buttons) {
    RECT r = Place(Control(b.id));
    EXPECT_EQ(Caption(b.id), b.caption);
    EXPECT_EQ(r.left, b.x) << b.caption;
    EXPECT_EQ(r.top, b.y) << b.caption;
    EXPECT_EQ(r.right - r.left, 35);
    EXPECT_TRUE(IsWindowVisible(Control(b.id)));
  }
  RECT forward = Place(Control(kForwardButton));
  EXPECT_EQ((std::vector<LONG>{forward.left, forward.top, forward.right - forward.left, forward.bottom - forward.top}),
            (std::vector<LONG>{260, 329, 120, 26}));
  // With this configuration none of these controls is visible on the set-up page.
  for (int hidden : {kDirectoryBox, kSwitchButton, kBrowseButton, kAbortButton, kOptionListControl})
    EXPECT_FALSE(IsWindowVisible(Control(hidden))) << hidden;
}

// The places given from the client area (the agreement box, the second agreement comment, the
// option list, the browse button) lie inside the window's caption and dialog frame: the client
// area is 494 x 374 and ends 19 pixels under the buttons.
TEST_F(WizardTest, PlacesGivenFromTheClientAreaLieInsideTheCaptionAndFrame) {
  // COMMENT1 is painted above the agreement box and COMMENT2 below it. CONTENTS fills the box.
  WriteFile("D:\\SETUP\\CONFIRM.TXT", "[COMMENT1]\nRead it.\n[COMMENT2]\nAgree to go on.\n[CONTENTS]\nThe text.\n");
  Start(English("CONFIRM=TRUE\nINSTALLSET1=Set,SI"));
  ASSERT_EQ(g_setup->page, 4);
  RECT client{};
  GetClientRect(main_, &client);
  EXPECT_EQ((std::vector<LONG>{client.right, client.bottom}), (std::vector<LONG>{494, 374}));
  RECT forward = Place(Control(kForwardButton));
  // Forward ends at 329 + 26 = 355, and 374 − 355 = 19.
  EXPECT_EQ(client.bottom - forward.bottom, 19);
  auto place = [](int id) {
    RECT r = Place(Control(id));
    return std::vector<LONG>{r.left, r.top, r.right - r.left, r.bottom - r.top};
  };
  // The box is 474 wide for 10-pixel margins on both sides, and 214 tall. It ends at 264, leaving
  // room for the second comment from 274.
  EXPECT_EQ(place(1607), (std::vector<LONG>{10, 50, 494 - 20, 374 - 160}));  // the agreement text
  EXPECT_EQ(place(kOptionListControl), (std::vector<LONG>{17, 17, 494 - 33, 163}));
  // The browse button starts at 454 and ends at 480.
  EXPECT_EQ(place(kBrowseButton), (std::vector<LONG>{494 - 40, 294, 26, 20}));
  // The directory box runs from 18 to 444, which leaves a 10-pixel gap before the browse button at
  // 454.
  EXPECT_EQ(place(kDirectoryBox), (std::vector<LONG>{18, 296, 494 - 68, 16}));
  // The second comment from 100 to 50 pixels above the client area's bottom.
  win::WizardScript::PaintPending();
  // Pending paints are flushed and the log is cleared first, so the log holds only what
  // PaintSetupWindow draws.
  win::WindowScript::ClearDrawLog();
  PaintSetupWindow(main_);
  std::vector<std::string> comments;
  // The expected strings read args 0 and 1 as the text's start and args 5 as its lower edge.
  for (const win::DrawRecord& r : win::WindowScript::DrawLog())
    if (r.op == "DrawText" && r.window == main_)
      comments.push_back(r.text + " at " + std::to_string(r.args[0]) + "," + std::to_string(r.args[1]) + " down to " +
                         std::to_string(r.args[5]));
  EXPECT_EQ(comments, (std::vector<std::string>{"Read it. at 10,30 down to 50", "Agree to go on. at 10,274 down to 324"}));
}

// Space is counted in KB and shown in MB with one decimal. The option's 320 gives 320 / 1024 =
// 0.3125, shown as 0.3. Mode 1 shows only the available space, while mode 2 also shows the total.
TEST_F(WizardTest, SpaceLineShowsTheSpaceInMegabytes) {
  Start(English("INSTALLSET1=Set,CI,0,-1\nOPTION1=Plug-in,320"));
  char text[kTextSize];
  FormatSpaceLine(1, text, sizeof text);
  EXPECT_STREQ(text, "[ Available Disk Space:  100.0 MB ]");
  FormatSpaceLine(2, text, sizeof text);
  EXPECT_STREQ(text, "[ TOTAL:    0.3 MB / AVAIL:  100.0 MB ]");
  // Painted right-aligned in its line, raised: first lit, then black.
  win::WindowScript::ClearDrawLog();
  // The whole window is invalidated and painted now, so the space line is drawn into the cleared
  // log.
  InvalidateRect(main_, nullptr, TRUE);
  UpdateWindow(main_);
  std::vector<const win::DrawRecord*> lines;
  for (const win::DrawRecord& r : win::WindowScript::DrawLog())
    if (r.op == "DrawText" && r.text.find("Available") != std::string::npos) lines.push_back(&r);
  ASSERT_EQ(lines.size(), 2u);
  // The lit copy sits one pixel right of the black copy drawn after it, which gives the raised
  // look. The black copy's right edge is the spaceLine rectangle's.
  EXPECT_EQ(lines[0]->args[0], lines[1]->args[0] + 1);
  EXPECT_EQ(lines[1]->textColor, RGB(0, 0, 0));
  EXPECT_EQ(lines[1]->args[4], g_setup->spaceLine.right);
}

// There are two hosts, and only the second is passed true. Host rows take ids from 1300 and option
// rows from 1000. Each host has its own INSTALLMODE and MCOMMENT entry.
class OptionListTest : public WizardFixture {
 protected:
  void StartWithHosts() {
    AddHost("C:\\Apps\\Illustrator 16\\Illustrator.exe", 16, 0, false);
    AddHost("C:\\Apps\\Illustrator 17\\Illustrator.exe", 17, 0, true);
    Start(English(
        "SEARCHKEY=Illustrator.exe\nINSTALLSET1=Plug-ins,CI\nINSTALLMODE1=:16E32\nINSTALLMODE2=E64\n"
        "MCOMMENT1=For the 32-bit host\nMCOMMENT2=For the 64-bit host\nOPTION1=C&Samples,10"));
    Command(kForwardButton);
    ASSERT_EQ(g_setup->page, 2);
  }

  // Rows are child controls of the option list and are looked up there by id.
  static HWND Row(int id) { return GetDlgItem(g_setup->optionList, id); }
  static bool Checked(int id) { return IsRowChecked(Row(id)); }
};

// Host rows act as one choice. Clicking 1301 unchecks 1300, makes host 1 current, and loads its
// folder, comment and install mode 2. Option rows toggle on their own, and a checked row adds its
// size: 10 for Samples.
TEST_F(OptionListTest, ClickingAnotherHostMovesTheCheckAndTheDirectory) {
  StartWithHosts();
  EXPECT_TRUE(Checked(1300));
  win::WindowScript::Click(Row(1301));
  EXPECT_FALSE(Checked(1300));
  EXPECT_TRUE(Checked(1301));
  EXPECT_EQ(g_setup->currentHost, 1);
  char text[kTextSize];
  GetDlgItemTextA(main_, kDirectoryBox, text, kTextSize);
  EXPECT_STREQ(text, "C:\\Apps\\Illustrator 17");
  EXPECT_STREQ(g_setup->comment, "For the 64-bit host");
  EXPECT_EQ(InstallModeOfHost(g_setup->currentHost), 2);
  win::WindowScript::Click(Row(1000));  // an option row toggles
  EXPECT_TRUE(Checked(1000));
  EXPECT_EQ(g_setup->spaceRequired, 10);
}

// The & in C&Samples marks S. Alt+S from a host row moves focus to option row 1000 and also sends
// that row's command, which checks it.
TEST_F(OptionListTest, AltWithTheMarkedLetterReachesARowFromTheList) {
  StartWithHosts();
  SetFocus(Row(1300));
  Key('S', true);
  EXPECT_EQ(GetFocus(), Row(1000));
  EXPECT_EQ(g_setup->focusedRow, 1000);
  EXPECT_TRUE(Checked(1000));  // the row's command came with it
  // Two key codes are pinned to characters and two to 0.
  EXPECT_EQ(AcceleratorCharacter(97), '1');
  EXPECT_EQ(AcceleratorCharacter(106), '0');
  EXPECT_EQ(AcceleratorCharacter(112), 0);
  EXPECT_EQ(AcceleratorCharacter(47), 0);
}

// There are twelve rows of 19 pixels with eight shown. Seven Down presses reach row 1007 without
// scrolling, and the eighth reaches 1008 and scrolls by one row. The bar is clamped between 0 and
// (12 − 8) × 19 = 76.
TEST_F(OptionListTest, ArrowKeysScrollARowAtATimeAndTheBarIsClamped) {
  std::string options;
  for (int i = 1; i <= 12; ++i) options += "OPTION" + std::to_string(i) + "=Option " + std::to_string(i) + ",1\n";
  Start(English("INSTALLSET1=Set,CI\n" + options));
  Command(kForwardButton);
  HWND list = g_setup->optionList;
  SetFocusedRow(1000);
  SetFocus(Row(1000));
  for (int i = 0; i < 7; ++i) Key(VK_DOWN);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 0);
  Key(VK_DOWN);  // the ninth row comes into view
  EXPECT_EQ(g_setup->focusedRow, 1008);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 19);
  struct Case {
    int code;
    int before, after;
  };
  // Twelve rows scroll until the twelfth is the eighth shown: four rows of 19 pixels.
  const Case cases[] = {{SB_LINEDOWN, 0, 19}, {SB_LINEUP, 19, 0}, {SB_PAGEDOWN, 0, 76}, {SB_BOTTOM, 0, 76},
                        {SB_TOP, 50, 0},      {SB_LINEUP, 0, 0}};
  for (const Case& c : cases) {
    // The start position is set without a redraw, so each case begins from its own position.
    SetScrollPos(list, SB_VERT, c.before, FALSE);
    SendMessageA(list, WM_VSCROLL, static_cast<WPARAM>(c.code), 0);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), c.after) << c.code << " from " << c.before;
  }
}

class SetUpChecksTest : public WizardFixture {};

// ValidateInstallDir returns 1 or 0 and shows one box for each refusal. With a search key set, a
// colon after the drive, * or ? is refused. The folder that would hold the directory must exist:
// C:\Apps\New passes because C:\Apps exists, and C:\Missing\New does not.
TEST_F(SetUpChecksTest, DirectoryWithAColonOrAWildcardIsRefused) {
  MakeFolder("C:\\Apps");
  Start(English("SEARCHKEY=Illustrator.exe\nINSTALLSET1=Set,CI"));
  struct Case {
    const char* text;
    int accepted;
  };
  const Case cases[] = {{"C:\\a:b", 0}, {"C:\\a*b", 0}, {"C:\\Apps\\a?b", 0}, {"C:\\Apps\\New", 1},
                        {"C:\\Missing\\New", 0}, {"C:\\Apps\\", 1}};
  for (const Case& c : cases) {
    SetDlgItemTextA(main_, kDirectoryBox, c.text);
    // Dialogs are counted before and after each call, so exactly one box per refusal is checked.
    std::size_t before = win::WindowScript::Dialogs().size();
    EXPECT_EQ(ValidateInstallDir(), c.accepted) << c.text;
    EXPECT_EQ(win::WindowScript::Dialogs().size() - before, c.accepted ? 0u : 1u) << c.text;
  }
  // The folder that would hold the directory is the one named.
  SetDlgItemTextA(main_, kDirectoryBox, "C:\\Missing\\New");
  ValidateInstallDir();
  EXPECT_STREQ(g_setup->boxText, "Directory name is invalid or 'C:\\Missing' directory not exists.\nPlease check Disk.");
  EXPECT_STREQ(g_setup->boxCaption, "Message");
  g_setup->searchKey[0] = 0;  // no host search: any directory
  EXPECT_EQ(ValidateInstallDir(), 1);
}

// A final backslash goes after any character: the second byte of ル, ン or 覧 could lead a
// character, but it ends one. The folder that would hold the directory is C:\Apps each time.
TEST_F(SetUpChecksTest, AFinalBackslashAfterADoubleByteCharacterGoes) {
  MakeFolder("C:\\Apps");
  // The configuration is given raw here, so the double-byte paths are passed byte for byte.
  Start("[GENERAL]\nSEARCHKEY=Illustrator.exe\nINSTALLSET1=Set,CI\n");
  const char* const texts[] = {
      "C:\\Apps\\\x83\x63\x81\x5B\x83\x8B\\",  // ツール
      "C:\\Apps\\\x83\x8A\x83\x93\\",          // リン
      "C:\\Apps\\\x88\xEA\x97\x97\\",          // 一覧
      "C:\\Apps\\\x95\x5C\\",                  // 表
      "C:\\Apps\\\x83\x63\x81\x5B\x83\x8B",    // ツール, without one
  };
  // Each path, whether it ends in a backslash or not, names a folder in C:\Apps, which exists, so
  // every one is accepted.
  for (const char* text : texts) {
    SetDlgItemTextA(main_, kDirectoryBox, text);
    EXPECT_EQ(ValidateInstallDir(), 1) << text << ": " << g_setup->boxText;
  }
}

// With ACTIVECHECK on, forward first looks for the search key among running processes, matching
// without regard to case. While ILLUSTRATOR.EXE runs, the set-up page stays and names the program.
// Once it has ended, the same command reaches page 2.
TEST_F(SetUpChecksTest, RunningHostKeepsTheSetUpPage) {
  MakeFolder("C:\\Apps");
  win::MachineScript::SetProcesses({"explorer.exe", "ILLUSTRATOR.EXE"});
  Start("[GENERAL]\nLANGUAGE=ENGLISH\nACTIVECHECK=TRUE\nSEARCHKEY=Illustrator.exe\nINSTALLSET1=Set,CI");
  SetDlgItemTextA(main_, kDirectoryBox, "C:\\Apps\\Plug");
  Command(kForwardButton);
  EXPECT_EQ(g_setup->page, 1);
  EXPECT_STREQ(g_setup->boxText, "Please close \"Illustrator.exe\" to continue.");
  win::MachineScript::SetProcesses({"explorer.exe"});
  Command(kForwardButton);
  EXPECT_EQ(g_setup->page, 2);
}

// SEARCHKEY names a program only from the start of a character: オ (83 49) ends in the byte of
// an I, but オllustrator.exe names no Illustrator.exe, and a running one does not stop it.
TEST_F(SetUpChecksTest, ARunningHostIsLookedForByWholeNamesOfTheSearchKey) {
  MakeFolder("C:\\Apps");
  win::MachineScript::SetProcesses({"explorer.exe", "Illustrator.exe"});
  Start("[GENERAL]\nLANGUAGE=ENGLISH\nACTIVECHECK=TRUE\nSEARCHKEY=\x83\x49llustrator.exe\nINSTALLSET1=Set,CI");
  SetDlgItemTextA(main_, kDirectoryBox, "C:\\Apps\\Plug");
  Command(kForwardButton);
  EXPECT_EQ(g_setup->page, 2) << g_setup->boxText;
}

// There are two drives, C at 100 MB and E at 50 MB, and the only host is on E. The start finds no
// host on C and leaves forward disabled. The second drive button searches E and takes the host's
// folder. It also takes E's space: (50 << 20) / 1024 = 51,200 KB.
TEST_F(SetUpChecksTest, DriveButtonMovesTheDirectoryAndSearchesThatDrive) {
  win::WinScript::SetDrives({{'C', DRIVE_FIXED, 100ull << 20}, {'E', DRIVE_FIXED, 50ull << 20}});
  AddHost("E:\\Apps\\Illustrator 17\\Illustrator.exe", 17, 0, true);
  Start(English("SEARCHKEY=Illustrator.exe\nINSTALLSET1=Set,CI"));
  EXPECT_EQ(g_setup->hostCount, 0);
  EXPECT_FALSE(IsWindowEnabled(Control(kForwardButton)));
  Command(kFirstDriveButton + 1);  // E:
  EXPECT_EQ(g_setup->hostCount, 1);
  char text[kTextSize];
  GetDlgItemTextA(main_, kDirectoryBox, text, kTextSize);
  EXPECT_STREQ(text, "E:\\Apps\\Illustrator 17");
  EXPECT_EQ(g_setup->spaceAvailable, 50 * 1024);
  EXPECT_TRUE(IsWindowEnabled(Control(kForwardButton)));
}

}  // namespace
}  // namespace cairnset::testing
