// Stand-in for the outside barcode maker: plays of "Barquill_BarCode" make real bars (libzint) as a
// group of CMYK-black paths, one per bar.
#include <zint.h>

#include <cstring>
#include <memory>

#include "EventMaker.h"
#include "StandinArt.h"

namespace {

struct Symbology {
  const char* name;  // the `type` value
  int zint;          // BARCODE_*
  double module;     // the type's standard module, points
  bool gs1;          // data holds GS1 application identifiers
};

constexpr double kEanModule = 0.9354279, kWideModule = 2.70707165, kItfModule = 2.83463, kPostalModule = 4.251945,
                 kDataBarModule = 0.7086575;

// The types the engine sends. NEC 2 of 5 and Computer Identics have no encoder of their own in
// libzint and are drawn as their closest relatives (matrix and Data Logic 2 of 5); POSTAL is the
// Japanese customer barcode.
const Symbology kSymbologies[] = {
    {"JAN_LONG", BARCODE_EANX, kEanModule, false},
    {"JAN_SHORT", BARCODE_EANX, kEanModule, false},
    {"JAN_ISBN", BARCODE_ISBNX, kEanModule, false},
    {"UPC_A", BARCODE_UPCA, kEanModule, false},
    {"UPC_E", BARCODE_UPCE, kEanModule, false},
    {"UPC_ADDON", BARCODE_EANX, kEanModule, false},
    {"JAN_LONG_OCR", BARCODE_EANX, kEanModule, false},
    {"JAN_SHORT_OCR", BARCODE_EANX, kEanModule, false},
    {"UPC_A_OCR", BARCODE_UPCA, kEanModule, false},
    {"IDENTICON_INDUSTRIAL", BARCODE_C25IND, kWideModule, false},
    {"IATA_WALLACE", BARCODE_C25IATA, kWideModule, false},
    {"COMPUTER_IDENTICS", BARCODE_C25LOGIC, kWideModule, false},
    {"MATRIX_2OF5", BARCODE_C25STANDARD, kWideModule, false},
    {"INTERLEAVED_2OF5", BARCODE_C25INTER, kWideModule, false},
    {"NEC_2OF5", BARCODE_C25STANDARD, kWideModule, false},
    {"UPC_ITF", BARCODE_ITF14, kItfModule, false},
    {"ANSI_CODABAR", BARCODE_CODABAR, kWideModule, false},
    {"CODE39", BARCODE_CODE39, kWideModule, false},
    {"CODE11", BARCODE_CODE11, kWideModule, false},
    {"CODE93", BARCODE_CODE93, kWideModule, false},
    {"CODE128", BARCODE_CODE128, kWideModule, false},
    {"EAN128", BARCODE_GS1_128, kWideModule, true},
    {"POSTAL", BARCODE_JAPANPOST, kPostalModule, false},
    {"RSS_14", BARCODE_DBAR_OMN, kDataBarModule, false},
    {"RSS_LIMITED", BARCODE_DBAR_LTD, kDataBarModule, false},
    {"RSS_EXPANDED", BARCODE_DBAR_EXP, kDataBarModule, true},
    {"RSS_14_TRUNCATED", BARCODE_DBAR_OMN, kDataBarModule, false},
    {"RSS_14_STACKED", BARCODE_DBAR_STK, kDataBarModule, false},
    {"RSS_14_OMNIDIRCTIONAL", BARCODE_DBAR_OMNSTK, kDataBarModule, false},
};

const Symbology* Find(const std::string& name) {
  for (const Symbology& s : kSymbologies)
    if (name == s.name) return &s;
  return nullptr;
}

using Symbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

// zint's vector output measures in its own units; one module is symbol->width units across.
HostErr Draw(const zint_symbol& symbol, double x, double y, double unit) {
  ArtHandle group = nullptr;
  if (HostErr e = standin::NewTopGroup(&group)) return e;
  const zint_vector& v = *symbol.vector;
  const double top = y + v.height * unit;
  if (HostErr e = standin::AddRectangle(group, x, y, x + v.width * unit, top, standin::Unpainted())) return e;
  const PathStyle black = standin::BlackFill();
  for (const zint_vector_rect* r = v.rectangles; r; r = r->next) {
    if (r->colour != -1) continue;  // foreground bars only
    if (HostErr e = standin::AddRectangle(group, x + r->x * unit, top - (r->y + r->height) * unit,
                                          x + (r->x + r->width) * unit, top - r->y * unit, black))
      return e;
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
  Symbol symbol(ZBarcode_Create(), ZBarcode_Delete);
  if (!symbol) return kOutOfMemoryErr;
  symbol->symbology = type->zint;
  symbol->show_hrt = 0;
  symbol->output_options |= BARCODE_NO_QUIET_ZONES;
  symbol->guard_descent = 0;
  symbol->height = static_cast<float>(height / module);
  if (type->gs1) symbol->input_mode = GS1_MODE | (data.find('(') != std::string::npos ? GS1PARENS_MODE : 0);
  if (ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                        static_cast<int>(data.size()), 0) >= ZINT_ERROR ||
      !symbol->vector || symbol->width <= 0)
    return kBadParameterErr;
  // Units per module: the vector's width over the symbol's width in modules (without quiet zones).
  const double unit = module / (symbol->vector->width / symbol->width);
  double x = standin::Real(block, "plcx").value_or(0), y = standin::Real(block, "plcy").value_or(0);
  for (int i = 0; i < copies; ++i)
    if (HostErr e = Draw(*symbol, x, y, unit)) return e;
  return kNoErr;
}

const bool kDefined = standin::DefineEventMaker(host::kBarCodeStandin, "Barcode", Make);

}  // namespace
