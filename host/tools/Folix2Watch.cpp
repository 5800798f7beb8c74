#include "host/tools/Folix2Watch.h"

#include <utility>

#include "datamerge/folix2/Folix2Life.h"
#include "engine/requests/FieldReferences.h"
#include "frame/Channels.h"
#include "frame/PercentCoding.h"
#include "host/core/Events.h"
#include "host/core/FileDialogs.h"
#include "host/core/Notifiers.h"
#include "host/core/ParamBlocks.h"
#include "host/core/Text.h"
#include "host/doc/Document.h"
#include "host/tools/FileChecks.h"
#include "host/tools/ScriptCheck.h"
#include "win/testing/WinScript.h"

namespace folixhost {
namespace {

constexpr char kFolix2[] = "FOLIX2";
// The key of a compose request that sets the engine's charset, which it keeps when the key is
// not there.
constexpr ActionKey kCharsetKey = FourCC("cset");

const host::ParamEntry* Entry(void* block, ActionKey key) {
  const host::ParamBlockData* data = host::FindParamBlock(static_cast<ActionParamBlock>(block));
  return data != nullptr ? data->Find(key) : nullptr;
}

}  // namespace

Folix2Watch::Folix2Watch(Tell tell) : tell_(std::move(tell)), dialogsSeen_(host::FileDialogLog().size()) {
  host::SetNotifyObserver([this](const char* type, void* data, bool done) { OnNotify(type, data, done); });
  host::SetPlayObserver([this](const std::string& name, bool done) { OnPlay(name, done); });
}

Folix2Watch::~Folix2Watch() {
  host::SetNotifyObserver(nullptr);
  host::SetPlayObserver(nullptr);
}

void Folix2Watch::OnNotify(const char* type, void* data, bool done) {
  const std::string_view kind = type;
  if (kind == ComposeRequestNotifierType && !done) {
    // What the engine told before belongs to no request watched here.
    if (requests_.empty()) win::WinScript::TakeDebugOutput();
    // The target's scripts before the engine composes them away.
    Request request;
    const host::ParamEntry* record = Entry(data, kComposeRecordKey);
    const host::ParamEntry* target = Entry(data, kComposeTargetKey);
    if (record != nullptr && target != nullptr)
      if (std::optional<Target> named = TargetNamed(static_cast<uint32_t>(target->Integer())))
        request.frames = std::move(named->frames);
    if (const host::ParamEntry* charset = Entry(data, kCharsetKey)) request.charset = charset->Integer();
    requests_.push_back(std::move(request));
    if (!commands_.empty()) ++commands_.back();
  } else if (kind == ComposeRequestNotifierType && !requests_.empty()) {
    const Request request = std::move(requests_.back());
    requests_.pop_back();
    TakeOpenConditions();
    // A reference the engine did not ask for, or that no one answered, stays as it stands.
    auto answer = [&request](const char* text) -> std::optional<std::string> {
      const auto it = request.answers.find(FieldNameAt(text));
      return it != request.answers.end() ? it->second : std::nullopt;
    };
    for (const ScriptedFrame& frame : request.frames) {
      // A frame the engine merged is gone; one it left as it stood is still there.
      const bool kept = host::doc::documents().art(frame.handle) != nullptr;
      const auto told = openConditions_.find(static_cast<int32_t>(static_cast<uint32_t>(frame.handle)));
      const OpenConditions open = told != openConditions_.end() ? told->second : OpenConditions{};
      for (std::string& line : CheckFrameScript(frame.place, FillFieldReferences(frame.script, answer), kept, open))
        TellOnce(std::move(line));
    }
    // The engine reads its table for every compose command; one look a line is enough.
    if (request.charset && !request.frames.empty() && !tableChecked_) {
      tableChecked_ = true;
      for (std::string& line : CheckReplacementTable(*request.charset)) TellOnce(std::move(line));
    }
    if (requests_.empty()) openConditions_.clear();
  } else if (kind == FieldRequestNotifierType && done && !requests_.empty()) {
    const host::ParamEntry* field = Entry(data, kFieldNameKey);
    if (field == nullptr) return;
    const host::ParamEntry* value = Entry(data, kFieldValueKey);
    requests_.back().answers.emplace(PercentDecodeText(field->String()),
                                     value != nullptr ? std::optional(PercentDecodeText(value->String())) : std::nullopt);
  } else if (kind == BatchFillNotifierType && done) {
    // FOLIX2Sequencer has FOLIX2 take in its file for each document it fills.
    const host::ParamEntry* path = Entry(data, kBatchFillPathKey);
    const host::ParamEntry* status = Entry(data, kBatchFillStatusKey);
    if (path != nullptr && status != nullptr && status->Integer() != kBatchFillLoadFailed)
      CheckCsv(host::PlatformToUtf8(PercentDecodeText(path->String())));
  }
}

void Folix2Watch::TakeOpenConditions() {
  for (const std::string& line : win::WinScript::TakeDebugOutput())
    // The first line for a frame's bits is its own: a later one names art made after the frame
    // was merged away, where it lay.
    if (std::optional<OpenConditions> open = ReadOpenConditions(line)) openConditions_.emplace(open->frame, *open);
}

void Folix2Watch::OnPlay(const std::string& name, bool done) {
  if (name != kComposeInsideEvent) return;
  if (!done) {
    commands_.push_back(0);
    // Before the compose moves art about, while the places are those of the document file.
    for (std::string& tag : ScriptTagsOfOtherTypes()) TellOnce(std::move(tag));
    return;
  }
  if (commands_.empty()) return;
  const std::size_t sent = commands_.back();
  commands_.pop_back();
  if (sent == 0) tell_("nothing was composed: " + NothingComposed());
}

void Folix2Watch::AfterLine() {
  const std::vector<host::FileDialogRecord>& dialogs = host::FileDialogLog();
  for (; dialogsSeen_ < dialogs.size(); ++dialogsSeen_) {
    const host::FileDialogRecord& dialog = dialogs[dialogsSeen_];
    if (!dialog.save && dialog.answer && dialog.plugin == kFolix2) CheckCsv(*dialog.answer);
  }
  told_.clear();
  tableChecked_ = false;
}

void Folix2Watch::CheckCsv(const std::string& windowsPath) {
  if (std::string quote = CheckCsvQuotes(windowsPath, windowsPath); !quote.empty()) TellOnce(std::move(quote));
}

void Folix2Watch::TellOnce(std::string warning) {
  if (told_.insert(warning).second) tell_(warning);
}

}  // namespace folixhost
