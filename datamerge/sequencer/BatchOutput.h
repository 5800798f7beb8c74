// The batch: one output document per three timer ticks (copy, open and fill; save; close),
// until the records or the asked range run out.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "sdk/Messages.h"

inline constexpr std::size_t kOutputNameMax = 255;

// The template's name with "_%03d" of the number before its extension (".x", ".xx" or
// ".xxx"); none when the result is longer than 255 bytes.
std::optional<std::string> OutputName(const std::string& templateName, int32_t number);

// A name that starts with a drive ("D:") or a share ("\\") stands as it is; any other lies in
// the data folder's "QWG\雛型" (template) or "QWG\出力" (output). Copies the template, opens
// the copy and makes it current. 0 on success, else the system's error code.
DWORD CopyTemplate(const std::string& templateName, const std::string& outputName);

// The timer handler: one step of the batch.
HostErr BatchOutput(MessageData* message);
