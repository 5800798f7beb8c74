// FOLIX2Sequencer loaded by the stand-in host, with its data folder in the sandbox and, when a
// test asks for it, an in-process recorder that answers the batch-fill channel in FOLIX2's place.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "frame/Channels.h"
#include "frame/text/CodePageText.h"
#include "host/core/Alerts.h"
#include "host/core/Clock.h"
#include "host/core/Events.h"
#include "host/core/Menus.h"
#include "host/core/Notifiers.h"
#include "host/core/ParamBlocks.h"
#include "host/core/Plugins.h"
#include "host/doc/Document.h"
#include "host/io/JsonDocument.h"
#include "host/testing/HostFixture.h"
#include "sdk/Callers.h"
#include "sdk/FourCC.h"
#include "win/testing/WinScript.h"
#include "win/testing/WindowScript.h"

namespace sequencer_test {

// The sequencer's folders and settings file all sit under this folder, mapped into the sandbox by
// WinScript::HostPath.
inline constexpr char kDataFolder[] = "C:\\Users\\standin\\Documents\\Adobe\\Illustrator";
inline const std::string kIni = std::string(kDataFolder) + "\\Prefs\\FOLIX2Sequencer.ini";
inline const std::string kTemplates = std::string(kDataFolder) + "\\QWG\\雛型\\";
inline const std::string kOutputs = std::string(kDataFolder) + "\\QWG\\出力\\";
// The settings file as the sequencer writes it with its defaults, with CR LF line ends.
inline constexpr char kDefaultIni[] =
    "csvpath = \"sample.csv\"\r\naippath = \"sample.ai\"\r\nstartRecord = 1\r\nendRecord = 999\r\n";
// The batch tests tick in multiples of this.
inline constexpr int kTimerTicks = 60;

struct FillRequest {
  // from, to and filled are copied from the request's 'frrc', 'torc' and 'fnrc' entries; a missing
  // entry leaves 0.
  int32_t from = 0, to = 0, filled = 0;
  std::string path;     // as sent, percent-coded
  std::string current;  // the current document's path while the fill runs
};

// Answers fills in FOLIX2's place: each answer in turn, 0 once they run out.
struct FillRecorder {
  std::vector<FillRequest> requests;
  std::vector<int32_t> answers;
};
// A global, because FillRecorderMain is a plain function. SetUp points it at the fixture's
// recorder and TearDown clears it.
inline FillRecorder* gFills = nullptr;

inline int32_t FillRecorderMain(const char* caller, const char* selector, void* message) {
  auto* m = static_cast<MessageData*>(message);
  // At start-up the recorder registers for the batch-fill notification; this is how it receives
  // the fills.
  if (std::string(caller) == kCallerInterface && std::string(selector) == kSelectorStartup) {
    NotifierHandle h = nullptr;
    return host::AddNotifier(m->self, "", BatchFillNotifierType, &h);
  }
  // Notifications are ignored while no recorder is set.
  if (std::string(caller) == kCallerNotifier && gFills != nullptr) {
    auto* n = static_cast<NotifierMessage*>(message);
    host::ParamBlockData* data = host::FindParamBlock(static_cast<ActionParamBlock>(n->notifyData));
    // A notification without a parameter block is not recorded.
    if (data == nullptr) return kNoErr;
    FillRequest r;
    if (const auto* e = data->Find(FourCC("frrc"))) r.from = e->Integer();
    if (const auto* e = data->Find(FourCC("torc"))) r.to = e->Integer();
    if (const auto* e = data->Find(FourCC("fnrc"))) r.filled = e->Integer();
    if (const auto* e = data->Find(FourCC("csvp"))) r.path = e->String();
    // The path of the document that is current while the fill runs is recorded, which shows which
    // document was being filled.
    if (const auto* d = host::doc::documents().current()) r.current = d->path;
    const std::size_t i = gFills->requests.size();
    // The i-th request gets the i-th answer. Answers are used in request order, and 0 is given
    // once they run out.
    const int32_t answer = i < gFills->answers.size() ? gFills->answers[i] : 0;
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &answer, 4);
    // The answer replaces the request's 'fnrc' entry as four raw bytes in the host's byte order.
    data->Put(FourCC("fnrc"), kActionTypeInteger, bytes);
    // The request is recorded only after i was taken, so i indexes the answers by request order.
    gFills->requests.push_back(r);
  }
  return kNoErr;
}

inline std::string Sjis(const std::string& utf8) {
  // The buffer is twice the UTF-8 size plus one, and the result is taken up to its first NUL byte.
  std::vector<char> out(utf8.size() * 2 + 1);
  Utf8ToShiftJis(utf8.c_str(), out.data(), static_cast<int>(out.size()));
  return out.data();
}

class SequencerFixture : public host::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // A fresh recorder for each test, so requests and answers never carry over between tests.
    fills = FillRecorder{};
    gFills = &fills;
  }
  void TearDown() override {
    HostFixture::TearDown();
    // The global is cleared only after the host's teardown, so notifications sent during teardown
    // still find the recorder.
    gFills = nullptr;
  }

  void Start(bool withRecorder = true) {
    sequencer = LoadPlugin("FOLIX2Sequencer");
    // The recorder is added before StartPlugins, so its start-up registers the notifier. Tests
    // that load the real FOLIX2 pass false.
    if (withRecorder) host::AddInProcessPlugin("FillRecorder", FillRecorderMain);
    ASSERT_EQ(host::StartPlugins(), kNoErr);
  }
  // The configuration item, with the dialog answered by the steps.
  void Configure(std::vector<win::DialogStep> steps) {
    // Dialog 16052 is answered before the menu item is chosen, because the dialog runs modally
    // inside ChooseMenuItem.
    win::WindowScript::AnswerDialog(std::move(steps), 16052);
    host::MenuItemInfo* item = host::FindMenuItemByNameOrText("FOLIX2_SEQUENCER_CONFIG");
    ASSERT_NE(item, nullptr);
    host::UpdateMenus();
    ASSERT_EQ(host::ChooseMenuItem(item->handle), kNoErr);
  }
  // A template: a document of the stand-in (JSON) under the template's name.
  static void PutTemplate(const std::string& windowsPath, const std::string& json = EmptyDocument()) {
    PutFile(windowsPath, json);
  }
  // The document is closed after saving, so it does not stay in the documents list that the batch
  // tests expect to be empty.
  static std::string EmptyDocument() {
    host::doc::Document* d = host::doc::documents().newDocument();
    d->addLayer(0, "Layer 1");
    std::string text = SaveJson(*d);
    host::doc::documents().close(d);
    return text;
  }
  static std::string SaveJson(const host::doc::Document& d) { return host::io::SaveDocument(d); }

  static void PutFile(const std::string& windowsPath, const std::string& bytes) {
    // The Windows path is mapped into the sandbox, and missing parent folders are created.
    std::filesystem::path path = win::WinScript::HostPath(windowsPath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static bool Exists(const std::string& windowsPath) {
    return std::filesystem::exists(win::WinScript::HostPath(windowsPath));
  }
  static std::string GetFile(const std::string& windowsPath) {
    // A missing file reads as an empty string.
    std::ifstream in(win::WinScript::HostPath(windowsPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The output files in the order of their names.
  static std::vector<std::string> Outputs() {
    std::vector<std::string> names;
    // The error_code overload makes a missing outputs folder give an empty list instead of
    // throwing.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(win::WinScript::HostPath(kOutputs), ec))
      names.push_back(e.path().filename().string());
    // Names are sorted bytewise, so the zero-padded numbers come out in record order.
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::vector<std::string> Plays() {
    std::vector<std::string> names;
    // The names of the plays in the host's play log, in log order.
    for (const auto& p : host::PlayLog()) names.push_back(p.name);
    return names;
  }

  FillRecorder fills;
  PluginRef sequencer = nullptr;
};

}  // namespace sequencer_test
