/*
 * Tests the art tree through the art, layer, tag, style and transform suites on the fixture's
 * one-layer document. Each test builds a small tree with NewArt or Rectangle, acts through a
 * suite, and reads the tree back with Children. Children walks first-child then sibling links from
 * front to back. Some tests also go straight to the host document (create with a forced handle,
 * place, duplicate, transform) to set up cases the suites cannot reach.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DocSuites.h"

namespace {

// Adds one helper for listing children to the document fixture.
class ArtTreeTest : public DocFixture {
 protected:
  // Follows GetArtFirstChild, then GetArtSibling until the handle is null; childless art gives an
  // empty list.
  std::vector<ArtHandle> Children(ArtHandle parent) {
    std::vector<ArtHandle> out;
    ArtHandle c = nullptr;
    EXPECT_EQ(art->GetArtFirstChild(parent, &c), kNoErr);
    while (c) {
      out.push_back(c);
      EXPECT_EQ(art->GetArtSibling(c, &c), kNoErr);
    }
    return out;
  }
};

TEST_F(ArtTreeTest, PaintOrdersPlaceArtRelativeToAnother) {
  ArtHandle g = NewArt(kGroupArt);
  ArtHandle a = NewArt(kPathArt, kPlaceInsideOnTop, g);
  struct Case {
    int16_t order;
    ArtHandle relative;
    ArtHandle parent;
    size_t position;  // index among the parent's children after placing
  };
  // Each case adds one new path; positions count from the front.
  ArtHandle layer = LayerGroup();
  // Trace with a alone inside g. Above a gives [n1, a]. Below a gives [n1, a, n2], so index 2.
  // Inside on top puts n3 at index 0, and inside on bottom puts n4 at 4 of 5. The layer, holding
  // [g], gets n5 at 0 and then n6 after g at 2.
  std::vector<Case> cases = {
      {kPlaceAbove, a, g, 0},        {kPlaceBelow, a, g, 2},
      {kPlaceInsideOnTop, g, g, 0},  {kPlaceInsideOnBottom, g, g, 4},
      {kPlaceAboveAll, nullptr, layer, 0}, {kPlaceBelowAll, nullptr, layer, 2},
  };
  for (const auto& c : cases) {
    ArtHandle n = NewArt(kPathArt, c.order, c.relative);
    auto kids = Children(c.parent);
    // ASSERT stops the loop if the parent has too few children to index.
    ASSERT_LT(c.position, kids.size()) << "order " << c.order;
    EXPECT_EQ(kids[c.position], n) << "order " << c.order;
    ArtHandle parent = nullptr;
    EXPECT_EQ(art->GetArtParent(n, &parent), kNoErr);
    EXPECT_EQ(parent, c.parent);
  }
}

TEST_F(ArtTreeTest, RefusedPlacementsLeaveTheTreeUnchanged) {
  ArtHandle g = NewArt(kGroupArt);
  ArtHandle inner = NewArt(kGroupArt, kPlaceInsideOnTop, g);
  ArtHandle p = NewArt(kPathArt);
  ArtHandle out = nullptr;
  // Inside a path, above a layer's group, into one's own descendant, unknown order.
  EXPECT_EQ(art->NewArt(kPathArt, kPlaceInsideOnTop, p, &out), kBadParameterErr);
  EXPECT_EQ(art->NewArt(kPathArt, kPlaceAbove, LayerGroup(), &out), kBadParameterErr);
  EXPECT_EQ(art->NewArt(kPathArt, 99, p, &out), kBadParameterErr);
  EXPECT_EQ(art->ReorderArt(g, kPlaceInsideOnTop, inner), kBadParameterErr);
  auto top = Children(LayerGroup());
  // p is in front of g because it was made later, above all.
  EXPECT_EQ(top, (std::vector<ArtHandle>{p, g}));
  EXPECT_EQ(Children(g), std::vector<ArtHandle>{inner});
  // The same call with a valid target works, moving p to be inner's only child.
  EXPECT_EQ(art->ReorderArt(p, kPlaceInsideOnBottom, inner), kNoErr);
  EXPECT_EQ(Children(inner), std::vector<ArtHandle>{p});
}

// Disposing a group also disposes its children, so the child's handle is stale too.
TEST_F(ArtTreeTest, DisposedHandlesAreStaleAndNeverIssuedAgain) {
  ArtHandle g = NewArt(kGroupArt);
  ArtHandle child = NewArt(kPathArt, kPlaceInsideOnTop, g);
  ASSERT_EQ(art->DisposeArt(g), kNoErr);
  int16_t type = 0;
  ArtHandle h = nullptr;
  RealRect r;
  for (ArtHandle stale : {g, child}) {
    EXPECT_EQ(art->GetArtType(stale, &type), kBadParameterErr);
    EXPECT_EQ(art->GetArtParent(stale, &h), kBadParameterErr);
    EXPECT_EQ(art->GetArtBounds(stale, &r), kBadParameterErr);
    EXPECT_EQ(art->DisposeArt(stale), kBadParameterErr);
    EXPECT_EQ(tags->SetTag(stale, "a", "string", "b"), kBadParameterErr);
  }
  // Fifty new arts never receive either old handle, so a kept stale handle cannot reach new art.
  for (int i = 0; i < 50; ++i) {
    ArtHandle n = NewArt(kPathArt);
    EXPECT_NE(n, g);
    EXPECT_NE(n, child);
  }
  // A layer's group is not disposable.
  EXPECT_EQ(art->DisposeArt(LayerGroup()), kBadParameterErr);
}

// Art lookup uses the full 64-bit handle value, not just its low half.
TEST_F(ArtTreeTest, HandlesWithEqualLowHalvesAreDistinctArt) {
  ArtHandle first = NewArt(kPathArt);
  uint64_t low = host::doc::handleValue(first) & 0xFFFFFFFFu;
  uint64_t high = host::doc::handleValue(first) >> 32;
  // Same low half, other high half; and a low half of 0.
  host::doc::Art* twin = doc->create(kGroupArt, ((high + 7) << 32) | low);
  host::doc::Art* zero = doc->create(kTextFrameArt, (high + 9) << 32);
  ASSERT_NE(twin, nullptr);
  ASSERT_NE(zero, nullptr);
  ASSERT_TRUE(doc->place(twin, kPlaceAboveAll, nullptr));
  ASSERT_TRUE(doc->place(zero, kPlaceAboveAll, nullptr));
  ArtHandle twinHandle = host::doc::toHandle<ArtHandle>(twin->handle);
  int16_t a = 0, b = 0, c = 0;
  EXPECT_EQ(art->GetArtType(first, &a), kNoErr);
  EXPECT_EQ(art->GetArtType(twinHandle, &b), kNoErr);
  EXPECT_EQ(art->GetArtType(host::doc::toHandle<ArtHandle>(zero->handle), &c), kNoErr);
  EXPECT_EQ(a, kPathArt);
  EXPECT_EQ(b, kGroupArt);
  EXPECT_EQ(c, kTextFrameArt);
  // A handle cut to its low half finds nothing.
  EXPECT_EQ(art->GetArtType(host::doc::toHandle<ArtHandle>(low), &a), kBadParameterErr);
  // A forced handle already in use is refused.
  const uint64_t twinValue = twin->handle;
  // A forced value in use is refused. After disposal it is still refused, consistent with disposed
  // handles never being issued again.
  EXPECT_EQ(doc->create(kPathArt, twinValue), nullptr);
  ASSERT_EQ(art->DisposeArt(twinHandle), kNoErr);
  EXPECT_EQ(doc->create(kPathArt, twinValue), nullptr);
  // Disposing twin leaves first reachable even though they share a low half.
  EXPECT_EQ(art->GetArtType(first, &a), kNoErr);
}

TEST_F(ArtTreeTest, DuplicateCopiesTagsAndChildrenWithNewHandles) {
  ArtHandle g = NewArt(kGroupArt);
  ArtHandle p = Rectangle({0, 10, 10, 0}, kPlaceInsideOnTop, g);
  ASSERT_EQ(tags->SetTag(g, "folix2_group", "string", "true"), kNoErr);
  ArtHandle copy = nullptr;
  // The copy is placed above the original, so the layer lists copy first and then g.
  ASSERT_EQ(art->DuplicateArt(g, kPlaceAbove, g, &copy), kNoErr);
  EXPECT_NE(copy, g);
  char value[16];
  EXPECT_EQ(tags->GetTag(copy, "folix2_group", "string", value, sizeof value), kNoErr);
  EXPECT_STREQ(value, "true");
  auto kids = Children(copy);
  ASSERT_EQ(kids.size(), 1u);
  EXPECT_NE(kids[0], p);
  EXPECT_EQ(Children(LayerGroup()), (std::vector<ArtHandle>{copy, g}));
  // The copy is independent.
  ASSERT_EQ(art->DisposeArt(kids[0]), kNoErr);
  EXPECT_EQ(Children(g), std::vector<ArtHandle>{p});
}

// Paths given one style, and an art and its copy, share what they hold until one of them
// changes: the change is that art's alone.
TEST_F(ArtTreeTest, ArtsSharingAStyleOrCopiedChangeAlone) {
  PathStyle st{};
  st.strokePaint = 1;
  st.stroke.width = 2;
  st.stroke.color.kind = kGrayColor;
  ArtHandle a = Rectangle({0, 10, 10, 0});
  ArtHandle b = Rectangle({0, 10, 10, 0});
  ASSERT_EQ(style->SetPathStyle(a, &st), kNoErr);
  ASSERT_EQ(style->SetPathStyle(b, &st), kNoErr);
  const RealMatrix twice{2, 0, 0, 2, 0, 0};
  // a's stroke width ends at 6, three times 2, while b, given the same style, keeps 2. The change
  // belongs to a alone.
  ASSERT_EQ(transform->TransformArt(a, &twice, 3, 1 | 16), kNoErr);
  PathStyle got{};
  ASSERT_EQ(style->GetPathStyle(a, &got), kNoErr);
  EXPECT_EQ(got.stroke.width, 6);
  ASSERT_EQ(style->GetPathStyle(b, &got), kNoErr);
  EXPECT_EQ(got.stroke.width, 2);

  host::doc::Art* placed = doc->create(kPlacedArt);
  // Writes go through edit(), reads through ->; per the comment above, the written values belong
  // to this art only.
  placed->placed.edit().file = "a.png";
  placed->placed.edit().natural = {0, 10, 10, 0};
  ASSERT_TRUE(doc->place(placed, kPlaceAboveAll, nullptr));
  host::doc::Art* copy = doc->duplicate(placed);
  // The copy's matrix becomes 2 while the original's stays 1, and renaming the copy's file leaves
  // the original's untouched.
  doc->transform(copy, twice, 1, 1);
  copy->placed.edit().file = "b.png";
  EXPECT_EQ(placed->placed->matrix.a, 1);
  EXPECT_EQ(placed->placed->file, "a.png");
  EXPECT_EQ(copy->placed->matrix.a, 2);
  // Art of other kinds reads the defaults and holds none of it.
  host::doc::Art* group = doc->art(host::doc::handleValue(NewArt(kGroupArt)));
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(group->placed->file.empty());
  EXPECT_EQ(group->plugin->edit, nullptr);
  doc->dispose(copy);
}

TEST_F(ArtTreeTest, TagsKeepBytesAndAnswerMissing) {
  ArtHandle a = NewArt(kPathArt);
  const char raw[] = "\xe3\x81\x82\xe3\x81";  // UTF-8 cut inside a character
  // Tag values are stored as the given bytes, even with a character cut short.
  ASSERT_EQ(tags->SetTag(a, "folix2_script", "string", raw), kNoErr);
  char buf[8];
  EXPECT_EQ(tags->GetTag(a, "folix2_script", "string", buf, sizeof buf), kNoErr);
  EXPECT_STREQ(buf, raw);
  // A 3-byte buffer gets 2 bytes plus a terminator. Tags are cut by bytes, with no regard for
  // character boundaries.
  EXPECT_EQ(tags->GetTag(a, "folix2_script", "string", buf, 3), kNoErr);
  EXPECT_EQ(std::string(buf), std::string(raw, 2));
  // Asking under the wrong type counts as missing, just as an absent name does.
  EXPECT_EQ(tags->GetTag(a, "folix2_script", "integer", buf, sizeof buf), kMissingErr);
  EXPECT_EQ(tags->GetTag(a, "absent", "string", buf, sizeof buf), kMissingErr);
  EXPECT_EQ(tags->RemoveTag(a, "absent"), kMissingErr);
  // An empty value still makes a tag, bringing the count to 2.
  ASSERT_EQ(tags->SetTag(a, "second", "string", ""), kNoErr);
  int32_t n = 0;
  EXPECT_EQ(tags->CountTags(a, &n), kNoErr);
  EXPECT_EQ(n, 2);
  char name[32], type[32];
  // Tag indices start at 0, so 1 is the second tag and 2 is past the end.
  EXPECT_EQ(tags->GetNthTag(a, 1, name, sizeof name, type, sizeof type), kNoErr);
  EXPECT_STREQ(name, "second");
  EXPECT_EQ(tags->GetNthTag(a, 2, name, sizeof name, type, sizeof type), kBadParameterErr);
}

TEST_F(ArtTreeTest, LayersAreCountedFromTheTopAndKeepTheirFlags) {
  LayerHandle top = nullptr;
  // With no relative layer, kPlaceAbove puts the new layer at index 0 and moves the fixture's
  // layer to index 1.
  ASSERT_EQ(layers->InsertLayer(nullptr, kPlaceAbove, &top), kNoErr);
  ASSERT_EQ(layers->SetLayerTitle(top, "RADARCHART"), kNoErr);
  int32_t n = 0;
  EXPECT_EQ(layers->CountLayers(&n), kNoErr);
  EXPECT_EQ(n, 2);
  LayerHandle first = nullptr, found = nullptr;
  EXPECT_EQ(layers->GetNthLayer(0, &first), kNoErr);
  EXPECT_EQ(first, top);
  EXPECT_EQ(layers->GetLayerByTitle(&found, "RADARCHART"), kNoErr);
  EXPECT_EQ(found, top);
  EXPECT_EQ(layers->GetLayerByTitle(&found, "none"), kMissingErr);
  EXPECT_EQ(layers->GetNthLayer(2, &found), kBadParameterErr);
  // Clearing editable leaves visibility untouched, still 1.
  ASSERT_EQ(layers->SetLayerEditable(top, 0), kNoErr);
  uint8_t editable = 1, visible = 0;
  EXPECT_EQ(layers->GetLayerEditable(top, &editable), kNoErr);
  EXPECT_EQ(layers->GetLayerVisible(top, &visible), kNoErr);
  EXPECT_EQ(editable, 0);
  EXPECT_EQ(visible, 1);
  // Art placed "above all" goes to the current layer; its layer is found from any depth.
  ASSERT_EQ(layers->SetCurrentLayer(top), kNoErr);
  ArtHandle g = NewArt(kGroupArt);
  ArtHandle p = NewArt(kPathArt, kPlaceInsideOnTop, g);
  LayerHandle of = nullptr;
  EXPECT_EQ(art->GetLayerOfArt(p, &of), kNoErr);
  EXPECT_EQ(of, top);
}

TEST_F(ArtTreeTest, UserAttributesAreMaskedAndDeselectAllClearsSelection) {
  ArtHandle a = NewArt(kTextFrameArt);
  // Only the bits in the first mask change. Hidden is in the mask but not the value, so it is
  // cleared, while locked and selected are set. The read then returns just the masked bits that
  // are set.
  ASSERT_EQ(art->SetArtUserAttr(a, kArtLocked | kArtHidden | kArtSelected, kArtLocked | kArtSelected), kNoErr);
  int32_t attr = 0;
  EXPECT_EQ(art->GetArtUserAttr(a, kArtLocked | kArtHidden, &attr), kNoErr);
  EXPECT_EQ(attr, kArtLocked);
  // Only hidden is in this mask, so locked survives the call.
  ASSERT_EQ(art->SetArtUserAttr(a, kArtHidden, kArtHidden | 0), kNoErr);
  EXPECT_EQ(art->GetArtUserAttr(a, kArtLocked | kArtHidden, &attr), kNoErr);
  EXPECT_EQ(attr, kArtLocked | kArtHidden);
  const auto* matching = Acquire<MatchingArtSuite>(kAIMatchingArtSuite, 7);
  // DeselectAll clears the selected bit set earlier on a.
  ASSERT_EQ(matching->DeselectAll(), kNoErr);
  EXPECT_EQ(art->GetArtUserAttr(a, kArtSelected, &attr), kNoErr);
  EXPECT_EQ(attr, 0);
}

}  // namespace
