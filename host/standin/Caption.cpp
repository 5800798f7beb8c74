/*
 * Measures and places the human-readable text of a code. CaptionWidth turns the Shift-JIS bytes
 * into code points and sums the font's advances. AddCaption uses that width to align a point text
 * in its slot, then gives the text its font, size, tracking and CMYK black fill.
 */
#include "Caption.h"

#include <cstdint>
#include <vector>

#include "StandinArt.h"
#include "frame/text/CodePageText.h"
#include "frame/text/SurrogatePairs.h"
#include "frame/text/UnicodeText.h"

namespace standin {

namespace {

constexpr char kGothic[] = "StandinGothic-Medium";

// Falls back from the asked-for font to the gothic, and to no font when neither is found. With no
// font, callers measure half an em per character and leave the text's font unset.
FontKey CaptionFont(const std::string& asked) {
  FontKey key = nullptr;
  if (!asked.empty() && sAIFont->FindFont(asked.c_str(), &key) == kNoErr) return key;
  if (sAIFont->FindFont(kGothic, &key) == kNoErr) return key;
  return nullptr;
}

}  // namespace

double CaptionWidth(const Caption& c) {
  const FontKey key = CaptionFont(c.font);
  // The text is platform bytes (Shift-JIS): a kanji is two bytes but one character, and a
  // half-width kana one byte of half an em; the font's advances are by character.
  std::string utf8;
  // Bytes that do not convert from Shift-JIS are measured as they are.
  if (!AppendShiftJisAsUtf8(c.text.data(), c.text.size(), utf8)) utf8 = c.text;
  // UTF-16 never needs more units than UTF-8 has bytes; the extra unit holds the terminator.
  std::vector<uint16_t> units(utf8.size() + 1);
  const int length = Utf8ToUtf16(utf8.c_str(), units.data(), static_cast<int>(units.size()));
  double ems = 0;
  int count = 0;
  for (int i = 0; i < length;) {
    const int n = CharacterUnits(units.data(), static_cast<std::size_t>(i), static_cast<std::size_t>(length));
    // A surrogate pair is joined into one code point, so the font is asked about the real
    // character.
    const uint32_t codePoint = n == 2 ? 0x10000 + ((units[i] - 0xD800u) << 10) + (units[i + 1] - 0xDC00u) : units[i];
    double advance = 0.5;
    if (key != nullptr) sAIFont->GlyphAdvance(key, codePoint, &advance);
    ems += advance;
    ++count;
    i += n;
  }
  // Example: three characters of 0.6 em at 10 points with 1 point of tracking give 18 + 2 = 20
  // points, because tracking falls only between characters.
  return ems * c.size + (count > 1 ? (count - 1) * c.tracking : 0);
}

HostErr AddCaption(ArtHandle group, const Caption& c, double* left, double* right) {
  const double width = CaptionWidth(c);
  const double x = c.align == 0   ? c.slotLeft
                   : c.align == 2 ? c.slotRight - width
                                  : (c.slotLeft + c.slotRight - width) / 2;
  *left = x;
  *right = x + width;
  ArtHandle frame = nullptr;
  if (HostErr e = sAITextFrame->NewPointText(kPlaceInsideOnBottom, group, 0, RealPoint{x, c.baseline}, &frame))
    return e;
  TextRangeRef range = nullptr;
  if (HostErr e = sAITextFrame->GetTextRange(frame, &range)) return e;
  HostErr e = sATETextRange->InsertAfterPlatform(range, c.text.c_str(), static_cast<int32_t>(c.text.size()));
  CharFeaturesRef features = nullptr;
  if (e == kNoErr) e = sATECharFeatures->New(&features);
  if (e == kNoErr) {
    TextFontRef textFont = nullptr;
    const FontKey key = CaptionFont(c.font);
    if (key != nullptr && sAIFont->TextFontFromFont(key, &textFont) == kNoErr)
      sATECharFeatures->SetFont(features, kCharFont, textFont);
    // Tracking is converted from points: 1 point at size 10 becomes 100 thousandths. A zero size
    // leaves tracking unset rather than divide by zero.
    sATECharFeatures->SetReal(features, kCharSize, c.size);
    // Tracking is in thousandths of an em.
    if (c.size > 0) sATECharFeatures->SetInt(features, kCharTracking, static_cast<int32_t>(c.tracking / c.size * 1000));
    const FxColor black = BlackFill().fill.color;
    sATECharFeatures->SetBool(features, kCharFill, 1);
    sATECharFeatures->SetColor(features, kCharFillColor, &black);
    sATECharFeatures->SetBool(features, kCharStroke, 0);
    e = sATETextRange->SetLocalCharFeatures(range, features);
    sATECharFeatures->Release(features);
  }
  // The range is released on every path after it was obtained, including when inserting or styling
  // failed.
  sATETextRange->Release(range);
  return e;
}

}  // namespace standin
