// The state block and the helpers every part of the installer uses on its fixed texts.

#include "installer/SetupState.h"

#include <cstring>

#include "installer/wizard/ListRows.h"

namespace cairnset {

SetupState* g_setup = nullptr;

bool IsLeadByte(unsigned char byte) {
  int language = g_setup != nullptr ? g_setup->languageOffset : kJapanese;
  if (language == kJapanese) return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
  if (language == kKorean) return byte >= 0x81 && byte <= 0xFE;
  return false;
}

int CharBytes(std::string_view text, std::size_t at) {
  return IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

std::size_t LastBackslash(std::string_view text) {
  std::size_t last = std::string_view::npos;
  for (std::size_t at = 0; at < text.size(); at += static_cast<std::size_t>(CharBytes(text, at)))
    if (text[at] == '\\') last = at;
  return last;
}

bool EndsWithBackslash(std::string_view text) {
  return !text.empty() && LastBackslash(text) == text.size() - 1;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (upper(a[i]) != upper(b[i])) {
      return false;
    }
  }
  return true;
}

void CopyText(char* field, int size, const char* text) {
  if (field == nullptr || size <= 0) return;
  int n = 0;
  if (text != nullptr) {
    while (text[n] != 0) {
      int step = IsLeadByte(static_cast<unsigned char>(text[n])) && text[n + 1] != 0 ? 2 : 1;
      if (n + step > size - 1) break;
      n += step;
    }
    std::memmove(field, text, static_cast<std::size_t>(n));
  }
  field[n] = 0;
}

SetupState* CreateSetupState(HINSTANCE instance) {
  FreeSetupState();
  auto* state = static_cast<SetupState*>(GlobalAlloc(GPTR, sizeof(SetupState)));
  if (state == nullptr) return nullptr;
  state->instance = instance;
  state->page = -1;
  state->charWidth = 8;
  state->lineHeight = 16;
  state->commandCounter = -1;
  state->mcommentPos = state->scommentPos = state->ocommentPos = -1;
  state->installPos = state->deletePos = -1;
  state->focusedRow = state->checkedHostRow = state->descriptorField = -1;
  state->highestHostRow = state->highestOptionRow = -1;
  state->lastDriveButton = -1;
  state->spaceDrive = -1;
  state->rows = GlobalAlloc(GHND, kRowsPerBlock * sizeof(ListRow));
  g_setup = state;
  return state;
}

void FreeSetupState() {
  if (g_setup == nullptr) return;
  if (g_setup->script != nullptr) GlobalFree(g_setup->script);
  if (g_setup->catalog != nullptr) GlobalFree(g_setup->catalog);
  if (g_setup->rows != nullptr) GlobalFree(g_setup->rows);
  GlobalFree(g_setup);
  g_setup = nullptr;
}

}  // namespace cairnset
