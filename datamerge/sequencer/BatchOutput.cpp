#include "datamerge/sequencer/BatchOutput.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "datamerge/common/PlatformText.h"
#include "datamerge/sequencer/SequencerGlobals.h"
#include "frame/Alerts.h"
#include "frame/Channels.h"
#include "frame/DataFolder.h"
#include "frame/PercentCoding.h"
#include "frame/PlatformPath.h"
#include "frame/Suites.h"
#include "sdk/FourCC.h"

namespace {

constexpr ActionKey kSaveKey = FourCC("save");
constexpr char kSaveEvent[] = "adobe_saveDocument";
constexpr char kCloseEvent[] = "adobe_closeDocument";
constexpr int32_t kColorModelCmyk = 2;

bool IsAbsolute(const std::string& name) {
  return (name.size() >= 2 && name[1] == ':') || name.rfind("\\\\", 0) == 0;
}

std::string InFolder(const char* folderUtf8, const std::string& name) {
  if (IsAbsolute(name)) return name;
  char data[kDataFolderMax + 1] = {};
  GetIllustratorDataFolder(data);
  return std::string(data) + datamerge::PlatformText(folderUtf8) + name;
}

// Makes the document the batch opened current again; false when it is no longer open.
bool ActivateOutput(SequencerGlobals* g) {
  int32_t count = 0;
  if (g->output == nullptr || sAIDocumentList->Count(&count) != kNoErr) return false;
  for (int32_t i = 0; i < count; ++i) {
    DocumentHandle d = nullptr;
    if (sAIDocumentList->GetNthDocument(&d, i) == kNoErr && d == g->output)
      return sAIDocumentList->Activate(d) == kNoErr;
  }
  return false;
}

void EndWithOutputGone(SequencerGlobals* g) {
  ShowMessageAlert(datamerge::PlatformText("出力ファイルが開いていないため、連続生成を終了しました。").c_str());
  g->output = nullptr;
  g->state = kBatchIdle;
}

std::string OutputPath(const std::string& outputName) { return InFolder("\\QWG\\出力\\", outputName); }

// Closes the batch's document without saving; false when it is no longer open.
bool CloseOutput(SequencerGlobals* g) {
  if (!ActivateOutput(g)) return false;
  ActionParamBlock block = nullptr;
  if (sAIActionManager->NewParamBlock(&block) == kNoErr && block != nullptr) {
    sAIActionManager->SetBoolean(block, kSaveKey, false);
    sAIActionManager->PlayEvent(kCloseEvent, kActionDialogOff, block);
    sAIActionManager->DeleteParamBlock(block);
  }
  g->output = nullptr;
  return true;
}

// A copy that nothing was filled into is no output: it is closed and its file removed.
void DiscardOutput(SequencerGlobals* g, const std::string& outputName) {
  CloseOutput(g);
  g->output = nullptr;
  DeleteFileA(OutputPath(outputName).c_str());
  g->state = kBatchIdle;
}

// The alert of a format that takes the record number (when it has a %d) and then a path.
void Alert(const char* format, int32_t number, const char* path) {
  char text[1024];
  const std::string f = datamerge::PlatformText(format);
  if (std::strstr(format, "%d") != nullptr)
    std::snprintf(text, sizeof text, f.c_str(), static_cast<int>(number), path);
  else
    std::snprintf(text, sizeof text, f.c_str(), path);
  ShowMessageAlert(text);
}

// Has FOLIX2 fill the open copy from the next records; moves the index on by what it used.
// False when nothing could be filled (the file not loaded, no record left): the copy is then
// no output.
bool RequestFill(SequencerGlobals* g) {
  ActionParamBlock block = nullptr;
  if (sAIActionManager->NewParamBlock(&block) != kNoErr || block == nullptr) {
    g->endRecord = g->index;  // nothing was filled: this document is the last
    return true;
  }
  const int32_t number = g->index + 1;
  sAIActionManager->SetInteger(block, kBatchFillFromKey, number);
  sAIActionManager->SetInteger(block, kBatchFillToKey, g->endRecord);
  sAIActionManager->SetInteger(block, kBatchFillFilledKey, 0);
  sAIActionManager->SetString(block, kBatchFillPathKey, PercentEncodeText(g->csvpath).c_str());
  sAINotifier->Notify(BatchFillNotifierType, block);
  int32_t filled = 0, status = kBatchFillUnanswered;
  sAIActionManager->GetInteger(block, kBatchFillFilledKey, &filled);
  sAIActionManager->GetInteger(block, kBatchFillStatusKey, &status);
  sAIActionManager->DeleteParamBlock(block);
  if (status == kBatchFillLoadFailed) {
    Alert("\"%s\" ファイルを読み込めませんでした。\r\n差し込みファイル (CSV) を確認して下さい。", number, g->csvpath);
    return false;
  }
  if (status == kBatchFillNoRecords) {
    // Records that ran out between two outputs end the batch quietly; a batch that finds none
    // at all says so.
    if (g->index == std::max(g->startRecord - 1, 0))
      Alert("レコード番号 %d 以降のレコードがありません。\r\n\"%s\" ファイルを確認して下さい。", number, g->csvpath);
    return false;
  }
  if (filled > 0)
    g->index += filled;
  else
    g->endRecord = g->index;
  return true;
}

void MakeAndFill(SequencerGlobals* g) {
  const int32_t number = g->index + 1;
  const std::optional<std::string> name = OutputName(g->aippath, number);
  const DWORD err = name ? CopyTemplate(g->aippath, *name) : ERROR_FILENAME_EXCED_RANGE;
  if (err != 0) {
    char text[512];
    std::snprintf(text, sizeof text,
                  datamerge::PlatformText("レコード番号 %d\r\n\"%s\" ファイルのコピーに失敗しました。\r\n"
                                          "雛型ファイルを確認して下さい。")
                      .c_str(),
                  static_cast<int>(number), g->aippath);
    ShowMessageAlert(text);
    g->error = 1;
  }
  if (g->error != 0) {
    g->state = kBatchIdle;
    return;
  }
  if (!ActivateOutput(g)) {
    EndWithOutputGone(g);
    return;
  }
  g->state = kBatchSave;
  if (!RequestFill(g)) DiscardOutput(g, *name);
}

void Save(SequencerGlobals* g) {
  if (!ActivateOutput(g)) {
    EndWithOutputGone(g);
    return;
  }
  sAIActionManager->PlayEvent(kSaveEvent, kActionDialogOff, nullptr);
  g->state = kBatchClose;
}

void Close(SequencerGlobals* g) {
  if (!CloseOutput(g)) {
    EndWithOutputGone(g);
    return;
  }
  g->state = g->index < g->endRecord ? kBatchFill : kBatchIdle;
}

}  // namespace

std::optional<std::string> OutputName(const std::string& templateName, int32_t number) {
  const std::size_t n = templateName.size();
  std::size_t extension = 0;
  for (std::size_t k = 2; k <= 4 && extension == 0; ++k)
    if (n >= k && templateName[n - k] == '.') extension = k;
  // A dot in a folder's name is no extension.
  if (extension != 0 && FolderLength(templateName) > n - extension) extension = 0;
  char numbered[16];
  std::snprintf(numbered, sizeof numbered, "_%03d", static_cast<int>(number));
  std::string name = templateName.substr(0, n - extension) + numbered + templateName.substr(n - extension);
  if (name.size() > kOutputNameMax) return std::nullopt;
  return name;
}

DWORD CopyTemplate(const std::string& templateName, const std::string& outputName) {
  const std::string source = InFolder("\\QWG\\雛型\\", templateName);
  const std::string target = OutputPath(outputName);
  DeleteFileA(target.c_str());
  if (!CopyFileA(source.c_str(), target.c_str(), TRUE)) {
    const DWORD err = GetLastError();
    return err != 0 ? err : ERROR_GEN_FAILURE;
  }
  SequencerGlobals* g = Sequencer();
  g->output = nullptr;
  FilePathRef path = nullptr;
  if (sAIFilePath->New(&path) == kNoErr) {
    DocumentHandle document = nullptr;
    if (sAIFilePath->SetFromPlatform(path, target.c_str()) == kNoErr &&
        sAIDocumentList->Open(path, kColorModelCmyk, 0, false, &document) == kNoErr)
      g->output = document;
    sAIFilePath->Dispose(path);
  }
  sAIDocument->SyncDocument();
  return 0;
}

HostErr BatchOutput(MessageData*) {
  SequencerGlobals* g = Sequencer();
  datamerge::BusyScope busy(g->common);
  if (!busy.Acquired()) return kNoErr;
  switch (g->state) {
    case kBatchFill:
      MakeAndFill(g);
      break;
    case kBatchSave:
      Save(g);
      break;
    case kBatchClose:
      Close(g);
      break;
    default:
      break;
  }
  return kNoErr;
}
