// The encoding test and the EUC-JP and JIS converters.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <tuple>

#include "datamerge/common/EncodingScan.h"
#include "datamerge/common/TextEncoding.h"

namespace datamerge {
namespace {

std::string DataFile(const std::string& name) {
  std::ifstream in(std::string(FOLIX_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct DetectCase {
  const char* name;
  std::string text;
  int code;
};
void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class DetectTable : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectTable, GivesCode) { EXPECT_EQ(DetectTextEncoding(GetParam().text), GetParam().code); }

// The test steps over runs of ASCII many bytes at a time: runs of every length before and
// after the text leave the verdict as it was.
TEST_P(DetectTable, AsciiRunsAroundItChangeNothing) {
  for (std::size_t before = 0; before <= 17; ++before) {
    for (std::size_t after = 0; after <= 17; ++after) {
      const std::string text = std::string(before, ',') + GetParam().text + std::string(after, ',');
      EXPECT_EQ(DetectTextEncoding(text), GetParam().code) << before << " " << after;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DetectTable,
    ::testing::Values(
        DetectCase{"Empty", "", kEncodingAscii},
        DetectCase{"Ascii", "a,b\r\n1,2\r\n", kEncodingAscii},
        DetectCase{"ControlByte", "a,b\x03\n", kEncodingNonText},
        DetectCase{"Delete", "a\x7F", kEncodingNonText},
        DetectCase{"Utf16WithByteOrderMark", std::string("\xFF\xFE" "a\0", 4), kEncodingNonText},
        // Without a mark a UTF-16 text ends at its first NUL: here after "a".
        DetectCase{"Utf16WithoutMarkIsCutAtNul", std::string("a\0,\0b\0", 6), kEncodingAscii},
        DetectCase{"JisTwoByte", "\x1B$B$\"\x1B(B", kEncodingIso2022Jp},
        DetectCase{"JisOld", "x\x1B$@$\"", kEncodingIso2022Jp},
        DetectCase{"JisKana", "\x1B(I1", kEncodingIso2022Jp},
        DetectCase{"Jis0212", "a\x1B$(Db", kEncodingIso2022Jp},
        DetectCase{"Jis1990", "\x1B&@\x1B$B$\"", kEncodingIso2022Jp},
        DetectCase{"EscapeCutShort", "ab\x1B$", kEncodingUndecided},
        DetectCase{"EucHiragana", "\xA4\xA2\xA4\xA4\xA4\xA6", kEncodingEucJp},
        DetectCase{"EucHalfWidthKana", "\xA4\xA2\x8E\xB1,", kEncodingEucJp},
        DetectCase{"EucSupplementary", "\x8F\xB0\xA1\x8F\xB0\xA2", kEncodingEucJp},
        DetectCase{"ShiftJisHiragana", "\x82\xA0\x82\xA2\x82\xA4", kEncodingShiftJis},
        DetectCase{"Utf8", "\xE3\x81\x82\xE3\x81\x84,\xC3\xA9", kEncodingUtf8},
        DetectCase{"Utf8WithByteOrderMark", "\xEF\xBB\xBF" "a,b", kEncodingUtf8},
        DetectCase{"Utf8WithOneStrayByte", "氏名,住所\r\n山田太郎,東京都千代田区\xE9\r\n", kEncodingUtf8},
        // Four bytes outside the Basic Multilingual Plane: Shift_JIS reads 𠮷 as one pair, 😀 as
        // two, and EUC-JP 𩸽 as two.
        DetectCase{"Utf8OutsideTheBasicPlane", "\xF0\xA0\xAE\xB7\xE7\x94\xB0", kEncodingUtf8},
        DetectCase{"Utf8EmojiTiesShiftJis", "\xF0\x9F\x98\x80", kEncodingUtf8},
        DetectCase{"Utf8TiesEucJp", "\xF0\xA9\xB8\xBD", kEncodingUtf8},
        // Longer than it needs, or past U+10FFFF: no character.
        DetectCase{"OverlongFourBytesAreNoUtf8", "\xF0\x80\x82\xA0", kEncodingShiftJis},
        DetectCase{"FourBytesPastTheLastCharacter", "\xF4\x90\x82\xA0", kEncodingShiftJis},
        // UTF-8 throughout is UTF-8 though Shift_JIS scores more: it reads 16 bytes of pairs in
        // the 15 of these kana and kanji.
        DetectCase{"Utf8KanaThatShiftJisOutscores", "名前\r\nりんごA\r\n", kEncodingUtf8},
        // Sequences that the standard refuses leave the scores to decide, here a tie: EUC-JP
        // 名前, whose second pair is an overlong form, and the kana above with a surrogate or
        // an overlong form of three bytes after them.
        DetectCase{"EucPairThatIsAnOverlongFormTies", "\xCC\xBE\xC1\xB0", kEncodingUndecided},
        DetectCase{"SurrogateIsNoUtf8", "名前\r\nりんごA\r\n\xED\xA0\x80", kEncodingUndecided},
        DetectCase{"OverlongThreeBytesAreNoUtf8", "名前\r\nりんごA\r\n\xE0\x80\x80", kEncodingUndecided},
        // A text that ends inside a UTF-8 sequence is no UTF-8 throughout: the scores decide.
        // Shift_JIS 遙つ ends in a lead of two bytes after one of three, EUC-JP 涓畉 inside one
        // of three after one of two; UTF-8 kana cut short go by the scores as well.
        DetectCase{"ShiftJisEndingInAUtf8Lead", "id,name\r\n1,\xEA\xA1\x82\xC2", kEncodingShiftJis},
        DetectCase{"ShiftJisPairsEndingInAUtf8Lead", "\xEA\xA1\x82\xC2", kEncodingShiftJis},
        DetectCase{"EucEndingInsideAUtf8Sequence", "\xDE\xB2\xE1\xBA", kEncodingEucJp},
        DetectCase{"Utf8KanaCutShortByTheEnd", "名前\r\nりんごA\r\n\xE3\x81", kEncodingShiftJis},
        DetectCase{"Utf8KanjiCutShortByTheEndOutscoring", "山田山田山田山田\xE5\xB1", kEncodingUtf8},
        // Shift_JIS and EUC-JP both read E0 A1 as one character: equal highest scores.
        DetectCase{"ShiftJisAndEucTie", "\xE0\xA1", kEncodingUndecided},
        DetectCase{"BytesAfterNulDoNotCount", std::string("ab\0\xFF", 4), kEncodingAscii}),
    [](const ::testing::TestParamInfo<DetectCase>& info) { return std::string(info.param.name); });

TEST(DetectTextEncoding, OneFileInFourEncodings) {
  EXPECT_EQ(DetectTextEncoding(DataFile("people.sjis.csv")), kEncodingShiftJis);
  EXPECT_EQ(DetectTextEncoding(DataFile("people.eucjp.csv")), kEncodingEucJp);
  EXPECT_EQ(DetectTextEncoding(DataFile("people.jis.csv")), kEncodingIso2022Jp);
  EXPECT_EQ(DetectTextEncoding(DataFile("people.utf8.csv")), kEncodingUtf8);
  EXPECT_EQ(DetectTextEncoding(DataFile("binary.bin")), kEncodingNonText);
}

TEST(DetectTextEncoding, ShiftJisRichInHalfWidthKatakanaIsShiftJis) {
  // Its katakana bytes pair up as EUC-JP characters and its voicing marks follow letters
  // like UTF-8 continuation bytes; both readings outscore its Shift_JIS pairs.
  EXPECT_EQ(DetectTextEncoding(DataFile("kana.sjis.csv")), kEncodingShiftJis);
}

// Whether a text is UTF-8 as the standard has it, decoded: every character written in as few
// bytes as it takes, no surrogate, nothing past U+10FFFF, none cut short by the end.
bool IsUtf8Throughout(std::string_view t) {
  for (std::size_t k = 0; k < t.size();) {
    const unsigned c = static_cast<unsigned char>(t[k]);
    const std::size_t length = c < 0x80 ? 1 : c < 0xC0 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF8 ? 4 : 0;
    if (length == 0 || k + length > t.size()) return false;
    char32_t code = c & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
      const unsigned d = static_cast<unsigned char>(t[k + i]);
      if (d < 0x80 || d > 0xBF) return false;
      code = code << 6 | (d & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    k += length;
  }
  return true;
}

// The encoding test as its rules state it, one pass per score and one byte at a time.
int ReferenceDetect(std::string_view text) {
  const std::string_view t = text.substr(0, text.find('\0'));
  const std::size_t n = t.size();
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
  auto in = [](unsigned c, unsigned low, unsigned high) { return c >= low && c <= high; };
  bool control = false, highOrEscape = false;
  for (std::size_t k = 0; k < n; ++k) {
    control = control || in(at(k), 0x01, 0x06) || at(k) == 0x7F || at(k) == 0xFF;
    highOrEscape = highOrEscape || at(k) == 0x1B || at(k) >= 0x80;
  }
  if (control) return kEncodingNonText;
  if (!highOrEscape) return kEncodingAscii;
  for (const char* escape : {"\x1B$@", "\x1B$B", "\x1B(B", "\x1B(J", "\x1B(I", "\x1B$(D", "\x1B&@\x1B$B"}) {
    if (t.find(escape) != std::string_view::npos) return kEncodingIso2022Jp;
  }
  // A byte-order mark counts for UTF-8 alone, as a character of three bytes.
  const std::size_t start = t.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  long sjis = 0, euc = 0, utf8 = static_cast<long>(start), strays = 0;
  for (std::size_t k = start; k + 1 < n;) {
    const bool pair = (in(at(k), 0x81, 0x9F) || in(at(k), 0xE0, 0xFC)) && (in(at(k + 1), 0x40, 0x7E) || in(at(k + 1), 0x80, 0xFC));
    sjis += pair ? 2 : 0;
    k += pair ? 2 : 1;
  }
  for (std::size_t k = start; k + 1 < n;) {
    if ((in(at(k), 0xA1, 0xFE) && in(at(k + 1), 0xA1, 0xFE)) || (at(k) == 0x8E && in(at(k + 1), 0xA1, 0xDF))) {
      euc += 2, k += 2;
    } else if (k + 2 < n && at(k) == 0x8F && in(at(k + 1), 0xA1, 0xFE) && in(at(k + 2), 0xA1, 0xFE)) {
      euc += 3, k += 3;
    } else {
      ++k;
    }
  }
  bool wellFormed = true;
  for (std::size_t k = start; k < n && wellFormed;) {
    const unsigned c = at(k);
    if (c < 0x80) {
      ++k;
      continue;
    }
    const std::size_t need = c == 0x8F ? 2 : 1;
    if (c != 0x8E && c != 0x8F && !in(c, 0xA1, 0xFE)) wellFormed = false;
    for (std::size_t i = 1; i <= need && k + i < n; ++i) {
      if (!(c == 0x8E ? in(at(k + i), 0xA1, 0xDF) : in(at(k + i), 0xA1, 0xFE))) wellFormed = false;
    }
    k += need + 1;
  }
  if (!wellFormed) euc = 0;
  for (std::size_t k = start; k + 1 < n;) {
    const bool four = (at(k) == 0xF0 && in(at(k + 1), 0x90, 0xBF)) || in(at(k), 0xF1, 0xF3) ||
                      (at(k) == 0xF4 && in(at(k + 1), 0x80, 0x8F));
    if (in(at(k), 0xC0, 0xDF) && in(at(k + 1), 0x80, 0xBF)) {
      utf8 += 2, k += 2;
    } else if (k + 2 < n && in(at(k), 0xE0, 0xEF) && in(at(k + 1), 0x80, 0xBF) && in(at(k + 2), 0x80, 0xBF)) {
      utf8 += 3, k += 3;
    } else if (k + 3 < n && four && in(at(k + 1), 0x80, 0xBF) && in(at(k + 2), 0x80, 0xBF) &&
               in(at(k + 3), 0x80, 0xBF)) {
      utf8 += 4, k += 4;
    } else {
      ++k;
    }
  }
  for (std::size_t k = start; k < n;) {
    const unsigned c = at(k);
    const std::size_t trail = c < 0x80 ? 0 : c < 0xC0 ? 9 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : c < 0xF8 ? 3 : 9;
    bool ok = trail != 9;
    for (std::size_t i = 1; ok && i <= trail && k + i < n; ++i) ok = in(at(k + i), 0x80, 0xBF);
    if (ok) {
      k += trail + 1;
    } else {
      ++strays;
      ++k;
    }
  }
  // UTF-8 throughout, with a character of more than one byte, whatever the scores.
  if (utf8 > 0 && IsUtf8Throughout(t)) return kEncodingUtf8;
  utf8 -= 2 * strays;
  if (euc > sjis && euc > utf8) return kEncodingEucJp;
  if (sjis > euc && sjis > utf8) return kEncodingShiftJis;
  if (utf8 > euc && utf8 > sjis) return kEncodingUtf8;
  return kEncodingUndecided;
}

// The text fed as a file is read: pieces of the given size, the bytes not taken given again.
int DetectInPieces(std::string_view text, std::size_t piece, bool sizeKnown) {
  EncodingScan scan(sizeKnown ? text.size() : EncodingScan::kUnknownSize);
  std::string buffer;
  for (std::size_t at = 0;;) {
    const std::size_t fresh = std::min(piece, text.size() - at);
    buffer.append(text.substr(at, fresh));
    at += fresh;
    const bool last = fresh == 0;
    const std::size_t taken = scan.Feed(buffer, last);
    if (last) break;
    EXPECT_LE(buffer.size() - taken, EncodingScan::kKeep);
    buffer.erase(0, taken);
  }
  return scan.SawNul() ? kEncodingNonText : scan.Verdict();
}

// Texts of the pieces that each score reads differently, cut anywhere: the one pass, whole
// or in pieces, with or without the early verdict, gives what the rules give.
TEST(DetectTextEncoding, OnePassInPiecesGivesWhatTheRulesGive) {
  std::mt19937 random(28);
  const std::string pieces[] = {"a,", "\r\n", "\x82\xA0", "\x88\x9F", "\xB1", "\xDE", "\xA4\xA2", "\x8E\xB1",
                                "\x8F\xB0\xA1", "\xE3\x81\x82", "\xC3\xA9", "\xE0\xA1", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF",
                                "\x1B$B", "\x1B", "\x03", "0123456789", "\xFC\x40", "\x80", "\xF0\xA0\xAE\xB7",
                                "\xF0\xA9\xB8\xBD", "\xF0\x80\x82\xA0", "\xF4\x8F\xBF\xBF", "\xE3\x82\x8A",
                                "\xE3\x81\x94" "A", "\xC1\xB0", "\xED\xA0\x80", "\xE0\x80\x80", "\xE0\xA0\x80"};
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1), length(0, 40), rare(0, 30);
  int decided[kEncodingUtf8 + 2] = {};
  for (int round = 0; round < 6000; ++round) {
    std::string text;
    for (std::size_t i = length(random); i > 0; --i) {
      std::size_t p = pick(random);
      // Escapes and control bytes decide at once: kept rare so that the scores get tested.
      while ((p == 14 || p == 15 || p == 16) && rare(random) != 0) p = pick(random);
      text += pieces[p];
    }
    const int want = ReferenceDetect(text);
    ++decided[want + 1];
    ASSERT_EQ(DetectTextEncoding(text), want) << ::testing::PrintToString(text);
    for (std::size_t piece : {1u, 3u, 9u, 17u}) {
      ASSERT_EQ(DetectInPieces(text, piece, true), want) << piece << ::testing::PrintToString(text);
      ASSERT_EQ(DetectInPieces(text, piece, false), want) << piece << ::testing::PrintToString(text);
    }
  }
  // Every verdict came up, so that none went untested.
  for (int count : decided) EXPECT_GT(count, 0);
}

// Texts where one encoding leads and another catches up, by every count of each: the
// verdict given early, at any piece, is the one the whole text gives, ties included.
TEST(DetectTextEncoding, EarlyVerdictNearTheBoundIsTheWholeTextsOne) {
  struct Side {
    const char* name;
    std::string piece;
  };
  // Each piece raises one score and leaves the others or lowers them.
  const Side sides[] = {
      {"ShiftJisPair", "\x82\xA0"},        // Shift_JIS +2, two UTF-8 strays
      {"Utf8Pair", "\xC3\xA9"},            // UTF-8 +2, no Shift_JIS pair
      {"Utf8Triple", "\xE5\xB1\xB1"},     // UTF-8 +3, Shift_JIS +2
      {"EucPair", "\xA4\xA2"},             // EUC-JP +2, two UTF-8 strays
      {"Kana", "\xB1"},                     // a UTF-8 stray alone
  };
  const std::string tails[] = {"", ",", "\xC3", "\x82", "\xE5\xB1"};
  for (const Side& lead : sides) {
    for (const Side& chase : sides) {
      // The verdict can be fixed only where eight bytes or more follow, hence the counts.
      for (int leads = 1; leads <= 27; ++leads) {
        for (int chases = 0; chases <= 9; ++chases) {
          for (const std::string& tail : tails) {
            std::string text;
            for (int i = 0; i < leads; ++i) text += lead.piece;
            for (int i = 0; i < chases; ++i) text += chase.piece;
            text += tail;
            const int want = ReferenceDetect(text);
            for (std::size_t piece : {1u, 2u, 5u}) {
              ASSERT_EQ(DetectInPieces(text, piece, true), want)
                  << lead.name << " " << chase.name << " " << piece << ::testing::PrintToString(text);
            }
          }
        }
      }
    }
  }
}

// The verdict is fixed as soon as the bytes still to come can no longer change it. Eight
// Shift_JIS pairs (16, and 32 lost to UTF-8 strays) then commas, which the counts read past
// at once from the first, then UTF-8 pairs: 23 of them cannot catch up, 24 tie, 25 win.
TEST(DetectTextEncoding, VerdictIsFixedAsSoonAsTheRestCannotChangeIt) {
  for (const auto& [pairs, decided, code] :
       {std::tuple{23, true, kEncodingShiftJis}, {24, false, kEncodingUndecided}, {25, false, kEncodingUtf8}}) {
    std::string text;
    for (int i = 0; i < 8; ++i) text += "\x82\xA0";
    text += ",,,,,,,,,";
    for (int i = 0; i < pairs; ++i) text += "\xC3\xA9";
    EncodingScan scan(text.size());
    ASSERT_EQ(scan.Feed(std::string_view(text).substr(0, 25), false), 17u);
    EXPECT_EQ(scan.Decided(), decided) << pairs;
    scan.Feed(std::string_view(text).substr(17), true);
    EXPECT_EQ(scan.Verdict(), code) << pairs;
    EXPECT_EQ(ReferenceDetect(text), code) << pairs;
  }
}

// A large Shift_JIS text is decided before its end; bytes that come after that can still
// make it no text or JIS.
TEST(DetectTextEncoding, EarlyVerdictStillSeesControlBytesAndEscapes) {
  std::string text;
  while (text.size() < 300000) text += "\x8E\x52\x93\x63,\xB1\xB2,12\r\n";
  EXPECT_EQ(DetectTextEncoding(text), kEncodingShiftJis);
  EXPECT_EQ(DetectTextEncoding(text + "\x01"), kEncodingNonText);
  EXPECT_EQ(DetectTextEncoding(text + "\x1B$B"), kEncodingIso2022Jp);
  EXPECT_EQ(DetectInPieces(text + "\x7F", 4096, true), kEncodingNonText);
  // And the reverse: UTF-8 that ends in enough stray bytes is Shift_JIS after all.
  std::string utf8;
  while (utf8.size() < 200000) utf8 += "\xE5\xB1\xB1,";
  EXPECT_EQ(DetectInPieces(utf8, 4096, true), kEncodingUtf8);
  EXPECT_EQ(DetectInPieces(utf8 + std::string(250000, '\x82'), 4096, true), ReferenceDetect(utf8 + std::string(250000, '\x82')));
}

// A byte-order mark counts for UTF-8 alone, as a character of three bytes: it decides UTF-8
// when the text is UTF-8 throughout, and otherwise weighs beside the rest.
TEST(DetectTextEncoding, ByteOrderMarkDecidesUtf8ThroughoutAndOtherwiseTheRestDecides) {
  const std::string mark = "\xEF\xBB\xBF";
  const DetectCase cases[] = {
      {"mark alone", mark, kEncodingUtf8},
      {"ASCII after it", mark + "a,b", kEncodingUtf8},
      {"Japanese that ties Shift_JIS", mark + "\xE5\x90\x8D\xE5\x89\x8D", kEncodingUtf8},
      {"outside the plane", mark + "\xF0\xA0\xAE\xB7\xE7\x94\xB0", kEncodingUtf8},
      // One stray Latin-1 degree sign: UTF-8 21 less 2, Shift_JIS 16.
      {"UTF-8 with a stray byte", mark + "品名,温度\r\nお茶,80\xB0\r\n", kEncodingUtf8},
      // UTF-8 2 + 3 less 2 for the stray; EUC-JP 2 for é.
      {"an accent and a stray byte", mark + "name,temp\r\nJos\xC3\xA9,25\xB0", kEncodingUtf8},
      {"the same without the mark", "name,temp\r\nJos\xC3\xA9,25\xB0", kEncodingEucJp},
      // No character: UTF-8 3 for the mark, Shift_JIS 4.
      {"an overlong form", mark + "\xF0\x80\x82\xA0", kEncodingShiftJis},
      {"Shift_JIS", mark + "\x8E\x81\x96\xBC,\x94\xD4\x8D\x86", kEncodingShiftJis},
      {"EUC-JP", mark + "\xBB\xE1\xCC\xBE,\xA4\xA2", kEncodingEucJp},
      {"JIS", mark + "\x1B$B$\"\x1B(B", kEncodingIso2022Jp},
      {"control byte", mark + "\x03", kEncodingNonText},
  };
  for (const DetectCase& c : cases) {
    EXPECT_EQ(DetectTextEncoding(c.text), c.code) << c.name;
    EXPECT_EQ(ReferenceDetect(c.text), c.code) << c.name;
    for (std::size_t piece : {1u, 2u, 9u}) EXPECT_EQ(DetectInPieces(c.text, piece, true), c.code) << c.name << piece;
  }
}

TEST(JisToShiftJis, KnownCharacters) {
  struct {
    uint16_t jis, sjis;
  } table[] = {
      {0x2121, 0x8140},  // ideographic space, first row and cell
      {0x2422, 0x82A0},  // あ
      {0x2560, 0x8380},  // ヰ: an odd row skips 0x7F
      {0x2621, 0x839F},  // Α: an even row
      {0x3021, 0x889F},  // 亜
      {0x5F21, 0xE040},  // 漾: past 0x9F the lead jumps to 0xE0
      {0x7426, 0xEAA4},  // 熙, last row
  };
  for (auto& row : table) EXPECT_EQ(JisToShiftJis(row.jis), row.sjis) << std::hex << row.jis;
  EXPECT_EQ(MakeWord16(0x1234, 0x5678), 0x3478);
  EXPECT_EQ(HighByte(0x82A0), 0x82u);
  EXPECT_EQ(LowByte(0x82A0), 0xA0u);
}

TEST(Converters, EucAndJisFixturesGiveTheShiftJisFixture) {
  const std::string sjis = DataFile("people.sjis.csv");
  EXPECT_EQ(EucJpToShiftJis(DataFile("people.eucjp.csv")), sjis);
  EXPECT_EQ(Iso2022JpToShiftJis(DataFile("people.jis.csv")), sjis);
}

struct ConvertCase {
  const char* name;
  std::string source;
  std::string sjis;
};
void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

class EucTable : public ::testing::TestWithParam<ConvertCase> {};
TEST_P(EucTable, GivesShiftJis) { EXPECT_EQ(EucJpToShiftJis(GetParam().source), GetParam().sjis); }

INSTANTIATE_TEST_SUITE_P(
    Texts, EucTable,
    ::testing::Values(
        ConvertCase{"HalfWidthKana", "\x8E\xB1,\x8E\xDF", "\xB1,\xDF"},
        ConvertCase{"OddLeadHighTrail", "\xA1\xE0", "\x81\x80"},
        ConvertCase{"OddLeadFromDE", "\xDF\xA1", "\xE0\x40"},
        ConvertCase{"EvenLeadFromE0", "\xE0\xA1", "\xE0\x9F"},
        // A supplementary character has no Shift_JIS form; its third byte must not take the
        // comma after it.
        ConvertCase{"SupplementaryKeepsTheComma", "\x8F\xB0\xA1,x\n", "?,x\n"},
        ConvertCase{"CutFirstByteEndsTheText", "ab\xA4", "ab"},
        ConvertCase{"CutSupplementaryEndsTheText", "a\x8F\xB0", "a"},
        ConvertCase{"StopsAtNul", std::string("\xA4\xA2\0\xA4\xA4", 5), "\x82\xA0"}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

class JisTable : public ::testing::TestWithParam<ConvertCase> {};
TEST_P(JisTable, GivesShiftJis) { EXPECT_EQ(Iso2022JpToShiftJis(GetParam().source), GetParam().sjis); }

INSTANTIATE_TEST_SUITE_P(
    Texts, JisTable,
    ::testing::Values(
        ConvertCase{"TwoByteAndBack", "a\x1B$B$\"$$\x1B(Bb", "a\x82\xA0\x82\xA2" "b"},
        ConvertCase{"LineBreakInTwoByteModeIsCopied", "\x1B$B$\"\r\n$$", "\x82\xA0\r\n\x82\xA2"},
        ConvertCase{"OldJisSwitchesToo", "\x1B$@$\"\x1B(J,", "\x82\xA0,"},
        ConvertCase{"KanaMode", "\x1B(I18\x1B(Bx", "\xB1\xB8x"},
        ConvertCase{"OtherEscapesAreCopied", "\x1B$(Dx", "\x1B$(Dx"},
        ConvertCase{"CutPairEndsTheText", "\x1B$B$\"$", "\x82\xA0"}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return std::string(info.param.name); });

TEST(DecodeToUtf8, EveryEncodingGivesTheSameUtf8) {
  const std::string utf8 = DataFile("people.utf8.csv");
  for (const char* name : {"people.sjis.csv", "people.eucjp.csv", "people.jis.csv", "people.utf8.csv"}) {
    std::string text = DataFile(name);
    DecodeToUtf8(text);
    EXPECT_EQ(text, utf8) << name;
  }
}

TEST(DecodeToUtf8, HalfWidthKatakanaThatTriplesIsKeptWhole) {
  // Every half-width katakana byte becomes three UTF-8 bytes: a target of twice the size
  // would not hold the text.
  std::string text = DataFile("kana.sjis.csv");
  EXPECT_EQ(DecodeToUtf8(text), kEncodingShiftJis);
  EXPECT_EQ(text, DataFile("kana.utf8.csv"));
  std::string allKana(300, '\xB1');
  allKana += "\x88\x9F";  // 亜 decides the encoding
  EXPECT_EQ(DecodeToUtf8(allKana), kEncodingShiftJis);
  EXPECT_EQ(allKana.size(), 300u * 3 + 3);
}

TEST(DecodeToUtf8, ByteOrderMarkIsDropped) {
  std::string text = "\xEF\xBB\xBF\xE5\x90\x8D,b\r\n";
  EXPECT_EQ(DecodeToUtf8(text), kEncodingUtf8);
  EXPECT_EQ(text, "\xE5\x90\x8D,b\r\n");
}

// An undefined EUC-JP pair can come out of the Shift_JIS step as a lead byte and a NUL: the
// text ends there, the lead byte alone becoming U+FFFD.
TEST(Converters, ShiftJisStepEndsAtANul) {
  std::string target = "old";
  ASSERT_TRUE(EucJpToUtf8("a\xA1\x61" "b", target));
  EXPECT_EQ(target, "a\xEF\xBF\xBD");
}

TEST(DecodeToUtf8, RefusedTextIsLeftAlone) {
  std::string text = "\xE0\xA1";
  EXPECT_EQ(DecodeToUtf8(text), kEncodingUndecided);
  EXPECT_EQ(text, "\xE0\xA1");
}

}  // namespace
}  // namespace datamerge
