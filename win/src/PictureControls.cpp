// The built-in controls in the classic grey look, from what each control holds.

#include "PictureControls.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "GdiState.h"
#include "PictureGdi.h"

namespace win::detail {
namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kHighlight = RGB(0, 0, 128);
constexpr COLORREF kGrid = RGB(192, 192, 192);
constexpr int kScrollWidth = 16;
constexpr int kHeaderHeight = 20;
constexpr int kRowHeight = 16;

int Width(const Window& w) { return static_cast<int>(w.rect.right - w.rect.left); }
int Height(const Window& w) { return static_cast<int>(w.rect.bottom - w.rect.top); }
bool Disabled(const Window& w) { return (w.style & WS_DISABLED) != 0; }

// The text without its "&" marks ("&&" is one "&"); mark: the byte offset of the marked
// character in the font's code page, -1 none.
std::u16string WithoutPrefix(const std::u16string& text, UINT codePage, int* mark) {
  std::u16string out;
  int bytes = 0;
  *mark = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != u'&') *mark = bytes;
    }
    out += text[i];
    bytes += text[i] < 0x80 || codePage == 0 || (codePage == 932 && text[i] >= 0xFF61 && text[i] <= 0xFF9F) ? 1 : 2;
  }
  return out;
}

// Lines at LF (a CR is dropped); with wrap, a line breaks before a word or a double-byte
// character that would pass the width.
std::vector<std::u16string> Lines(const std::u16string& text, int height, int width, bool wrap) {
  std::vector<std::u16string> lines(1);
  int used = 0;
  std::size_t wordStart = 0;  // where the current line's last word began
  for (char16_t c : text) {
    if (c == u'\r') continue;
    if (c == u'\n') {
      lines.emplace_back();
      used = 0;
      wordStart = 0;
      continue;
    }
    std::u16string& line = lines.back();
    int w = SvgCanvas::TextWidth(std::u16string(1, c), height);
    if (wrap && used + w > width && !line.empty() && c != u' ') {
      bool single = c < 0x80;
      std::size_t cut = single && wordStart > 0 ? wordStart : line.size();
      std::u16string rest = line.substr(cut);
      line.erase(cut);
      while (!line.empty() && line.back() == u' ') line.pop_back();
      lines.push_back(rest);
      used = SvgCanvas::TextWidth(rest, height);
      wordStart = 0;
    }
    std::u16string& now = lines.back();
    if (c >= 0x80 || (c != u' ' && (now.empty() || now.back() == u' ' || now.back() >= 0x80))) wordStart = now.size();
    now += c;
    used += w;
  }
  return lines;
}

void ScrollBar(SvgCanvas& svg, const Window& w, int right, int top, int bottom, int minimum, int maximum,
               int position, int page) {
  int left = right - kScrollWidth;
  svg.Fill(left, top, right, bottom, RGB(224, 224, 224));
  auto arrow = [&](int y, bool up) {
    RECT box{left, y, right, y + kScrollWidth};
    svg.Fill(box.left, box.top, box.right, box.bottom, kFace);
    svg.Edge(box, true, true);
    int cx = left + kScrollWidth / 2, cy = y + kScrollWidth / 2;
    COLORREF c = Disabled(w) || maximum <= minimum ? kShadow : kBlack;
    for (int i = 0; i < 4; ++i) {
      int row = up ? cy - 2 + i : cy + 1 - i;
      svg.Fill(cx - i, row, cx + i + 1, row + 1, c);
    }
  };
  arrow(top, true);
  arrow(bottom - kScrollWidth, false);
  int track = bottom - top - 2 * kScrollWidth;
  if (maximum > minimum && track > kScrollWidth) {
    int range = maximum - minimum + 1;
    int thumb = std::clamp(page > 0 ? track * page / (range + page) : kScrollWidth, kScrollWidth / 2, track);
    int y = top + kScrollWidth + (track - thumb) * (position - minimum) / std::max(range - 1, 1);
    RECT box{left, y, right, y + thumb};
    svg.Fill(box.left, box.top, box.right, box.bottom, kFace);
    svg.Edge(box, true, true);
  }
}

void CenteredText(SvgCanvas& svg, const RECT& r, const std::u16string& caption, const TextLook& look, COLORREF colour,
                  UINT align) {
  int mark = -1;
  std::u16string text = WithoutPrefix(caption, look.codePage, &mark);
  int width = SvgCanvas::TextWidth(text, look.height);
  int x = align == SS_CENTER ? (r.left + r.right - width) / 2 : align == SS_RIGHT ? r.right - width : r.left;
  int y = (r.top + r.bottom - look.height) / 2;
  svg.Text(x, y, text, look, colour, &r, mark);
}

void PushButton(SvgCanvas& svg, const Window& w, const TextLook& look) {
  UINT state = ButtonStateOf(w.handle);
  bool pressed = (state & 0x0004) != 0, isDefault = (w.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  RECT r{0, 0, Width(w), Height(w)};
  svg.Fill(0, 0, r.right, r.bottom, kFace);
  if (isDefault) {
    svg.Frame(0, 0, r.right, r.bottom, kBlack);
    InflateRect(&r, -1, -1);
  }
  if (pressed)
    svg.Frame(r.left, r.top, r.right, r.bottom, kShadow);
  else
    svg.Edge(r, true, true);
  RECT text = r;
  if (pressed) OffsetRect(&text, 1, 1);
  COLORREF colour = Disabled(w) ? kShadow : kBlack;
  if (Disabled(w)) {
    RECT lit = text;
    OffsetRect(&lit, 1, 1);
    CenteredText(svg, lit, w.text, look, kWhite, SS_CENTER);
  }
  CenteredText(svg, text, w.text, look, colour, SS_CENTER);
}

void CheckOrRadio(SvgCanvas& svg, const Window& w, const TextLook& look, bool radio) {
  UINT check = ButtonStateOf(w.handle) & 3;
  int h = Height(w), size = 13, top = (h - size) / 2;
  svg.Fill(0, 0, Width(w), h, kFace);
  COLORREF inside = Disabled(w) ? kFace : kWhite;
  if (radio) {
    svg.Raw("<circle cx=\"6.5\" cy=\"" + std::to_string(top + 6) + ".5\" r=\"5.5\" fill=\"" + SvgCanvas::Colour(inside) +
            "\" stroke=\"" + SvgCanvas::Colour(kShadow) + "\" shape-rendering=\"geometricPrecision\"/>");
    if (check == BST_CHECKED)
      svg.Raw("<circle cx=\"6.5\" cy=\"" + std::to_string(top + 6) + ".5\" r=\"2\" fill=\"#000000\" shape-rendering=\"geometricPrecision\"/>");
  } else {
    svg.Fill(0, top, size, top + size, inside);
    svg.Edge(RECT{0, top, size, top + size}, false, true);
    if (check != BST_UNCHECKED) {
      COLORREF c = check == BST_CHECKED && !Disabled(w) ? kBlack : kShadow;
      for (int i = 0; i < 7; ++i) {  // the tick: down three, then up four
        int x = 3 + i, y = top + (i < 3 ? 5 + i : 9 - (i - 2));
        svg.Fill(x, y, x + 1, y + 3, c);
      }
    }
  }
  RECT text{size + 4, 0, Width(w), h};
  CenteredText(svg, text, w.text, look, Disabled(w) ? kShadow : kBlack, SS_LEFT);
}

void GroupBox(SvgCanvas& svg, const Window& w, const TextLook& look) {
  int top = look.height / 2;
  RECT frame{0, top, Width(w) - 1, Height(w) - 1};
  svg.Frame(frame.left, frame.top, frame.right, frame.bottom, kShadow);
  svg.Frame(frame.left + 1, frame.top + 1, frame.right + 1, frame.bottom + 1, kWhite);
  if (w.text.empty()) return;
  int mark = -1;
  std::u16string text = WithoutPrefix(w.text, look.codePage, &mark);
  int width = SvgCanvas::TextWidth(text, look.height);
  svg.Fill(6, 0, 10 + width, look.height, kFace);
  svg.Text(8, 0, text, look, Disabled(w) ? kShadow : kBlack, nullptr, mark);
}

void StaticText(SvgCanvas& svg, const Window& w, const TextLook& look) {
  UINT align = w.style & 3;
  int width = Width(w);
  int y = 0;
  int mark = -1;
  std::u16string text = WithoutPrefix(w.text, look.codePage, &mark);
  RECT clip{0, 0, width, Height(w)};
  for (const std::u16string& line : Lines(text, look.height, width, true)) {
    int lineWidth = SvgCanvas::TextWidth(line, look.height);
    int x = align == SS_CENTER ? (width - lineWidth) / 2 : align == SS_RIGHT ? width - lineWidth : 0;
    svg.Text(x, y, line, look, Disabled(w) ? kShadow : kBlack, &clip);
    y += look.height;
  }
}

void Edit(SvgCanvas& svg, const Window& w, const TextLook& look) {
  bool multi = (w.style & ES_MULTILINE) != 0, framed = (w.style & WS_BORDER) || (w.exStyle & WS_EX_CLIENTEDGE);
  bool grey = Disabled(w) || (w.style & ES_READONLY);
  int width = Width(w), height = Height(w);
  svg.Fill(0, 0, width, height, grey ? kFace : kWhite);
  int inset = framed ? 2 : 0;
  int right = width - inset - ((w.style & WS_VSCROLL) ? kScrollWidth : 0);
  RECT clip{inset, inset, right, height - inset};
  std::u16string text = w.text;
  if (w.style & 0x0020) text.assign(text.size(), u'*');  // ES_PASSWORD
  bool wrap = multi && !(w.style & (ES_AUTOHSCROLL | WS_HSCROLL));
  std::vector<std::u16string> lines = multi ? Lines(text, look.height, right - inset - 2, wrap)
                                            : std::vector<std::u16string>{text};
  int y = multi ? inset + 1 : (height - look.height) / 2;
  for (const std::u16string& line : lines) {
    if (y >= height) break;
    svg.Text(inset + 1, y, line, look, Disabled(w) ? kShadow : kBlack, &clip);
    y += look.height;
  }
  if (framed) svg.Edge(RECT{0, 0, width, height}, false, true);
  if (w.style & WS_VSCROLL) {
    int visible = std::max((height - 2 * inset) / std::max(look.height, 1), 1);
    int count = static_cast<int>(lines.size());
    ScrollBar(svg, w, width - inset, inset, height - inset, 0, std::max(count - visible, 0), 0, visible);
  }
}

void Combo(SvgCanvas& svg, const Window& w, const TextLook& look) {
  int width = Width(w), height = std::min(Height(w), look.height + 8);
  svg.Fill(0, 0, width, height, Disabled(w) ? kFace : kWhite);
  RECT button{width - 2 - kScrollWidth, 2, width - 2, height - 2};
  RECT clip{3, 2, button.left, height - 2};
  svg.Text(4, (height - look.height) / 2, w.text, look, Disabled(w) ? kShadow : kBlack, &clip);
  svg.Fill(button.left, button.top, button.right, button.bottom, kFace);
  svg.Edge(button, true, true);
  int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2 - 1;
  for (int i = 0; i < 4; ++i) svg.Fill(cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1, Disabled(w) ? kShadow : kBlack);
  svg.Edge(RECT{0, 0, width, height}, false, true);
}

void ListView(SvgCanvas& svg, const Window& w, const TextLook& look) {
  ListViewLook list = ListViewLookOf(w.handle);
  bool framed = (w.style & WS_BORDER) || (w.exStyle & WS_EX_CLIENTEDGE);
  int width = Width(w), height = Height(w);
  svg.Fill(0, 0, width, height, kWhite);
  const int visibleRows = std::max((height - kHeaderHeight) / kRowHeight, 0);
  const int rows = static_cast<int>(list.rows.size());
  const bool scroll = (w.style & WS_VSCROLL) && rows > visibleRows;
  const int right = width - (scroll ? kScrollWidth : 0);
  const bool full = (list.extendedStyle & LVS_EX_FULLROWSELECT) != 0;
  const bool grid = (list.extendedStyle & LVS_EX_GRIDLINES) != 0;
  int x = -list.scrollX;
  for (std::size_t c = 0; c < list.columns.size(); ++c) {
    const ListViewLook::Column& column = list.columns[c];
    RECT head{x, 0, x + column.width, kHeaderHeight};
    svg.Fill(head.left, head.top, head.right, head.bottom, kFace);
    svg.Edge(head, true, false);
    UINT align = (column.fmt & 3) == LVCFMT_RIGHT ? SS_RIGHT : (column.fmt & 3) == LVCFMT_CENTER ? SS_CENTER : SS_LEFT;
    RECT label{head.left + 6, 0, std::min<LONG>(head.right - 6, right), kHeaderHeight};
    CenteredText(svg, label, column.text, look, kBlack, align);
    for (int row = 0; row < rows && row < visibleRows + 1; ++row) {
      int top = kHeaderHeight + row * kRowHeight;
      RECT cell{x, top, x + column.width, top + kRowHeight};
      bool selected = list.selected[static_cast<std::size_t>(row)] && (full || c == 0);
      if (selected) svg.Fill(cell.left, cell.top, std::min<LONG>(cell.right, right), cell.bottom, kHighlight);
      RECT inside{cell.left + 3, cell.top, std::min<LONG>(cell.right - 3, right), cell.bottom};
      const std::u16string& text = list.rows[static_cast<std::size_t>(row)][c];
      CenteredText(svg, inside, text, look, selected ? kWhite : kBlack, align);
    }
    x += column.width;
    if (grid) svg.Fill(x - 1, kHeaderHeight, x, std::min(height, kHeaderHeight + rows * kRowHeight), kGrid);
  }
  if (grid)
    for (int row = 1; row <= std::min(rows, visibleRows + 1); ++row)
      svg.Fill(0, kHeaderHeight + row * kRowHeight - 1, std::min(x, right), kHeaderHeight + row * kRowHeight, kGrid);
  if (scroll) ScrollBar(svg, w, width, kHeaderHeight, height, 0, rows - visibleRows, 0, visibleRows);
  if (framed) svg.Frame(0, 0, width, height, kBlack);
}

}  // namespace

TextLook WindowTextLook(const Window& w) {
  auto it = G().objects.find(w.font != nullptr ? static_cast<HGDIOBJ>(w.font) : GetStockObject(SYSTEM_FONT));
  return it == G().objects.end() ? TextLook{} : LookOfFont(it->second.font);
}

bool DrawnBySystem(const Window& w) {
  std::string cls = Upper(w.className);
  if (cls == "BUTTON") return (w.style & BS_TYPEMASK) != BS_OWNERDRAW;
  if (cls == "STATIC") return (w.style & 0x1F) != SS_OWNERDRAW;
  return cls == "EDIT" || cls == "COMBOBOX" || cls == "SYSLISTVIEW32";
}

void DrawControl(SvgCanvas& svg, const Window& w) {
  std::string cls = Upper(w.className);
  TextLook look = WindowTextLook(w);
  if (cls == "BUTTON") {
    DWORD type = w.style & BS_TYPEMASK;
    if (type == BS_GROUPBOX)
      GroupBox(svg, w, look);
    else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == 5 || type == 6)
      CheckOrRadio(svg, w, look, false);
    else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
      CheckOrRadio(svg, w, look, true);
    else
      PushButton(svg, w, look);
  } else if (cls == "STATIC") {
    StaticText(svg, w, look);
  } else if (cls == "EDIT") {
    Edit(svg, w, look);
  } else if (cls == "COMBOBOX") {
    Combo(svg, w, look);
  } else if (cls == "SYSLISTVIEW32") {
    ListView(svg, w, look);
  }
}

void DrawNonClient(SvgCanvas& svg, const Window& w) {
  int width = Width(w), height = Height(w);
  int inset = (w.style & WS_BORDER) ? 1 : 0;
  if (w.style & WS_VSCROLL) {
    int page = 0;
    ScrollBar(svg, w, width - inset, inset, height - inset, w.scrollMin, w.scrollMax, w.scrollPos, page);
  }
  if (inset) svg.Frame(0, 0, width, height, kBlack);
}

}  // namespace win::detail
