/*
 * Builds the HTML-like image and barcode or QR code scripts that the flyout menu puts into the
 * edit box. ScriptTagBuilder runs the option dialog for the chosen entry and takes a placeholder
 * from the box's current text. It then builds a script from the stored options and the selected
 * frame's size, and writes that script into the box. When either alignment option is nonzero, the
 * content is wrapped in a one-cell table of the frame's size carrying ALIGN and VALIGN. Most
 * attributes come from tables indexed by option values, and an out-of-range value drops that
 * attribute.
 */
#include "datamerge/script/ScriptTagBuilder.h"

#include <cmath>
#include <cstdio>

#include "datamerge/common/PanelFrame.h"
#include "datamerge/script/ScriptGlobals.h"
#include "datamerge/script/ScriptOptionDialogs.h"
#include "datamerge/script/ScriptPanel.h"
#include "frame/PluginShell.h"

namespace {

// Indexed by alignment option values 0 to 2; value 0 of both options means left and top, which
// HasCell treats as needing no table.
constexpr const char* kAlign[] = {"ALIGN=LEFT", "ALIGN=CENTER", "ALIGN=RIGHT"};
constexpr const char* kVAlign[] = {"VALIGN=TOP", "VALIGN=MIDDLE", "VALIGN=BOTTOM"};
constexpr const char* kEccLevels[] = {"ECCLEVEL=L", "ECCLEVEL=M", "ECCLEVEL=Q", "ECCLEVEL=H"};
constexpr const char* kEncodeModes[] = {"ENCODEMODE=AUTO",   "ENCODEMODE=NUMERIC", "ENCODEMODE=ASCII",
                                        "ENCODEMODE=BINARY", "ENCODEMODE=KANJI",   "ENCODEMODE=MIXED"};
// By barcode_barcode_type; the last one's spelling is what the engine reads.
constexpr const char* kBarcodeTypes[] = {
    "TYPE=JAN_LONG",         "TYPE=JAN_SHORT",        "TYPE=JAN_ISBN",          "TYPE=UPC_A",
    "TYPE=UPC_E",            "TYPE=UPC_ADDON",        "TYPE=JAN_LONG_OCR",      "TYPE=JAN_SHORT_OCR",
    "TYPE=UPC_A_OCR",        "TYPE=IDENTICON_INDUSTRIAL", "TYPE=IATA_WALLACE",  "TYPE=COMPUTER_IDENTICS",
    "TYPE=MATRIX_2OF5",      "TYPE=INTERLEAVED_2OF5", "TYPE=NEC_2OF5",          "TYPE=UPC_ITF",
    "TYPE=ANSI_CODABAR",     "TYPE=CODE39",           "TYPE=CODE11",            "TYPE=CODE93",
    "TYPE=CODE128",          "TYPE=EAN128",           "TYPE=POSTAL",            "TYPE=RSS_14",
    "TYPE=RSS_LIMITED",      "TYPE=RSS_EXPANDED",     "TYPE=RSS_14_TRUNCATED",  "TYPE=RSS_14_STACKED",
    "TYPE=RSS_14_OMNIDIRCTIONAL",
};

// Bounds-checked lookup: Pick(kAlign, 1) gives "ALIGN=CENTER", while Pick(kEccLevels, 4) or a
// negative value gives nullptr.
template <std::size_t N>
const char* Pick(const char* const (&table)[N], int value) {
  return value >= 0 && static_cast<std::size_t>(value) < N ? table[value] : nullptr;
}

// One attribute, preceded by a blank; a value outside its table (null) adds nothing.
void Attribute(std::string& script, const char* text) {
  if (text == nullptr) return;
  script += ' ';
  script += text;
}
void Attribute(std::string& script, const std::string& text) { Attribute(script, text.c_str()); }

// %g drops trailing zeros, so 0.5 gives "0.5" and 2.0 gives "2".
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

bool HasCell(const datamerge::ScriptOptions& o) { return o.horizontal_alignment != 0 || o.vertical_alignment != 0; }

// The frame's size cut to a tenth of a point towards zero.
double Tenths(double value) { return std::trunc(value * 10) / 10; }

// The one-cell table of the frame's size, without the closing ">" of its TD.
std::string CellWrapper(const datamerge::ScriptOptions& o, double width, double height) {
  char start[160];
  // With a width of 100.06 and a height of 50, Tenths yields 100.0 and 50.0, and %g prints
  // "WIDTH=100 HEIGHT=50".
  std::snprintf(start, sizeof start, "<HTML><BODY><TABLE CELLPADDING=0 CELLSPACING=0><TR><TD WIDTH=%g HEIGHT=%g",
                Tenths(width), Tenths(height));
  std::string script = start;
  Attribute(script, Pick(kAlign, o.horizontal_alignment));
  Attribute(script, Pick(kVAlign, o.vertical_alignment));
  return script;
}

std::string Quoted(const char* name, const std::string& value) { return std::string(name) + "=\"" + value + "\""; }

// Any nonzero value counts as TRUE.
std::string Switch(const char* name, int16_t value) { return std::string(name) + (value != 0 ? "=TRUE" : "=FALSE"); }

}  // namespace

std::string ScriptPlaceholder(std::string_view boxText, bool image) {
  // The placeholder runs from the first '[' to the first ']' after it, so "x [name] y" gives
  // "[name]". With no '[', or no ']' after it, close stays npos and the kind's default is used.
  const std::size_t open = boxText.find('[');
  const std::size_t close = open == std::string_view::npos ? open : boxText.find(']', open);
  std::string placeholder = close == std::string_view::npos ? std::string(image ? kImagePlaceholder : kBarcodePlaceholder)
                                                            : std::string(boxText.substr(open, close - open + 1));
  // A placeholder of the other kind is swapped, so an image built from a box holding
  // "[barcode_data]" gets "[image_path]". Any other bracketed text, even "[]", is kept.
  if (image && placeholder == kBarcodePlaceholder) return kImagePlaceholder;
  if (!image && placeholder == kImagePlaceholder) return kBarcodePlaceholder;
  return placeholder;
}

std::string ImageScript(const datamerge::ScriptOptions& o, const std::string& placeholder, double width,
                        double height) {
  const std::string image = "<IMG SRC=\"file://" + placeholder + "\">";
  if (!HasCell(o)) return "<HTML><BODY>" + image + "</BODY></HTML>";
  return CellWrapper(o, width, height) + ">" + image + "</TD></TR></TABLE></BODY></HTML>";
}

std::string BarcodeScript(const datamerge::ScriptOptions& o, const std::string& placeholder, double width,
                          double height) {
  std::string script = HasCell(o) ? CellWrapper(o, width, height) + "><BARCODE" : "<HTML><BODY><BARCODE";
  // Only objtype 1 builds a QR code; every other value builds a linear barcode.
  if (o.objtype == 1) {
    Attribute(script, "TYPE=QRCODE");
    Attribute(script, Pick(kEccLevels, o.qrcode_qr_ecclevel));
    // Version 0 writes VERSION=AUTO and any other value is written as is, so 5 gives VERSION=5;
    // unlike the table attributes, this value has no range check.
    Attribute(script, o.qrcode_qr_version == 0 ? std::string("VERSION=AUTO")
                                               : "VERSION=" + std::to_string(o.qrcode_qr_version));
    Attribute(script, Pick(kEncodeModes, o.qrcode_qr_encodemode));
    Attribute(script, Switch("SHOWHRTEXT", o.qrcode_qr_showhrtext));
    Attribute(script, Format("CELLSIZE=%g", o.qrcode_qr_cellsize));
    Attribute(script, Quoted("DATA", placeholder));
    // ITEM is added only when the option text is not empty.
    if (o.qrcode_qr_option_text[0] != '\0') Attribute(script, Quoted("ITEM", o.qrcode_qr_option_text));
  } else {
    Attribute(script, Pick(kBarcodeTypes, o.barcode_barcode_type));
    // toji 0 writes RIGHT and any other value writes LEFT.
    Attribute(script, o.barcode_barcode_toji == 0 ? "TOJI=RIGHT" : "TOJI=LEFT");
    Attribute(script, Format("ELEMENTSIZE=%g", o.barcode_barcode_size));
    Attribute(script, Quoted("DATA", placeholder));
    if (o.barcode_barcode_option_text[0] != '\0')
      Attribute(script, Quoted("ITEM", o.barcode_barcode_option_text));
    Attribute(script, Switch("SHOWHRTEXT", o.barcode_barcode_fuse_ocr_text));
    Attribute(script, Switch("CHECKDIGIT", o.barcode_barcode_fuse_check_digit));
    // TRUNCHEIGHT is written only when its switch is set.
    if (o.barcode_barcode_fuse_trunc_height != 0)
      Attribute(script, Format("TRUNCHEIGHT=%g", o.barcode_barcode_trunc_height));
  }
  return script + (HasCell(o) ? "></TD></TR></TABLE></BODY></HTML>" : "></BODY></HTML>");
}

void ScriptTagBuilder(PanelRef, uint32_t item) {
  ScriptPluginGlobals* g = ScriptPlugin();
  // Other item ids return before the suites are acquired.
  if (g == nullptr || (item != kFlyoutImageTag && item != kFlyoutBarcodeTag)) return;
  AcquireSuites(g->common.basic);
  HWND window = ScriptPanelWindow();
  const bool image = item == kFlyoutImageTag;
  // Only a dialog result of 1 builds a script; any other result leaves the box untouched.
  if (RunScriptOptionsDialog(image ? kImageOptionsDialogId : kBarcodeOptionsDialogId) == 1) {
    // The box is read before it is overwritten, so a placeholder typed there carries into the new
    // script.
    const std::string placeholder = ScriptPlaceholder(GetScriptEditText(window), image);
    const datamerge::ScriptOptions& o = g->options;
    // The sizes recorded by the last selection scan; ClearSelection sets them to 0 when no single
    // frame is selected.
    const double width = g->selection.width, height = g->selection.height;
    const std::string script =
        image ? ImageScript(o, placeholder, width, height) : BarcodeScript(o, placeholder, width, height);
    // The script only goes into the box; the next timer tick sees the box differ from shown and
    // stores it into the frame.
    SetScriptEditText(window, script.c_str());
  }
  ReleaseSuites(g->common.basic);
}
