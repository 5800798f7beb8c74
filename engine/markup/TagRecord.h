// One parsed layout tag: its code and the attribute values of that tag with their defaults. The
// body is chosen by the code; the inline-object body owns texts and a colour-pair list, which pass
// to the element that copies it and are freed with ReleaseObjectBody.
#pragma once

#include <cstdint>

#include "engine/markup/ColourSpec.h"

struct RecolorPair;

// Start codes; end codes are 1000 + code for HTML to HR and 998 + code from TABLE on.
enum LayoutTagCode : int16_t {
  kTagNone = 0,  // unknown tags and the tags that only change the style
  kTagHtml = 1,
  kTagHead = 2,
  kTagBody = 3,
  kTagH1 = 4,  // H1 to H6: 4 to 9
  kTagH6 = 9,
  kTagP = 10,
  kTagCenter = 11,
  kTagDiv = 12,
  kTagPre = 13,
  kTagBlockquote = 14,
  kTagHr = 15,
  kTagBr = 16,
  kTagObject = 17,  // IMG, BARCODE, the outside objects and the charts
  kTagTable = 18,
  kTagTr = 19,
  kTagTd = 20,
  kTagTh = 21,
  kTagUl = 22,
  kTagOl = 23,
  kTagLi = 24,
  kTagDl = 25,
  kTagDt = 26,
  kTagDd = 27,
  kTagAddress = 28,
  kTagGroup = 29,  // KUMIMOJI, WROUND, BROUND, WSQUARE, BSQUARE
  kTagSound = 30,
};

// The end code of a start code (0 for BR and the objects, which have none).
constexpr int16_t EndTagCode(int16_t code) {
  return code == kTagBr || code == kTagObject || code < kTagHtml || code > kTagSound
             ? 0
             : static_cast<int16_t>(code <= kTagHr ? 1000 + code : 998 + code);
}

// LI's VALUE when none is given.
inline constexpr int32_t kNoListValue = 2147483647;

// Style flags pushed on the flags stack (the inline side uses the same values).
enum LayoutStyleFlag : int32_t {
  kStyleHeadingLevel = 0x0007,  // heading level - 1
  kStyleBold = 0x0008,
  kStyleStrong = 0x0010,
  kStyleItalic = 0x0020,
  kStyleUnderline = 0x0040,
  kStyleStrike = 0x0080,
  kStyleTeletype = 0x0100,
  kStyleSup = 0x0200,
  kStyleSub = 0x0400,
  kStyleHeading = 0x0800,
  kStyleFace = 0x1000,       // FONT's FACE names a host font
  kStyleAsciiFace = 0x2000,  // ASCIIFONT's FACE names a host font
};

struct BodyTagBody {
  ColourSpec text;
  ColourSpec bgcolor;
  float left_margin;
  float top_margin;
  int16_t rotate;  // degrees
};

struct HeadingTagBody {
  int16_t level;  // 1 to 6
  int16_t align;  // -1 inherit
};

struct AlignTagBody {  // P, DIV
  int16_t align;
};

struct RuleTagBody {  // HR
  int16_t align;
  ColourSpec color;
  int16_t noshade;
  float size;
  float width;  // negative: a percentage
};

struct BreakTagBody {  // BR
  int16_t clear;
};

struct TableTagBody {
  int16_t align;
  float border;
  ColourSpec border_color;
  ColourSpec border_color_light;
  ColourSpec border_color_dark;
  float cell_spacing;
  float cell_padding;
  float width;
  float height;
  int16_t centre;  // 1 in the flow (no ALIGN, or CENTER), 0 floating
};

struct RowTagBody {  // TR
  int16_t align;
  int16_t valign;
};

struct CellTagBody {  // TD, TH
  int16_t nowrap;
  int16_t rowspan;
  int16_t colspan;
  int16_t align;
  int16_t valign;
  float width;
  float height;
  ColourSpec bgcolor;
};

struct ListTagBody {  // UL, OL: TYPE and START; LI: TYPE and VALUE
  int16_t type;
  int32_t start;
};

struct GroupTagBody {  // the combined-character tags and their end (1027)
  int16_t kind;  // 0 KUMIMOJI, 1 WROUND, 2 BROUND, 3 WSQUARE, 4 BSQUARE
};

struct SoundTagBody {
  char reading[64];
};

// The two-dimensional code's parameters (millimetres where a unit applies).
struct QrCodeParams {
  int32_t ecc_level;  // 1 when absent
  int32_t version;    // 0 automatic
  int32_t encode_mode;
  int32_t division;
  double correct;
  int32_t correct_unit;  // 1 percent, 0 millimetres
  int32_t show_hr_text;
  double cell_size;
  char* font;  // owned; empty when absent
  char* item;
  char* data;
};

// A barcode's parameters; element sizes are factors of the symbology's module.
struct BarcodeParams {
  int16_t toji;
  int16_t show_hr_text;
  int16_t check_digit;
  double trunc_height;  // millimetres
  double element_size;  // 1 when absent
  double margin[4];     // left, top, right, bottom
  double correct;
  int32_t correct_unit;  // 1 percent, 0 millimetres
  double element_w[3];
  double char_gap;
  double hr_text_position;
  double hr_text_height;
  int16_t hr_text_justify;  // -1 when absent
  double hr_text_tracking;
  double quiet_zone[4];  // left, top, right, bottom
  char* font;            // owned; empty when absent
  char* jfont;
  char* item;
  char* data;
};

inline constexpr int kChecklistDataMax = 55;
inline constexpr int16_t kBarcodeQr = 101;

// Which member of an object's type block is in use.
enum class ObjectBlock : int16_t { kNone, kImage, kText, kChart, kChecklist, kQrCode, kBarcode };

struct ObjectTagBody {
  int16_t align;  // -1 inherit
  ColourSpec color;
  float width;  // 0 not asked; negative a percentage
  float height;
  int16_t rotate;
  float scale;
  char* source;         // owned: "GRP:SRC" or SRC
  int16_t object_kind;  // 1 shape object, 2 multi-line text object
  int16_t barcode_type; // 1 to 29, 101 the two-dimensional code
  int16_t show_bounds;
  int16_t chart_kind;  // 1 RADARCHART, 2 HISTOGRAM, 3 CHECKLIST
  ObjectBlock block;
  union {
    struct {
      int16_t pair_count;
      RecolorPair* pairs;  // owned
    } image;
    char* text_data;  // owned DATA of a multi-line text object
    double chart_items[5];
    struct {
      int16_t columns;
      int16_t rows;
      double size;
      char data[kChecklistDataMax + 1];
    } checklist;
    QrCodeParams qr;
    BarcodeParams barcode;
  };
};

struct TagRecord {
  int16_t code;
  union {
    BodyTagBody body;
    HeadingTagBody heading;
    AlignTagBody block;
    RuleTagBody rule;
    BreakTagBody br;
    ObjectTagBody object;
    TableTagBody table;
    RowTagBody row;
    CellTagBody cell;
    ListTagBody list;
    GroupTagBody group;
    SoundTagBody sound;
  };
};

// Frees what an object body owns (the source, DATA, the code's texts, the colour pairs) and
// clears its pointers; nothing for any other body. Safe to call twice.
void ReleaseObjectBody(ObjectTagBody* object);
// The same for a record: releases its object body when its code is kTagObject.
void ReleaseTagRecord(TagRecord* record);
