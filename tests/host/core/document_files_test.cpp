// The host's own document commands: opening a file through the document list, the built-in
// save and close events, and the runner's drag of a list row onto the artwork.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "host/core/Alerts.h"
#include "host/core/DocumentFiles.h"
#include "host/core/DocumentWindows.h"
#include "host/core/Events.h"
#include "host/core/Panels.h"
#include "host/core/Plugins.h"
#include "host/core/ParamBlocks.h"
#include "host/core/Scenario.h"
#include "host/core/Text.h"
#include "host/io/JsonDocument.h"
#include "host/testing/HostFixture.h"
#include "sdk/FourCC.h"
#include "sdk/SuiteNames.h"
#include "sdk/suites/DocumentListSuite.h"
#include "sdk/suites/FilePathSuite.h"
#include "win/testing/WindowScript.h"

namespace host {
namespace {

class DocumentFilesTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // Acquired once per case for Open to use.
    list = Acquire<DocumentListSuite>(kAIDocumentListSuite, 10);
    paths = Acquire<FilePathSuite>(kAIFilePathSuite, 6);
  }
  void TearDown() override {
    SetDocumentSavedListener(nullptr);
    HostFixture::TearDown();
  }
  // A document file of one layer titled as given, at the Windows path.
  static void PutDocument(const std::string& windowsPath, const std::string& title) {
    // Builds the document in memory, serialises it and closes it again. Only the file remains, and
    // the document list is left as it was.
    doc::Document* d = doc::documents().newDocument();
    d->addLayer(0, title);
    const std::string json = io::SaveDocument(*d);
    doc::documents().close(d);
    // HostPath maps the Windows path onto the host file system, and the parent folders are created
    // before writing.
    std::filesystem::path file = win::WinScript::HostPath(windowsPath);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << json;
  }
  // Reads the whole file as bytes. A file that cannot be opened yields an empty string.
  static std::string Read(const std::string& windowsPath) {
    std::ifstream in(win::WinScript::HostPath(windowsPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Builds a file path from the UTF-8 Windows path and opens it through the document list. The
  // path is disposed whether or not the open succeeds.
  HostErr Open(const std::string& windowsPath, DocumentHandle* opened) {
    FilePathRef path = nullptr;
    paths->New(&path);
    paths->SetFromPlatform(path, Utf8ToPlatform(windowsPath).c_str());
    const HostErr err = list->Open(path, 2, 0, false, opened);
    paths->Dispose(path);
    return err;
  }
  // Stores one boolean under 'save' as a single byte, 1 or 0. The caller deletes the block.
  ActionParamBlock SaveBlock(bool save) {
    ActionParamBlock block = NewParamBlock();
    std::vector<uint8_t> bytes{static_cast<uint8_t>(save ? 1 : 0)};
    FindParamBlock(block)->Put(FourCC("save"), kActionTypeBoolean, bytes);
    return block;
  }

  const DocumentListSuite* list = nullptr;
  const FilePathSuite* paths = nullptr;
};

TEST_F(DocumentFilesTest, OpenReadsTheSandboxFileMakesItCurrentAndGivesItAWindow) {
  PutDocument("C:\\docs\\出力.ai", "first");
  doc::Document* before = doc::documents().newDocument();
  doc::documents().setCurrent(before);
  DocumentHandle opened = nullptr;
  // Opening makes the new document current and hands back its handle.
  ASSERT_EQ(Open("C:\\docs\\出力.ai", &opened), kNoErr);
  doc::Document* d = doc::documents().current();
  ASSERT_NE(d, before);
  EXPECT_EQ(doc::toHandle<DocumentHandle>(d->handle()), opened);
  EXPECT_EQ(d->layers.at(0)->title, "first");
  HWND window = static_cast<HWND>(DocumentWindow(d->handle()));
  ASSERT_NE(window, nullptr);
  // The window title starts with the file name followed by " @ "; rfind from 0 is a prefix check.
  EXPECT_EQ(win::WindowScript::Text(window).rfind("出力.ai @ ", 0), 0u);

  // A failed open leaves the current document unchanged, and the list still holds just "before"
  // and the one opened.
  EXPECT_NE(Open("C:\\docs\\missing.ai", &opened), kNoErr);
  EXPECT_EQ(doc::documents().current(), d);
  EXPECT_EQ(doc::documents().list().size(), 2u);
}

TEST_F(DocumentFilesTest, SaveWritesTheCurrentDocumentBackAndCloseHonoursSave) {
  PutDocument("C:\\docs\\a.ai", "a");
  doc::Document* previous = doc::documents().newDocument();
  doc::documents().setCurrent(previous);
  DocumentHandle opened = nullptr;
  ASSERT_EQ(Open("C:\\docs\\a.ai", &opened), kNoErr);
  std::vector<std::string> saved;
  // Records the first layer title of each saved document. TearDown clears the listener so it
  // cannot outlive "saved".
  SetDocumentSavedListener([&](const doc::Document& d) { saved.push_back(d.layers.at(0)->title); });

  doc::documents().current()->layers.at(0)->title = "changed";
  // The save event writes the current document back to the file it came from and calls the
  // listener once.
  ASSERT_EQ(PlayEvent("adobe_saveDocument", 3, nullptr), kNoErr);
  EXPECT_NE(Read("C:\\docs\\a.ai").find("changed"), std::string::npos);
  EXPECT_EQ(saved, std::vector<std::string>{"changed"});

  // Closing without saving leaves the file; the document that was current before comes back.
  doc::documents().current()->layers.at(0)->title = "unsaved";
  ActionParamBlock noSave = SaveBlock(false);
  ASSERT_EQ(PlayEvent("adobe_closeDocument", 3, noSave), kNoErr);
  DeleteParamBlock(noSave);
  EXPECT_EQ(Read("C:\\docs\\a.ai").find("unsaved"), std::string::npos);
  // Closing restores the document that was current before and removes the closed document's
  // window.
  EXPECT_EQ(doc::documents().current(), previous);
  EXPECT_EQ(DocumentWindow(doc::handleValue(opened)), nullptr);
  EXPECT_EQ(saved.size(), 1u);

  ASSERT_EQ(Open("C:\\docs\\a.ai", &opened), kNoErr);
  doc::documents().current()->layers.at(0)->title = "kept";
  ActionParamBlock withSave = SaveBlock(true);
  // With save set to true, the close writes the file first, so the listener has now run twice.
  ASSERT_EQ(PlayEvent("adobe_closeDocument", 3, withSave), kNoErr);
  DeleteParamBlock(withSave);
  EXPECT_NE(Read("C:\\docs\\a.ai").find("kept"), std::string::npos);
  EXPECT_EQ(saved.size(), 2u);

  // Both are logged like any other play; a document without a file cannot be saved.
  EXPECT_EQ(PlayLog().size(), 3u);
  // The opened document is closed, and the current one was never given a path, so saving it fails.
  EXPECT_NE(PlayEvent("adobe_saveDocument", 3, nullptr), kNoErr);
}

TEST_F(DocumentFilesTest, ASaveTheFileCannotHoldIsToldAndLeavesTheFileAsItWas) {
  PutDocument("C:\\docs\\b.ai", "b");
  const std::string before = Read("C:\\docs\\b.ai");
  DocumentHandle opened = nullptr;
  ASSERT_EQ(Open("C:\\docs\\b.ai", &opened), kNoErr);
  int saved = 0;
  SetDocumentSavedListener([&](const doc::Document&) { ++saved; });
  doc::documents().current()->layers.at(0)->title = "changed";
  // An infinite zoom cannot be written, so the save answers the 'WRIT' code.
  doc::documents().current()->zoom = std::numeric_limits<Real>::infinity();
  EXPECT_EQ(PlayEvent("adobe_saveDocument", 3, nullptr), FourCC("WRIT"));
  // The file stays byte-for-byte the same, the listener never runs, and a single error alert
  // quotes the reason.
  EXPECT_EQ(Read("C:\\docs\\b.ai"), before);
  EXPECT_EQ(saved, 0);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].kind, Alert::kError);
  EXPECT_NE(Alerts()[0].text.find("cannot save view: a number that is not finite (inf)"), std::string::npos)
      << Alerts()[0].text;
}

// A list whose drag polls the cursor until the button is up, as the plug-ins' drags do.
std::vector<POINT> gPolled;

// When the list starts a drag, the parent records the cursor every 50 ms until the left button is
// up. The last recorded point is therefore where the drag was released.
LRESULT CALLBACK DragParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_BEGINDRAG) {
    for (;;) {
      POINT p{};
      GetCursorPos(&p);
      gPolled.push_back(p);
      if ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0) break;
      Sleep(50);
    }
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// A plug-in main that answers every message with kNoErr.
int32_t Quiet(const char*, const char*, void*) { return kNoErr; }

TEST_F(DocumentFilesTest, TheRunnersDragReleasesTheRowOverTheArtworkPoint) {
  doc::Document* d = doc::documents().newDocument();
  doc::documents().setCurrent(d);
  // With top 800 and right 600 at zoom 2, the artwork spans 1200 by 1600 pixels.
  d->viewBounds = RealRect{0, 800, 600, 0};
  d->zoom = 2;
  // Creates the document's windows, including the drawing window that the drag aims at.
  SyncDocumentWindows();
  PanelRef panel = nullptr;
  ASSERT_EQ(NewPanel(AddInProcessPlugin("Lists", Quiet), "LISTS_PANEL", "Lists", 1, nullptr, true, nullptr,
                     nullptr, &panel),
            kNoErr);
  auto panelWindow = static_cast<HWND>(FindPanel(panel)->window);
  // Replacing the panel's window procedure routes the list child's LVN_BEGINDRAG to DragParent.
  SetWindowLongPtrW(panelWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DragParent));
  // A report-style list with one 50-pixel column and three empty rows, 0 to 2, gives the drag a
  // row to press on.
  HWND rows = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 5, 5, 390, 170, panelWindow,
                              reinterpret_cast<HMENU>(1001), nullptr, nullptr);
  LVCOLUMNW col{};
  col.mask = LVCF_WIDTH;
  col.cx = 50;
  SendMessageW(rows, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
  for (int r = 0; r < 3; ++r) {
    LVITEMW item{};
    item.iItem = r;
    SendMessageW(rows, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  // Runs one scenario line. An empty answer means success; otherwise the message starts with the
  // script name and line.
  auto run = [](const std::string& line) { return RunScenario(line, ScenarioContext{"/base", "/out", {}}, "s.txt"); };

  gPolled.clear();
  // Drags row 2 of the "Lists" panel to artwork point x 100, y 700.
  ASSERT_EQ(run("drag Lists 2 100 700"), "");
  // At 200 % the artwork point lies 200 and 200 pixels into the artwork, which starts 20 and
  // 30 pixels into the drawing window.
  POINT expected{20 + 200, 30 + 200};
  // Turns the drawing-window point into the screen point where the cursor must end. x is (100 − 0)
  // × 2, and y counts down from the top: (800 − 700) × 2.
  ClientToScreen(static_cast<HWND>(DrawingWindow(d->handle())), &expected);
  ASSERT_GE(gPolled.size(), 3u);  // the row, a few steps, the release
  EXPECT_EQ(gPolled.back().x, expected.x);
  EXPECT_EQ(gPolled.back().y, expected.y);
  // The pressed row, row 2, stays selected after the drag.
  EXPECT_EQ(SendMessageW(rows, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);

  // Rows count from 0, so a three-row list has no row 3.
  EXPECT_EQ(run("drag Lists 3 100 700"), "s.txt:1: drag: the list has no row 3");
  EXPECT_EQ(run("drag Nowhere 0 10 10"), "s.txt:1: drag: no panel 'Nowhere'");
  // Every argument must parse, and "ten" is not a number.
  EXPECT_EQ(run("drag Lists 0 ten 10"), "s.txt:1: drag wants a panel title, a row and an artwork point x y");
  doc::documents().close(d);
  // With the document closed, the drag has no artwork to aim at.
  EXPECT_EQ(run("drag Lists 0 10 10"), "s.txt:1: drag: no document is open");
}

}  // namespace
}  // namespace host
