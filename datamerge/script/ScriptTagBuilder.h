// The flyout menu's scripts: after an option dialog, a complete image script or barcode / QR
// code script goes into the edit box, from where the next tick stores it into the frame.
#pragma once

#include <string>
#include <string_view>

#include "datamerge/common/ScriptOptions.h"
#include "sdk/suites/PanelSuite.h"

inline constexpr char kImagePlaceholder[] = "[image_path]";
inline constexpr char kBarcodePlaceholder[] = "[barcode_data]";

// The flyout handler: item 1 runs dialog 16053 and builds an image script, item 2 runs dialog
// 16054 and builds a barcode script; Cancel leaves the box as it is.
void ScriptTagBuilder(PanelRef panel, uint32_t item);

// The first "[...]" of the box's text, or the kind's own placeholder when there is none or
// when it is the other kind's.
std::string ScriptPlaceholder(std::string_view boxText, bool image);

// Whole scripts for a frame of the given size (points).
std::string ImageScript(const datamerge::ScriptOptions& options, const std::string& placeholder, double width,
                        double height);
std::string BarcodeScript(const datamerge::ScriptOptions& options, const std::string& placeholder, double width,
                          double height);
