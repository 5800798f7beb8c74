/*
 * Reads a narrow SVG subset into an SvgPicture. Reader walks the text tag by tag with nextElement,
 * and the first svg element sets the picture's size. Each later rect, polygon or path becomes an
 * SvgShape, using Numbers to split coordinate lists and Style to turn fill, stroke and
 * stroke-width into a PathStyle. At flips coordinates to y up, so the svg element's height must be
 * known before any shape is read, and shapes met before it are dropped. A shape count and a
 * picture-wide segment count cap the work, and whatever was read before a cap or a cut-off tag is
 * kept.
 */
#include "host/io/SvgImport.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <string>

namespace host::io {

namespace {

// Bounds that keep a hostile file from making the host build a huge document.
constexpr size_t kMaxShapes = 100000;
// Segments are counted over the whole picture by room(), not per shape.
constexpr size_t kMaxSegments = 1000000;

using Attributes = std::map<std::string, std::string>;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A cursor over a number list in which spaces, tabs, line breaks and commas all separate values;
// path data, points, viewBox and length attributes all go through it.
class Numbers {
 public:
  explicit Numbers(std::string_view s) : s_(s) {}
  void skip() {
    while (i_ < s_.size() && (IsSpace(s_[i_]) || s_[i_] == ',')) ++i_;
  }
  bool next(double* v) {
    skip();
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    if (i_ < s_.size() && s_[i_] == '+') ++i_;
    auto [end, ec] = std::from_chars(s_.data() + i_, s_.data() + s_.size(), *v);
    // Out-of-range values and the inf and nan that from_chars accepts are refused, and the
    // position is not moved past the bad text.
    if (ec != std::errc() || !std::isfinite(*v)) return false;
    i_ = static_cast<size_t>(end - s_.data());
    return true;
  }
  // The next command letter, or 0 at the end; numbers that follow without one repeat the last.
  char command() {
    skip();
    if (i_ >= s_.size()) return 0;
    char c = s_[i_];
    if (std::isalpha(static_cast<unsigned char>(c))) {
      ++i_;
      return c;
    }
    // A space means no letter is here, so a number follows; the position stays on it so next()
    // reads it.
    return ' ';
  }
  bool done() {
    skip();
    return i_ >= s_.size();
  }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

// A length attribute: a number with an optional unit that is ignored (user units are points).
std::optional<double> Length(const Attributes& a, const char* name) {
  auto it = a.find(name);
  if (it == a.end()) return std::nullopt;
  double v = 0;
  Numbers n(it->second);
  // Only the leading number is read, so "12px" gives 12 and "50%" gives 50; an attribute with no
  // leading number counts as absent.
  if (!n.next(&v)) return std::nullopt;
  return v;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "#rrggbb" or "device-cmyk(c, m, y, k)"; false for "none" or anything unread.
bool Paint(const std::string& text, FxColor* color) {
  *color = FxColor{};
  // Every colour gets an identity matrix, including when the text is refused.
  color->matrix = {1, 0, 0, 1, 0, 0};
  // Only the six-digit form is read, so "#fff" is refused. Example: "#ff8000" gives red 255/255 =
  // 1, green 128/255 ≈ 0.502, blue 0.
  if (text.size() == 7 && text[0] == '#') {
    double rgb[3];
    for (int k = 0; k < 3; ++k) {
      int hi = Hex(text[1 + 2 * k]), lo = Hex(text[2 + 2 * k]);
      if (hi < 0 || lo < 0) return false;
      rgb[k] = (hi * 16 + lo) / 255.0;
    }
    color->kind = kThreeColor;
    color->red = rgb[0], color->green = rgb[1], color->blue = rgb[2];
    return true;
  }
  constexpr std::string_view prefix = "device-cmyk(";
  // Exactly four numbers must sit between the parentheses; they are taken as written, with no
  // clamping to 0..1.
  if (text.compare(0, prefix.size(), prefix) == 0 && text.back() == ')') {
    Numbers n(std::string_view(text).substr(prefix.size(), text.size() - prefix.size() - 1));
    double v[4];
    for (double& x : v)
      if (!n.next(&x)) return false;
    if (!n.done()) return false;
    color->kind = kFourColor;
    color->cyan = v[0], color->magenta = v[1], color->yellow = v[2], color->black = v[3];
    return true;
  }
  return false;
}

PathStyle Style(const Attributes& a) {
  PathStyle s{};
  // Stroke width 1 and miter limit 4 are SVG's defaults; with no stroke attribute, strokePaint
  // keeps its zero value and nothing is stroked.
  s.fill.color.matrix = s.stroke.color.matrix = {1, 0, 0, 1, 0, 0};
  s.stroke.width = 1;
  s.stroke.miterLimit = 4;
  auto fill = a.find("fill");
  if (fill == a.end()) {
    // SVG fills black by default.
    s.fillPaint = 1;
    s.fill.color.kind = kThreeColor;
  } else {
    // A fill that Paint refuses, such as "none" or "#fff", turns filling off.
    s.fillPaint = Paint(fill->second, &s.fill.color);
  }
  if (auto stroke = a.find("stroke"); stroke != a.end()) s.strokePaint = Paint(stroke->second, &s.stroke.color);
  if (auto w = Length(a, "stroke-width")) s.stroke.width = *w;
  return s;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : t_(text) {}

  std::optional<SvgPicture> run() {
    std::string name;
    Attributes attrs;
    bool inSvg = false;
    while (nextElement(&name, &attrs)) {
      if (name == "svg") {
        // Only the first svg element sets the size; a nested one is passed over while its children
        // are still read.
        if (inSvg) continue;
        inSvg = true;
        double w = Length(attrs, "width").value_or(0), h = Length(attrs, "height").value_or(0);
        // When width or height is missing or not positive, next() writes the viewBox's third and
        // fourth numbers into w and h.
        if ((w <= 0 || h <= 0) && attrs.count("viewBox")) {
          Numbers n(attrs["viewBox"]);
          double x, y;
          if (n.next(&x) && n.next(&y) && n.next(&w) && n.next(&h)) {
          }
        }
        // !(w > 0) also refuses NaN; a picture without a positive size yields nothing rather than
        // an empty picture.
        if (!(w > 0) || !(h > 0)) return std::nullopt;
        pic_.width = w;
        pic_.height = h;
      } else if (inSvg && pic_.shapes.size() < kMaxShapes) {
        if (name == "rect") rect(attrs);
        else if (name == "polygon") polygon(attrs);
        else if (name == "path") path(attrs);
      }
    }
    if (!inSvg) return std::nullopt;
    return pic_;
  }

 private:
  // SVG's y grows downward, so subtracting from the height puts the origin at the bottom-left.
  // With height 100, (10, 20) becomes (10, 80).
  RealPoint At(double x, double y) const { return {x, pic_.height - y}; }

  // Both handles lie on the point itself, so the lines to and from it are straight.
  static PathSegment Corner(RealPoint p) { return {p, p, p, 1}; }

  // Charges the picture-wide budget before anything is added; once the total would pass
  // kMaxSegments, every later request is refused.
  bool room(size_t more) {
    if (segments_ + more > kMaxSegments) return false;
    segments_ += more;
    return true;
  }

  void add(SvgShape shape) {
    if (!shape.subpaths.empty()) pic_.shapes.push_back(std::move(shape));
  }

  void rect(const Attributes& a) {
    double x = Length(a, "x").value_or(0), y = Length(a, "y").value_or(0);
    double w = Length(a, "width").value_or(0), h = Length(a, "height").value_or(0);
    if (!(w > 0) || !(h > 0) || !room(4)) return;
    SvgShape s;
    s.style = Style(a);
    // The corners start at the SVG bottom-left and go up the left side. With picture height 100,
    // x=10 y=20 w=30 h=40 gives (10, 40), (10, 80), (40, 80), (40, 40).
    s.subpaths.push_back({{Corner(At(x, y + h)), Corner(At(x, y)), Corner(At(x + w, y)), Corner(At(x + w, y + h))}, true});
    add(std::move(s));
  }

  void polygon(const Attributes& a) {
    auto it = a.find("points");
    if (it == a.end()) return;
    Numbers n(it->second);
    SvgSubpath sub{{}, true};
    double x, y;
    // Numbers are read in pairs; a lone trailing number is left unread.
    while (n.next(&x) && n.next(&y)) {
      if (!room(1)) return;
      sub.segments.push_back(Corner(At(x, y)));
    }
    // Fewer than two points draws nothing, so no shape is made.
    if (sub.segments.size() < 2) return;
    SvgShape s;
    s.style = Style(a);
    s.subpaths.push_back(std::move(sub));
    add(std::move(s));
  }

  void path(const Attributes& a) {
    auto it = a.find("d");
    if (it == a.end()) return;
    Numbers n(it->second);
    SvgShape s;
    s.style = Style(a);
    SvgSubpath* cur = nullptr;
    char last = 0;
    // Only absolute commands are read. The first token that cannot be used ends the path and keeps
    // every subpath built so far.
    for (;;) {
      char c = n.command();
      if (c == 0) break;
      if (c == ' ') {
        // Pairs after an M continue as L.
        if (last == 'M') c = 'L';
        else if (last == 'L' || last == 'C') c = last;
        else break;
      }
      if (c == 'M') {
        double x, y;
        // Each M starts a new subpath. cur is taken again after the push_back because growing the
        // vector can move its elements.
        if (!n.next(&x) || !n.next(&y) || !room(1)) break;
        s.subpaths.push_back({{Corner(At(x, y))}, false});
        cur = &s.subpaths.back();
      } else if (c == 'L' && cur) {
        double x, y;
        if (!n.next(&x) || !n.next(&y) || !room(1)) break;
        cur->segments.push_back(Corner(At(x, y)));
      } else if (c == 'C' && cur) {
        double v[6];
        bool ok = true;
        for (double& x : v) ok = ok && n.next(&x);
        if (!ok || !room(1)) break;
        // A curve's first control point becomes the out handle of the point it leaves, and that
        // point stops being a corner. The new end point gets the second control point as its in
        // handle.
        cur->segments.back().out = At(v[0], v[1]);
        cur->segments.back().corner = 0;
        cur->segments.push_back({At(v[4], v[5]), At(v[2], v[3]), At(v[4], v[5]), 0});
      } else if (c == 'Z' || c == 'z') {
        if (!cur) break;
        cur->closed = true;
        // A closing curve that ends on the first point gives that point its in handle.
        auto& segs = cur->segments;
        // Example: "M 0 0 C 10 0 10 10 0 0 Z" ends on its start. The duplicate end point is
        // dropped, and its in handle moves to the first point.
        if (segs.size() > 1 && segs.back().p.h == segs.front().p.h && segs.back().p.v == segs.front().p.v) {
          segs.front().in = segs.back().in;
          segs.pop_back();
        }
        // After Z a new M is needed; an L or C without one ends the path.
        cur = nullptr;
      } else {
        break;  // relative and other commands are outside what is read
      }
      last = c;
    }
    // A subpath of one point draws nothing.
    std::erase_if(s.subpaths, [](const SvgSubpath& sub) { return sub.segments.size() < 2; });
    add(std::move(s));
  }

  // The next start or empty element tag; false at the end of the text.
  bool nextElement(std::string* name, Attributes* attrs) {
    while (i_ < t_.size()) {
      size_t lt = t_.find('<', i_);
      if (lt == std::string_view::npos) break;
      i_ = lt + 1;
      // Comments are skipped whole because they may hold '<' or '>'; a comment left open swallows
      // the rest of the text.
      if (t_.compare(i_, 3, "!--") == 0) {
        size_t end = t_.find("-->", i_ + 3);
        i_ = end == std::string_view::npos ? t_.size() : end + 3;
        continue;
      }
      // Processing instructions, declarations and end tags are skipped to their '>', so only start
      // and empty tags reach the caller.
      if (i_ < t_.size() && (t_[i_] == '?' || t_[i_] == '!' || t_[i_] == '/')) {
        size_t end = t_.find('>', i_);
        i_ = end == std::string_view::npos ? t_.size() : end + 1;
        continue;
      }
      name->clear();
      attrs->clear();
      while (i_ < t_.size() && !IsSpace(t_[i_]) && t_[i_] != '>' && t_[i_] != '/') name->push_back(t_[i_++]);
      for (;;) {
        while (i_ < t_.size() && IsSpace(t_[i_])) ++i_;
        // A tag cut off at the end of the text ends the reading.
        if (i_ >= t_.size()) return false;
        if (t_[i_] == '>') {
          ++i_;
          break;
        }
        // The '/' of an empty element tag is stepped over, so <rect .../> reads like <rect ...>.
        if (t_[i_] == '/') {
          ++i_;
          continue;
        }
        std::string key;
        while (i_ < t_.size() && !IsSpace(t_[i_]) && t_[i_] != '=' && t_[i_] != '>' && t_[i_] != '/') key.push_back(t_[i_++]);
        while (i_ < t_.size() && IsSpace(t_[i_])) ++i_;
        // A repeated attribute keeps its last value, and a name without '=' is stored with an
        // empty value.
        std::string value;
        if (i_ < t_.size() && t_[i_] == '=') {
          ++i_;
          while (i_ < t_.size() && IsSpace(t_[i_])) ++i_;
          // Quoted values are taken verbatim up to the matching quote, with no entity decoding; an
          // unclosed quote ends the reading.
          if (i_ < t_.size() && (t_[i_] == '"' || t_[i_] == '\'')) {
            char q = t_[i_++];
            size_t end = t_.find(q, i_);
            if (end == std::string_view::npos) return false;
            value = std::string(t_.substr(i_, end - i_));
            i_ = end + 1;
          } else {
            while (i_ < t_.size() && !IsSpace(t_[i_]) && t_[i_] != '>') value.push_back(t_[i_++]);
          }
        }
        if (key.empty()) {
          ++i_;
          continue;
        }
        (*attrs)[key] = value;
      }
      return true;
    }
    return false;
  }

  // t_ is a view, so the text given to ReadSvg must outlive the Reader; i_ is the read position
  // kept across nextElement calls.
  std::string_view t_;
  size_t i_ = 0;
  size_t segments_ = 0;
  SvgPicture pic_;
};

}  // namespace

// Each call builds a fresh Reader, so the caps apply per document.
std::optional<SvgPicture> ReadSvg(std::string_view text) { return Reader(text).run(); }

}  // namespace host::io
