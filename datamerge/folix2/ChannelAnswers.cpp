/*
 * Answers the host's notifications for the data-merge plug-in: the application start creates the
 * panel, a batch fill loads a CSV file and composes its records into the document's targets, and a
 * field request looks up one cell by its column title. Strings that come in and go out through the
 * parameter blocks are percent-coded. Each answer is written back into the same block the notifier
 * carried. Row 0 of the loaded CSV holds the column titles, and records are numbered from 1.
 */
#include "datamerge/folix2/ChannelAnswers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "datamerge/common/CsvStore.h"
#include "datamerge/folix2/ComposeCommand.h"
#include "datamerge/folix2/DataMergeGlobals.h"
#include "datamerge/folix2/RecordPanel.h"
#include "frame/Channels.h"
#include "frame/PercentCoding.h"
#include "frame/Suites.h"
#include "sdk/Callers.h"

namespace {

// Range used when the block lacks the from or to key: records 1 to 999.
constexpr int32_t kDefaultFirst = 1;
constexpr int32_t kDefaultLast = 999;

// A string key within limit bytes; false when it is absent or longer (a cut text would name
// another file or field).
bool ReadLimitedString(ActionParamBlock block, ActionKey key, std::size_t limit, std::string& value) {
  uint32_t length = 0;
  // The length is checked before reading so that an over-long value is refused rather than cut; a
  // 300-byte value against limit 255 returns false.
  if (sAIActionManager->GetStringLength(block, key, &length) != kNoErr || length > limit) return false;
  // One spare byte stays zero, so the copy is NUL-terminated even when the value is exactly limit
  // bytes.
  std::vector<char> buffer(limit + 1, '\0');
  if (sAIActionManager->GetString(block, key, buffer.data(), static_cast<uint32_t>(buffer.size())) != kNoErr)
    return false;
  value = buffer.data();
  return true;
}

}  // namespace

HostErr OnDataMergeNotify(MessageData* message) {
  DataMergeGlobals* g = Folix2();
  auto* notice = reinterpret_cast<NotifierMessage*>(message);
  // The application-start notice is matched by its type; the basic suite pointer is stored before
  // the panel is created.
  if (notice->type != nullptr && message->basic->IsEqual(notice->type, kApplicationStartedNotifier)) {
    g->common.basic = message->basic;
    CreateDataMergePanel(message->self);
  }
  // A batch fill or field request carries its parameter block as the notify data; checking the
  // stored handle for null keeps a null notifier from matching a handle that was never set.
  auto block = static_cast<ActionParamBlock>(notice->notifyData);
  if (notice->notifier == g->batch_fill_notifier && g->batch_fill_notifier != nullptr && block != nullptr)
    AnswerBatchFill(block);
  if (notice->notifier == g->field_request_notifier && g->field_request_notifier != nullptr && block != nullptr)
    AnswerFieldRequest(block);
  return kNoErr;
}

void AnswerBatchFill(ActionParamBlock block) {
  int32_t first = kDefaultFirst, last = kDefaultLast, filled = 0;
  std::string path;
  bool pathFits = true;
  bool has = false;
  // Without the path key the path stays empty, so the answer is kBatchFillLoadFailed with 0
  // filled.
  if (sAIActionManager->HasKey(block, kBatchFillPathKey, &has) == kNoErr && has) {
    pathFits = ReadLimitedString(block, kBatchFillPathKey, kEncodedPathMax, path);
    path = PercentDecodeText(path);
    // The decoded path must fit kCsvPathMax as well; a 400-byte decoded path fails even when its
    // encoded form fit kEncodedPathMax.
    pathFits = pathFits && path.size() <= kCsvPathMax;
  }
  int32_t value = 0;
  if (sAIActionManager->GetInteger(block, kBatchFillFromKey, &value) == kNoErr) first = value;
  if (sAIActionManager->GetInteger(block, kBatchFillToKey, &value) == kNoErr) last = value;

  BatchFillStatus status = kBatchFillLoadFailed;
  if (pathFits && !path.empty() && datamerge::LoadCsvFile(path.c_str()) == 1) {
    if (HWND window = PanelWindow(); window != nullptr) FillRecordList(window);
    // Row 0 holds the titles, so with CsvRecordCount() 5 there are records 1 to 4, and a first of
    // 5 or more leaves none; a first below 1 is tested as 1.
    if (std::max(first, 1) >= datamerge::CsvRecordCount()) {
      // No record left: an unfilled copy would be saved as if it were one.
      status = kBatchFillNoRecords;
    } else {
      status = kBatchFillDone;
      ComposeTargets(first, last, nullptr, &filled);
      // Example: 5 rows, first 3, two targets filled: 2 + 3 >= 5, so the caller is told 0.
      if (filled + first >= datamerge::CsvRecordCount()) filled = 0;  // the records ran out with this fill
    }
  }
  // Both keys are written on every path, including a failed load.
  sAIActionManager->SetInteger(block, kBatchFillFilledKey, filled);
  sAIActionManager->SetInteger(block, kBatchFillStatusKey, status);
}

void AnswerFieldRequest(ActionParamBlock block) {
  int32_t record = 0;
  // Record 0 is the title row and is never answered; on any refusal the value key is not set.
  if (sAIActionManager->GetInteger(block, kComposeRecordKey, &record) != kNoErr || record <= 0) return;
  std::string name;
  if (!ReadLimitedString(block, kFieldNameKey, kFieldNameMax, name) || name.empty()) return;
  name = PercentDecodeText(name);
  // Titles are scanned left to right until CsvReadCell finds no cell; when titles repeat, the
  // first matching column answers.
  for (int column = 0;; ++column) {
    const auto title = datamerge::CsvReadCell(0, column);
    if (!title) return;  // no column of that title: no answer
    if (*title != name) continue;
    const auto value = datamerge::CsvReadCell(record, column);
    // A missing cell in that record answers an empty string rather than no answer.
    const std::string coded = value ? PercentEncodeText(*value) : std::string();
    sAIActionManager->SetString(block, kFieldValueKey, coded.c_str());
    return;
  }
}
