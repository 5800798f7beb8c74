// The document fixture with the suites of paints and of the other kinds of art as well: custom
// colours, gradients, patterns, blending, raster grids, meshes and plug-in art.
#pragma once

#include "host/doc/DocSuites.h"
#include "sdk/suites/BlendStyleSuite.h"
#include "sdk/suites/CustomColorSuite.h"
#include "sdk/suites/GradientSuite.h"
#include "sdk/suites/MeshSuite.h"
#include "sdk/suites/PatternSuite.h"
#include "sdk/suites/PluginGroupSuite.h"
#include "sdk/suites/RasterSuite.h"

class PaintFixture : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    colors = Acquire<CustomColorSuite>(kAICustomColorSuite, 8);
    gradients = Acquire<GradientSuite>(kAIGradientSuite, 9);
    patterns = Acquire<PatternSuite>(kAIPatternSuite, 10);
    blend = Acquire<BlendStyleSuite>(kAIBlendStyleSuite, 5);
    rasters = Acquire<RasterSuite>(kAIRasterSuite, 10);
    meshes = Acquire<MeshSuite>(kAIMeshSuite, 6);
    vertices = Acquire<MeshVertexSuite>(kAIMeshVertexSuite, 4);
    segments = Acquire<MeshSegmentSuite>(kAIMeshSegmentSuite, 3);
    plugins = Acquire<PluginGroupSuite>(kAIPluginGroupSuite, 6);
  }

  const CustomColorSuite* colors = nullptr;
  const GradientSuite* gradients = nullptr;
  const PatternSuite* patterns = nullptr;
  const BlendStyleSuite* blend = nullptr;
  const RasterSuite* rasters = nullptr;
  const MeshSuite* meshes = nullptr;
  const MeshVertexSuite* vertices = nullptr;
  const MeshSegmentSuite* segments = nullptr;
  const PluginGroupSuite* plugins = nullptr;
};
