// The engine over the in-process host: one open document with one layer made current, the
// engine's suites acquired as the plug-in acquires them, and a fresh engine block.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/requests/EngineDefinition.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"
#include "frame/PluginShell.h"
#include "frame/Suites.h"
#include "host/core/Registry.h"
#include "host/doc/Document.h"
#include "host/testing/HostFixture.h"

class EngineHostTest : public host::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    doc = host::doc::documents().newDocument();
    doc->addLayer(0, "Layer 1");
    doc->currentLayer = doc->layers[0].get();
    SetPluginDefinition(&kEngineDefinition);
    ASSERT_EQ(AcquireSuites(Basic()), kNoErr);
    block_ = std::make_unique<EngineGlobals>();
    SetEngineStartupValues(*block_);
    gPluginGlobals = block_.get();
  }
  void TearDown() override {
    gPluginGlobals = nullptr;
    ReleaseSuites(Basic());
    EXPECT_TRUE(host::LiveAcquisitions().empty());
    HostFixture::TearDown();
  }

  EngineGlobals& g() { return *block_; }

  host::doc::Document* doc = nullptr;

 private:
  std::unique_ptr<EngineGlobals> block_;
};
