// The demo document's scripted frames merged in process, then saved as JSON and SVG.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MergeFixture.h"
#include "engine/layout/FrameTextMerge.h"
#include "host/io/JsonDocument.h"
#include "host/io/SvgExport.h"

namespace {

class MergeDocumentTest : public MergeTest {
 protected:
  // Loads the demo and merges every frame that carries a script, as a compose run without a
  // record does (the frames' text is their script).
  host::doc::Document* MergeDemo(int* merged) {
    std::string error;
    host::doc::Document* demo =
        host::io::LoadDocumentFile(std::string(FOLIX_SOURCE_DIR) + "/examples/demo/document.json", &error);
    EXPECT_NE(demo, nullptr) << error;
    if (demo == nullptr) return nullptr;
    std::vector<ArtHandle> scripted;
    demo->walk([&](const host::doc::Art* a) {
      if (a->type != kTextFrameArt) return;
      for (const auto& t : a->tags)
        if (t.name == "folix2_script") scripted.push_back(host::doc::toHandle<ArtHandle>(a->handle));
    });
    *merged = 0;
    for (ArtHandle frame : scripted) {
      ArtHandle result = MergeFrameText(frame, 0, 0);
      if (result != nullptr && result != frame) ++*merged;
    }
    return demo;
  }
};

TEST_F(MergeDocumentTest, ConditionsAndInlineStylesReachTheSavedDocument) {
  int merged = 0;
  host::doc::Document* demo = MergeDemo(&merged);
  ASSERT_NE(demo, nullptr);
  EXPECT_EQ(merged, 3);

  const std::string json = host::io::SaveDocument(*demo);
  EXPECT_NE(json.find("[氏名]様、このたびはご注文ありがとうございます。\\r発送予定日は [発送日] です。"), std::string::npos);
  EXPECT_NE(json.find("[氏名] 様　ご注文番号 [注文番号]"), std::string::npos);
  EXPECT_NE(json.find("\"text\": \"[氏名]"), std::string::npos);
  EXPECT_EQ(json.find("\"text\": \"<"), std::string::npos);
  // The merged frames keep their scripts for the next composition.
  EXPECT_NE(json.find("<IF ^#[会員コード]"), std::string::npos);

  const std::string svg = host::io::ExportSvg(*demo);
  EXPECT_NE(svg.find("font-size=\"17\" fill=\"#c00000\">[氏名]</text>"), std::string::npos);
  // B without a style row of its own leaves the style alone: one run with its neighbours, whose
  // leading blank keeps its place.
  EXPECT_NE(svg.find("font-size=\"14\" fill=\"#000000\" xml:space=\"preserve\"> 様　ご注文番号 [注文番号]</text>"),
            std::string::npos);
  EXPECT_EQ(svg.find("&lt;FONT"), std::string::npos);
}

}  // namespace
