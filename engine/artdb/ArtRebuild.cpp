/*
 * Turns one stored record into host art. OrbaLoadArt reads the record, picks the root art and
 * works out the alignment offsets. It then walks the element list once to find every element's
 * bounds and replays the elements from the last to the first, copying each into one reused scratch
 * block before dispatching it by type. A per-call RebuildState carries everything the elements
 * share: a group stack whose slot 0 is the root, a count of opens ignored past the stack's depth,
 * the pattern sources with the one now open, plug-in mode with its edit group, and the placement
 * and status. GetORBAObj uses the same bounded walk to copy out a single element.
 */
#include "engine/artdb/ArtRebuild.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/artdb/MarkerLines.h"
#include "engine/artdb/PlacedFile.h"
#include "engine/artdb/RebuildState.h"
#include "engine/artdb/RecordByteOrder.h"
#include "engine/artdb/RecordFile.h"
#include "engine/artdb/RecordLayout.h"
#include "engine/artdb/StoredText.h"
#include "engine/requests/ArtServices.h"
#include "engine/requests/EngineFiles.h"
#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "engine/requests/MultiByteString.h"
#include "engine/requests/NumberFormat.h"
#include "frame/Suites.h"

namespace {

// The closing plug-in marker: the group's name, two version numbers, the data length and bytes.
constexpr std::size_t kPluginName = 56;
// The 64-byte name from 56 ends at 120, where two 32-bit version numbers start; the data length is
// at 128 and the data itself follows at 132.
constexpr std::size_t kPluginNameSize = 64;
constexpr std::size_t kPluginVersion = 120;
constexpr std::size_t kPluginDataLength = 128;
constexpr std::size_t kPluginData = 132;

// FindSubstring gives a negative result for no match, so this is true when word occurs anywhere in
// text.
bool Contains(const std::string& text, const char* word) { return FindSubstring(text.c_str(), word, 0, 0) >= 0; }

// Bytes of the record's element list held in its block.
std::size_t ElementListEnd(const void* record) {
  const std::size_t held = GlobalBlockSize(const_cast<void*>(record));
  const int32_t size = LoadInt32(record, kRecordSize);
  // A positive stored size is capped by the block actually held; otherwise the whole block is
  // used. For example, with 4096 bytes held, a stored size of 3000 gives 3000, 9000 gives 4096,
  // and 0 gives 4096.
  const std::size_t end = size > 0 ? std::min<std::size_t>(held, static_cast<std::size_t>(size)) : held;
  return end;
}

// Where the first elements of the record's element list begin, at most limit of them, and where
// the last of them ends: the walk stops at the stored element count, at the end of the list and
// at the first element that does not fit, so it never passes the elements the record holds.
std::vector<std::size_t> ElementStarts(const void* record, int32_t limit) {
  std::vector<std::size_t> starts;
  // For example, a limit of 3 with 10 stored elements walks 3 of them. When all fit, the result
  // has count + 1 offsets, and element k lies between starts[k] and starts[k + 1].
  const int32_t count = std::min(limit, LoadInt32(record, kRecordElementCount));
  if (count <= 0) return starts;
  const std::size_t end = ElementListEnd(record);
  const auto* bytes = static_cast<const unsigned char*>(record);
  std::size_t at = kElementListOffset;
  starts.push_back(at);
  for (int32_t i = 0; i < count && at < end; ++i) {
    const std::size_t span = ElementSpan(bytes + at, end - at);
    // ElementSpan returns 0 for an element that does not fit in what is left of the list, which
    // ends the walk there.
    if (span == 0) break;
    at += span;
    starts.push_back(at);
  }
  return starts;
}

// Copies the element between from and to into the global block held at *element, grown to fit.
bool CopyElement(const void* record, std::size_t from, std::size_t to, void** element) {
  // On failure *element keeps its old block, so the caller can still free it.
  void* grown = GrowGlobalBlock(*element, to - from, kSectionOneStep);
  if (grown == nullptr) return false;
  *element = grown;
  std::memcpy(grown, static_cast<const unsigned char*>(record) + from, to - from);
  return true;
}

// Pushes a new group or compound path; an open past the stack's depth is ignored until its close.
void Open(RebuildState& s, int16_t type) {
  // Slot 0 holds the root, so at most kGroupStackSize - 1 containers can be nested. Deeper opens
  // are only counted, so that their closes can be matched.
  if (s.depth >= kGroupStackSize - 1) {
    ++s.ignoredOpens;
    return;
  }
  int16_t order;
  ArtHandle relative;
  s.Placement(true, &order, &relative);
  ArtHandle art = nullptr;
  const int32_t code = sAIArt->NewArt(type, order, relative, &art);
  if (code != kNoErr) {
    s.Fail(code);
    return;
  }
  // In plug-in mode the first group created becomes the edit art of the plug-in art. The art it
  // was placed relative to becomes that art's parent.
  if (type == kGroupArt && s.pluginMode && s.pluginEdit == nullptr) {
    s.pluginEdit = art;
    s.pluginParent = relative;
  }
  ApplyStringTags(art);
  // Pre-increment: depth now indexes the group just created, so later elements go inside it.
  s.groups[++s.depth] = art;
}

void Close(RebuildState& s, bool clip) {
  // A close first pays off an ignored open, so it never pops a group that was really pushed deeper
  // up.
  if (s.ignoredOpens > 0) {
    --s.ignoredOpens;
    return;
  }
  // Depth 0 is the root, which is never popped, even by an unmatched close.
  if (s.depth == 0) return;
  if (clip && s.groups[s.depth] != nullptr) sAIGroup->SetGroupClipped(s.groups[s.depth], 1);
  s.groups[s.depth--] = nullptr;
}

void OpenPatternSource(RebuildState& s, const std::string& text) {
  char digits[6] = {};
  // The source number is read from up to five characters starting at index 12. The six-byte buffer
  // keeps them NUL-terminated.
  if (text.size() > 12) std::strncpy(digits, text.c_str() + 12, 5);
  const int32_t number = ParseInt(digits);
  // Number 0 is excluded because s.pattern == 0 means no source is open.
  if (number < 1 || number >= kPatternSources) return;
  ArtHandle art = nullptr;
  // A pattern source is made above all art rather than in the group stack, and it is disposed when
  // OrbaLoadArt ends.
  const int32_t code = sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &art);
  if (code != kNoErr) {
    s.Fail(code);
    return;
  }
  // A source opened twice keeps its last art; the earlier one goes now rather than never.
  if (s.patterns[number] != nullptr) sAIArt->DisposeArt(s.patterns[number]);
  s.patterns[number] = art;
  s.pattern = number;
}

// Makes the plug-in art from the recorded edit group; the first failing step ends it.
void ClosePluginArt(RebuildState& s, const unsigned char* marker, std::size_t size) {
  // The element must reach the data start, and the stored length must fit behind it. For example,
  // a 200-byte element allows a length of up to 68.
  if (s.pluginEdit == nullptr || size < kPluginData) return;
  const int32_t length = LoadInt32(marker, kPluginDataLength);
  if (length < 0 || static_cast<std::size_t>(length) > size - kPluginData) return;
  // One byte more than the 64-byte field, so the name is always NUL-terminated.
  char name[kPluginNameSize + 1] = {};
  std::memcpy(name, marker + kPluginName, kPluginNameSize);
  PluginGroupHandle group = nullptr;
  ArtHandle art = nullptr;
  // Placed on top inside the recorded parent if there is one, else above all art.
  const int16_t order = s.pluginParent != nullptr ? kPlaceInsideOnTop : kPlaceAboveAll;
  if (sAIPluginGroup->GetPluginGroupByName(name, &group) != kNoErr) return;
  if (sAIPluginGroup->NewPluginArt(group, order, s.pluginParent, &art) != kNoErr) return;
  if (sAIPluginGroup->SetPluginArtEditArt(art, s.pluginEdit) != kNoErr) return;
  if (sAIPluginGroup->SetPluginArtVersion(art, LoadInt32(marker, kPluginVersion), LoadInt32(marker, kPluginVersion + 4)) !=
      kNoErr)
    return;
  sAIPluginGroup->SetPluginArtData(art, marker + kPluginData, static_cast<uint32_t>(length));
}

void HandleMarker(RebuildState& s, const unsigned char* element, std::size_t size) {
  const char* raw = reinterpret_cast<const char*>(element + kElementHeaderSize);
  // strnlen keeps the text within the element even if it holds no NUL.
  const std::string text(raw, strnlen(raw, size - kElementHeaderSize));
  // The order of the tests matters. The opening forms "/ X" are tested before the closing forms "X
  // /". The bare "PatternArt" test only ends an open source. "Tag" comes last, so a line naming
  // any earlier kind never reaches it.
  if (Contains(text, "/ GroupArt")) {
    Open(s, kGroupArt);
  } else if (Contains(text, "GroupArt /")) {
    Close(s, Contains(text, "Clipped=TRUE"));
  } else if (Contains(text, "/ CompoundPathArt")) {
    Open(s, kCompoundPathArt);
  } else if (Contains(text, "CompoundPathArt /")) {
    Close(s, false);
  } else if (Contains(text, "/ PatternArt")) {
    OpenPatternSource(s, text);
  } else if (s.pattern != 0 && Contains(text, "PatternArt")) {
    s.pattern = 0;
  } else if (Contains(text, "/ PluginArt")) {
    s.pluginMode = true;
    // Clearing both means the next group opened records the new edit art and its parent.
    s.pluginEdit = s.pluginParent = nullptr;
  } else if (s.pluginMode && Contains(text, "PluginArt /")) {
    ClosePluginArt(s, element, size);
    s.pluginMode = false;
    s.pluginEdit = s.pluginParent = nullptr;
  } else if (Contains(text, "CustomColor")) {
    // std::min keeps a line shorter than 11 characters from pointing past its end.
    ParseCustomColorLine(text.c_str() + std::min<std::size_t>(text.size(), 11));
  } else if (Contains(text, "PlacedFile")) {
    int16_t order;
    ArtHandle relative;
    s.Placement(false, &order, &relative);
    // Placed files go at the placement point and report their result through the status.
    s.status = PlacePlacedFile(s.database, s.record, text.c_str(), order, relative, static_cast<float>(s.placeX),
                               static_cast<float>(s.placeY));
  } else if (Contains(text, "Tag")) {
    ParseTagLines(text.c_str());
  }
}

void HandleText(RebuildState& s, const unsigned char* element) {
  int16_t order;
  ArtHandle relative;
  s.Placement(false, &order, &relative);
  ArtHandle frame = BuildTextElement(element, relative, order, s.xOffset, s.yOffset, s.patterns);
  if (frame != nullptr) ApplyStringTags(frame);
}

void HandleElement(RebuildState& s, const unsigned char* element, std::size_t size) {
  // Status is reset for each element, so OrbaLoadArt reports the last element handled. An element
  // that fails ElementFits leaves it at kNoErr.
  s.status = kNoErr;
  if (!ElementFits(element, size, false)) return;
  switch (LoadInt32(element, kElementType)) {
    case kMarkerElement: HandleMarker(s, element, size); break;
    case kPathElement: BuildPathElement(s, element, size); break;
    case kTextElement: HandleText(s, element); break;
    case kRasterElement: BuildRasterElement(s, element, size); break;
    case kMeshElement: BuildMeshElement(s, element, size); break;
    default: break;
  }
}

// The rebuild's root: the parent, else the current layer's group when it is visible and
// editable. False after a beep.
bool FindRoot(ArtHandle parent, ArtHandle* root) {
  *root = parent;
  // A given parent is used as it is. Otherwise the root is the first art of the current layer, and
  // a missing, hidden or locked layer beeps and ends the rebuild.
  if (parent != nullptr) return true;
  LayerHandle layer = nullptr;
  if (sAILayer->GetCurrentLayer(&layer) != kNoErr || layer == nullptr || IsLayerHiddenOrLocked(layer) != 0 ||
      sAILayer->GetFirstArtOfLayer(layer, root) != kNoErr) {
    Beep();
    return false;
  }
  return true;
}

}  // namespace

void RebuildState::Fail(int32_t code) {
  Beep();
  status = code;
  // Setting stop ends the element loop in OrbaLoadArt after the current element.
  stop = true;
}

void ArtAlignmentOffsets(int16_t alignment, const double b[4], double* x, double* y) {
  const double l = b[0], t = b[1], r = b[2], bottom = b[3];
  *x = *y = 0;
  if (alignment < 0 || alignment > 8) return;
  // Column (alignment / 3) chooses x and row (alignment % 3) chooses y. For left 0, right 100, top
  // 200, bottom 50: code 4 gives x -50, y -75, and code 0 gives x 0, y -150.
  const int column = alignment / 3, row = alignment % 3;
  const double xs[3] = {0, (l - r) / 2, l - r};
  const double ys[3] = {bottom - t, (bottom - t) / 2, 0};
  *x = xs[column];
  *y = ys[row];
}

int32_t GetORBAObj(const void* record, int32_t n, void** element) {
  if (n < 0 || n >= LoadInt32(record, kRecordElementCount)) return -1;
  // Only n + 1 elements are walked. Element n needs both starts[n] and starts[n + 1], hence the
  // size check below.
  const std::vector<std::size_t> starts = ElementStarts(record, n + 1);
  if (starts.size() <= static_cast<std::size_t>(n) + 1) return -1;
  return CopyElement(record, starts[n], starts[n + 1], element) ? 0 : -1;
}

int32_t OrbaLoadArt(ArtHandle parent, const char* database, int32_t n) {
  OrbaTrace("OrbaLoadArt_START\r\n");
  EngineGlobals* g = Engine();
  auto state = std::make_unique<RebuildState>();
  RebuildState& s = *state;
  s.database = database;
  s.record = n;
  // The custom colour table is cleared so that CustomColor markers fill it from empty for this
  // record.
  g->orba_custom_color_count = 0;
  std::memset(g->orba_custom_colors, 0, sizeof g->orba_custom_colors);
  // Tags left over from earlier work are dropped before, and again after, so none of them carry
  // into another load.
  DropPendingTags();
  const RealPoint soft{0, 0};
  // The hardened origin is used for gradient matrices that have no explicit placement point.
  sAIHardSoft->HardenPoint(&soft, &s.softOrigin);

  bool held = false;
  // held reports whether the record was read; its bytes are then reached through g->orba_record.
  OrbaReadRecord(database, n, nullptr, kReadWholeRecord, 1, &held);
  const void* record = g->orba_record;
  if (held && record != nullptr && FindRoot(parent, &s.groups[0])) {
    double bounds[4];
    // The bounds are four 32-bit fixed values, left, top, right, bottom, starting at
    // kRecordBounds.
    for (std::size_t i = 0; i < 4; ++i) bounds[i] = FixedToReal(LoadInt32(record, kRecordBounds + 4 * i));
    ArtAlignmentOffsets(g->orba_alignment, bounds, &s.xOffset, &s.yOffset);
    // The placement is the point set for the record, plus the alignment offset.
    s.placeX = g->orba_place_x + s.xOffset;
    s.placeY = g->orba_place_y + s.yOffset;
    // One scratch block serves every element; CopyElement grows it as needed.
    void* element = AllocGlobalBlock(kElementHeaderSize, kSectionOneStep);
    // One walk finds every element; the rebuild then goes from the last to the first.
    const std::vector<std::size_t> starts = ElementStarts(record, LoadInt32(record, kRecordElementCount));
    // i runs from starts.size() - 1 down to 1, and element i - 1 lies between starts[i - 1] and
    // starts[i]. For example, with 3 elements there are 4 starts, and elements 2, 1 and 0 are
    // handled in that order.
    for (std::size_t i = starts.size(); i-- > 1 && !s.stop && element != nullptr;) {
      // A failed copy skips the element without changing the status.
      if (!CopyElement(record, starts[i - 1], starts[i], &element)) continue;
      const auto* bytes = static_cast<const unsigned char*>(element);
      // The size passed is the element's own size field, which ElementFits then checks against the
      // element.
      HandleElement(s, bytes, static_cast<std::size_t>(LoadInt32(bytes, kElementSizeField)));
    }
    FreeGlobalBlock(element);
  }
  // Pattern sources are disposed whether or not the record was read; they only served as paint
  // sources.
  for (ArtHandle source : s.patterns) {
    if (source != nullptr) sAIArt->DisposeArt(source);
  }
  DropPendingTags();
  OrbaTrace("OrbaLoadArt_END\r\n");
  return s.status;
}
