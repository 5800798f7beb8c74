// Block tags that rewrite the numbers of a block (runs of single-byte digits and full stops) and
// then right-align its lines within WIDTH: KINGAKU (amount with commas), SUUJI (fixed decimals),
// SUUJIA (kanji digits) and SUUJIK (kanji numerals with units).
#pragma once

#include <cstdint>
#include <string>

struct InlineTagRecord;

// The first number, with DIGIT decimals and commas every three integer digits.
void FormatKingaku(InlineTagRecord* record, int writing_direction);
// The first number, with DIGIT decimals.
void FormatSuuji(InlineTagRecord* record, int writing_direction);
// Every number, digit by digit in kanji (a full stop becomes a middle dot).
void FormatSuujiDigits(InlineTagRecord* record, int writing_direction);
// Every number as a kanji numeral with DIGIT decimals.
void FormatSuujiKanji(InlineTagRecord* record, int writing_direction);

// value with decimals fraction digits as the C library's "%.*f" writes it in the "C" locale
// (a negative count means 6); with commas, a comma between every three integer digits.
std::string FormatAmount(double value, int decimals, bool commas);

// Replaces count (at least 1) block characters from position by the characters of text (engine charset),
// each a copy of the entry at position with its own bytes; the block's count follows. Returns
// the characters written; -1, and nothing changed, when the list cannot grow.
int32_t ReplaceBlockChars(InlineTagRecord* record, int32_t position, int32_t count, const std::string& text);
