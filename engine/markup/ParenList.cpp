/*
 * Splits a parenthesised list into up to four fixed-size, NUL-terminated items.
 */
#include "engine/markup/ParenList.h"

#include <cstring>

int SplitParenList(const char* text, char items[kParenListItems][kParenItemSize]) {
  // Zeroing first leaves every item terminated and every unused item empty.
  std::memset(items, 0, sizeof(char) * kParenListItems * kParenItemSize);
  if (!text) return 0;
  int item = 0;
  int used = 0;
  bool quoted = false;
  // Without a closing parenthesis the item in progress is counted too, so an empty text gives 1.
  for (const char* p = text; *p; ++p) {
    char c = *p;
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && (c == ',' || c == '=' || c == ')')) {
      ++item;
      used = 0;
      if (c == ')' || item == kParenListItems) return item;
      continue;
    }
    if (used < kParenItemSize - 1) items[item][used++] = c;
  }
  // The text ended inside an item: that item counts too.
  return item + 1;
}
