// The document view and the document window that shows it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "host/core/DocumentWindows.h"
#include "host/doc/Document.h"
#include "host/testing/HostFixture.h"
#include "sdk/SuiteNames.h"
#include "sdk/suites/DocumentViewSuite.h"
#include "win/testing/WindowScript.h"

namespace host {
namespace {

// The smallest visible window under a screen point, searched from a window down.
void Smallest(HWND w, POINT p, HWND* best, long* bestSize) {
  RECT r{};
  if (!IsWindowVisible(w) || !GetWindowRect(w, &r)) return;
  if (!(r.left < p.x && p.x < r.right && r.top < p.y && p.y < r.bottom)) return;
  long size = (r.right - r.left) + (r.bottom - r.top);
  if (size <= *bestSize) {
    *best = w;
    *bestSize = size;
  }
  for (HWND c = GetWindow(w, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) Smallest(c, p, best, bestSize);
}

HWND FirstDocumentWindow() {
  for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
    char title[256];
    GetWindowTextA(w, title, sizeof title);
    if (std::string(title).find(" @ ") != std::string::npos) return w;
  }
  return nullptr;
}

class DocumentViewTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    views_ = Acquire<DocumentViewSuite>(kAIDocumentViewSuite, 14);
  }
  void TearDown() override {
    ReleaseSuite(kAIDocumentViewSuite, 14);
    HostFixture::TearDown();
  }
  const DocumentViewSuite* views_ = nullptr;
};

TEST_F(DocumentViewTest, OnlyViewZeroOfAnOpenDocument) {
  DocumentViewHandle view = nullptr;
  EXPECT_EQ(views_->GetNthDocumentView(0, &view), kMissingErr);
  EXPECT_EQ(FirstDocumentWindow(), nullptr);
  doc::Document* d = doc::documents().newDocument();
  d->viewBounds = RealRect{0, 800, 600, 0};
  d->zoom = 1.5;
  ASSERT_EQ(views_->GetNthDocumentView(0, &view), kNoErr);
  EXPECT_EQ(views_->GetNthDocumentView(1, &view), kMissingErr);
  RealRect bounds{};
  Real zoom = 0;
  ASSERT_EQ(views_->GetDocumentViewBounds(view, &bounds), kNoErr);
  EXPECT_EQ(bounds.top, 800);
  EXPECT_EQ(bounds.right, 600);
  ASSERT_EQ(views_->GetDocumentViewZoom(view, &zoom), kNoErr);
  EXPECT_EQ(zoom, 1.5);
  EXPECT_EQ(views_->GetDocumentViewZoom(reinterpret_cast<DocumentViewHandle>(0x77), &zoom), kBadParameterErr);
}

TEST_F(DocumentViewTest, TheDocumentWindowShowsTheViewWhereBothWindowSearchesFindIt) {
  doc::Document* d = doc::documents().newDocument();
  d->path = "C:\\QWG\\card.ai";
  d->viewBounds = RealRect{0, 800, 600, 0};
  d->zoom = 1;
  SyncDocumentWindows();
  HWND top = FirstDocumentWindow();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(win::WindowScript::Text(top), "card.ai @ 100% (CMYK/Preview)");
  auto drawing = static_cast<HWND>(DrawingWindow(d->handle()));
  ASSERT_NE(drawing, nullptr);
  // The artwork fills the client area from the right and bottom: 20 and 30 pixels remain.
  RECT client{};
  GetClientRect(drawing, &client);
  EXPECT_EQ(client.right, 620);
  EXPECT_EQ(client.bottom, 830);

  // The smallest visible window under the point one third into the document window.
  RECT r{};
  GetWindowRect(top, &r);
  POINT third{r.left + (r.right - r.left) / 3, r.top + (r.bottom - r.top) / 3};
  HWND best = nullptr;
  long size = 1L << 30;
  Smallest(top, third, &best, &size);
  EXPECT_EQ(best, drawing);

  // First child; six next siblings; five first children; two next siblings.
  HWND w = GetWindow(top, GW_CHILD);
  for (int i = 0; i < 6 && w; ++i) w = GetWindow(w, GW_HWNDNEXT);
  for (int i = 0; i < 5 && w; ++i) w = GetWindow(w, GW_CHILD);
  for (int i = 0; i < 2 && w; ++i) w = GetWindow(w, GW_HWNDNEXT);
  EXPECT_EQ(w, drawing);

  // A new zoom refits the window; closing the document takes it away.
  d->zoom = 2;
  SyncDocumentWindows();
  GetClientRect(drawing, &client);
  EXPECT_EQ(client.right, 1220);
  EXPECT_EQ(win::WindowScript::Text(top), "card.ai @ 200% (CMYK/Preview)");
  doc::documents().close(d);
  SyncDocumentWindows();
  EXPECT_FALSE(IsWindow(top));
  EXPECT_EQ(FirstDocumentWindow(), nullptr);
}

TEST_F(DocumentViewTest, TheCurrentDocumentsWindowIsOnTop) {
  doc::Document* a = doc::documents().newDocument();
  a->path = "a.ai";
  doc::Document* b = doc::documents().newDocument();
  b->path = "b.ai";
  SyncDocumentWindows();
  EXPECT_EQ(win::WindowScript::Text(FirstDocumentWindow()), "b.ai @ 100% (CMYK/Preview)");
  doc::documents().setCurrent(a);
  DocumentViewHandle view = nullptr;
  views_->GetNthDocumentView(0, &view);  // the host catches up when the view is asked for
  EXPECT_EQ(win::WindowScript::Text(FirstDocumentWindow()), "a.ai @ 100% (CMYK/Preview)");
}

}  // namespace
}  // namespace host
