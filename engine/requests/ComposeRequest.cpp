/*
 * Turns a compose notification into a run: OnComposeRequest accepts only the engine's own notifier
 * and refuses nested requests, ReadComposeRequest fills the engine block's request fields from the
 * parameter block, and RunCompose does the work. Each field is first blanked, and each reader
 * writes its field only when the host returns kNoErr, so a key the request leaves out keeps the
 * blank value. The charset is read before the option strings because decoding those depends on it.
 */
#include "engine/requests/ComposeRequest.h"

#include <cstring>
#include <string>

#include "engine/requests/ComposeRun.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/LineBreakSets.h"
#include "frame/Channels.h"
#include "frame/Suites.h"
#include "sdk/FourCC.h"

namespace {

// The UTF-8 bytes that a host Unicode string was converted to.
struct ConvertedText {
  std::string bytes;
};

// The pointer is valid only while converted lives and its bytes are not resized.
const char* GetConvertedBuffer(const ConvertedText& converted) { return converted.bytes.c_str(); }

// A field of size bytes keeps at most size - 1 bytes and a NUL; a missing key leaves it as reset.
template <std::size_t N>
void ReadString(ActionParamBlock block, const char* key, char (&field)[N]) {
  char value[N];
  if (sAIActionManager->GetString(block, FourCC(key[0], key[1], key[2], key[3]), value, N) == kNoErr) {
    // Setting the last byte to NUL keeps strlen inside value even if the host fills every byte.
    value[N - 1] = '\0';
    // Only the text and its NUL are copied; bytes after them in field keep what they held.
    std::memcpy(field, value, std::strlen(value) + 1);
  }
}

void ReadBoolean(ActionParamBlock block, int32_t key, int16_t& field) {
  bool value = false;
  // The host's true is stored as 1 and false as 0.
  if (sAIActionManager->GetBoolean(block, key, &value) == kNoErr) field = value ? 1 : 0;
}

void ReadInteger(ActionParamBlock block, int32_t key, int32_t& field) {
  int32_t value = 0;
  if (sAIActionManager->GetInteger(block, key, &value) == kNoErr) field = value;
}

void ReadReal(ActionParamBlock block, int32_t key, double& field) {
  double value = 0;
  if (sAIActionManager->GetReal(block, key, &value) == kNoErr) field = value;
}

// Option n as UTF-8 through the host's Unicode string while the charset is UTF-8; the host
// converts whole characters only, so nothing is cut mid-character.
void ReadOption(ActionParamBlock block, int n, int16_t charset, char (&field)[1024]) {
  const int32_t key = ComposeOptionKey(n);
  // Charset 0 options are copied as raw bytes, the same way ReadString copies them.
  if (charset == 0) {
    char value[sizeof field];
    if (sAIActionManager->GetString(block, key, value, sizeof value) == kNoErr) {
      value[sizeof value - 1] = '\0';
      std::memcpy(field, value, std::strlen(value) + 1);
    }
    return;
  }
  UnicodeStringRef string = nullptr;
  // A failed read or a null string leaves the field blank and leaves nothing to dispose.
  if (sAIActionManager->GetUnicodeString(block, key, &string) != kNoErr || string == nullptr) return;
  ConvertedText converted;
  converted.bytes.resize(sizeof field);
  uint32_t length = 0;
  if (sAIUnicodeString->ToUtf8(string, converted.bytes.data(), sizeof field, &length) == kNoErr) {
    // A length below the field size is kept; otherwise it is cut to 1023 so the NUL still fits.
    // For example, a length of 1024 keeps 1023 bytes, and the copy below writes 1024.
    converted.bytes.resize(length < sizeof field ? length : sizeof field - 1);
    std::memcpy(field, GetConvertedBuffer(converted), converted.bytes.size() + 1);
  }
  // The string is disposed whether or not the conversion succeeded.
  sAIUnicodeString->Dispose(string);
}

// These blanks are not the start-up values: fcomment becomes 0 here, where start-up sets 1.
void ResetRequestFields(EngineGlobals& g) {
  g.export_path[0] = g.aitp[0] = g.csvt_path[0] = '\0';
  for (auto& path : g.inport_path) path[0] = '\0';
  g.pdf_comment[0] = g.pdfs[0] = '\0';
  for (auto& option : g.opt_string) option[0] = '\0';
  g.report_cmd[0] = '\0';
  for (auto& check : g.fcomment) check = 0;
  g.gera = g.freload = g.flinkimage = 0;
  g.report_cmd_show = 1;
  g.mmur = 1.0;
  g.inur = 1.0;
}

}  // namespace

void ReadComposeRequest(ActionParamBlock block) {
  EngineGlobals& g = *Engine();
  ResetRequestFields(g);

  ReadString(block, "pdfp", g.export_path);
  ReadString(block, "aitp", g.aitp);
  ReadString(block, "csvp", g.csvt_path);
  for (int n = 1; n <= kCsvInputCount; ++n) {
    // The keys run from in01 to in20. For example, n = 7 gives '0' + 0 and '0' + 7, so the key is
    // "in07".
    const char key[5] = {'i', 'n', static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), '\0'};
    ReadString(block, key, g.inport_path[n - 1]);
  }
  ReadString(block, "pdfc", g.pdf_comment);
  ReadString(block, "pdfs", g.pdfs);

  // The keys are fcm1 to fcm5; one digit is enough because kCheckStateCount is 5.
  for (int n = 1; n <= kCheckStateCount; ++n)
    ReadBoolean(block, FourCC('f', 'c', 'm', static_cast<char>('0' + n)), g.fcomment[n - 1]);
  ReadBoolean(block, FourCC("gera"), g.gera);
  ReadBoolean(block, FourCC("reld"), g.freload);

  // Starting from the current charset means a request without cset keeps it.
  int32_t charset = g.charset;
  // The line-break sets are converted only on a real change, from the previous charset to the new
  // one.
  if (sAIActionManager->GetInteger(block, FourCC("cset"), &charset) == kNoErr && charset != g.charset) {
    const int16_t previous = g.charset;
    g.charset = static_cast<int16_t>(charset);
    ConvertLineBreakSets(g, previous, g.charset);
  }

  ReadBoolean(block, FourCC("link"), g.flinkimage);
  for (int n = 1; n <= kOptionStringCount; ++n) ReadOption(block, n, g.charset, g.opt_string[n - 1]);

  ReadString(block, "rcms", g.report_cmd);
  ReadInteger(block, FourCC("rcmf"), g.report_cmd_show);
  ReadReal(block, FourCC("mmur"), g.mmur);
  ReadReal(block, FourCC("inur"), g.inur);

  // These are cleared here rather than in ResetRequestFields. An fxtg of 0 makes the run walk
  // every visible layer instead of looking up a target.
  g.fxtg = 0;
  g.fxcr = 0;
  ReadInteger(block, kComposeTargetKey, g.fxtg);
  ReadInteger(block, kComposeRecordKey, g.fxcr);
}

HostErr OnComposeRequest(NotifierMessage* message) {
  // A run's request fields and tables are the engine's one set: a request sent while a run is
  // answering field requests would overwrite them under it.
  static bool running = false;
  const EngineGlobals* g = Engine();
  // A notification for another notifier, or one without a block, gets kNoErr with nothing read or
  // run.
  if (g == nullptr || message->notifier != g->notifier_handle || message->notifyData == nullptr)
    return kNoErr;
  if (running) return kNestingErr;
  running = true;
  // The destructor clears running on every way out of the code below.
  struct Done {
    ~Done() { running = false; }
  } done;
  ReadComposeRequest(static_cast<ActionParamBlock>(message->notifyData));
  return RunCompose();
}
