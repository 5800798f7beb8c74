// Dialog 16052: the CSV file, the template and the record range of a batch.
#pragma once

#include <windows.h>

#include "sdk/Messages.h"

inline constexpr int kRecordRangeDialogId = 16052;

enum RecordRangeControl : int {
  kCsvPathText = 4,
  kCsvBrowseButton = 5,
  kCsvClearButton = 6,
  kTemplatePathText = 8,
  kTemplateBrowseButton = 9,
  kTemplateClearButton = 10,
  kStartRecordEdit = 12,
  kEndRecordEdit = 14,
};

// 1 for OK (the settings taken from the dialog), 2 for Cancel.
INT_PTR ShowRecordRangeDialog(MessageData* message);
INT_PTR CALLBACK RecordRangeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
