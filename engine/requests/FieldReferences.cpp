/*
 * Fills the bracketed field references of a frame script with values asked for over the notifier
 * channel, then puts the result into the frame's text. RequestFieldValue sends the record number
 * and the percent-encoded field name in a parameter block through FieldRequestNotifierType and
 * reads the percent-decoded reply back from the same block. FillFieldReferences walks the script
 * from "[" to "]", asking a value source for each reference. ApplyFrameScript reads the script,
 * stores it, and replaces the frame text with the filled result.
 */
#include "engine/requests/FieldReferences.h"

#include <cstring>
#include <vector>

#include "frame/Channels.h"
#include "frame/FrameScript.h"
#include "frame/PercentCoding.h"
#include "frame/Suites.h"
#include "frame/text/UnicodeText.h"

namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The whole reply, however long.
std::optional<std::string> ReadReply(ActionParamBlock block) {
  uint32_t length = 0;
  if (sAIActionManager->GetStringLength(block, kFieldValueKey, &length) != kNoErr) return std::nullopt;
  // Room for the value and its terminator.
  std::vector<char> value(static_cast<std::size_t>(length) + 1, '\0');
  if (sAIActionManager->GetString(block, kFieldValueKey, value.data(), length + 1) != kNoErr)
    return std::nullopt;
  return PercentDecodeText(value.data());
}

void ReplaceFrameText(ArtHandle art, const std::string& text) {
  std::vector<char16_t> units(text.size() + 1, u'\0');
  // A UTF-8 text never needs more UTF-16 units than it has bytes, so text.size() + 1 units hold
  // the result and its terminator.
  const int count = Utf8ToUtf16(text.c_str(), units.data(), static_cast<int>(units.size()));
  for (int i = 0; i < count; ++i)
    if (units[i] == u'\u00A5') units[i] = u'\\';

  TextRangeRef range = nullptr;
  if (sAITextFrame->GetTextRange(art, &range) != kNoErr || range == nullptr) return;
  // The whole range is removed before the new units are inserted, so the frame's text becomes
  // exactly the filled script.
  sATETextRange->Remove(range);
  sATETextRange->InsertAfter(range, reinterpret_cast<const TextUnit*>(units.data()), count);
  sATETextRange->Release(range);
}

}  // namespace

std::string FieldNameAt(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0' && text[length] != ']' && length < kFieldNameMax) ++length;
  // Cut before a character that the limit would split.
  if (length == kFieldNameMax && text[length] != '\0' && text[length] != ']')
    while (length > 0 && IsUtf8Continuation(text[length])) --length;
  return std::string(text, length);
}

std::optional<std::string> RequestFieldValue(int32_t record, const char* text) {
  ActionParamBlock block = nullptr;
  if (sAIActionManager->NewParamBlock(&block) != kNoErr || block == nullptr) return std::nullopt;
  const std::string name = PercentEncodeText(FieldNameAt(text));
  sAIActionManager->SetInteger(block, kComposeRecordKey, record);
  sAIActionManager->SetString(block, kFieldNameKey, name.c_str());
  sAINotifier->Notify(FieldRequestNotifierType, block);
  std::optional<std::string> value = ReadReply(block);
  sAIActionManager->DeleteParamBlock(block);
  return value;
}

std::string FillFieldReferences(const std::string& script, int32_t record) {
  return FillFieldReferences(script, [record](const char* text) { return RequestFieldValue(record, text); });
}

std::string FillFieldReferences(const std::string& script, const FieldValueSource& answer) {
  std::string filled;
  std::size_t at = 0;
  while (at < script.size()) {
    const std::size_t open = script.find('[', at);
    if (open == std::string::npos) break;
    // The source is given the text just after "["; the name ends at the next "]", as FieldNameAt
    // reads it.
    const std::optional<std::string> value = answer(script.c_str() + open + 1);
    if (!value) {
      // Left as it stands; later references are still filled.
      filled.append(script, at, open + 1 - at);
      at = open + 1;
      continue;
    }
    filled.append(script, at, open - at);
    filled += *value;
    const std::size_t close = script.find(']', open + 1);
    if (close == std::string::npos) return filled;
    // Example: "A[x]B" with x answered "1" gives "A1B".
    at = close + 1;
  }
  filled.append(script, at, std::string::npos);
  return filled;
}

bool ApplyFrameScript(ArtHandle art, int32_t record) {
  char script[kFrameScriptMax + 1];
  bool cut = false;
  // A script that cannot be read counts as success, and the frame is left alone.
  if (ReadFrameScript(art, script, &cut) != kNoErr) return true;
  // A cut script would lose its tail in the frame and, stored, in the tags: the frame stays whole.
  if (cut) return false;
  // The script is stored before the frame's text, which may have held it, is replaced.
  WriteFrameScript(art, script);
  ReplaceFrameText(art, FillFieldReferences(script, record));
  return true;
}
