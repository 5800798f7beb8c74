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
// kScrollWidth is both a bar's thickness and each arrow box's length. The header and row heights
// are used only by ListView.
constexpr int kScrollWidth = 16;
constexpr int kHeaderHeight = 20;
constexpr int kRowHeight = 16;

// These measure the whole window rectangle, frame included, so drawing starts at the window's
// outer corner.
int Width(const Window& w) { return static_cast<int>(w.rect.right - w.rect.left); }
int Height(const Window& w) { return static_cast<int>(w.rect.bottom - w.rect.top); }
bool Disabled(const Window& w) { return (w.style & WS_DISABLED) != 0; }

// The window's frame and edges, from the outside in (a caption is not drawn).
void DrawFrame(SvgCanvas& svg, const Window& w) {
  // r starts as the whole window and shrinks after each edge, so every later edge lies inside the
  // one before. Only one of the thick, dialog or plain borders is drawn, with the thick frame
  // taking precedence.
  RECT r{0, 0, Width(w), Height(w)};
  auto inset = [&r](int by) { InflateRect(&r, -by, -by); };
  // A raised edge with the face colour inside it, as wide as the frame.
  auto raised = [&](int thickness) {
    // Face-coloured rings fill the frame's width, then the raised edge is drawn on the outermost
    // rectangle before r moves inside the frame.
    for (int i = 0; i < thickness; ++i) svg.Frame(r.left + i, r.top + i, r.right - i, r.bottom - i, kFace);
    svg.Edge(r, true, true);
    inset(thickness);
  };
  if (w.style & WS_THICKFRAME)
    raised(GetSystemMetrics(SM_CXFRAME));
  else if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME))
    raised(GetSystemMetrics(SM_CXDLGFRAME));
  else if (w.style & WS_BORDER) {
    // A plain border is a single black line one pixel wide.
    svg.Frame(r.left, r.top, r.right, r.bottom, kBlack);
    inset(1);
  }
  if (w.exStyle & WS_EX_CLIENTEDGE) {
    svg.Edge(r, false, true);
    inset(2);
  }
  // r is not shrunk after the static edge, because nothing is drawn inside it here.
  if (w.exStyle & WS_EX_STATICEDGE) svg.Edge(r, false, false);
}

// The text without its "&" marks ("&&" is one "&"); mark: the byte offset of the marked
// character in the font's code page, -1 none.
std::u16string WithoutPrefix(const std::u16string& text, UINT codePage, int* mark) {
  // Each "&" before a character is dropped and the next character is kept. A lone trailing "&"
  // stays as it is, and if several are marked the last one wins. For example, "A&bc" gives "Abc"
  // with mark 1.
  std::u16string out;
  int bytes = 0;
  *mark = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != u'&') *mark = bytes;
    }
    out += text[i];
    // Byte counting: ASCII counts 1, any character counts 1 under code page 0, and one range of
    // characters counts 1 under 932, the code page LookOfFont gives Shift-JIS fonts. Everything
    // else counts 2.
    bytes += text[i] < 0x80 || codePage == 0 || (codePage == 932 && text[i] >= 0xFF61 && text[i] <= 0xFF9F) ? 1 : 2;
  }
  return out;
}

// Lines at LF (a CR is dropped); with wrap, a line breaks before a word or a double-byte
// character that would pass the width.
std::vector<std::u16string> Lines(const std::u16string& text, int height, int width, bool wrap) {
  // Starts with one empty line, so empty text still gives one line. used is the pixel width of the
  // current line so far.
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
    // A space never causes a break; it stays at the line's end and is trimmed off. An empty line
    // never breaks either, so a single character wider than the width still gets its own line.
    if (wrap && used + w > width && !line.empty() && c != u' ') {
      bool single = c < 0x80;
      // An ASCII character whose word starts after the line's beginning takes its whole word down.
      // A double-byte character, or a word that already starts the line, breaks just before the
      // character. For example, "ab cd" overflowing at "d" leaves "ab" and starts "c", to which
      // "d" is then added.
      std::size_t cut = single && wordStart > 0 ? wordStart : line.size();
      std::u16string rest = line.substr(cut);
      line.erase(cut);
      while (!line.empty() && line.back() == u' ') line.pop_back();
      lines.push_back(rest);
      used = SvgCanvas::TextWidth(rest, height);
      wordStart = 0;
    }
    std::u16string& now = lines.back();
    // A word begins at every double-byte character, and at a non-space that follows nothing, a
    // space or a double-byte character. So each double-byte character is a word of its own.
    if (c >= 0x80 || (c != u' ' && (now.empty() || now.back() == u' ' || now.back() >= 0x80))) wordStart = now.size();
    now += c;
    used += w;
  }
  return lines;
}

// A scroll bar filling the area, across (vertical: down) from minimum to maximum, its thumb at
// position and as long as a page is of the whole.
void ScrollBar(SvgCanvas& svg, const Window& w, const RECT& area, bool vertical, int minimum, int maximum,
               int position, int page) {
  // The arrows are grey when the bar is disabled or its range is empty.
  svg.Fill(area.left, area.top, area.right, area.bottom, RGB(224, 224, 224));
  const COLORREF c = Disabled(w) || maximum <= minimum ? kShadow : kBlack;
  // The arrow boxes at both ends, each with its triangle pointing outwards.
  auto arrow = [&](int at, bool back) {
    RECT box = vertical ? RECT{area.left, at, area.right, at + kScrollWidth} : RECT{at, area.top, at + kScrollWidth, area.bottom};
    svg.Fill(box.left, box.top, box.right, box.bottom, kFace);
    svg.Edge(box, true, true);
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    // Each triangle is four rows of 1, 3, 5 and 7 pixels, its point toward the start end for the
    // back arrow.
    for (int i = 0; i < 4; ++i) {
      if (vertical) {
        int row = back ? cy - 2 + i : cy + 1 - i;
        svg.Fill(cx - i, row, cx + i + 1, row + 1, c);
      } else {
        int column = back ? cx - 2 + i : cx + 1 - i;
        svg.Fill(column, cy - i, column + 1, cy + i + 1, c);
      }
    }
  };
  const int start = vertical ? area.top : area.left, end = vertical ? area.bottom : area.right;
  arrow(start, true);
  arrow(end - kScrollWidth, false);
  // track is the length between the two arrow boxes. The thumb is drawn only for a non-empty range
  // and a track longer than one box.
  int track = end - start - 2 * kScrollWidth;
  if (maximum > minimum && track > kScrollWidth) {
    int range = maximum - minimum + 1;
    // Worked example: with track 100, range 0 to 9 and page 5, the thumb is 100 * 5 / 15 = 33,
    // kept between 8 and 100. At position 9 it sits at start + 16 + 67 * 9 / 9, which is start +
    // 83. A page of 0 gives a thumb of kScrollWidth.
    int thumb = std::clamp(page > 0 ? track * page / (range + page) : kScrollWidth, kScrollWidth / 2, track);
    int at = start + kScrollWidth + (track - thumb) * (std::clamp(position, minimum, maximum) - minimum) /
                                        std::max(range - 1, 1);
    RECT box = vertical ? RECT{area.left, at, area.right, at + thumb} : RECT{at, area.top, at + thumb, area.bottom};
    svg.Fill(box.left, box.top, box.right, box.bottom, kFace);
    svg.Edge(box, true, true);
  }
}

struct BarRange {
  int minimum = 0, maximum = 0, position = 0, page = 0;
};

// The bars the window shows, inside its frame: the vertical one at the right, the horizontal
// one along the bottom, and the corner between them in the face colour.
void DrawScrollBars(SvgCanvas& svg, const Window& w, const BarRange& vertical, const BarRange& horizontal) {
  // Both bars lie inside the frame insets. The vertical bar is shortened by the horizontal bar's
  // height when both are shown.
  const RECT frame = FrameInsets(w.style, w.exStyle);
  const ScrollBars bars = ShownScrollBars(w);
  const int right = Width(w) - static_cast<int>(frame.right), bottom = Height(w) - static_cast<int>(frame.bottom);
  if (bars.vertical)
    ScrollBar(svg, w, RECT{right - kScrollWidth, frame.top, right, bottom - (bars.horizontal ? kScrollWidth : 0)}, true,
              vertical.minimum, vertical.maximum, vertical.position, vertical.page);
  if (bars.horizontal)
    ScrollBar(svg, w, RECT{frame.left, bottom - kScrollWidth, right - (bars.vertical ? kScrollWidth : 0), bottom}, false,
              horizontal.minimum, horizontal.maximum, horizontal.position, horizontal.page);
  if (bars.vertical && bars.horizontal) svg.Fill(right - kScrollWidth, bottom - kScrollWidth, right, bottom, kFace);
}

// The text is always centred vertically. Horizontally it follows SS_CENTER, SS_RIGHT or the left
// edge, and it is clipped to r, with the marked character's offset passed to Text.
void CenteredText(SvgCanvas& svg, const RECT& r, const std::u16string& caption, const TextLook& look, COLORREF colour,
                  UINT align) {
  int mark = -1;
  std::u16string text = WithoutPrefix(caption, look.codePage, &mark);
  int width = SvgCanvas::TextWidth(text, look.height);
  int x = align == SS_CENTER ? (r.left + r.right - width) / 2 : align == SS_RIGHT ? r.right - width : r.left;
  int y = (r.top + r.bottom - look.height) / 2;
  svg.Text(x, y, text, look, colour, &r, mark);
}

// A default button gets an outer black line, and the rest is drawn one pixel inside it. When
// pressed, the button is framed flat in shadow colour and its text moves one pixel right and down.
// Disabled text is drawn twice: a white copy one pixel lower right, with the grey one over it.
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

// The check value is the low two bits of the button state. The box is 13 pixels square and centred
// vertically. Only the checked state draws the radio dot. Any state other than unchecked draws the
// tick, which is black only when checked and enabled.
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

// The frame's top sits at half the font height, so the caption sits on the line. A shadow line and
// a white line one pixel lower right give the etched look. Behind the caption, face colour covers
// the line from x 6 to the caption's width plus 10.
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

// The low two style bits give the alignment. Text always wraps at the window's width, and each
// line goes one font height lower; lines below the bottom are clipped, not skipped.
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

// The background is grey for disabled or read-only boxes, but the text is grey only when disabled.
// A single-line box shows its text as one line, centred vertically. In a multi-line box, lines
// stop once y reaches the bottom.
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
  // Wrapping happens only in a multi-line box without ES_AUTOHSCROLL or WS_HSCROLL. The wrap width
  // leaves room for the frame, the scroll bar and a one-pixel margin each side.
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
    // At least one line counts as visible, and a zero font height is treated as 1 to avoid
    // dividing by zero.
    int visible = std::max((height - 2 * inset) / std::max(look.height, 1), 1);
    int count = static_cast<int>(lines.size());
    // The range is the line count minus the visible lines. The position is always 0, because the
    // text is always drawn from its first line.
    ScrollBar(svg, w, RECT{width - inset - kScrollWidth, inset, width - inset, height - inset}, true, 0,
              std::max(count - visible, 0), 0, visible);
  }
}

// Only the closed box is drawn, its height capped at the font height plus 8. The text is drawn
// with its "&" marks as they are. The button's triangle points down.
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

// The frame, the header and rows in the client area, each column at its own width from the
// sideways scroll, and the bars the list needs.
void ListView(SvgCanvas& svg, const Window& w, const TextLook& look) {
  // The client contents are drawn between BeginWindow and EndWindow at the client insets, in
  // client coordinates. Columns start at minus scrollX so the sideways scroll shifts them, while
  // rows always start at the first one.
  ListViewLook list = ListViewLookOf(w.handle);
  const RECT in = ClientInsets(w), area = ClientRect(w);
  svg.Fill(0, 0, Width(w), Height(w), kWhite);
  const int clientWidth = static_cast<int>(area.right), clientHeight = static_cast<int>(area.bottom);
  const int visibleRows = std::max((clientHeight - kHeaderHeight) / kRowHeight, 0);
  const int rows = static_cast<int>(list.rows.size());
  const bool full = (list.extendedStyle & LVS_EX_FULLROWSELECT) != 0;
  const bool grid = (list.extendedStyle & LVS_EX_GRIDLINES) != 0;
  svg.BeginWindow("", static_cast<int>(in.left), static_cast<int>(in.top), clientWidth, clientHeight);
  int x = -list.scrollX;
  for (std::size_t c = 0; c < list.columns.size(); ++c) {
    const ListViewLook::Column& column = list.columns[c];
    RECT head{x, 0, x + column.width, kHeaderHeight};
    svg.Fill(head.left, head.top, head.right, head.bottom, kFace);
    svg.Edge(head, true, false);
    UINT align = (column.fmt & 3) == LVCFMT_RIGHT ? SS_RIGHT : (column.fmt & 3) == LVCFMT_CENTER ? SS_CENTER : SS_LEFT;
    RECT label{head.left + 6, 0, std::min<LONG>(head.right - 6, clientWidth), kHeaderHeight};
    CenteredText(svg, label, column.text, look, kBlack, align);
    // One row more than fit fully is drawn, so a partly visible last row still shows. Full-row
    // select highlights every column of a selected row; otherwise only the first column is
    // highlighted.
    for (int row = 0; row < rows && row < visibleRows + 1; ++row) {
      int top = kHeaderHeight + row * kRowHeight;
      RECT cell{x, top, x + column.width, top + kRowHeight};
      bool selected = list.selected[static_cast<std::size_t>(row)] && (full || c == 0);
      if (selected) svg.Fill(cell.left, cell.top, std::min<LONG>(cell.right, clientWidth), cell.bottom, kHighlight);
      RECT inside{cell.left + 3, cell.top, std::min<LONG>(cell.right - 3, clientWidth), cell.bottom};
      const std::u16string& text = list.rows[static_cast<std::size_t>(row)][c];
      CenteredText(svg, inside, text, look, selected ? kWhite : kBlack, align);
    }
    x += column.width;
    // The vertical grid line runs down to the last row, or to the client area's bottom.
    if (grid) svg.Fill(x - 1, kHeaderHeight, x, std::min(clientHeight, kHeaderHeight + rows * kRowHeight), kGrid);
  }
  if (grid)
    for (int row = 1; row <= std::min(rows, visibleRows + 1); ++row)
      svg.Fill(0, kHeaderHeight + row * kRowHeight - 1, std::min(x, clientWidth), kHeaderHeight + row * kRowHeight, kGrid);
  svg.EndWindow();
  int columnsWidth = 0;
  for (const ListViewLook::Column& column : list.columns) columnsWidth += column.width;
  // Vertically, the range is rows minus visible rows, the position is 0 and the page is the
  // visible rows. Sideways, the range is the columns' width beyond the client, the position is
  // scrollX and the page is the client width. The frame is drawn last, over everything else.
  DrawScrollBars(svg, w, BarRange{0, std::max(rows - visibleRows, 0), 0, visibleRows},
                 BarRange{0, std::max(columnsWidth - clientWidth, 0), list.scrollX, clientWidth});
  DrawFrame(svg, w);
}

}  // namespace

// A window without a font uses the stock SYSTEM_FONT. A handle not found among the recorded
// objects gives a default TextLook.
TextLook WindowTextLook(const Window& w) {
  auto it = G().objects.find(w.font != nullptr ? static_cast<HGDIOBJ>(w.font) : GetStockObject(SYSTEM_FONT));
  return it == G().objects.end() ? TextLook{} : LookOfFont(it->second.font);
}

// Returns true for BUTTON and STATIC unless owner-drawn, and always for EDIT, COMBOBOX and
// SYSLISTVIEW32. Every other class is false.
bool DrawnBySystem(const Window& w) {
  std::string cls = Upper(w.className);
  if (cls == "BUTTON") return (w.style & BS_TYPEMASK) != BS_OWNERDRAW;
  if (cls == "STATIC") return (w.style & 0x1F) != SS_OWNERDRAW;
  return cls == "EDIT" || cls == "COMBOBOX" || cls == "SYSLISTVIEW32";
}

// Classes not named here draw nothing. Any button type that is not a group box, check box or radio
// button is drawn as a push button.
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

// The vertical bar gets page 0, so its thumb is one box long. The horizontal bar gets an empty
// range, so if shown it has arrows and no thumb.
void DrawNonClient(SvgCanvas& svg, const Window& w) {
  // Only the vertical bar keeps a range and a position.
  DrawScrollBars(svg, w, BarRange{w.scrollMin, w.scrollMax, w.scrollPos, 0}, BarRange{});
  DrawFrame(svg, w);
}

}  // namespace win::detail
