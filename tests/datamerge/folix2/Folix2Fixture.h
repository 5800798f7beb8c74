// FOLIX2 loaded by the stand-in host beside an in-process stand-in for the engine, which
// records every compose request (and may ask for field values while it runs), and a document
// built for each test.
#pragma once

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "datamerge/folix2/DataMergeGlobals.h"
#include "frame/Channels.h"
#include "frame/text/CodePageText.h"
#include "host/core/Clock.h"
#include "host/core/DocumentWindows.h"
#include "host/core/FileDialogs.h"
#include "host/core/Notifiers.h"
#include "host/core/Panels.h"
#include "host/core/ParamBlocks.h"
#include "host/core/Plugins.h"
#include "host/core/Timers.h"
#include "host/doc/Document.h"
#include "host/testing/HostFixture.h"
#include "sdk/Callers.h"
#include "sdk/FourCC.h"
#include "sdk/SuiteNames.h"
#include "sdk/suites/ActionManagerSuite.h"
#include "sdk/suites/TextFrameSuite.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace folix2_test {

using host::doc::Art;

// The fixture runs FOLIX2 in the host beside EngineMain, an in-process plugin that subscribes to
// compose requests at startup and records each one in gEngine, running an optional callback while
// the request is being handled. SetUp gives every test a fresh document with one layer and points
// gEngine at the fixture's own EngineStandIn. The intended order is SetUp, then any art, then
// Start, and only then Import or ComposeAll, because those drive the panel's flyout and the panel
// exists only after Start. The other helpers write and read files through the host's path mapping,
// build groups, frames and paths, turn artwork points into screen points for drags, and read the
// record list back as UTF-8 text.
struct ComposeRequest {
  host::ParamBlockData block;
  int32_t record = 0;
  uint32_t target = 0;
};

// The engine's stand-in: what it was sent, and what it does while a request runs.
struct EngineStandIn {
  // One entry per compose notification whose parameter block was found, in the order the
  // notifications arrived.
  std::vector<ComposeRequest> requests;
  // Runs inside the notifier call, before control goes back to the sender, so a test can send
  // FOLIX2 a field request in the middle of a composition.
  std::function<void(const ComposeRequest&)> whileComposing;
};
// A global because EngineMain is a plain function with no context. SetUp sets it and TearDown
// clears it, and while it is null, compose notifications are ignored.
inline EngineStandIn* gEngine = nullptr;

inline int32_t EngineMain(const char* caller, const char* selector, void* message) {
  auto* m = static_cast<MessageData*>(message);
  // At startup the plugin subscribes to compose requests; this is why Start loads it before
  // calling StartPlugins.
  if (std::string(caller) == kCallerInterface && std::string(selector) == kSelectorStartup) {
    NotifierHandle h = nullptr;
    return host::AddNotifier(m->self, "", ComposeRequestNotifierType, &h);
  }
  if (std::string(caller) == kCallerNotifier && gEngine != nullptr) {
    auto* n = static_cast<NotifierMessage*>(message);
    const host::ParamBlockData* data = host::FindParamBlock(static_cast<ActionParamBlock>(n->notifyData));
    // A block the host does not know is dropped without being recorded.
    if (data == nullptr) return kNoErr;
    // The block is copied, so tests can inspect its keys after the sender has deleted it; fxcr and
    // fxtg stay 0 when they are missing.
    ComposeRequest r{*data};
    if (const auto* e = data->Find(FourCC("fxcr"))) r.record = e->Integer();
    // Read as unsigned, so it compares directly with Low() of the target art.
    if (const auto* e = data->Find(FourCC("fxtg"))) r.target = static_cast<uint32_t>(e->Integer());
    gEngine->requests.push_back(r);
    if (gEngine->whileComposing) gEngine->whileComposing(r);
  }
  return kNoErr;
}

inline std::string Sjis(const std::string& utf8) {
  // Each UTF-8 sequence of 1 to 4 bytes becomes at most 2 Shift_JIS bytes, so twice the length is
  // ample; the zeroed extra byte keeps the result NUL-terminated, and the string stops at the
  // first NUL.
  std::vector<char> out(utf8.size() * 2 + 1);
  Utf8ToShiftJis(utf8.c_str(), out.data(), static_cast<int>(out.size()));
  return out.data();
}

class Folix2Fixture : public host::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // Reset for each test, so recorded requests and callbacks never carry over between tests.
    engine = EngineStandIn{};
    gEngine = &engine;
    actions = Acquire<ActionManagerSuite>(kAIActionManagerSuite, 5);
    doc = host::doc::documents().newDocument();
    host::doc::documents().setCurrent(doc);
    layer = doc->addLayer(0, "Layer 1");
  }
  void TearDown() override {
    HostFixture::TearDown();
    // Cleared only after the host is torn down, so a notification sent during teardown still finds
    // the engine.
    gEngine = nullptr;
  }

  // FOLIX2 and the engine's stand-in, started; the panel exists afterwards.
  void Start() {
    folix2 = LoadPlugin("FOLIX2");
    host::AddInProcessPlugin("EngineStandIn", EngineMain);
    // Starting sends each plugin its startup message, which is when both FOLIX2 and EngineMain
    // register their notifiers.
    ASSERT_EQ(host::StartPlugins(), kNoErr);
  }

  DataMergeGlobals* Globals() const {
    return static_cast<DataMergeGlobals*>(host::FindPlugin(folix2)->globals);
  }
  host::PanelInfo* Panel() const { return host::FindPanelByName("FOLIX2_INFO_PANEL"); }
  // Control 1001 of the panel window is the record list that ListCells reads.
  HWND List() const { return GetDlgItem(static_cast<HWND>(Panel()->window), 1001); }

  static void PutFile(const std::string& windowsPath, const std::string& bytes) {
    std::filesystem::path path = win::WinScript::HostPath(windowsPath);
    std::filesystem::create_directories(path.parent_path());
    // Binary mode writes CR LF line ends and Shift_JIS bytes exactly as given.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string GetFile(const std::string& windowsPath) {
    std::ifstream in(win::WinScript::HostPath(windowsPath), std::ios::binary);
    // A missing file reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Opens a CSV file through the panel as a user does: flyout item 1, the file dialog, a tick.
  void Import(const std::string& windowsPath) {
    ASSERT_EQ(host::ChooseFlyoutItem(Panel()->handle, 1), kNoErr);
    host::AnswerFileDialog(windowsPath);
    host::Tick(12);
  }
  void ComposeAll() { ASSERT_EQ(host::ChooseFlyoutItem(Panel()->handle, 4), kNoErr); }

  // Art of the current document, placed at the back of a group.
  Art* Group(Art* parent, std::vector<host::doc::Tag> tags = {}) {
    Art* a = doc->create(kGroupArt);
    doc->place(a, kPlaceInsideOnBottom, parent);
    a->tags = std::move(tags);
    return a;
  }
  Art* Frame(Art* parent, const std::string& script, uint64_t handle = 0) {
    Art* a = doc->create(kTextFrameArt, handle);
    doc->makeTextFrame(a, kPointTextType, 0);
    doc->place(a, kPlaceInsideOnBottom, parent);
    // An empty script adds no tag, which gives an unscripted frame.
    if (!script.empty()) a->tags.push_back({"folix2_script", "string", script});
    return a;
  }
  // Keeps only the low 32 bits, the same value EngineMain records as the target.
  static uint32_t Low(const Art* a) { return static_cast<uint32_t>(a->handle); }
  // A closed rectangle path.
  Art* Box(Art* parent, RealRect r) {
    Art* a = doc->create(kPathArt);
    // Each point's two handles sit on the anchor, so the corners are sharp; the order is top-left,
    // top-right, bottom-right, bottom-left.
    a->segments = {{{r.left, r.top}, {r.left, r.top}, {r.left, r.top}, 1},
                   {{r.right, r.top}, {r.right, r.top}, {r.right, r.top}, 1},
                   {{r.right, r.bottom}, {r.right, r.bottom}, {r.right, r.bottom}, 1},
                   {{r.left, r.bottom}, {r.left, r.bottom}, {r.left, r.bottom}, 1}};
    a->closed = true;
    doc->place(a, kPlaceInsideOnBottom, parent);
    return a;
  }
  // A scripted frame with the bounds of the rectangle.
  Art* AreaFrame(Art* parent, const std::string& script, RealRect r) {
    Art* a = doc->create(kTextFrameArt);
    doc->makeTextFrame(a, kInPathTextType, 0);
    Art* path = Box(layer->group, r);
    // The rectangle is built inside the layer and then taken out again, so that it belongs only to
    // the frame as its text path.
    doc->detach(path);
    path->ownerFrame = a;
    a->text.edit().pathObject = path;
    doc->place(a, kPlaceInsideOnBottom, parent);
    if (!script.empty()) a->tags.push_back({"folix2_script", "string", script});
    return a;
  }
  // The screen point of an artwork point.
  POINT Screen(double x, double y) const {
    HWND drawing = static_cast<HWND>(host::DrawingWindow(doc->handle()));
    RECT client{};
    GetClientRect(drawing, &client);
    const RealRect& v = doc->viewBounds;
    // The view is aligned to the client's right and bottom edges. For example, with zoom 1, a
    // client 800 wide and 700 high, and a view with left 0, right 400, top 600 and bottom 0, the
    // point (100, 500) maps to 100 + 800 - 400 = 500 and (600 - 500) + 700 - 600 = 200.
    POINT p{static_cast<LONG>((x - v.left) * doc->zoom + static_cast<int>(client.right - (v.right - v.left) * doc->zoom)),
            static_cast<LONG>((v.top - y) * doc->zoom + static_cast<int>(client.bottom - (v.top - v.bottom) * doc->zoom))};
    ClientToScreen(drawing, &p);
    return p;
  }
  // Drags the row through the artwork points and releases it at the last.
  void DragTo(HWND list, int row, std::vector<RealPoint> points) {
    std::vector<win::CursorSample> samples;
    for (const RealPoint& a : points) {
      const POINT p = Screen(a.h, a.v);
      samples.push_back({static_cast<int>(p.x), static_cast<int>(p.y), true});
    }
    win::WindowScript::Drag(list, row, samples);
  }

  // Cells of the record list, column titles first.
  std::vector<std::vector<std::string>> ListCells() const {
    std::vector<std::vector<std::string>> rows;
    HWND list = List();
    std::vector<std::string> titles;
    // Reads column titles until LVM_GETCOLUMNW fails, that is, just past the last column.
    for (int c = 0;; ++c) {
      char16_t text[256] = {};
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT;
      column.pszText = reinterpret_cast<LPWSTR>(text);
      // Titles and cells longer than 255 characters come back cut short.
      column.cchTextMax = 256;
      if (!SendMessageW(list, LVM_GETCOLUMNW, c, reinterpret_cast<LPARAM>(&column))) break;
      titles.push_back(Utf8(text));
    }
    rows.push_back(titles);
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int r = 0; r < count; ++r) {
      std::vector<std::string> cells;
      for (std::size_t c = 0; c < titles.size(); ++c) {
        char16_t text[256] = {};
        LVITEMW item{};
        item.iSubItem = static_cast<int>(c);
        item.pszText = reinterpret_cast<LPWSTR>(text);
        item.cchTextMax = 256;
        // The return value is ignored: a cell that cannot be read stays empty.
        SendMessageW(list, LVM_GETITEMTEXTW, r, reinterpret_cast<LPARAM>(&item));
        cells.push_back(Utf8(text));
      }
      rows.push_back(cells);
    }
    return rows;
  }
  static std::string Utf8(const char16_t* text) {
    char out[1024] = {};
    // A length of -1 converts up to and including the terminating NUL.
    WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<LPCWSTR>(text), -1, out, sizeof out, nullptr, nullptr);
    return out;
  }

  EngineStandIn engine;
  const ActionManagerSuite* actions = nullptr;
  // Set by Start; Globals uses it to find FOLIX2's data.
  PluginRef folix2 = nullptr;
  host::doc::Document* doc = nullptr;
  host::doc::Layer* layer = nullptr;
};

}  // namespace folix2_test
