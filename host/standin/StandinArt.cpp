#include "StandinArt.h"

#include <vector>

#include "sdk/FourCC.h"

namespace standin {

// Each entry pairs a suite name and version number with the slot that receives the suite's
// pointer; kSuiteCount is derived from the array, so adding an entry needs no other change.
const SuiteImportEntry kSuites[] = {
    {kAIArtSuite, 20, Slot(&sAIArt)},
    {kAILayerSuite, 13, Slot(&sAILayer)},
    {kAIPathSuite, 12, Slot(&sAIPath)},
    {kAIPathStyleSuite, 14, Slot(&sAIPathStyle)},
    {kAIActionManagerSuite, 5, Slot(&sAIActionManager)},
    {kAINotifierSuite, 4, Slot(&sAINotifier)},
    {kAITextFrameSuite, 4, Slot(&sAITextFrame)},
    {kATETextRangeSuite, 1, Slot(&sATETextRange)},
    {kAIFontSuite, 6, Slot(&sAIFont)},
    {kATECharFeaturesSuite, 102, Slot(&sATECharFeatures)},
};
const std::size_t kSuiteCount = sizeof kSuites / sizeof kSuites[0];

namespace {
// Reads the first four characters of key, so "wdth" becomes FourCC('w', 'd', 't', 'h'); shorter
// keys are not checked.
ActionKey Key(const char* key) { return FourCC(key[0], key[1], key[2], key[3]); }
}  // namespace

void Record(const char* plugin, const std::string& request, int32_t dialogStatus, ActionParamBlock block) {
  host::StandinRecord r;
  r.plugin = plugin;
  r.request = request;
  r.dialogStatus = dialogStatus;
  // A null block or one the host does not know still produces a record, with hasBlock left false;
  // a known block is copied into the record by value.
  if (const host::ParamBlockData* data = block ? host::FindParamBlock(block) : nullptr) {
    r.hasBlock = true;
    r.block = *data;
  }
  host::RecordStandinBlock(std::move(r));
}

std::optional<double> Real(ActionParamBlock block, const char* key) {
  double v = 0;
  // Any failure, a missing key, a wrong type or an unknown block, gives nullopt, so callers cannot
  // tell these cases apart.
  if (sAIActionManager->GetReal(block, Key(key), &v) != kNoErr) return std::nullopt;
  return v;
}

std::optional<int32_t> Integer(ActionParamBlock block, const char* key) {
  int32_t v = 0;
  if (sAIActionManager->GetInteger(block, Key(key), &v) != kNoErr) return std::nullopt;
  return v;
}

std::optional<bool> Boolean(ActionParamBlock block, const char* key) {
  bool v = false;
  if (sAIActionManager->GetBoolean(block, Key(key), &v) != kNoErr) return std::nullopt;
  return v;
}

std::optional<std::string> Text(ActionParamBlock block, const char* key) {
  uint32_t length = 0;
  if (sAIActionManager->GetStringLength(block, Key(key), &length) != kNoErr) return std::nullopt;
  // The buffer holds one extra byte for the terminator that GetString's max counts, and the result
  // keeps exactly length bytes.
  std::vector<char> buffer(length + 1, '\0');
  if (sAIActionManager->GetString(block, Key(key), buffer.data(), length + 1) != kNoErr) return std::nullopt;
  return std::string(buffer.data(), length);
}

namespace {
PathStyle Plain() {
  // Neither fill nor stroke is painted; only identity colour matrices, a 1-point stroke width and
  // a miter limit of 4 are set.
  PathStyle s{};
  s.fill.color.matrix = s.stroke.color.matrix = {1, 0, 0, 1, 0, 0};
  s.stroke.width = 1;
  s.stroke.miterLimit = 4;
  return s;
}
}  // namespace

PathStyle BlackFill() {
  PathStyle s = Plain();
  s.fillPaint = 1;
  s.fill.color.kind = kFourColor;
  s.fill.color.black = 1;
  return s;
}

PathStyle Unpainted() { return Plain(); }

HostErr NewTopGroup(ArtHandle* group) { return sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, group); }

HostErr AddRectangle(ArtHandle group, double left, double bottom, double right, double top, const PathStyle& style) {
  ArtHandle path = nullptr;
  if (HostErr e = sAIArt->NewArt(kPathArt, kPlaceInsideOnBottom, group, &path)) return e;
  // Each corner's two control points equal its anchor, so every side is straight; the corners run
  // left-bottom, left-top, right-top, right-bottom.
  auto corner = [](double x, double y) { return PathSegment{{x, y}, {x, y}, {x, y}, 1}; };
  const PathSegment segments[4] = {corner(left, bottom), corner(left, top), corner(right, top), corner(right, bottom)};
  // A failure from here on returns with the new path still inside the group.
  if (HostErr e = sAIPath->SetPathSegments(path, 0, 4, segments)) return e;
  if (HostErr e = sAIPath->SetPathClosed(path, 1)) return e;
  return sAIPathStyle->SetPathStyle(path, &style);
}

}  // namespace standin
