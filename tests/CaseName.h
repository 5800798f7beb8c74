// Names for the cases of a parameterised test that a person can read and that stay the same from
// build to build: the case's number, then the words of its texts ("07_Name_3_1").
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

inline std::string CaseName(std::size_t index, std::initializer_list<std::string_view> texts) {
  constexpr std::size_t kMaxWords = 40;  // enough to tell cases apart in a list
  std::string name = (index < 10 ? "0" : "") + std::to_string(index);
  for (std::string_view text : texts) {
    std::string words;
    for (char c : text) {
      bool word = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      if (word)
        words += c;
      else if (!words.empty() && words.back() != '_')
        words += '_';  // any run of other bytes, non-ASCII text included, is one separator
    }
    while (!words.empty() && words.back() == '_') words.pop_back();
    if (words.size() > kMaxWords) words.resize(kMaxWords);
    while (!words.empty() && words.back() == '_') words.pop_back();
    if (!words.empty()) name += "_" + words;
  }
  return name;
}
