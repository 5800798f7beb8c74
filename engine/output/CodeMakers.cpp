/*
 * Builds barcode and two-dimensional code art by filling an action parameter block from the
 * element's code parameters and playing the code plug-in's event with dialogs off. MakeCodeArt
 * takes the current layer's topmost art before the play and again after it. A different top
 * afterwards is taken as the new code, and an unchanged or missing top means nothing was made. The
 * new art then loses its first unpainted child path unless bounds are shown, and gets the
 * element's colour in place of CMYK 0,0,0,1 when a colour is given.
 */
#include "engine/output/CodeMakers.h"

#include <cstring>
#include <memory>
#include <new>

#include "engine/output/OutputPaths.h"
#include "engine/output/Recolor.h"
#include "engine/requests/Charset.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/Suites.h"
#include "frame/text/CodePageText.h"
#include "sdk/FourCC.h"
#include "sdk/suites/ActionManagerSuite.h"

namespace {

// Only the QR cell size is converted with this: a cell of 0.5 mm is sent as about 1.417. The
// barcode element size goes out unconverted.
constexpr double kPointsPerMillimetre = 2.834646;

// Indexed by barcode type minus one, so type 1 gives the first name and type 29 the last; the 29
// entries match the range BarcodeTypeName accepts.
const char* const kBarcodeTypeNames[] = {
    "JAN_LONG",         "JAN_SHORT",          "JAN_ISBN",          "UPC_A",           "UPC_E",
    "UPC_ADDON",        "JAN_LONG_OCR",       "JAN_SHORT_OCR",     "UPC_A_OCR",       "IDENTICON_INDUSTRIAL",
    "IATA_WALLACE",     "COMPUTER_IDENTICS",  "MATRIX_2OF5",       "INTERLEAVED_2OF5", "NEC_2OF5",
    "UPC_ITF",          "ANSI_CODABAR",       "CODE39",            "CODE11",          "CODE93",
    "CODE128",          "EAN128",             "POSTAL",            "RSS_14",          "RSS_LIMITED",
    "RSS_EXPANDED",     "RSS_14_TRUNCATED",   "RSS_14_STACKED",    "RSS_14_OMNIDIRCTIONAL"};

// The suite is dereferenced directly, so it must be acquired before any helper below runs.
const ActionManagerSuite& Actions() { return *sAIActionManager; }

void Real(ActionParamBlock b, const char (&key)[5], double value) { Actions().SetReal(b, FourCC(key), value); }
void Integer(ActionParamBlock b, const char (&key)[5], int32_t value) { Actions().SetInteger(b, FourCC(key), value); }
void Boolean(ActionParamBlock b, const char (&key)[5], bool value) { Actions().SetBoolean(b, FourCC(key), value); }
// A null value is sent as an empty string, so this key is always present in the block.
void Text(ActionParamBlock b, const char (&key)[5], const char* value) {
  Actions().SetString(b, FourCC(key), value != nullptr ? value : "");
}
// Empty or null text leaves the key out of the block altogether.
void OptionalText(ActionParamBlock b, const char (&key)[5], const char* value) {
  if (value != nullptr && value[0] != '\0') Text(b, key, value);
}
// Zero leaves the key out, so an explicit 0 can never be sent for these keys.
void OptionalReal(ActionParamBlock b, const char (&key)[5], double value) {
  if (value != 0) Real(b, key, value);
}

// `data` and `item` travel in Shift-JIS: UTF-8 text is converted first.
void CodeText(ActionParamBlock b, const char (&key)[5], const char* value) {
  if (value == nullptr) value = "";
  const EngineGlobals* g = Engine();
  // Without engine globals, or under a non-UTF-8 charset, the text is taken to be Shift-JIS
  // already and sent unchanged.
  if (g == nullptr || !IsUtf8Charset(g->charset)) {
    Text(b, key, value);
    return;
  }
  // The buffer is the UTF-8 length plus 32 bytes, and that size is the limit given to the
  // conversion.
  const std::size_t size = std::strlen(value) + 32;
  std::unique_ptr<char[]> converted(new (std::nothrow) char[size]);
  // When allocation fails the key is not set at all, unlike a null value, which still sends an
  // empty string.
  if (!converted) return;
  // If the conversion writes nothing, the empty string is what gets sent.
  converted[0] = '\0';
  Utf8ToShiftJis(value, converted.get(), static_cast<int>(size));
  Text(b, key, converted.get());
}

// Every QR key is set unconditionally except the font, which is left out when empty.
void FillQrCode(ActionParamBlock b, const QrCodeParams& q) {
  Real(b, "plcx", 0);
  Real(b, "plcy", 0);
  Integer(b, "eclv", q.ecc_level);
  Integer(b, "vers", q.version);
  Integer(b, "enmd", q.encode_mode);
  Integer(b, "divi", q.division);
  Real(b, "corr", q.correct);
  Integer(b, "crun", q.correct_unit);
  Boolean(b, "shrt", q.show_hr_text != 0);
  Real(b, "size", q.cell_size * kPointsPerMillimetre);
  CodeText(b, "data", q.data);
  CodeText(b, "item", q.item);
  OptionalText(b, "font", q.font);
}

// The type name, texts, flags and margins are always sent. Sizes that are zero are left out, and
// the justification is left out only at -1, so 0 is still sent.
void FillBarcode(ActionParamBlock b, int16_t type, const BarcodeParams& p) {
  Real(b, "plcx", 0);
  Real(b, "plcy", 0);
  Text(b, "type", BarcodeTypeName(type));
  Integer(b, "toji", p.toji);
  Real(b, "size", p.element_size);
  Real(b, "trnc", p.trunc_height);
  CodeText(b, "data", p.data);
  CodeText(b, "item", p.item);
  Boolean(b, "shrt", p.show_hr_text != 0);
  Boolean(b, "cdig", p.check_digit != 0);
  Real(b, "mgnl", p.margin[0]);
  Real(b, "mgnt", p.margin[1]);
  Real(b, "mgnr", p.margin[2]);
  Real(b, "mgnb", p.margin[3]);
  Real(b, "corr", p.correct);
  Integer(b, "crun", p.correct_unit);
  OptionalText(b, "font", p.font);
  OptionalText(b, "kanj", p.jfont);
  OptionalReal(b, "cgap", p.char_gap);
  OptionalReal(b, "elw1", p.element_w[0]);
  OptionalReal(b, "elw2", p.element_w[1]);
  OptionalReal(b, "elw3", p.element_w[2]);
  OptionalReal(b, "otxp", p.hr_text_position);
  OptionalReal(b, "otxh", p.hr_text_height);
  if (p.hr_text_justify != -1) Integer(b, "otxj", p.hr_text_justify);
  OptionalReal(b, "otxt", p.hr_text_tracking);
  // The quiet zone goes out as a set of four when any side is non-zero; all four zero leaves every
  // key out.
  const double* q = p.quiet_zone;
  if (q[0] != 0 || q[1] != 0 || q[2] != 0 || q[3] != 0) {
    Real(b, "qznl", q[0]);
    Real(b, "qznt", q[1]);
    Real(b, "qznr", q[2]);
    Real(b, "qznb", q[3]);
  }
}

// Any failure to read the type or the style counts as painted, so a lookup error never leads to a
// disposal.
bool IsUnpaintedPath(ArtHandle art) {
  int16_t type = kUnknownArt;
  if (sAIArt->GetArtType(art, &type) != kNoErr || type != kPathArt) return false;
  PathStyle style{};
  if (sAIPathStyle->GetPathStyle(art, &style) != kNoErr) return false;
  return !style.fillPaint && !style.strokePaint;
}

// Only the first unpainted path among the direct children is disposed. Deeper paths and later
// unpainted siblings stay, and an error while walking the siblings ends the search.
void RemoveBoundingPath(ArtHandle code) {
  ArtHandle child = nullptr;
  if (sAIArt->GetArtFirstChild(code, &child) != kNoErr) return;
  for (; child != nullptr;) {
    if (IsUnpaintedPath(child)) {
      sAIArt->DisposeArt(child);
      return;
    }
    if (sAIArt->GetArtSibling(child, &child) != kNoErr) return;
  }
}

// Asks RecolorArt to map the single pair from CMYK 0,0,0,1 to the element's host colour; kind none
// leaves the art as the plug-in made it.
void Colour(ArtHandle code, const ColourSpec& colour) {
  if (colour.kind == kColourNone) return;
  const FxColor from = CmykColour(0, 0, 0, 1);
  const FxColor to = HostColourOf(colour);
  RecolorArt(code, &from, &to, 1);
}

}  // namespace

// Types 0, negative values and 101 (the two-dimensional code) all give null, which MakeCodeArt
// uses to tell barcodes apart.
const char* BarcodeTypeName(int16_t type) {
  if (type < 1 || type > 29) return nullptr;
  return kBarcodeTypeNames[type - 1];
}

// Null on any error, when there is no current layer, or when its first art has no children.
ArtHandle TopmostLayerArt() {
  LayerHandle layer = nullptr;
  if (sAILayer->GetCurrentLayer(&layer) != kNoErr || layer == nullptr) return nullptr;
  ArtHandle group = nullptr, top = nullptr;
  if (sAILayer->GetFirstArtOfLayer(layer, &group) != kNoErr || group == nullptr) return nullptr;
  if (sAIArt->GetArtFirstChild(group, &top) != kNoErr) return nullptr;
  return top;
}

ArtHandle MakeCodeArt(const LayoutElement& element) {
  const ObjectTagBody& o = element.object;
  // The type and the block must agree: a QR type whose parameters came in a barcode block matches
  // neither case and returns null before the document is touched.
  const bool qr = o.barcode_type == kBarcodeQr && o.block == ObjectBlock::kQrCode;
  const bool bar = BarcodeTypeName(o.barcode_type) != nullptr && o.block == ObjectBlock::kBarcode;
  if (!qr && !bar) return nullptr;
  ActionParamBlock block = nullptr;
  if (Actions().NewParamBlock(&block) != kNoErr || block == nullptr) return nullptr;
  sAIMatchingArt->DeselectAll();
  // Taken before the play; this is the only way the new art is told apart from what was already
  // there.
  const ArtHandle before = TopmostLayerArt();
  if (qr) {
    FillQrCode(block, o.qr);
  } else {
    FillBarcode(block, o.barcode_type, o.barcode);
  }
  Actions().PlayEvent(qr ? kQrCodeEvent : kBarcodeEvent, kActionDialogOff, block);
  // The block is deleted whether or not the play succeeded. PlayEvent's result is not checked, so
  // the before and after comparison decides success.
  Actions().DeleteParamBlock(block);
  const ArtHandle code = TopmostLayerArt();
  // A failed or empty play leaves the same top, so null comes back and no colouring is done.
  if (code == nullptr || code == before) return nullptr;
  if (!o.show_bounds) RemoveBoundingPath(code);
  Colour(code, o.color);
  return code;
}
