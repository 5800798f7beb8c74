// The parenthesised lists of attribute values: "#(10,20,30,40)" colours and "(1,2,3,4)" lengths.
#pragma once

inline constexpr int kParenListItems = 4;
inline constexpr int kParenItemSize = 32;

// Splits the text that follows an opening parenthesis. Items end at a comma, an equals sign or
// the closing parenthesis (which ends the list); double quotes group. Each item keeps at most 31
// bytes; only the first four are kept. Returns the number of items read (at most four).
int SplitParenList(const char* text, char items[kParenListItems][kParenItemSize]);
