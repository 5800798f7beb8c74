#include "host/io/SvgExport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <variant>

#include "host/core/Text.h"
#include "host/doc/Bounds.h"
#include "host/doc/Geometry.h"
#include "host/doc/TextLayout.h"
#include "host/io/Base64.h"
#include "host/io/PngHeader.h"
#include "host/io/SandboxFile.h"
#include "win/io/OutputFile.h"

namespace host::io {

using namespace host::doc;

namespace {

// Text for XML: valid UTF-8, markup characters escaped, characters XML forbids dropped.
std::string escape(const std::string& raw) {
  // Text that is UTF-8 already (all of it but the odd title or tag) is not converted twice.
  const std::string clean = host::ValidUtf8(raw) ? raw : host::Utf16ToUtf8(host::Utf8ToUtf16(raw));
  std::string out;
  out.reserve(clean.size());
  for (char c : clean) {
    unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (u < 0x20 && c != '\t') break;
        out += c;
    }
  }
  return out;
}

// Up to three decimals, without trailing zeros; -0 is 0.
void appendNumber(std::string& out, Real v) {
  if (!std::isfinite(v)) v = 0;
  char buf[400];  // room for the whole digits of the largest double
  char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3).ptr;
  while (end > buf && end[-1] == '0') --end;
  if (end > buf && end[-1] == '.') --end;
  if (end - buf == 2 && buf[0] == '-' && buf[1] == '0') {
    out += '0';
    return;
  }
  out.append(buf, end);
}

std::string number(Real v) {
  std::string s;
  appendNumber(s, v);
  return s;
}

int channel(Real v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

std::string rgb(Real r, Real g, Real b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", channel(r), channel(g), channel(b));
  return buf;
}

// CMYK is shown as RGB: each channel (1 - ink)(1 - black).
std::string paint(const FxColor& c) {
  switch (c.kind) {
    case kGrayColor: return rgb(1 - c.gray, 1 - c.gray, 1 - c.gray);
    case kFourColor:
      return rgb((1 - c.cyan) * (1 - c.black), (1 - c.magenta) * (1 - c.black), (1 - c.yellow) * (1 - c.black));
    case kThreeColor: return rgb(c.red, c.green, c.blue);
    case kCustomColor: {
      // A spot is shown by its definition, lightened toward white by the tint (0 is the full
      // colour, 1 white); one without a definition as black ink.
      const Real t = 1 - c.tint;
      const CustomColorEntry* e = documents().customColor(handleValue(c.custom));
      if (!e) return rgb(1 - t, 1 - t, 1 - t);
      const CustomColor& d = e->color;
      if (d.kind == kCustomThreeColor)
        return rgb(1 - t * (1 - d.red), 1 - t * (1 - d.green), 1 - t * (1 - d.blue));
      return rgb((1 - t * d.cyan) * (1 - t * d.black), (1 - t * d.magenta) * (1 - t * d.black),
                 (1 - t * d.yellow) * (1 - t * d.black));
    }
    case kPatternColor:
    case kGradientColor: return "#808080";
    default: return "none";
  }
}

// Writes the picture to sink as it goes (the text of one top-level art at a time), or keeps it
// whole when there is no sink.
class Writer {
 public:
  explicit Writer(const Document& doc, std::ostream* sink = nullptr) : doc_(doc), sink_(sink) {}

  std::string run() {
    const RealRect& b = doc_.artboard;
    Real w = std::fabs(b.right - b.left), h = std::fabs(b.top - b.bottom);
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
            number(w) + "\" height=\"" + number(h) + "\" viewBox=\"0 0 " + number(w) + " " + number(h) + "\">\n";
    // The topmost layer is painted last.
    for (auto it = doc_.layers.rbegin(); it != doc_.layers.rend(); ++it) {
      const Layer& l = **it;
      out_ += "<g class=\"layer\" data-title=\"" + escape(l.title) + "\"";
      if (!l.visible) out_ += " display=\"none\"";
      out_ += ">\n";
      for (auto c = l.group->children.rbegin(); c != l.group->children.rend(); ++c) {
        art(**c);
        flush();
      }
      out_ += "</g>\n";
    }
    out_ += "</svg>\n";
    flush();
    return std::move(out_);
  }

 private:
  std::string x(Real v) const { return number(v - doc_.artboard.left); }
  std::string y(Real v) const { return number(doc_.artboard.top - v); }
  void appendPt(std::string& out, RealPoint p) const {
    appendNumber(out, p.h - doc_.artboard.left);
    out += ' ';
    appendNumber(out, doc_.artboard.top - p.v);
  }
  std::string pt(RealPoint p) const {
    std::string s;
    appendPt(s, p);
    return s;
  }

  void children(const Art& group) {
    for (auto it = group.children.rbegin(); it != group.children.rend(); ++it) art(**it);
  }

  void appendPathData(std::string& d, const Art& a) const {
    const auto& s = a.segments;
    if (s.empty()) return;
    d += 'M';
    appendPt(d, s[0].p);
    auto curve = [&](const PathSegment& p, const PathSegment& q) {
      d += " C";
      appendPt(d, p.out);
      d += ' ';
      appendPt(d, q.in);
      d += ' ';
      appendPt(d, q.p);
    };
    for (size_t i = 1; i < s.size(); ++i) curve(s[i - 1], s[i]);
    if (a.closed) {
      if (s.size() > 1) curve(s.back(), s.front());
      d += " Z";
    }
  }
  std::string pathData(const Art& a) const {
    std::string d;
    appendPathData(d, a);
    return d;
  }

  // A gradient paint as an SVG gradient written ahead of its user: its ramp from the origin along
  // the angle for the length, through the paint's matrix, with the stops in their order.
  std::string gradient(const FxColor& c) {
    const GradientEntry* g = documents().gradient(handleValue(c.gradient));
    if (!g || g->stops.empty()) return "#808080";
    const std::string id = "gradient" + std::to_string(++gradients_);
    const Real rad = c.gradientAngle * 3.14159265358979323846 / 180;
    const RealPoint from = apply(c.matrix, c.gradientOrigin);
    const RealPoint to = apply(c.matrix, {c.gradientOrigin.h + c.gradientLength * std::cos(rad),
                                          c.gradientOrigin.v + c.gradientLength * std::sin(rad)});
    if (g->type == kRadialGradient) {
      out_ += "<radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" + x(from.h) + "\" cy=\"" +
              y(from.v) + "\" r=\"" + number(std::hypot(to.h - from.h, to.v - from.v)) + "\"";
      if (c.highlightLength != 0) {
        // The highlight is where the ramp starts: along its angle, a fraction of the length out.
        const Real h = c.highlightAngle * 3.14159265358979323846 / 180;
        const Real out = std::clamp(c.highlightLength, -0.99, 0.99) * c.gradientLength;
        const RealPoint focus =
            apply(c.matrix, {c.gradientOrigin.h + out * std::cos(h), c.gradientOrigin.v + out * std::sin(h)});
        out_ += " fx=\"" + x(focus.h) + "\" fy=\"" + y(focus.v) + "\"";
      }
      out_ += ">\n";
    } else {
      out_ += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + x(from.h) + "\" y1=\"" +
              y(from.v) + "\" x2=\"" + x(to.h) + "\" y2=\"" + y(to.v) + "\">\n";
    }
    for (const GradientStop& stop : g->stops) {
      out_ += "<stop offset=\"" + number(std::clamp(stop.rampPoint / 100, 0.0, 1.0)) + "\" stop-color=\"" +
              paint(stop.color) + "\"";
      if (stop.opacity < 1) out_ += " stop-opacity=\"" + number(stop.opacity) + "\"";
      out_ += "/>\n";
    }
    out_ += g->type == kRadialGradient ? "</radialGradient>\n" : "</linearGradient>\n";
    return "url(#" + id + ")";
  }

  // A pattern paint as an SVG pattern written ahead of its user: one tile of the pattern's art
  // over the art's bounds, moved by the paint's matrix. A pattern drawn inside itself is gray.
  std::string pattern(const FxColor& c) {
    const PatternEntry* p = documents().pattern(handleValue(c.pattern));
    if (!p || !p->art || inPattern_.count(p)) return "#808080";
    const RealRect tile = artBounds(*p->art);
    if (!(tile.right > tile.left) || !(tile.top > tile.bottom)) return "#808080";
    const std::string id = "pattern" + std::to_string(++patterns_);
    const RealMatrix& m = c.matrix;
    const Real l = doc_.artboard.left, t = doc_.artboard.top;
    out_ += "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" x=\"" + x(tile.left) + "\" y=\"" +
            y(tile.top) + "\" width=\"" + number(tile.right - tile.left) + "\" height=\"" +
            number(tile.top - tile.bottom) + "\" patternTransform=\"matrix(" + number(m.a) + " " + number(-m.b) + " " +
            number(-m.c) + " " + number(m.d) + " " + number(m.a * l + m.c * t + m.tx - l) + " " +
            number(t - m.b * l - m.d * t - m.ty) + ")\">\n";
    // The tile's contents are laid out from the tile's corner.
    out_ += "<g transform=\"translate(" + number(-(tile.left - l)) + " " + number(-(t - tile.top)) + ")\">\n";
    inPattern_.insert(p);
    art(*p->art);
    inPattern_.erase(p);
    out_ += "</g>\n</pattern>\n";
    return "url(#" + id + ")";
  }

  std::string fillOf(const FxColor& c) {
    if (c.kind == kGradientColor) return gradient(c);
    if (c.kind == kPatternColor) return pattern(c);
    return paint(c);
  }

  // Writes the gradients the style uses, and gives its attributes.
  std::string styleAttrs(const PathStyle& st) {
    std::string s = " fill=\"" + (st.fillPaint ? fillOf(st.fill.color) : std::string("none")) + "\"";
    if (st.evenodd) s += " fill-rule=\"evenodd\"";
    if (st.strokePaint && st.stroke.color.kind != kNoColor) {
      s += " stroke=\"" + fillOf(st.stroke.color) + "\" stroke-width=\"" + number(st.stroke.width) + "\"";
      if (st.stroke.dash.length > 0) {
        s += " stroke-dasharray=\"";
        for (int i = 0; i < st.stroke.dash.length && i < kMaxDashComponents; ++i)
          s += (i ? " " : "") + number(st.stroke.dash.array[i]);
        s += "\"";
      }
    }
    return s;
  }

  std::string compoundData(const Art& a) const {
    std::string d;
    for (auto it = a.children.rbegin(); it != a.children.rend(); ++it)
      if ((*it)->type == kPathArt) d += (d.empty() ? "" : " ") + pathData(**it);
    return d;
  }

  // A clipping group: its clipping paths (those whose style says so, else the frontmost path)
  // become a clip path and are not painted; the rest is drawn through it. False when the group
  // holds no path to clip with.
  bool clipGroup(const Art& a) {
    auto clipsWith = [](const Art* c) { return (c->type == kPathArt || c->type == kCompoundPathArt) && c->style->clip; };
    std::vector<const Art*> clips;
    for (const Art* c : a.children)
      if (clipsWith(c)) clips.push_back(c);
    if (clips.empty() && !a.children.empty() &&
        (a.children[0]->type == kPathArt || a.children[0]->type == kCompoundPathArt))
      clips.push_back(a.children[0]);
    if (clips.empty()) return false;
    const std::string id = "clip" + std::to_string(++clips_);
    out_ += "<clipPath id=\"" + id + "\">\n";
    for (const Art* c : clips) {
      const std::string d = c->type == kPathArt ? pathData(*c) : compoundData(*c);
      if (d.empty()) continue;
      out_ += "<path d=\"" + d + "\"" + (c->style->evenodd ? " clip-rule=\"evenodd\"" : "") + "/>\n";
    }
    out_ += "</clipPath>\n";
    out_ += "<g clip-path=\"url(#" + id + ")\"" + opacity(a) + ">\n";
    for (auto it = a.children.rbegin(); it != a.children.rend(); ++it)
      if (std::find(clips.begin(), clips.end(), *it) == clips.end()) art(**it);
    out_ += "</g>\n";
    return true;
  }

  static std::string opacity(const Art& a) {
    return a.blend->opacity < 1 ? " opacity=\"" + number(a.blend->opacity) + "\"" : std::string();
  }

  void art(const Art& a) {
    if (a.hidden) return;
    switch (a.type) {
      case kGroupArt:
        if (a.clipped && clipGroup(a)) break;
        out_ += "<g" + opacity(a) + ">\n";
        children(a);
        out_ += "</g>\n";
        break;
      case kCompoundPathArt: {
        const std::string d = compoundData(a);
        if (!d.empty()) {
          const std::string attrs = styleAttrs(a.style);
          out_ += "<path d=\"" + d + "\"" + attrs + opacity(a) + "/>\n";
        }
        break;
      }
      case kPathArt:
        if (!a.guide && !a.segments.empty()) {
          const std::string attrs = styleAttrs(a.style);
          out_ += "<path d=\"";
          appendPathData(out_, a);
          out_ += '"';
          out_ += attrs;
          out_ += opacity(a);
          out_ += "/>\n";
        }
        break;
      case kTextFrameArt: text(a); break;
      case kPlacedArt:
      case kRasterArt: image(a); break;
      case kPluginArt:
        if (const Art* shown = shownPluginArt(a)) art(*shown);
        break;
      case kMeshArt: mesh(a); break;
      default: break;
    }
  }

  // The image with its matrix; the bytes are the art's own (embedded) or the linked file's. A gray
  // box stands for bytes that are neither PNG nor SVG (or a file that cannot be read).
  void image(const Art& a) {
    const RealRect& n = a.placed->natural;
    const RealMatrix& m = a.placed->matrix;
    const RealRect& b = doc_.artboard;
    std::string bytes = a.placed->image;
    if (bytes.empty() && !a.placed->file.empty()) bytes = ReadSandboxFile(a.placed->file).value_or("");
    const char* mime = LooksLikePng(bytes)                         ? "image/png"
                       : bytes.find("<svg") != std::string::npos ? "image/svg+xml"
                                                                 : nullptr;
    std::string placement = " x=\"0\" y=\"0\" width=\"" + number(n.right - n.left) + "\" height=\"" +
                            number(n.top - n.bottom) + "\" transform=\"matrix(" + number(m.a) + " " + number(-m.b) +
                            " " + number(-m.c) + " " + number(m.d) + " " +
                            number(m.a * n.left + m.c * n.top + m.tx - b.left) + " " +
                            number(b.top - m.b * n.left - m.d * n.top - m.ty) + ")\"";
    if (!mime) {
      out_ += "<rect" + placement + " fill=\"#c0c0c0\" stroke=\"#808080\" stroke-width=\"0.5\"/>\n";
      return;
    }
    out_ += "<image" + placement + " preserveAspectRatio=\"none\" xlink:href=\"data:" + mime + ";base64," +
            Base64Encode(bytes) + "\"/>\n";
  }

  // Each patch as a quadrilateral in the colour of its first corner.
  void mesh(const Art& a) {
    const MeshData& m = *a.mesh;
    if (m.nodes.size() != static_cast<size_t>(m.i + 1) * static_cast<size_t>(m.j + 1)) return;
    auto node = [&](int32_t i, int32_t j) -> const MeshNode& {
      return m.nodes[static_cast<size_t>(i) * static_cast<size_t>(m.j + 1) + static_cast<size_t>(j)];
    };
    out_ += "<g class=\"mesh\">\n";
    for (int32_t i = 0; i < m.i; ++i)
      for (int32_t j = 0; j < m.j; ++j)
        out_ += "<path d=\"M" + pt(node(i, j).point) + " L" + pt(node(i, j + 1).point) + " L" +
                pt(node(i + 1, j + 1).point) + " L" + pt(node(i + 1, j).point) + " Z\" fill=\"" +
                paint(node(i, j).color) + "\"/>\n";
    out_ += "</g>\n";
  }

  template <class T>
  static T feature(const FeatureSet& f, int32_t id, T fallback) {
    if (const FeatureValue* v = f.find(id))
      if (auto p = std::get_if<T>(v)) return *p;
    return fallback;
  }

  // The font's installed face, then a generic family of the same fixed pitch, and its weight.
  // Kept per font: every glyph run names one.
  const std::string& face(const Font* font) {
    for (const auto& [f, look] : faces_)
      if (f == font) return look;
    std::string look = "font-family=\"";
    look += !font || font->face.empty() ? "monospace" : escape(font->face) + ", monospace";
    look += font && font->bold ? "\" font-weight=\"bold\"" : "\"";
    faces_.emplace_back(font, std::move(look));
    return faces_.back().second;
  }

  void text(const Art& a) {
    FrameLayout fl = layoutFrame(a);
    const std::u16string& s = a.text->thread->story->text();
    for (const auto& line : fl.lines)
      for (const auto& r : line.runs) {
        std::u16string chars = s.substr(static_cast<size_t>(r.start), static_cast<size_t>(r.end - r.start));
        if (chars.empty() || chars[0] < 0x20) continue;
        Real size = feature<Real>(r.features, kCharSize, 12);
        // A vertical glyph's origin is the top of its box on the column's centre line;
        // SVG places upright glyphs by their left baseline point.
        bool vertical = a.text->orientation == kVerticalText;
        std::string xs, ys;
        for (const RealPoint& o : r.origins) {
          if (!xs.empty()) xs += ' ', ys += ' ';
          appendNumber(xs, (vertical ? o.h - size / 2 : o.h) - doc_.artboard.left);
          appendNumber(ys, doc_.artboard.top - (vertical ? o.v - 0.88 * size : o.v));
        }
        const Font* font = doc_.store().config.font(feature<uint64_t>(r.features, kCharFont, 0));
        bool filled = feature<bool>(r.features, kCharFill, true);
        FxColor fill = feature<SharedColor>(r.features, kCharFillColor, SharedColor(FxColor{})).get();
        const std::string look = face(font) + " font-size=\"" + number(size) + "\" fill=\"" +
                                 (filled ? paint(fill) : std::string("none")) + "\"";
        Real hs = feature<Real>(r.features, kCharHorizontalScale, 1);
        Real vs = feature<Real>(r.features, kCharVerticalScale, 1);
        // A column of glyphs is written glyph by glyph too: viewers set one text's glyphs in a row.
        if (hs == 1 && vs == 1 && !vertical) {
          // Each blank has its own x: a viewer that dropped a leading or trailing blank, or joined
          // two, would give the later glyphs their neighbours' places.
          const bool keepBlanks =
              chars.front() == u' ' || chars.back() == u' ' || chars.find(u"  ") != std::u16string::npos;
          out_ += "<text x=\"" + xs + "\" y=\"" + ys + "\" " + look + (keepBlanks ? " xml:space=\"preserve\">" : ">") +
                  escape(host::Utf16ToUtf8(chars)) + "</text>\n";
          continue;
        }
        // Glyphs one by one, each scaled about its own origin; a vertical glyph's box narrows
        // about the column's centre line.
        size_t k = 0;
        for (size_t u = 0; u < chars.size() && k < r.origins.size(); ++k) {
          size_t len = (chars[u] >= 0xD800 && chars[u] <= 0xDBFF && u + 1 < chars.size()) ? 2 : 1;
          const RealPoint& o = r.origins[k];
          Real gx = vertical ? o.h - hs * size / 2 : o.h;
          Real gy = vertical ? o.v - vs * 0.88 * size : o.v;
          out_ += "<text transform=\"translate(" + x(gx) + " " + y(gy) + ") scale(" + number(hs) + " " + number(vs) +
                  ")\" " + look + ">" + escape(host::Utf16ToUtf8(chars.substr(u, len))) + "</text>\n";
          u += len;
        }
      }
  }

  void flush() {
    if (sink_ == nullptr) return;
    sink_->write(out_.data(), static_cast<std::streamsize>(out_.size()));
    out_.clear();
  }

  const Document& doc_;
  std::ostream* sink_;
  std::string out_;
  int gradients_ = 0, patterns_ = 0, clips_ = 0;
  std::set<const PatternEntry*> inPattern_;
  std::vector<std::pair<const Font*, std::string>> faces_;
};

}  // namespace

std::string ExportSvg(const Document& doc) { return Writer(doc).run(); }

void ExportSvg(const Document& doc, std::ostream& out) { Writer(doc, &out).run(); }

bool ExportSvgFile(const Document& doc, const std::filesystem::path& file, std::string* error) {
  return win::io::WriteOutputFile(file, error, [&](std::ostream& out) { ExportSvg(doc, out); });
}

}  // namespace host::io
