// A fresh engine state block installed as the plug-in's globals for one test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/markup/ReplaceRule.h"
#include "engine/requests/EngineGlobals.h"
#include "frame/PluginGlobals.h"

// Gives each test its own EngineGlobals block and makes the plug-in globals point at it until
// TearDown.
class EngineBlockTest : public ::testing::Test {
 protected:
  // Startup values are applied before the block is installed as the plug-in's globals, so the code
  // under test sees a fully set block from its first call.
  void SetUp() override {
    block_ = std::make_unique<EngineGlobals>();
    SetEngineStartupValues(*block_);
    gPluginGlobals = block_.get();
  }
  void TearDown() override {
    ClearActiveRules();
    FreeReplaceRuleStore();
    // The index pointers aim at indexes_, which this fixture owns, so they are cleared before the
    // fixture frees them.
    for (auto*& index : block_->csv_record_index) index = nullptr;
    gPluginGlobals = nullptr;
  }

  EngineGlobals& g() { return *block_; }

  // Keeps a text alive for the block's per-run pointers.
  char* Keep(const std::string& text) {
    // Each text gets its own heap string, so the returned pointer stays valid when texts_ grows.
    texts_.push_back(std::make_unique<std::string>(text));
    return texts_.back()->data();
  }
  void SetCsv(int input, const std::string& text) {
    // Gives the input its text and a new, empty record index; a later call for the same input
    // replaces both pointers.
    g().csv_text[input] = Keep(text);
    indexes_.push_back(std::make_unique<CsvRecordIndex>());
    g().csv_record_index[input] = indexes_.back().get();
  }

 private:
  std::unique_ptr<EngineGlobals> block_;
  std::vector<std::unique_ptr<std::string>> texts_;
  std::vector<std::unique_ptr<CsvRecordIndex>> indexes_;
};
