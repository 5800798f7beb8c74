// Stand-in for the outside barcode maker: plays of "Barquill_BarCode" make real bars (libzint) as a
// group of CMYK-black paths, one per bar, with the human-readable text under them when asked and
// the quiet zones and margins asked for inside the group's unpainted box.
#include <zint.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Caption.h"
#include "EventMaker.h"
#include "StandinArt.h"

namespace {

struct Symbology {
  const char* name;  // the `type` value
  int zint;          // BARCODE_*
  double module;     // the type's standard module, points
  bool gs1;          // data holds GS1 application identifiers
  bool check;        // CHECKDIGIT adds the optional check digit
};

constexpr double kEanModule = 0.9354279, kWideModule = 2.70707165, kItfModule = 2.83463, kPostalModule = 4.251945,
                 kDataBarModule = 0.7086575;

// The types the engine sends. NEC 2 of 5 and Computer Identics have no encoder of their own in
// libzint and are drawn as their closest relatives (matrix and Data Logic 2 of 5); POSTAL is the
// Japanese customer barcode.
const Symbology kSymbologies[] = {
    {"JAN_LONG", BARCODE_EANX, kEanModule, false, false},
    {"JAN_SHORT", BARCODE_EANX, kEanModule, false, false},
    {"JAN_ISBN", BARCODE_ISBNX, kEanModule, false, false},
    {"UPC_A", BARCODE_UPCA, kEanModule, false, false},
    {"UPC_E", BARCODE_UPCE, kEanModule, false, false},
    {"UPC_ADDON", BARCODE_EANX, kEanModule, false, false},
    {"JAN_LONG_OCR", BARCODE_EANX, kEanModule, false, false},
    {"JAN_SHORT_OCR", BARCODE_EANX, kEanModule, false, false},
    {"UPC_A_OCR", BARCODE_UPCA, kEanModule, false, false},
    {"IDENTICON_INDUSTRIAL", BARCODE_C25IND, kWideModule, false, true},
    {"IATA_WALLACE", BARCODE_C25IATA, kWideModule, false, true},
    {"COMPUTER_IDENTICS", BARCODE_C25LOGIC, kWideModule, false, true},
    {"MATRIX_2OF5", BARCODE_C25STANDARD, kWideModule, false, true},
    {"INTERLEAVED_2OF5", BARCODE_C25INTER, kWideModule, false, true},
    {"NEC_2OF5", BARCODE_C25STANDARD, kWideModule, false, true},
    {"UPC_ITF", BARCODE_ITF14, kItfModule, false, false},
    {"ANSI_CODABAR", BARCODE_CODABAR, kWideModule, false, true},
    {"CODE39", BARCODE_CODE39, kWideModule, false, true},
    {"CODE11", BARCODE_CODE11, kWideModule, false, false},
    {"CODE93", BARCODE_CODE93, kWideModule, false, false},
    {"CODE128", BARCODE_CODE128, kWideModule, false, false},
    {"EAN128", BARCODE_GS1_128, kWideModule, true, false},
    {"POSTAL", BARCODE_JAPANPOST, kPostalModule, false, false},
    {"RSS_14", BARCODE_DBAR_OMN, kDataBarModule, false, false},
    {"RSS_LIMITED", BARCODE_DBAR_LTD, kDataBarModule, false, false},
    {"RSS_EXPANDED", BARCODE_DBAR_EXP, kDataBarModule, true, false},
    {"RSS_14_TRUNCATED", BARCODE_DBAR_OMN, kDataBarModule, false, false},
    {"RSS_14_STACKED", BARCODE_DBAR_STK, kDataBarModule, false, false},
    {"RSS_14_OMNIDIRCTIONAL", BARCODE_DBAR_OMNSTK, kDataBarModule, false, false},
};

const Symbology* Find(const std::string& name) {
  for (const Symbology& s : kSymbologies)
    if (name == s.name) return &s;
  return nullptr;
}

using Symbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

// The human-readable text's own height and its distance from the bars, in modules, by type
// number: what the engine's HRTEXTSIZE and HRTEXTOFFSET are given over.
double TextBase(int type) {
  if (type == 3) return 9.62;
  if ((type >= 10 && type <= 15) || (type >= 17 && type <= 23)) return 5;
  if (type == 16 || (type >= 24 && type <= 29)) return 6;
  return 8.33;
}
double GapBase(int type) { return (type >= 10 && type <= 15) || (type >= 17 && type <= 29) ? 2 : 1; }

bool HasGuards(int zint) {
  return zint == BARCODE_EANX || zint == BARCODE_ISBNX || zint == BARCODE_UPCA || zint == BARCODE_UPCE;
}

// What a play asks for besides the symbol: sizes in points unless said otherwise.
struct Request {
  int type = 0;            // 1 .. 29
  double module = 0;       // points, element size included
  bool showText = false;
  double textHeight = 0;   // modules over the type's own
  double textPosition = 0; // modules over the type's own distance
  int justify = -1;        // 0 left, 1 centre, 2 right; -1 as the symbology sets it
  double tracking = 0;
  double quiet[4] = {0, 0, 0, 0};   // left, top, right, bottom, in modules
  double margin[4] = {0, 0, 0, 0};  // left, top, right, bottom
  double reduction = 0;    // taken from each bar's width
  std::string font;
};

Request ReadRequest(ActionParamBlock block, int type, double module) {
  Request r;
  r.type = type;
  r.module = module;
  r.showText = standin::Boolean(block, "shrt").value_or(false);
  r.textHeight = standin::Real(block, "otxh").value_or(0);
  r.textPosition = standin::Real(block, "otxp").value_or(0);
  r.justify = standin::Integer(block, "otxj").value_or(-1);
  r.tracking = standin::Real(block, "otxt").value_or(0);
  const char* quiet[4] = {"qznl", "qznt", "qznr", "qznb"};
  const char* margin[4] = {"mgnl", "mgnt", "mgnr", "mgnb"};
  for (int i = 0; i < 4; ++i) {
    r.quiet[i] = std::max(0.0, standin::Real(block, quiet[i]).value_or(0));
    r.margin[i] = std::max(0.0, standin::Real(block, margin[i]).value_or(0));
  }
  // The correction is a percentage of the module (unit 1) or millimetres (unit 0).
  const double correct = standin::Real(block, "corr").value_or(0);
  r.reduction = std::max(0.0, standin::Integer(block, "crun").value_or(0) == 1 ? correct / 100 * module
                                                                                 : correct * standin::kMillimetre);
  r.font = standin::Text(block, "font").value_or("");
  return r;
}

struct Bar {
  double left, bottom, right, top;
};

// The symbol laid out in points with its bottom-left corner at the origin: the bars, the
// captions and the box that holds them with the quiet zones and margins.
struct Layout {
  std::vector<Bar> bars;
  std::vector<standin::Caption> captions;
  Bar box{0, 0, 0, 0};
};

Layout Lay(const zint_symbol& symbol, const Request& r) {
  const zint_vector& v = *symbol.vector;
  // zint measures in its own units from the top down, two to a module at scale 1.
  const double unit = r.module / (2 * symbol.scale);
  Layout out;
  double left = 1e300, right = -1e300, bottom = 0, mainBottom = 0;
  for (const zint_vector_rect* q = v.rectangles; q; q = q->next) {
    if (q->colour != -1) continue;  // foreground bars only
    const double l = q->x * unit, rt = (q->x + q->width) * unit;
    // The correction thins each bar about its middle; the symbol keeps its place and size.
    const double cut = std::min(r.reduction, 0.9 * (rt - l)) / 2;
    out.bars.push_back({l + cut, -(q->y + q->height) * unit, rt - cut, -q->y * unit});
    left = std::min(left, l);
    right = std::max(right, rt);
    bottom = std::min(bottom, -(q->y + q->height) * unit);
  }
  if (out.bars.empty()) left = right = 0;
  mainBottom = bottom;
  if (HasGuards(symbol.symbology) && r.showText) mainBottom += symbol.guard_descent * r.module;
  double top = 0;
  if (r.showText) {
    const double size = (TextBase(r.type) + r.textHeight) * r.module / 0.75;
    const double baseline = mainBottom - (GapBase(r.type) + r.textPosition) * r.module - 0.75 * size;
    for (const zint_vector_string* t = v.strings; t; t = t->next) {
      standin::Caption c;
      c.text = reinterpret_cast<const char*>(t->text);
      c.font = r.font;
      c.size = size;
      c.tracking = r.tracking;
      c.baseline = baseline;
      const double x = t->x * unit, w = t->width * unit;
      c.slotLeft = t->halign == 1 ? x : t->halign == 2 ? x - w : x - w / 2;
      c.slotRight = c.slotLeft + w;
      c.align = r.justify >= 0 && r.justify <= 2 ? r.justify : t->halign == 1 ? 0 : t->halign == 2 ? 2 : 1;
      const double width = standin::CaptionWidth(c);
      const double at = c.align == 0 ? c.slotLeft : c.align == 2 ? c.slotRight - width : (c.slotLeft + c.slotRight - width) / 2;
      left = std::min(left, at);
      right = std::max(right, at + width);
      bottom = std::min(bottom, baseline - 0.25 * size);
      out.captions.push_back(c);
    }
  }
  out.box = {left - r.quiet[0] * r.module - r.margin[0], bottom - r.quiet[3] * r.module - r.margin[3],
             right + r.quiet[2] * r.module + r.margin[2], top + r.quiet[1] * r.module + r.margin[1]};
  return out;
}

// One group: the unpainted box first, then the bars and the captions.
HostErr Draw(const Layout& layout, double x, double y) {
  ArtHandle group = nullptr;
  if (HostErr e = standin::NewTopGroup(&group)) return e;
  const double dx = x - layout.box.left, dy = y - layout.box.bottom;
  const Bar& b = layout.box;
  if (HostErr e = standin::AddRectangle(group, b.left + dx, b.bottom + dy, b.right + dx, b.top + dy, standin::Unpainted()))
    return e;
  const PathStyle black = standin::BlackFill();
  for (const Bar& bar : layout.bars)
    if (HostErr e = standin::AddRectangle(group, bar.left + dx, bar.bottom + dy, bar.right + dx, bar.top + dy, black))
      return e;
  for (standin::Caption c : layout.captions) {
    c.slotLeft += dx;
    c.slotRight += dx;
    c.baseline += dy;
    double l = 0, r = 0;
    if (HostErr e = standin::AddCaption(group, c, &l, &r)) return e;
  }
  return kNoErr;
}

HostErr Make(ActionParamBlock block, const std::string& data, int copies) {
  const Symbology* type = Find(standin::Text(block, "type").value_or(""));
  double size = standin::Real(block, "size").value_or(1);
  double trunc = standin::Real(block, "trnc").value_or(0);
  if (!type || !(size > 0) || !(trunc >= 0)) return kBadParameterErr;

  const double module = type->module * size;
  const double height = (trunc == 0 ? 10 : trunc) * standin::kMillimetre;
  const Request request = ReadRequest(block, static_cast<int>(type - kSymbologies) + 1, module);
  Symbol symbol(ZBarcode_Create(), ZBarcode_Delete);
  if (!symbol) return kOutOfMemoryErr;
  symbol->symbology = type->zint;
  symbol->show_hrt = request.showText ? 1 : 0;
  // The quiet zones are the caller's; EAN and UPC guards reach down between the digits.
  symbol->output_options |= BARCODE_NO_QUIET_ZONES;
  symbol->guard_descent = request.showText ? 5 : 0;
  symbol->height = static_cast<float>(height / module);
  if (type->check && standin::Boolean(block, "cdig").value_or(false)) symbol->option_2 = 1;
  if (type->gs1) symbol->input_mode = GS1_MODE | (data.find('(') != std::string::npos ? GS1PARENS_MODE : 0);
  if (ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                        static_cast<int>(data.size()), 0) >= ZINT_ERROR ||
      !symbol->vector || symbol->width <= 0)
    return kBadParameterErr;
  const Layout layout = Lay(*symbol, request);
  double x = standin::Real(block, "plcx").value_or(0), y = standin::Real(block, "plcy").value_or(0);
  for (int i = 0; i < copies; ++i)
    if (HostErr e = Draw(layout, x, y)) return e;
  return kNoErr;
}

const bool kDefined = standin::DefineEventMaker(host::kBarCodeStandin, "Barcode", Make);

}  // namespace
