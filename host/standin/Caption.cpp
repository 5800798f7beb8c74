#include "Caption.h"

#include "StandinArt.h"

namespace standin {

namespace {

constexpr char kGothic[] = "StandinGothic-Medium";

FontKey CaptionFont(const std::string& asked) {
  FontKey key = nullptr;
  if (!asked.empty() && sAIFont->FindFont(asked.c_str(), &key) == kNoErr) return key;
  if (sAIFont->FindFont(kGothic, &key) == kNoErr) return key;
  return nullptr;
}

}  // namespace

double CaptionWidth(const Caption& c) {
  const FontKey key = CaptionFont(c.font);
  double ems = 0;
  int count = 0;
  // Captions are digits and Latin letters: one byte, one character.
  for (unsigned char ch : c.text) {
    double advance = 0.5;
    if (key != nullptr) sAIFont->GlyphAdvance(key, ch, &advance);
    ems += advance;
    ++count;
  }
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
  sATETextRange->Release(range);
  return e;
}

}  // namespace standin
