/*
 * Turns the attribute text of an inline-object tag into an ObjectTagBody. ParseObjectTag clears
 * the body, reads the attributes every object shares and takes the two kinds from the tag word. It
 * then fills at most one block (image colour pairs, QR code, linear barcode, text data, checklist
 * or chart items) and records which one it filled. The texts and the pair list come from
 * AllocMemory, and ReleaseObjectBody frees them by that same block value, so each path that stores
 * a pointer sets the block as well. Barcode lengths given with a unit word are turned into module
 * units by the type's standard module.
 */
#include "engine/markup/ObjectTag.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/markup/LayoutTagAttributes.h"
#include "engine/markup/TagRecord.h"
#include "engine/output/RecolorPair.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "engine/requests/NumberFormat.h"

namespace {

constexpr double kMmPerPoint = 0.35277777777777775;
constexpr size_t kRecolorColourMax = 63;
// Cap on the pairs of one image, so that the count fits the int16_t pair_count.
constexpr int kRecolorPairMax = INT16_MAX;

// A tag word with its two kinds. In ParseObjectTag, object_kind 2 marks the text-data objects,
// chart_kind 3 means checklist, chart_kind 1 or 2 means chart, and 0 means neither.
struct ObjectWord {
  const char* word;
  int16_t object_kind;
  int16_t chart_kind;
};
constexpr ObjectWord kObjectWords[] = {
    {"IMG", 0, 0},       {"BARCODE", 0, 0},    {"VRNSHAPE", 1, 0},  {"VRNMLTEXT", 2, 0},  {"QUDLSHAPE", 1, 0},
    {"QUDLMLTEXT", 2, 0}, {"RADARCHART", 0, 1}, {"HISTOGRAM", 0, 2}, {"CHECKLIST", 0, 3},
};

struct NamedValue {
  const char* name;
  int32_t value;
};

// Spelled as the markup writes them (RSS_14_OMNIDIRCTIONAL included).
constexpr NamedValue kBarcodeTypes[] = {
    {"JAN_LONG", 1},           {"JAN_SHORT", 2},         {"JAN_ISBN", 3},          {"UPC_A", 4},
    {"UPC_E", 5},              {"UPC_ADDON", 6},         {"JAN_LONG_OCR", 7},      {"JAN_SHORT_OCR", 8},
    {"UPC_A_OCR", 9},          {"IDENTICON_INDUSTRIAL", 10}, {"IATA_WALLACE", 11}, {"COMPUTER_IDENTICS", 12},
    {"MATRIX_2OF5", 13},       {"INTERLEAVED_2OF5", 14}, {"NEC_2OF5", 15},         {"UPC_ITF", 16},
    {"ANSI_CODABAR", 17},      {"CODE39", 18},           {"CODE11", 19},           {"CODE93", 20},
    {"CODE128", 21},           {"EAN128", 22},           {"POSTAL", 23},           {"RSS_14", 24},
    {"RSS_LIMITED", 25},       {"RSS_EXPANDED", 26},     {"RSS_14_TRUNCATED", 27}, {"RSS_14_STACKED", 28},
    {"RSS_14_OMNIDIRCTIONAL", 29}, {"QRCODE", kBarcodeQr},
};

// A full name and its letter give the same level.
constexpr NamedValue kEccLevels[] = {{"LOW", 0}, {"L", 0},       {"MIDDLE", 1}, {"M", 1},
                                     {"QUARTER", 2}, {"Q", 2}, {"HIGH", 3},   {"H", 3}};
// Here M means MIXED (5), while in kEccLevels it means MIDDLE (1); each attribute is looked up
// only in its own table.
constexpr NamedValue kEncodeModes[] = {{"AUTO", 0},  {"*", 0},      {"NUMERIC", 1}, {"N", 1}, {"ASCII", 2},
                                       {"A", 2},     {"BYTE", 3},   {"BINARY", 3},  {"B", 3}, {"KANJI", 4},
                                       {"K", 4},     {"MIXED", 5},  {"M", 5}};
// VERSION and DIVISION know only AUTO, read as 0; any other text is read as a number.
constexpr NamedValue kAutoWord[] = {{"AUTO", 0}};
constexpr NamedValue kTojiWords[] = {{"RIGHT", 0}, {"LEFT", 1}};

// The named value of an (upper-cased) text, else the text as a decimal number.
template <size_t N>
int32_t NamedOrNumber(const char* text, const NamedValue (&table)[N]) {
  // The match is exact and case-sensitive, and names are tried before numbers.
  for (const NamedValue& row : table) {
    if (std::strcmp(text, row.name) == 0) return row.value;
  }
  // Text not in the table goes to ParseInt, so ECCLEVEL=2 and ECCLEVEL=QUARTER give the same
  // level.
  return ParseInt(text);
}

// This is a substring test anywhere in the value, not only at its end: any text that holds MM or
// INCH counts as having a unit word.
bool HasUnitWord(const char* value) {
  return std::strstr(value, "MM") != nullptr || std::strstr(value, "INCH") != nullptr;
}

// A copy the body owns; null when no memory can be had.
char* OwnedText(const std::string& text) {
  // Allocates size + 1 so that the terminating NUL is copied too; an empty text still gets a
  // one-byte copy.
  char* copy = static_cast<char*>(AllocMemory(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// A length in millimetres: a plain number as it stands, MM and INCH brought back from points, a
// percentage as it stands with *unit 1.
double Millimetres(const char* value, int32_t* unit) {
  int16_t u = 0;
  double x = ParseMeasure(value, &u);
  // Only a unit-0 value that carries a unit word is scaled; a plain number without MM or INCH
  // stays as written.
  if (u == 0 && HasUnitWord(value)) x *= kMmPerPoint;
  if (unit != nullptr) *unit = u;
  return x;
}

// A length read with a unit: points, a percentage as it stands (no unit factors, never negated).
double UnitLength(LayoutTagAttributes& attrs, const char* name, double absent) {
  int16_t unit = 0;
  return attrs.Get(name) ? ParseMeasure(attrs.value(), &unit) : absent;
}

// The frame's current recolour slice, as far as it lies inside the store.
void CopyRecolorSlice(std::vector<RecolorPair>& pairs) {
  const EngineGlobals* g = Engine();
  if (g == nullptr || g->RecolorPairStore.pairs == nullptr || g->recolor_count <= 0) return;
  // first is clamped to 0, but end comes from the unclamped start, so a negative start shortens
  // the slice: first -2 with count 5 copies indices 0 to 2. Indices at or past the store's count
  // are left out.
  const int32_t first = g->recolor_first < 0 ? 0 : g->recolor_first;
  const int32_t end = g->recolor_first + g->recolor_count;
  for (int32_t i = first; i < end && i < g->RecolorPairStore.count; ++i) pairs.push_back(g->RecolorPairStore.pairs[i]);
}

// One colour of a RECOLOR item: blanks and double quotes dropped, cut at 63 bytes.
ColourSpec RecolorColour(const std::string& text) {
  // Each character is stepped by its byte length in the markup charset, so only single-byte blanks
  // and quotes are dropped and a multi-byte character is never split.
  const int charset = MarkupCharset();
  BoundedText kept(kRecolorColourMax);
  for (const char* p = text.c_str(); *p;) {
    size_t n = CharBytes(p, charset);
    if (n != 1 || (*p != ' ' && *p != '"')) kept.Append(p, n);
    p += n;
  }
  ColourSpec colour{};
  ParseColorValue(kept.text.c_str(), &colour, kColourNone, 0);
  return colour;
}

// "from,to|from,to": each item splits at its first comma outside parentheses; an item is kept
// only when both colours read.
void AppendRecolorItems(const char* value, std::vector<RecolorPair>& pairs) {
  const int charset = MarkupCharset();
  std::string from, to;
  bool inTo = false;
  int depth = 0;
  // Every piece of item state is reset, depth included, so an unbalanced parenthesis in one item
  // does not carry into the next.
  auto finishItem = [&] {
    RecolorPair pair{RecolorColour(from), RecolorColour(to)};
    // An item with no comma (inTo still false), or with either colour of kind kColourNone, is
    // dropped.
    if (inTo && pair.from.kind != kColourNone && pair.to.kind != kColourNone) pairs.push_back(pair);
    from.clear();
    to.clear();
    inTo = false;
    depth = 0;
  };
  // "red,blue|rgb(1,2,3),green" gives two items: the commas inside rgb(...) are at depth 1 and
  // stay in the from text. Any comma after an item's first one goes into its to text.
  for (const char* p = value; *p;) {
    size_t n = CharBytes(p, charset);
    // Separators count only as single-byte characters, so a trailing byte of a multi-byte
    // character never splits an item.
    if (n == 1 && *p == '|') {
      finishItem();
    } else if (n == 1 && *p == ',' && depth == 0 && !inTo) {
      inTo = true;
    } else {
      if (n == 1 && *p == '(') ++depth;
      if (n == 1 && *p == ')' && depth > 0) --depth;
      (inTo ? to : from).append(p, n);
    }
    p += n;
  }
  // The last item has no closing bar; a trailing bar leaves an empty item, which has no comma and
  // is dropped.
  finishItem();
}

void ReadImage(LayoutTagAttributes& attrs, ObjectTagBody* object) {
  std::vector<RecolorPair> pairs;
  // The frame's pairs come first and the tag's own RECOLOR items follow them.
  CopyRecolorSlice(pairs);
  if (attrs.Get("RECOLOR")) AppendRecolorItems(attrs.value(), pairs);
  if (pairs.size() > static_cast<size_t>(kRecolorPairMax)) pairs.resize(kRecolorPairMax);
  // The block is set before the early returns, so an image without pairs, or whose list could not
  // be allocated, is still an image block, with null pairs and a count of 0 from the clearing.
  object->block = ObjectBlock::kImage;
  if (pairs.empty()) return;
  // The vector's storage ends with this call; the body keeps its own copy, which ReleaseObjectBody
  // frees.
  auto* list = static_cast<RecolorPair*>(AllocMemory(pairs.size() * sizeof(RecolorPair)));
  if (list == nullptr) return;
  std::memcpy(list, pairs.data(), pairs.size() * sizeof(RecolorPair));
  object->image.pairs = list;
  object->image.pair_count = static_cast<int16_t>(pairs.size());
}

void ReadChecklist(LayoutTagAttributes& attrs, ObjectTagBody* object) {
  object->block = ObjectBlock::kChecklist;
  object->checklist.columns = attrs.Short("COL", 0);
  object->checklist.rows = attrs.Short("ROW", 0);
  object->checklist.size = attrs.Length("SIZE", 0);
  if (attrs.Get("DATA")) {
    std::string data = CutText(attrs.value(), kChecklistDataMax, MarkupCharset());
    std::memcpy(object->checklist.data, data.c_str(), data.size() + 1);
  }
}

void ReadQrCode(LayoutTagAttributes& attrs, QrCodeParams* qr) {
  // When an attribute is absent, the defaults are ECC level 1 (MIDDLE) and 0 for version, encode
  // mode (AUTO) and division.
  qr->ecc_level = attrs.Get("ECCLEVEL") ? NamedOrNumber(attrs.value(), kEccLevels) : 1;
  qr->version = attrs.Get("VERSION") ? NamedOrNumber(attrs.value(), kAutoWord) : 0;
  qr->encode_mode = attrs.Get("ENCODEMODE") ? NamedOrNumber(attrs.value(), kEncodeModes) : 0;
  qr->division = attrs.Get("DIVISION") ? NamedOrNumber(attrs.value(), kAutoWord) : 0;
  // CORRECT also keeps the unit that ParseMeasure found, so a percentage can be told apart from a
  // length.
  if (attrs.Get("CORRECT")) qr->correct = Millimetres(attrs.value(), &qr->correct_unit);
  qr->show_hr_text = attrs.Keyword("SHOWHRTEXT", 0);
  if (attrs.Get("CELLSIZE")) qr->cell_size = Millimetres(attrs.value(), nullptr);
  qr->item = OwnedText(attrs.Text("ITEM"));
  qr->data = OwnedText(attrs.Text("DATA"));
  qr->font = OwnedText(attrs.Text("FONT"));
}

// The height that HRTEXTSIZE leaves over the type's own text height, in module units.
double HrTextSizeBase(int16_t type) {
  if (type == 3) return 9.62;
  if ((type >= 10 && type <= 15) || (type >= 17 && type <= 23)) return 5;
  if (type == 16 || (type >= 24 && type <= 29)) return 6;
  return 8.33;
}

// Returns 2 for types 10 to 15 and 17 to 29 and 1 for the rest, in the same module units as
// HrTextSizeBase.
double HrTextOffsetBase(int16_t type) {
  return (type >= 10 && type <= 15) || (type >= 17 && type <= 29) ? 2 : 1;
}

void ReadBarcode(LayoutTagAttributes& attrs, int16_t type, BarcodeParams* bc) {
  // m turns lengths given with a unit word into modules; its value of 1 for unknown types leaves
  // them unchanged.
  const double m = BarcodeModule(type);
  bc->toji = static_cast<int16_t>(attrs.Get("TOJI") ? NamedOrNumber(attrs.value(), kTojiWords) : 0);
  bc->show_hr_text = attrs.Short("SHOWHRTEXT", 0);
  bc->check_digit = attrs.Short("CHECKDIGIT", 0);
  if (attrs.Get("TRUNCHEIGHT")) bc->trunc_height = Millimetres(attrs.value(), nullptr);
  // A size of 0 or less would make every size below it infinite: it counts as not given.
  double e = 1;
  if (attrs.Get("ELEMENTSIZE")) {
    int16_t unit = 0;
    double x = ParseMeasure(attrs.value(), &unit);
    // With a unit word the size is divided by the module, so a value read as 2 m gives an element
    // size of 2; a plain number is used as it stands.
    if (HasUnitWord(attrs.value())) x /= m;
    if (x > 0) e = x;
  }
  bc->element_size = e;
  bc->item = OwnedText(attrs.Text("ITEM"));
  bc->data = OwnedText(attrs.Text("DATA"));
  int16_t unit = 0;
  // MARGIN is stored as ParseMeasureList reads it, with no module scaling; the unit it reports is
  // ignored.
  if (attrs.Get("MARGIN")) ParseMeasureList(attrs.value(), bc->margin, &unit);
  if (attrs.Get("CORRECT")) bc->correct = Millimetres(attrs.value(), &bc->correct_unit);
  bc->font = OwnedText(attrs.Text("FONT"));
  bc->jfont = OwnedText(attrs.Text("JFONT"));
  bc->char_gap = UnitLength(attrs, "CHARGAP", 0);
  bc->element_w[0] = UnitLength(attrs, "ELEMENTW1", 0);
  bc->element_w[1] = UnitLength(attrs, "ELEMENTW2", 0);
  bc->element_w[2] = UnitLength(attrs, "ELEMENTW3", 0);
  bc->hr_text_position = UnitLength(attrs, "HRTEXTPOSITION", 0);
  bc->hr_text_height = UnitLength(attrs, "HRTEXTHEIGHT", 0);
  if (attrs.Get("HRTEXTSIZE")) {
    // HRTEXTSIZE replaces HRTEXTHEIGHT and, unlike it, is scaled: the measure divided by the
    // module, times 0.75, divided by e, less the type's base. For type 1 (module about 0.9354,
    // base 8.33) with e 1, a size of 12.47 gives about 10.0 and so a height of about 1.67.
    bc->hr_text_height = ParseMeasure(attrs.value(), &unit) / m * 0.75 / e - HrTextSizeBase(type);
  }
  if (attrs.Get("HRTEXTOFFSET")) {
    // HRTEXTOFFSET likewise replaces HRTEXTPOSITION: the measure is divided by the module and by
    // e, then 1 or 2 is taken off depending on the type.
    bc->hr_text_position = ParseMeasure(attrs.value(), &unit) / m / e - HrTextOffsetBase(type);
  }
  bc->hr_text_justify = attrs.Short("HRTEXTJUSTIFY", -1);
  bc->hr_text_tracking = UnitLength(attrs, "HRTEXTTRACKING", 0);
  // The sides are scaled only when the list was read and carries a unit word; each side is then
  // divided by m × e, the width of one element in the same measure.
  if (attrs.Get("QUIETZONE") && ParseMeasureList(attrs.value(), bc->quiet_zone, &unit) &&
      HasUnitWord(attrs.value())) {
    for (double& side : bc->quiet_zone) side /= m * e;
  }
}

void ReadBarcodeTag(LayoutTagAttributes& attrs, ObjectTagBody* object) {
  object->show_bounds = attrs.Short("SHOWBOUNDS", 1);
  // An absent or unknown TYPE gives 0; then no barcode block is set and nothing is allocated.
  object->barcode_type = attrs.Get("TYPE") ? BarcodeTypeByName(attrs.value()) : 0;
  if (object->barcode_type == kBarcodeQr) {
    object->block = ObjectBlock::kQrCode;
    ReadQrCode(attrs, &object->qr);
  } else if (object->barcode_type != 0) {
    object->block = ObjectBlock::kBarcode;
    ReadBarcode(attrs, object->barcode_type, &object->barcode);
  }
}

}  // namespace

// The comparison is case-sensitive, so the caller must upper-case the word.
bool IsObjectTagWord(const char* word) {
  for (const ObjectWord& row : kObjectWords) {
    if (std::strcmp(word, row.word) == 0) return true;
  }
  return false;
}

// Only an exact match counts; a number such as "21" is not a name and gives 0.
int16_t BarcodeTypeByName(const char* name) {
  for (const NamedValue& row : kBarcodeTypes) {
    if (std::strcmp(name, row.name) == 0) return static_cast<int16_t>(row.value);
  }
  return 0;
}

// Types outside 1 to 29 get 1, so lengths divided by it stay unchanged.
double BarcodeModule(int16_t type) {
  if (type >= 1 && type <= 9) return 0.9354279;
  if ((type >= 10 && type <= 15) || (type >= 17 && type <= 22)) return 2.70707165;
  if (type == 16) return 2.83463;
  if (type == 23) return 4.251945;
  if (type >= 24 && type <= 29) return 0.7086575;
  return 1;
}

void ParseObjectTag(const char* word, const char* attributes, ObjectTagBody* object) {
  // Clearing first makes every pointer null and leaves block at its zero value, so a tag that
  // fills no block releases only its source.
  std::memset(object, 0, sizeof *object);
  LayoutTagAttributes attrs(attributes);
  object->width = static_cast<float>(attrs.Length("WIDTH", 0));
  object->height = static_cast<float>(attrs.Length("HEIGHT", 0));
  const std::string group = attrs.Text("GRP");
  const std::string source = attrs.Text("SRC");
  // GRP and SRC are joined with a colon: GRP "a" and SRC "b.png" give "a:b.png". With no GRP the
  // source is SRC alone, an empty copy when both are missing.
  object->source = OwnedText(group.empty() ? source : group + ":" + source);
  object->align = attrs.Short("ALIGN", -1);
  object->rotate = attrs.Short("ROTATE", 0);
  const EngineGlobals* g = Engine();
  // SCALE defaults to the engine's mmur, or to 1 when no engine state is available.
  object->scale = static_cast<float>(attrs.Length("SCALE", g != nullptr ? g->mmur : 1.0));
  object->color = attrs.Colour("COLOR");

  // A word with no match leaves both kinds at 0 from the clearing.
  for (const ObjectWord& row : kObjectWords) {
    if (std::strcmp(word, row.word) == 0) {
      object->object_kind = row.object_kind;
      object->chart_kind = row.chart_kind;
    }
  }
  // IMG and BARCODE are dispatched by word and the rest by kind. object_kind 2 (VRNMLTEXT,
  // QUDLMLTEXT) keeps its DATA text, chart_kind 3 is the checklist, chart kinds 1 and 2 read five
  // ITEM lengths, and shapes get no block.
  if (std::strcmp(word, "IMG") == 0) {
    ReadImage(attrs, object);
  } else if (std::strcmp(word, "BARCODE") == 0) {
    ReadBarcodeTag(attrs, object);
  } else if (object->object_kind == 2) {
    object->block = ObjectBlock::kText;
    object->text_data = OwnedText(attrs.Text("DATA"));
  } else if (object->chart_kind == 3) {
    ReadChecklist(attrs, object);
  } else if (object->chart_kind != 0) {
    object->block = ObjectBlock::kChart;
    static const char* const kItems[] = {"ITEM1", "ITEM2", "ITEM3", "ITEM4", "ITEM5"};
    for (int i = 0; i < 5; ++i) object->chart_items[i] = attrs.Length(kItems[i], 0);
  }
}

void ReleaseObjectBody(ObjectTagBody* object) {
  if (object == nullptr) return;
  // Frees the text and sets the pointer to null, so the body holds no pointer to freed memory.
  auto release = [](char*& text) {
    FreeMemory(text);
    text = nullptr;
  };
  release(object->source);
  // The block says which pointers were allocated; checklist and chart blocks own none.
  switch (object->block) {
    case ObjectBlock::kImage:
      FreeMemory(object->image.pairs);
      object->image.pairs = nullptr;
      object->image.pair_count = 0;
      break;
    case ObjectBlock::kText:
      release(object->text_data);
      break;
    case ObjectBlock::kQrCode:
      release(object->qr.font);
      release(object->qr.item);
      release(object->qr.data);
      break;
    case ObjectBlock::kBarcode:
      release(object->barcode.font);
      release(object->barcode.jfont);
      release(object->barcode.item);
      release(object->barcode.data);
      break;
    default:
      break;
  }
}

// Only object-tag records carry an ObjectTagBody to release; other records are left as they are.
void ReleaseTagRecord(TagRecord* record) {
  if (record != nullptr && record->code == kTagObject) ReleaseObjectBody(&record->object);
}
