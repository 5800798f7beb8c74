// Documents built through the host's suites, as the plug-ins build them: each saves to a file
// that opens to the same document and saves again to the same bytes; what a file cannot hold is
// refused by the save, naming it, and nothing is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "host/doc/PaintSuites.h"
#include "host/io/JsonDocument.h"
#include "host/io/JsonNames.h"
#include "host/io/SvgExport.h"

namespace {

using host::doc::Art;
using host::doc::Document;

// Each case installs a fresh current document through NewDocument, builds it with the suites and
// then compares the saved forms.
class DocumentRoundTripTest : public PaintFixture {
 protected:
  // A new current document of one layer, for the next case.
  void NewDocument() {
    // The new document becomes the fixture's doc, so every helper below builds into it. Its one
    // layer gives art created without a parent a place to go.
    doc = host::doc::documents().newDocument();
    doc->addLayer(0, "Layer 1");
  }

  // Every colour builder starts from this zeroed colour with an identity matrix, so the fields a
  // kind does not use stay at fixed values and save the same way each time.
  static FxColor Gray(Real g) {
    FxColor c{};
    c.kind = kGrayColor;
    c.gray = g;
    c.matrix = {1, 0, 0, 1, 0, 0};
    return c;
  }
  static FxColor Rgb(Real r, Real g, Real b) {
    FxColor c = Gray(0);
    c.kind = kThreeColor;
    c.red = r, c.green = g, c.blue = b;
    return c;
  }
  static FxColor Cmyk(Real c, Real m, Real y, Real k) {
    FxColor f = Gray(0);
    f.kind = kFourColor;
    f.cyan = c, f.magenta = m, f.yellow = y, f.black = k;
    return f;
  }
  static FxColor Spot(CustomColorHandle h, Real tint) {
    FxColor c = Gray(0);
    c.kind = kCustomColor;
    c.custom = h;
    c.tint = tint;
    return c;
  }
  // Every pattern transform field gets a value other than its default, so the round trip has to
  // carry each one.
  static FxColor Pattern(PatternHandle p) {
    FxColor c = Gray(0);
    c.kind = kPatternColor;
    c.pattern = p;
    c.matrix = {2, 0, 0, 2, 5, 5};
    c.rotation = 30;
    c.scale = {1.5, 0.5};
    c.shiftDistance = 3;
    c.reflect = 1;
    return c;
  }
  // Likewise, every gradient placement field gets a value other than zero.
  static FxColor Gradient(GradientHandle g) {
    FxColor c = Gray(0);
    c.kind = kGradientColor;
    c.gradient = g;
    c.gradientOrigin = {10, 20};
    c.gradientAngle = 45;
    c.gradientLength = 80;
    c.highlightAngle = 10;
    c.highlightLength = 0.5;
    return c;
  }
  // Both colours begin as Gray(0) so the stroke also has an identity matrix; only the fill is
  // painted.
  static PathStyle Filled(const FxColor& fill) {
    PathStyle s{};
    s.fill.color = s.stroke.color = Gray(0);
    s.fillPaint = 1;
    s.fill.color = fill;
    return s;
  }

  void Style(ArtHandle a, const PathStyle& s) { ASSERT_EQ(style->SetPathStyle(a, &s), kNoErr); }

  // Sets the colour as a local character feature over the frame's whole range.
  void CharColor(ArtHandle frame, int32_t id, const FxColor& c) {
    ate::CharFeatures cf(ate);
    cf.setColor(id, c);
    Range(frame).setLocalCharFeatures(cf);
  }

  // A pattern whose tile is a copy of art (disposed afterwards).
  PatternHandle PatternOf(ArtHandle tile, const char* name) {
    PatternHandle p = nullptr;
    EXPECT_EQ(patterns->NewPattern(&p), kNoErr);
    EXPECT_EQ(patterns->SetPatternArt(p, tile), kNoErr);
    EXPECT_EQ(patterns->SetPatternName(p, name), kNoErr);
    EXPECT_EQ(art->DisposeArt(tile), kNoErr);
    return p;
  }

  PatternHandle Dots() {
    ArtHandle tile = NewArt(kGroupArt);
    Rectangle({0, 4, 4, 0}, kPlaceInsideOnTop, tile);
    return PatternOf(tile, "Dots");
  }

  // After this insert the saved gradient holds three stops (the check below expects 3), so a new
  // gradient starts with two.
  GradientHandle Ramp(CustomColorHandle spot) {
    GradientHandle g = nullptr;
    EXPECT_EQ(gradients->NewGradient(&g), kNoErr);
    EXPECT_EQ(gradients->SetGradientType(g, kRadialGradient), kNoErr);
    GradientStop s{50, 40, Spot(spot, 0.5), 0.75};
    EXPECT_EQ(gradients->InsertGradientStop(g, 1, &s), kNoErr);
    return g;
  }

  CustomColorHandle Gold() {
    CustomColor c{};
    c.kind = kCustomFourColor;
    c.yellow = 1, c.magenta = 0.2;
    c.flags = kCustomSpotColor;
    CustomColorHandle h = nullptr;
    EXPECT_EQ(colors->NewCustomColor(&c, "金", &h), kNoErr);
    return h;
  }

  // A mesh of 1 x 2 patches with colours of every kind and a node's segments.
  ArtHandle Mesh(int16_t order, ArtHandle relative, const std::vector<FxColor>& paints) {
    ArtHandle m = NewArt(kMeshArt, order, relative);
    const RealRect bounds = {0, 20, 40, 0};
    EXPECT_EQ(meshes->InitPolar(m, 1, 2, &bounds), kNoErr);
    for (int32_t n = 0; n < 6; ++n) {
      const FxColor c = paints[static_cast<size_t>(n) % paints.size()];
      EXPECT_EQ(vertices->SetColor(MeshVertex{m, n / 3, n % 3}, &c), kNoErr);
    }
    const MeshVertex v{m, 1, 1};
    const RealPoint tangent = {1, -2};
    EXPECT_EQ(vertices->SetTangent(v, 2, &tangent), kNoErr);
    EXPECT_EQ(vertices->SetSmooth(v, 2, 1), kNoErr);
    MeshSegment s{};
    EXPECT_EQ(vertices->GetSegment(v, 2, &s), kNoErr);
    const RealPoint controls[2] = {{3, 4}, {5, 6}};
    EXPECT_EQ(segments->SetControls(s, 2, controls), kNoErr);
    return m;
  }

  // Groups nested levels deep on the layer (the outermost is level 1); the innermost.
  ArtHandle Nested(int levels) {
    ArtHandle g = NewArt(kGroupArt);
    for (int n = 1; n < levels; ++n) g = NewArt(kGroupArt, kPlaceInsideOnTop, g);
    return g;
  }

  // Saves, opens and saves again; the document opened, or null.
  Document* SavedAndOpened() {
    std::string error;
    const std::string saved = host::io::SaveDocument(*doc, &error);
    if (saved.empty()) {
      ADD_FAILURE() << "refused: " << error;
      return nullptr;
    }
    const std::string svg = host::io::ExportSvg(*doc);
    Document* loaded = host::io::LoadDocument(saved, &error);
    if (!loaded) {
      ADD_FAILURE() << "does not open: " << error;
      return nullptr;
    }
    EXPECT_EQ(host::io::SaveDocument(*loaded), saved);
    EXPECT_EQ(host::io::ExportSvg(*loaded), svg);
    return loaded;
  }
};

// Each case's check looks at what the byte comparison alone could not show was lost, such as
// handles and counts.
TEST_F(DocumentRoundTripTest, EveryKindOfArtAndPaintOpensAgainTheSame) {
  struct Case {
    const char* name;
    std::function<void()> build;
    std::function<void(const Document&)> check;  // what the bytes alone would not show lost
  };
  const Case cases[] = {
      {"every kind of art with every paint",
       [&] {
         const CustomColorHandle gold = Gold();
         CustomColor sky{};
         sky.kind = kCustomThreeColor;
         sky.blue = 1;
         CustomColorHandle skyHandle = nullptr;
         ASSERT_EQ(colors->NewCustomColor(&sky, "Sky", &skyHandle), kNoErr);
         const GradientHandle ramp = Ramp(gold);
         const PatternHandle dots = Dots();
         // The seven paints cover a value-initialised colour and every colour kind the builders
         // make; the rectangles, mesh and text below all draw from this list.
         const std::vector<FxColor> paints = {FxColor{}, Gray(0.5), Cmyk(0, 1, 1, 0), Rgb(0.25, 0.5, 1),
                                              Spot(gold, 0.3), Pattern(dots), Gradient(ramp)};

         ArtHandle g = NewArt(kGroupArt);
         ASSERT_EQ(group->SetGroupClipped(g, 1), kNoErr);
         ASSERT_EQ(tags->SetTag(g, "folix2_group", "string", "true"), kNoErr);
         for (size_t n = 0; n < paints.size(); ++n) {
           // Rectangles stack 10 pt apart. Each is filled with paints[n] and stroked with the
           // paint from the other end of the list, so n = 0 gets the value-initialised fill and
           // the gradient stroke.
           ArtHandle p = Rectangle({0, 10.0 * n + 10, 10, 10.0 * n}, kPlaceInsideOnBottom, g);
           PathStyle s = Filled(paints[n]);
           s.strokePaint = 1;
           s.stroke.color = paints[paints.size() - 1 - n];
           s.stroke.width = 0.5;
           s.stroke.dash.length = 2;
           s.stroke.dash.array[0] = 3;
           s.stroke.dash.array[1] = 1;
           Style(p, s);
         }
         ArtHandle compound = NewArt(kCompoundPathArt, kPlaceInsideOnTop, g);
         Rectangle({0, 50, 50, 0}, kPlaceInsideOnTop, compound);
         Rectangle({10, 40, 40, 10}, kPlaceInsideOnTop, compound);
         Style(compound, Filled(Gradient(ramp)));
         ArtHandle guide = Rectangle({0, 1, 1, 0});
         ASSERT_EQ(path->SetPathGuide(guide, 1), kNoErr);
         // Hidden is in the mask but not in the value, so it is cleared while locked and selected
         // are set.
         ASSERT_EQ(art->SetArtUserAttr(guide, kArtLocked | kArtHidden | kArtSelected, kArtLocked | kArtSelected),
                   kNoErr);
         ASSERT_EQ(blend->SetBlendingMode(guide, 3), kNoErr);
         ASSERT_EQ(blend->SetOpacity(guide, 0.25), kNoErr);

         ArtHandle placed = NewArt(kPlacedArt);
         // A quarter turn, with the translation (100, 50), on placed art.
         const RealMatrix turned = {0, 1, -1, 0, 100, 50};
         transform->TransformArt(placed, &turned, 1, kTransformObjects);

         ArtHandle raster = NewArt(kRasterArt);
         const RasterRecord info{0, 0, 0, 2, 2, 2, 0, 8, 0};
         ASSERT_EQ(rasters->SetRasterInfo(raster, &info), kNoErr);
         unsigned char pixels[4] = {1, 2, 3, 4};
         // A 2 x 2 tile of one byte per pixel: rows 2 bytes apart and pixels 1 byte apart across
         // the four bytes.
         RasterTile tile{};
         tile.data = pixels;
         tile.rowBytes = 2;
         tile.colBytes = 1;
         tile.bounds = {0, 0, 2, 2, 0, 0};
         const RasterSlice slice = {0, 0, 2, 2, 0, 0};
         ASSERT_EQ(rasters->SetRasterTile(raster, &slice, &tile, &tile.bounds), kNoErr);
         const RealRect box = {0, 2, 2, 0};
         ASSERT_EQ(rasters->SetRasterBoundingBox(raster, &box), kNoErr);

         PluginGroupHandle radar = nullptr;
         ASSERT_EQ(plugins->AddPluginGroup(nullptr, "Radar", &radar), kNoErr);
         ArtHandle chart = nullptr, edit = nullptr, result = nullptr;
         ASSERT_EQ(plugins->NewPluginArt(radar, kPlaceAboveAll, nullptr, &chart), kNoErr);
         ASSERT_EQ(plugins->GetPluginArtEditArt(chart, &edit), kNoErr);
         // The edit group's rectangle uses the second spot colour, so both custom colours are
         // referenced by art.
         Style(Rectangle({0, 30, 30, 0}, kPlaceInsideOnTop, edit), Filled(Spot(skyHandle, 1)));
         ASSERT_EQ(plugins->GetPluginArtResultArt(chart, &result), kNoErr);
         // The plug-in data is two raw bytes rather than text, which the file has to carry
         // unchanged.
         ASSERT_EQ(plugins->SetPluginArtData(chart, "\x01\xff", 2), kNoErr);
         ASSERT_EQ(plugins->SetPluginArtVersion(chart, 2, 1), kNoErr);

         Mesh(kPlaceAboveAll, nullptr, paints);

         ArtHandle point = PointText({40, 300}, u"名前\r[Name]", kVerticalText);
         // The first four characters each get their own fill, stroke and size (9 to 12 pt): n = 0
         // is filled RGB and stroked CMYK.
         for (int32_t n = 0; n < 4; ++n) {
           ate::CharFeatures cf(ate);
           cf.setColor(kCharFillColor, paints[static_cast<size_t>(n) + 3]);
           cf.setColor(kCharStrokeColor, paints[static_cast<size_t>(n) + 2]);
           cf.setReal(kCharSize, 9 + n);
           ate::Story::of(Range(point), ate).range(n, n + 1).setLocalCharFeatures(cf);
         }
         ate::Story::of(Range(point), ate).setKern(2, -40);
         ArtHandle a = nullptr, b = nullptr, onPath = nullptr;
         ASSERT_EQ(frames->NewInPathText(kPlaceAboveAll, nullptr, kHorizontalText, Rectangle({0, 100, 40, 0}), &a),
                   kNoErr);
         ASSERT_EQ(frames->NewInPathText(kPlaceBelowAll, nullptr, kHorizontalText, Rectangle({50, 100, 90, 0}), &b),
                   kNoErr);
         Range(a).insertAfter(u"流し込みのテキスト");
         // Linking makes a and b share one story, so the saved file has to keep one story across
         // two frames.
         ASSERT_EQ(frames->Link(a, b), kNoErr);
         ASSERT_EQ(frames->NewOnPathText(kPlaceAboveAll, nullptr, kHorizontalText, Rectangle({0, 500, 100, 400}), 0.5,
                                         2.5, &onPath),
                   kNoErr);
         Range(onPath).insertAfter(u"path");

         // The second layer is inserted below, then hidden, locked and made current, so the last
         // rectangle lands in it. The check expects the current layer to be layers[1] after
         // reopening.
         LayerHandle back = nullptr;
         ASSERT_EQ(layers->InsertLayer(nullptr, kPlaceBelow, &back), kNoErr);
         ASSERT_EQ(layers->SetLayerTitle(back, "\x94\x77\x8c\x69"), kNoErr);  // platform bytes
         ASSERT_EQ(layers->SetLayerVisible(back, 0), kNoErr);
         ASSERT_EQ(layers->SetLayerEditable(back, 0), kNoErr);
         ASSERT_EQ(layers->SetCurrentLayer(back), kNoErr);
         Rectangle({0, 5, 5, 0});
       },
       [](const Document& d) {
         EXPECT_EQ(d.customColors.size(), 2u);
         EXPECT_EQ(d.gradients.at(0).stops.size(), 3u);
         EXPECT_EQ(d.currentLayer, d.layers.at(1).get());
       }},
      // The pattern of a text's colour is made before the stories are read.
      {"a text filled with a pattern",
       [&] {
         const PatternHandle dots = Dots();
         CharColor(PointText({10, 10}, u"模様"), kCharFillColor, Pattern(dots));
       },
       [](const Document& d) {
         // After reopening, the first character's fill must name the reopened pattern's handle,
         // not a stale one.
         const Art* frame = d.layers[0]->group->children.at(0);
         const auto& chars = frame->text->thread->story->chars();
         const auto* fill = chars.at(0).local.find(kCharFillColor);
         ASSERT_NE(fill, nullptr);
         EXPECT_EQ(host::doc::handleValue(std::get<host::doc::SharedColor>(*fill).get().pattern), d.patterns.at(0).handle);
       }},
      {"a pattern's tile that holds texts, and a tile that is a text",
       [&] {
         const PatternHandle dots = Dots();
         ArtHandle tile = NewArt(kGroupArt);
         ArtHandle t = nullptr;
         ASSERT_EQ(frames->NewPointText(kPlaceInsideOnTop, tile, kHorizontalText, {1, 1}, &t), kNoErr);
         Range(t).insertAfter(u"タイル");
         CharColor(t, kCharFillColor, Pattern(dots));
         Rectangle({0, 8, 8, 0}, kPlaceInsideOnBottom, tile);
         const PatternHandle lettered = PatternOf(tile, "Lettered");
         PatternOf(PointText({0, 0}, u"字"), "Letter");
         Style(Rectangle({0, 50, 50, 0}), Filled(Pattern(lettered)));
         PointText({0, 60}, u"本文");
       },
       [](const Document& d) {
         ASSERT_EQ(d.patterns.size(), 3u);
         // Patterns keep their creation order: Dots, then the group tile holding a text, then the
         // tile that is a text itself.
         const Art* tile = d.patterns[1].art;
         ASSERT_NE(tile, nullptr);
         ASSERT_EQ(tile->children.size(), 2u);
         EXPECT_EQ(tile->children[0]->text->thread->story->text(), u"タイル");
         EXPECT_EQ(tile->children[1]->type, kPathArt);
         ASSERT_NE(d.patterns[2].art, nullptr);
         EXPECT_EQ(d.patterns[2].art->text->thread->story->text(), u"字");
         // The document's own story comes first.
         EXPECT_EQ(d.threads().size(), 1u);
       }},
      // Drawn from the edit group until the result is made again: saved as a copy of it, whose
      // texts have stories of their own.
      {"plug-in art whose result is out of date, with texts",
       [&] {
         PluginGroupHandle g = nullptr;
         ASSERT_EQ(plugins->AddPluginGroup(nullptr, "Label", &g), kNoErr);
         ArtHandle p = nullptr, edit = nullptr, a = nullptr, b = nullptr;
         ASSERT_EQ(plugins->NewPluginArt(g, kPlaceAboveAll, nullptr, &p), kNoErr);
         ASSERT_EQ(plugins->GetPluginArtEditArt(p, &edit), kNoErr);
         ASSERT_EQ(frames->NewPointText(kPlaceInsideOnTop, edit, kHorizontalText, {0, 20}, &a), kNoErr);
         Range(a).insertAfter(u"label");
         ASSERT_EQ(frames->NewInPathText(kPlaceInsideOnBottom, edit, kHorizontalText,
                                         Rectangle({0, 10, 10, 0}, kPlaceInsideOnBottom, edit), &b),
                   kNoErr);
         Range(b).insertAfter(u"box");
         PointText({0, 40}, u"after");
       },
       [](const Document& d) {
         // The plug-in art is the second child of the layer group. After opening, its result
         // exists and is not stale, and its text has the content typed into the edit group.
         const Art* label = d.layers[0]->group->children.at(1);
         ASSERT_NE(label->plugin->result, nullptr);
         EXPECT_FALSE(d.pluginStale(*label));
         EXPECT_EQ(label->plugin->result->children.at(0)->text->thread->story->text(), u"label");
       }},
      {"raster art without pixels",
       [&] {
         ArtHandle r = NewArt(kRasterArt);
         const RasterRecord empty{3, 5, 7, 5, 9, 0, 1, 24, 2};  // no columns
         ASSERT_EQ(rasters->SetRasterInfo(r, &empty), kNoErr);
         NewArt(kRasterArt);  // never given a record
       },
       [](const Document& d) {
         // The raster that has a record is the second child; each stored field must come back as
         // it was set.
         const RasterRecord& r = d.layers[0]->group->children.at(1)->raster->record;
         EXPECT_EQ(r.flags, 3);
         EXPECT_EQ(r.top, 7);
         EXPECT_EQ(r.bottom, 9);
         EXPECT_EQ(r.colorSpace, 1);
         EXPECT_EQ(r.bitsPerPixel, 24);
         EXPECT_EQ(r.originalColorSpace, 2);
       }},
      {"what the suites set on a layer's own group",
       [&] {
         Rectangle({0, 1, 1, 0});
         ASSERT_EQ(tags->SetTag(LayerGroup(), "folix2_layer", "string", "cards"), kNoErr);
         ASSERT_EQ(art->SetArtUserAttr(LayerGroup(), kArtSelected | kArtLocked, kArtSelected | kArtLocked), kNoErr);
         ASSERT_EQ(group->SetGroupClipped(LayerGroup(), 1), kNoErr);
       },
       [](const Document& d) {
         // Tags, selection, lock and clipping set on the layer's own group must come back on that
         // group.
         const Art& g = *d.layers[0]->group;
         ASSERT_EQ(g.tags.size(), 1u);
         EXPECT_EQ(g.tags[0].value, "cards");
         EXPECT_TRUE(g.selected);
         EXPECT_TRUE(g.locked);
         EXPECT_TRUE(g.clipped);
       }},
      {"200 nested groups", [&] { Style(Rectangle({0, 1, 1, 0}, kPlaceInsideOnTop, Nested(200)), Filled(Gray(1))); },
       {}},
      // The deepest art a file holds, of the kind that nests deepest inside itself.
      {"a mesh at the deepest level",
       [&] {
         const PatternHandle dots = Dots();
         // The mesh sits inside kMaxArtDepth - 1 groups, so it lies at the deepest level the
         // writer and reader accept.
         Mesh(kPlaceInsideOnTop, Nested(host::io::kMaxArtDepth - 1), {Pattern(dots), Gray(0.5)});
       },
       {}},
  };
  // Each case gets a fresh document, and SCOPED_TRACE labels its failures with the case name. The
  // check runs only when the document opened.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewDocument();
    c.build();
    if (const Document* loaded = SavedAndOpened(); loaded && c.check) c.check(*loaded);
  }
}

// A stored file whose deepest value lies 256 levels down, without the members that a save adds
// (the style of a text's path): it opens, and what it saves opens again.
TEST_F(DocumentRoundTripTest, AFileThatOpensSavesToAFileThatOpens) {
  // The stored text is built by hand without the members a save adds. The opened document becomes
  // doc so that SavedAndOpened saves it, opens the result and saves that again.
  std::string text = R"({"format":"standin-document","version":1,"stories":[{"text":"a"}],"layers":[{"art":[)";
  const int groups = 124;  // the text's path's segment lies 256 levels down
  for (int n = 0; n < groups; ++n) text += R"({"type":"group","art":[)";
  text += R"({"type":"text","kind":"area","story":0,"path":{"type":"path","segments":[[0,0,0,0,0,0,true]]}})";
  for (int n = 0; n < groups; ++n) text += "]}";
  text += "]}]}";
  std::string error;
  Document* opened = host::io::LoadDocument(text, &error);
  ASSERT_NE(opened, nullptr) << error;
  doc = opened;
  EXPECT_NE(SavedAndOpened(), nullptr);
}

// nested(n) wraps n empty groups in the first layer. kMaxArtDepth groups open; one more is
// refused, with a message whose path begins at layers[0].art[0].art[0]. At kMaxJsonDepth groups
// the reader gives its generic nesting message instead.
TEST_F(DocumentRoundTripTest, ArtDeeperThanAFileHoldsIsRefusedByTheReader) {
  auto nested = [](int levels) {
    std::string text = R"({"format":"standin-document","version":1,"layers":[{"art":[)";
    for (int n = 0; n < levels; ++n) text += R"({"type":"group","art":[)";
    for (int n = 0; n < levels; ++n) text += "]}";
    return text + "]}]}";
  };
  std::string error;
  EXPECT_NE(host::io::LoadDocument(nested(host::io::kMaxArtDepth), &error), nullptr) << error;
  EXPECT_EQ(host::io::LoadDocument(nested(host::io::kMaxArtDepth + 1), &error), nullptr);
  EXPECT_NE(error.find("art nests more than 256 levels deep"), std::string::npos) << error;
  EXPECT_EQ(error.rfind("layers[0].art[0].art[0]", 0), 0u) << error;
  EXPECT_EQ(host::io::LoadDocument(nested(host::io::kMaxJsonDepth), &error), nullptr);
  EXPECT_EQ(error, "the document nests too deeply");
}

// Each case puts into the document what a file cannot hold; the save names it and writes
// nothing, and a file already at its place stays as it was.
TEST_F(DocumentRoundTripTest, WhatAFileCannotHoldIsRefusedNamedAndNothingIsWritten) {
  // Each case's expected error names the first value that cannot be saved by its path in the
  // document.
  constexpr Real kInf = std::numeric_limits<Real>::infinity();
  constexpr Real kNan = std::numeric_limits<Real>::quiet_NaN();
  struct Case {
    std::function<void()> build;
    std::string error;
  } cases[] = {
      {[&] {
         PointText({0, 0}, u"front");
         ArtHandle g = NewArt(kGroupArt, kPlaceBelowAll);
         Rectangle({0, 1, 1, 0}, kPlaceInsideOnTop, g);
         // The text is layer art[0] and the group placed below it is art[1]; this rectangle,
         // placed at the bottom inside, is its art[1]. Scaling 1e200 by 1e200 gives 1e400, beyond
         // the double range, so a coordinate becomes inf.
         ArtHandle p = Rectangle({0, 1e200, 1e200, 0}, kPlaceInsideOnBottom, g);
         const RealMatrix huge = {1e200, 0, 0, 1e200, 0, 0};
         ASSERT_EQ(transform->TransformArt(p, &huge, 1, kTransformObjects), kNoErr);
       },
       "cannot save layers[0].art[1].art[1]: a number that is not finite (inf)"},
      {[&] {
         ArtHandle t = PointText({0, 0}, u"big");
         ate::CharFeatures cf(ate);
         // An infinite size is accepted by the text features, and the save reports it as held by
         // the frame's text.
         cf.setReal(kCharSize, kInf);
         Range(t).setLocalCharFeatures(cf);
       },
       "cannot save layers[0].art[0]: its text holds a number that is not finite (inf)"},
      {[&] {
         GradientHandle g = nullptr;
         ASSERT_EQ(gradients->NewGradient(&g), kNoErr);
         GradientStop s{50, 50, Gray(0), kNan};
         ASSERT_EQ(gradients->SetNthGradientStop(g, 0, &s), kNoErr);
       },
       "cannot save gradients[0]: a number that is not finite (nan)"},
      {[&] {
         CustomColor c{};
         c.kind = kCustomFourColor;
         // -inf in a custom colour is reported under customColors[0].
         c.cyan = -kInf;
         CustomColorHandle h = nullptr;
         ASSERT_EQ(colors->NewCustomColor(&c, "Void", &h), kNoErr);
       },
       "cannot save customColors[0]: a number that is not finite (-inf)"},
      {[&] {
         ArtHandle m = Mesh(kPlaceAboveAll, nullptr, {Gray(0)});
         const RealPoint nowhere = {kNan, 0};
         // The NaN vertex ends up in a pattern's art once PatternOf takes the mesh, so the error
         // path is patterns[0].art.
         ASSERT_EQ(vertices->SetPoint(MeshVertex{m, 0, 0}, &nowhere), kNoErr);
         PatternOf(m, "Torn");
       },
       "cannot save patterns[0].art: a number that is not finite (nan)"},
      {[&] {
         PluginGroupHandle g = nullptr;
         ASSERT_EQ(plugins->AddPluginGroup(nullptr, "Broken", &g), kNoErr);
         ArtHandle p = nullptr, edit = nullptr;
         ASSERT_EQ(plugins->NewPluginArt(g, kPlaceAboveAll, nullptr, &p), kNoErr);
         ASSERT_EQ(plugins->GetPluginArtEditArt(p, &edit), kNoErr);
         Rectangle({0, 1, 1, 0}, kPlaceInsideOnTop, edit);
         ArtHandle t = nullptr;
         // Placed at the bottom after the rectangle, the point text is edit.art[1] of the plug-in
         // art.
         ASSERT_EQ(frames->NewPointText(kPlaceInsideOnBottom, edit, kHorizontalText, {kInf, 0}, &t), kNoErr);
       },
       "cannot save layers[0].art[0].edit.art[1]: a number that is not finite (inf)"},
      {[&] { Nested(host::io::kMaxArtDepth + 1); },
       "cannot save layers[0].art[0]" + [] {
         std::string steps;
         for (int n = 1; n <= host::io::kMaxArtDepth; ++n) steps += ".art[0]";
         return steps;
       }() + ": art nests more than 256 levels deep"},
  };
  // A folder of this process's own: other runs share the temporary folder.
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("refused_saves-" + std::to_string(::getpid()));
  // Leftovers of an earlier run with the same process id are cleared before the folder is made.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "kept.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    NewDocument();
    c.build();
    std::string error;
    EXPECT_EQ(host::io::SaveDocument(*doc, &error), "");
    EXPECT_EQ(error, c.error);
    // A known file is written before each refused save; it must keep its content, and the folder
    // must still hold exactly one entry, so the refused save left no other file behind.
    std::ofstream(file, std::ios::binary) << "what was there";
    EXPECT_FALSE(host::io::SaveDocumentFile(*doc, file, &error));
    EXPECT_EQ(error, file.string() + ": " + c.error);
    EXPECT_EQ(ReadWholeFile(file), "what was there");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  }
  // The folder is removed once every case has run.
  std::filesystem::remove_all(folder);
}

}  // namespace
