#include "frame/SettingsLine.h"

SettingsLineReader::SettingsLineReader(std::string_view text, std::size_t maxLine,
                                       std::string_view separators)
    : text_(text), maxLine_(maxLine), separators_(separators) {}

bool SettingsLineReader::Next() {
  while (pos_ < text_.size()) {
    // Blanks go before the line is measured: the blanks a writer puts around "=" must not
    // push the end of a value past the limit.
    line_.clear();
    cut_ = false;
    bool quoted = false;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '\n') break;
      if (c == '\t' || c == '\r') continue;
      if (c == '"') quoted = !quoted;
      else if (c == ' ' && !quoted) continue;
      if (line_.size() < maxLine_) line_.push_back(c);
      else cut_ = true;
    }
    if (line_.empty() || line_[0] == '\'') continue;

    items_.assign(1, std::string());
    quoted = false;
    for (char c : line_) {
      if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && separators_.find(c) != std::string_view::npos) {
        items_.emplace_back();
      } else {
        items_.back().push_back(c);
      }
    }
    return true;
  }
  return false;
}
