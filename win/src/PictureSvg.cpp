// The SVG of window pictures. Text keeps the stand-in's metrics: every character is placed
// where the layer measured it, so the real font only shapes the glyphs.

#include "PictureSvg.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "WindowsState.h"

namespace win::detail {
namespace {

constexpr char kFontFamily[] = "IPAGothic, monospace";
// The baseline below the cell's top, in cell heights (the font's ascent).
constexpr double kBaseline = 0.86;

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// Covers the characters that would end a double-quoted attribute or start markup. The apostrophe
// is left as is, since every attribute here is written in double quotes.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

bool HalfWidth(char16_t c) { return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F); }

// The bytes the character takes in the font's code page.
int Bytes(char16_t c, UINT codePage) {
  // Code page 0 counts one byte each. Otherwise ASCII takes one byte, code page 932 gives one byte
  // to the half-width range too, and all else takes two. So u"Aあb" in 932 sits at byte offsets 0,
  // 1 and 3.
  if (codePage == 0 || c < 0x80) return 1;
  if (codePage == 932 && c >= 0xFF61 && c <= 0xFF9F) return 1;
  return 2;
}

std::string Rect(double x, double y, double w, double h, const std::string& rest) {
  return "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(w) + "\" height=\"" + Number(h) +
         "\" " + rest + "/>";
}

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Encodes three bytes into four characters, padding a short last group with '='. One leftover byte
// gives two characters and "==", two give three characters and "=".
std::string Base64(const std::vector<unsigned char>& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    unsigned v = bytes[i] << 16;
    if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
    if (i + 2 < bytes.size()) v |= bytes[i + 2];
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64[v & 63] : '=';
  }
  return out;
}

// The libpng write callback: appends each chunk of encoded output to the vector that PngDataUri
// registered as the I/O pointer.
void Collect(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

}  // namespace

// The request is clipped to the picture first. sourceX -3 with width 10 on a 5-wide picture keeps
// columns 0 to 5. A rectangle wholly outside returns an empty string, which Picture takes as
// nothing to draw.
std::string PngDataUri(const DrawPicture& picture, int sourceX, int sourceY, int width, int height) {
  int x0 = std::max(sourceX, 0), y0 = std::max(sourceY, 0);
  int x1 = std::min(sourceX + width, picture.width), y1 = std::min(sourceY + height, picture.height);
  if (x1 <= x0 || y1 <= y0) return std::string();
  std::vector<unsigned char> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this point; that path and a failed allocation both
  // free the structs and return an empty string.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return std::string();
  }
  png_set_write_fn(png, &bytes, Collect, nullptr);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(x1 - x0), static_cast<png_uint_32>(y1 - y0), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = y0; y < y1; ++y) {
    // Pixels are 4 bytes each, with rows picture.width pixels long, so each output row starts x0
    // pixels into source row y.
    std::size_t at = (static_cast<std::size_t>(y) * picture.width + x0) * 4;
    png_write_row(png, const_cast<png_bytep>(picture.rgba.data() + at));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return "data:image/png;base64," + Base64(bytes);
}

SvgCanvas::SvgCanvas(int width, int height, const std::string& title) {
  out_ = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
         "\" shape-rendering=\"crispEdges\">\n";
  Add("<title>" + Escape(title) + "</title>");
}

std::string SvgCanvas::Colour(COLORREF c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return text;
}

// Sums the same cells that Text lays out: with height 16, u"Ab" is 8 + 16 = 24. A low surrogate
// after the first unit is skipped, so a surrogate pair counts as one full cell.
int SvgCanvas::TextWidth(const std::u16string& text, int height) {
  int width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 0xDC00 && text[i] <= 0xDFFF && i > 0) continue;  // the second half of a pair
    width += HalfWidth(text[i]) ? height / 2 : height;
  }
  return width;
}

std::string SvgCanvas::Blend(const char* blend) const {
  return blend == nullptr || *blend == 0 ? std::string() : std::string(" style=\"mix-blend-mode:") + blend + "\"";
}

// Indents two spaces per level of depth_. That starts at 1 for children of the root and rises by
// two inside each BeginWindow.
void SvgCanvas::Add(const std::string& element) { out_ += std::string(static_cast<std::size_t>(depth_) * 2, ' ') + element + "\n"; }

void SvgCanvas::Raw(const std::string& element) { Add(element); }

void SvgCanvas::Fill(int left, int top, int right, int bottom, COLORREF colour, const char* blend) {
  if (right <= left || bottom <= top) return;
  Add(Rect(left, top, right - left, bottom - top, "fill=\"" + Colour(colour) + "\"" + Blend(blend)));
}

void SvgCanvas::Frame(int left, int top, int right, int bottom, COLORREF colour, const char* blend) {
  if (right - left <= 2 || bottom - top <= 2) {
    Fill(left, top, right, bottom, colour, blend);
    return;
  }
  // The sides run only from top + 1 to bottom - 1, so no pixel is painted twice, which matters
  // when a blend mode is given.
  Fill(left, top, right, top + 1, colour, blend);
  Fill(left, bottom - 1, right, bottom, colour, blend);
  Fill(left, top + 1, left + 1, bottom - 1, colour, blend);
  Fill(right - 1, top + 1, right, bottom - 1, colour, blend);
}

void SvgCanvas::Line(int x0, int y0, int x1, int y1, COLORREF colour, int width, const char* blend) {
  width = std::max(width, 1);
  // One-pixel horizontal and vertical lines become rectangles without their end point. From x0 2
  // to x1 5 fills columns 2 to 4; from 5 to 2 fills columns 3 to 5.
  if (width == 1 && (x0 == x1 || y0 == y1)) {
    // The last pixel is not drawn.
    if (y0 == y1)
      Fill(std::min(x0, x1 + 1), y0, std::max(x0 + 1, x1), y0 + 1, colour, blend);
    else
      Fill(x0, std::min(y0, y1 + 1), x0 + 1, std::max(y0 + 1, y1), colour, blend);
    return;
  }
  // Any other line is stroked between pixel centres, hence the 0.5 added to each end.
  Add("<line x1=\"" + Number(x0 + 0.5) + "\" y1=\"" + Number(y0 + 0.5) + "\" x2=\"" + Number(x1 + 0.5) + "\" y2=\"" +
      Number(y1 + 0.5) + "\" stroke=\"" + Colour(colour) + "\" stroke-width=\"" + std::to_string(width) + "\"" +
      Blend(blend) + "/>");
}

void SvgCanvas::Edge(const RECT& r, bool raised, bool thick) {
  const COLORREF white = RGB(255, 255, 255), grey = RGB(128, 128, 128), black = RGB(0, 0, 0),
                 light = RGB(223, 223, 223);
  int l = r.left, t = r.top, rr = r.right, b = r.bottom;
  // One ring at the given inset. The top row stops one pixel short of the right and the left
  // column one short of the bottom, so those two corner pixels take the bottom-right colour.
  auto corner = [&](int inset, COLORREF topLeft, COLORREF bottomRight) {
    Fill(l + inset, t + inset, rr - inset - 1, t + inset + 1, topLeft);
    Fill(l + inset, t + inset + 1, l + inset + 1, b - inset - 1, topLeft);
    Fill(l + inset, b - inset - 1, rr - inset, b - inset, bottomRight);
    Fill(rr - inset - 1, t + inset, rr - inset, b - inset - 1, bottomRight);
  };
  if (!thick) {
    corner(0, raised ? white : grey, raised ? grey : white);
    return;
  }
  corner(0, raised ? white : grey, raised ? black : white);
  corner(1, raised ? light : black, raised ? grey : light);
}

void SvgCanvas::Text(int x, int y, const std::u16string& text, const TextLook& look, COLORREF colour,
                     const RECT* clip, int underline) {
  std::u16string shown;
  std::string xs;
  // at walks the cell positions and bytes counts code-page bytes before the current character.
  // markLeft stays -1 unless some character starts exactly at the underline offset.
  int at = x, bytes = 0, markLeft = -1, markRight = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size();
    int w = HalfWidth(c) ? look.height / 2 : look.height;
    if (bytes == underline) markLeft = at, markRight = at + w;
    bytes += Bytes(c, look.codePage);
    // Control characters below 0x20 are left out of the text but still take their cell, so later
    // characters keep their places.
    if (c >= 0x20 || pair) {
      shown += c;
      if (pair) shown += text[++i];
      // One x per shown character places each at its measured cell rather than at the font's own
      // advance.
      xs += (xs.empty() ? "" : " ") + std::to_string(at);
    }
    at += w;
  }
  std::string clipAttr;
  if (clip != nullptr) {
    // Each clipped text gets a clip path of its own; the counter is shared with BeginWindow, but
    // the "t" and "w" prefixes keep the ids apart.
    std::string id = "t" + std::to_string(++clips_);
    Add("<clipPath id=\"" + id + "\">" +
        Rect(clip->left, clip->top, std::max<LONG>(clip->right - clip->left, 0),
             std::max<LONG>(clip->bottom - clip->top, 0), "") +
        "</clipPath>");
    clipAttr = " clip-path=\"url(#" + id + ")\"";
  }
  if (!shown.empty()) {
    std::string look2 = std::string(" font-family=\"") + kFontFamily + "\" font-size=\"" + std::to_string(look.height) + "\"";
    if (look.bold) look2 += " font-weight=\"bold\"";
    if (look.italic) look2 += " font-style=\"italic\"";
    // The baseline lies kBaseline cell heights below y: y 10 with height 16 gives 23.76.
    Add("<text x=\"" + xs + "\" y=\"" + Number(y + kBaseline * look.height) + "\"" + look2 + " fill=\"" +
        Colour(colour) + "\" xml:space=\"preserve\"" + clipAttr + ">" + Escape(ToUtf8(shown)) + "</text>");
  }
  auto rule = [&](int left, int right, int top) {
    if (right <= left) return;
    std::string r = Rect(left, top, right - left, 1, "fill=\"" + Colour(colour) + "\"" + clipAttr);
    Add(r);
  };
  // Underline and strike-out span every cell from x to the end, control characters included. The
  // accelerator mark covers only its one cell.
  if (look.underline) rule(x, at, y + look.height - 1);
  if (look.strikeOut) rule(x, at, y + look.height / 2);
  if (markLeft >= 0) rule(markLeft, markRight, y + look.height - 1);
}

void SvgCanvas::Picture(int x, int y, const DrawPicture& picture, int sourceX, int sourceY, int width, int height,
                        const char* blend) {
  std::string uri = PngDataUri(picture, sourceX, sourceY, width, height);
  if (uri.empty()) return;
  // The part of the source that exists keeps its place.
  int dx = std::max(-sourceX, 0), dy = std::max(-sourceY, 0);
  int w = std::min(sourceX + width, picture.width) - std::max(sourceX, 0);
  int h = std::min(sourceY + height, picture.height) - std::max(sourceY, 0);
  Add("<image x=\"" + std::to_string(x + dx) + "\" y=\"" + std::to_string(y + dy) + "\" width=\"" + std::to_string(w) +
      "\" height=\"" + std::to_string(h) + "\" image-rendering=\"pixelated\" preserveAspectRatio=\"none\"" +
      Blend(blend) + " href=\"" + uri + "\"/>");
}

// The outer group clips in the parent's coordinates and the inner one moves the origin, so what
// follows draws from the window's own (0, 0).
void SvgCanvas::BeginWindow(const std::string& label, int x, int y, int width, int height) {
  std::string id = "w" + std::to_string(++clips_);
  Add("<clipPath id=\"" + id + "\">" + Rect(x, y, std::max(width, 0), std::max(height, 0), "") + "</clipPath>");
  Add("<g " + (label.empty() ? std::string() : label + " ") + "clip-path=\"url(#" + id + ")\">");
  ++depth_;
  Add("<g transform=\"translate(" + std::to_string(x) + " " + std::to_string(y) + ")\">");
  ++depth_;
}

// Closes both groups that BeginWindow opened, so the two calls must pair; the inner close gets two
// more spaces to match its depth.
void SvgCanvas::EndWindow() {
  depth_ -= 2;
  Add("  </g>");
  Add("</g>");
}

// out_ is moved out, so the canvas holds nothing afterwards.
std::string SvgCanvas::Finish() {
  out_ += "</svg>\n";
  return std::move(out_);
}

}  // namespace win::detail
