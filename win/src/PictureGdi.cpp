// Drawing calls played onto a window picture, in the window's client coordinates, with the
// pen, brush, font, colours and raster operation recorded with each call.

#include "PictureGdi.h"

#include <algorithm>

#include "WindowsState.h"

namespace win::detail {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// What the pen's raster operation does, as a colour and a blend; false when nothing shows.
bool PenPaint(const DrawRecord& r, COLORREF colour, COLORREF* paint, const char** blend) {
  *blend = "";
  *paint = colour;
  // R2_NOP returns false and the caller skips the drawing. R2_BLACK and R2_WHITE replace the
  // colour. R2_NOT is white with a difference blend, which inverts. R2_XORPEN keeps the colour
  // with a difference blend. Any other code draws the colour as given.
  switch (r.rop2) {
    case R2_NOP: return false;
    case R2_BLACK: *paint = kBlack; return true;
    case R2_WHITE: *paint = kWhite; return true;
    case R2_NOT: *paint = kWhite, *blend = "difference"; return true;
    case R2_XORPEN: *blend = "difference"; return true;
    default: return true;
  }
}

// Maps a raster operation to an SVG blend mode, where an empty string means a plain copy. For any
// other code it returns nullptr, and PlayDrawing then draws nothing.
const char* BlitBlend(DWORD rop) {
  switch (rop) {
    case SRCCOPY: return "";
    case SRCAND: return "multiply";
    case SRCPAINT: return "screen";
    case SRCINVERT: return "difference";
    default: return nullptr;
  }
}

// A missing argument reads as 0.
int Arg(const DrawRecord& r, std::size_t i) { return i < r.args.size() ? r.args[i] : 0; }

// Only OPAQUE mode fills a box behind the text, as wide as the text and as tall as the font, in
// the background colour. The fill is drawn before the text.
void OpaqueBack(SvgCanvas& svg, const DrawRecord& r, int x, int y, const std::u16string& text, const TextLook& look) {
  if (r.bkMode == OPAQUE) svg.Fill(x, y, x + SvgCanvas::TextWidth(text, look.height), y + look.height, r.bkColor);
}

// The system's own icons, drawn as shapes in a 32 x 32 square.
void SystemIcon(SvgCanvas& svg, int x, int y, int id) {
  // at gives the centre attributes relative to the icon's corner. mark centres one bold character
  // near the bottom of the square.
  auto at = [&](double dx, double dy) { return "cx=\"" + std::to_string(x + dx) + "\" cy=\"" + std::to_string(y + dy) + "\""; };
  auto mark = [&](const char* text, const char* colour) {
    svg.Raw("<text x=\"" + std::to_string(x + 16) + "\" y=\"" + std::to_string(y + 25) +
            "\" text-anchor=\"middle\" font-family=\"IPAGothic, monospace\" font-size=\"22\" font-weight=\"bold\" fill=\"" +
            colour + "\">" + text + "</text>");
  };
  // Any id not listed here falls through to the application icon.
  switch (id) {
    case 32513:  // hand: a red disc with a white cross
      svg.Raw("<circle " + at(16, 16) + " r=\"15\" fill=\"#ff0000\" stroke=\"#800000\"/>");
      svg.Raw("<path d=\"M" + std::to_string(x + 10) + " " + std::to_string(y + 10) + "l12 12m0 -12l-12 12\" stroke=\"#ffffff\" stroke-width=\"3\"/>");
      break;
    case 32514:  // question
      svg.Raw("<circle " + at(16, 16) + " r=\"15\" fill=\"#ffffff\" stroke=\"#000000\"/>");
      mark("?", "#0000ff");
      break;
    case 32515:  // exclamation: a yellow triangle
      svg.Raw("<path d=\"M" + std::to_string(x + 16) + " " + std::to_string(y + 1) +
              "l15 29h-30z\" fill=\"#ffff00\" stroke=\"#000000\"/>");
      mark("!", "#000000");
      break;
    case 32516:  // asterisk: information
      svg.Raw("<circle " + at(16, 16) + " r=\"15\" fill=\"#ffffff\" stroke=\"#000000\"/>");
      mark("i", "#0000ff");
      break;
    default:  // the application: a window
      svg.Fill(x + 2, y + 4, x + 30, y + 28, kWhite);
      svg.Frame(x + 2, y + 4, x + 30, y + 28, kBlack);
      svg.Fill(x + 3, y + 5, x + 29, y + 9, RGB(0, 0, 128));
  }
}

}  // namespace

// A negative height is taken as its magnitude, so -12 becomes 12, and 0 becomes 16. A weight of
// 600 or more counts as bold.
TextLook LookOfFont(const LOGFONTW& font) {
  TextLook look;
  look.height = font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
  if (look.height == 0) look.height = 16;
  look.bold = font.lfWeight >= 600;
  look.italic = font.lfItalic != 0;
  look.underline = font.lfUnderline != 0;
  look.strikeOut = font.lfStrikeOut != 0;
  // Only the Shift-JIS and Hangul character sets get a code page. Code page 0 makes WithoutPrefix
  // count every character as one byte.
  look.codePage = font.lfCharSet == SHIFTJIS_CHARSET ? 932 : font.lfCharSet == HANGUL_CHARSET ? 949 : 0;
  return look;
}

// Records are played in order, so later ones cover earlier ones. Each record carries its own pen,
// brush, font and modes, and an op not named here draws nothing.
void PlayDrawing(SvgCanvas& svg, const std::vector<DrawRecord>& records) {
  for (const DrawRecord& r : records) {
    COLORREF paint = 0;
    const char* blend = "";
    const TextLook look = LookOfFont(r.logFont);
    if (r.op == "LineTo") {
      if (r.penStyle != PS_NULL && PenPaint(r, r.penColor, &paint, &blend))
        svg.Line(Arg(r, 0), Arg(r, 1), Arg(r, 2), Arg(r, 3), paint, r.penWidth, blend);
    } else if (r.op == "Rectangle") {
      int l = Arg(r, 0), t = Arg(r, 1), rr = Arg(r, 2), b = Arg(r, 3);
      bool pen = r.penStyle != PS_NULL;
      // The brush fill comes first, then the pen's frame, and both go through the raster
      // operation. Without a pen, the fill stops one pixel short at the right and bottom.
      if (!r.brushHollow && PenPaint(r, r.brushColor, &paint, &blend))
        svg.Fill(l, t, pen ? rr : rr - 1, pen ? b : b - 1, paint, blend);
      if (pen && PenPaint(r, r.penColor, &paint, &blend)) svg.Frame(l, t, rr, b, paint, blend);
    } else if (r.op == "FillRect") {
      // FillRect and FrameRect use the brush colour directly and ignore the raster operation.
      svg.Fill(Arg(r, 0), Arg(r, 1), Arg(r, 2), Arg(r, 3), r.brushColor);
    } else if (r.op == "FrameRect") {
      svg.Frame(Arg(r, 0), Arg(r, 1), Arg(r, 2), Arg(r, 3), r.brushColor);
    } else if (r.op == "InvertRect") {
      svg.Fill(Arg(r, 0), Arg(r, 1), Arg(r, 2), Arg(r, 3), kWhite, "difference");
    } else if (r.op == "TextOut") {
      std::u16string text = FromUtf8(r.text);
      OpaqueBack(svg, r, Arg(r, 0), Arg(r, 1), text, look);
      svg.Text(Arg(r, 0), Arg(r, 1), text, look, r.textColor);
    } else if (r.op == "DrawText") {
      // x, y, the formatting rectangle (the clip), the accelerator's byte offset.
      std::u16string text = FromUtf8(r.text);
      RECT clip{Arg(r, 2), Arg(r, 3), Arg(r, 4), Arg(r, 5)};
      OpaqueBack(svg, r, Arg(r, 0), Arg(r, 1), text, look);
      svg.Text(Arg(r, 0), Arg(r, 1), text, look, r.textColor, &clip, r.args.size() > 6 ? Arg(r, 6) : -1);
    } else if (r.op == "ExtTextOut") {
      // The rectangle counts only when at least 7 arguments were recorded; only then can
      // ETO_OPAQUE fill it or ETO_CLIPPED clip to it.
      std::u16string text = FromUtf8(r.text);
      int options = Arg(r, 2);
      bool rect = r.args.size() >= 7;
      RECT box{Arg(r, 3), Arg(r, 4), Arg(r, 5), Arg(r, 6)};
      if (rect && (options & ETO_OPAQUE)) svg.Fill(box.left, box.top, box.right, box.bottom, r.bkColor);
      OpaqueBack(svg, r, Arg(r, 0), Arg(r, 1), text, look);
      svg.Text(Arg(r, 0), Arg(r, 1), text, look, r.textColor, rect && (options & ETO_CLIPPED) ? &box : nullptr);
    } else if (r.op == "BitBlt") {
      // The raster operation is in argument 6. DSTINVERT inverts the destination box without a
      // source. The blended operations need a recorded picture and take the source offset from
      // arguments 4 and 5.
      auto rop = static_cast<DWORD>(Arg(r, 6));
      if (rop == DSTINVERT) {
        svg.Fill(Arg(r, 0), Arg(r, 1), Arg(r, 0) + Arg(r, 2), Arg(r, 1) + Arg(r, 3), kWhite, "difference");
      } else if (const char* mode = BlitBlend(rop); mode != nullptr && r.picture != nullptr) {
        svg.Picture(Arg(r, 0), Arg(r, 1), *r.picture, Arg(r, 4), Arg(r, 5), Arg(r, 2), Arg(r, 3), mode);
      }
    } else if (r.op == "DrawIcon") {
      // A recorded picture is drawn at its full size; otherwise argument 2 chooses one of the
      // system icons.
      if (r.picture != nullptr)
        svg.Picture(Arg(r, 0), Arg(r, 1), *r.picture, 0, 0, r.picture->width, r.picture->height);
      else
        SystemIcon(svg, Arg(r, 0), Arg(r, 1), Arg(r, 2));
    } else if (r.op == "SetDIBitsToDevice") {
      // Worked example: for a 100-row picture with a source y of 10 and a height of 20, rows are
      // taken from 100 - 10 - 20 = 70. A negative result is clamped to 0.
      int x = Arg(r, 0), y = Arg(r, 1), w = Arg(r, 2), h = Arg(r, 3);
      if (r.picture != nullptr)  // the source's y counts from the picture's bottom
        svg.Picture(x, y, *r.picture, Arg(r, 4), std::max(r.picture->height - Arg(r, 5) - h, 0), w, h);
      else
        svg.Fill(x, y, x + w, y + h, RGB(128, 128, 128));  // pixels the layer could not read
    }
  }
}

}  // namespace win::detail
