#pragma once
// The host's document windows. While a document is open the host keeps a top-level window
// titled "<name> @ <zoom>% (CMYK/Preview)" whose drawing window (deep in its child tree) shows
// the document view: the view's artwork fills the drawing window's client area from its right
// and bottom edges, 20 pixels being left at the left and 30 at the top.
#include <cstdint>

namespace host {

inline constexpr int kDrawingMarginLeft = 20;
inline constexpr int kDrawingMarginTop = 30;

// Makes windows for open documents, drops those of closed ones, fits the drawing windows to
// the views and brings the current document's window to the top.
void SyncDocumentWindows();
// Null when the document has no window (yet).
void* DocumentWindow(uint64_t documentHandle);
void* DrawingWindow(uint64_t documentHandle);

}  // namespace host
