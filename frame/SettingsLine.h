// Line reader of the plug-ins' settings files: a line ends at LF, TAB and CR are dropped, a
// double quote toggles quoting, blanks outside quotes are dropped (before the line is cut to
// its length), empty lines and lines that
// begin with an apostrophe are skipped, and a line splits into items at the separators that
// lie outside quotes (the quotes themselves removed).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class SettingsLineReader {
 public:
  // maxLine: bytes kept of a line (after TAB, CR and the blanks outside quotes are dropped);
  // the rest of it is passed over.
  // separators: the characters that split items, e.g. "=," or "=".
  SettingsLineReader(std::string_view text, std::size_t maxLine, std::string_view separators);

  // Moves to the next line that is neither empty nor a comment. line() is then the line with
  // TAB, CR and the blanks outside quotes dropped (quotes kept); items() its items.
  bool Next();
  const std::string& line() const { return line_; }
  const std::vector<std::string>& items() const { return items_; }
  // Whether the line lost bytes past maxLine: its last item may be the start of a longer value.
  bool cut() const { return cut_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t maxLine_;
  std::string_view separators_;
  std::string line_;
  std::vector<std::string> items_;
  bool cut_ = false;
};
