/*
 * Reads and writes a text frame's script, which is kept in up to kPieceCount string tags of
 * kFrameScriptPiece bytes. ReadFrameScript tries three sources in turn: the piece tags, joined in
 * order; then, on an unlocked text frame, the frame's own text when it holds "<!--"; then the old
 * tag. Text from either of the last two sources goes through ConvertComments, which rewrites
 * comment markers as markup or bracketed references. It tracks whether an image or barcode comment
 * is open, so that the next "-->" closes the matching markup. WriteFrameScript splits a script
 * across the piece tags and removes any higher pieces left over from a longer script.
 */
#include "frame/FrameScript.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frame/Suites.h"
#include "frame/text/UnicodeText.h"

namespace {

constexpr std::size_t kCommentBufferMax = 6000;  // what the comment conversion may grow to
// With kFrameScriptPiece at 200 bytes, ten pieces hold 10 × 200 = 2000 bytes, which is
// kFrameScriptMax.
constexpr int kPieceCount = 10;

// Piece 0 is the bare tag; piece 3 becomes the tag followed by "_3".
std::string PieceName(int n) {
  if (n == 0) return kScriptTag;
  char name[32];
  std::snprintf(name, sizeof name, "%s_%d", kScriptTag, n);
  return name;
}

// substr clamps at the text's end, so a prefix that runs past the end compares unequal instead of
// matching partly.
bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
  return text.substr(at, prefix.size()) == prefix;
}

// The tag's whole value, or false when the art has no string tag of that name.
bool ReadTag(ArtHandle art, const char* name, std::string& value) {
  std::vector<char> buffer(kCommentBufferMax + 1);
  if (sAITag->GetTag(art, name, kTagTypeString, buffer.data(), static_cast<int32_t>(buffer.size())) != kNoErr)
    return false;
  value = buffer.data();
  return true;
}

// A failure of either query counts as not an unlocked text frame.
bool IsUnlockedTextFrame(ArtHandle art) {
  int16_t type = 0;
  int32_t attr = 0;
  if (sAIArt->GetArtType(art, &type) != kNoErr || type != kTextFrameArt) return false;
  if (sAIArt->GetArtUserAttr(art, kArtLocked, &attr) != kNoErr) return false;
  return (attr & kArtLocked) == 0;
}

// Cuts text to at most max bytes, before a UTF-8 character that does not fit whole. True when
// anything was cut.
bool CutToCharacters(std::string& text, std::size_t max) {
  if (text.size() <= max) return false;
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return true;
}

// The first kFrameScriptMax units of the frame's text as UTF-8 (a pair of surrogates is kept
// whole or left out); cut says whether the frame holds more.
bool ReadFrameText(ArtHandle art, std::string& text, bool& cut) {
  TextRangeRef range = nullptr;
  if (sAITextFrame->GetTextRange(art, &range) != kNoErr || range == nullptr) return false;
  // One unit more than is read, so the terminator at units[end] always fits.
  std::vector<TextUnit> units(kFrameScriptMax + 1, 0);
  int32_t length = 0, size = 0;
  const HostErr err = sATETextRange->GetContents(range, units.data(), static_cast<int32_t>(kFrameScriptMax), &length);
  // Without a size, the length read stands in for it, and the text is not reported as cut.
  if (sATETextRange->GetSize(range, &size) != kNoErr) size = length;
  // The range is released before the error check, so it is released on failure as well.
  sATETextRange->Release(range);
  if (err != kNoErr) return false;
  std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(length < 0 ? 0 : length), kFrameScriptMax);
  cut = size > static_cast<int32_t>(end);
  // When the text is cut, a high surrogate at the end has its low half beyond the cut, so it is
  // dropped.
  if (cut && end > 0 && units[end - 1] >= 0xD800 && units[end - 1] < 0xDC00) --end;
  units[end] = 0;
  // Each UTF-16 unit gives at most three UTF-8 bytes.
  std::vector<char> utf8(kFrameScriptMax * 3 + 1);
  Utf16ToUtf8(units.data(), utf8.data(), static_cast<int>(utf8.size()));
  text = utf8.data();
  return true;
}

// Copies the script, cut to kFrameScriptMax bytes; true when it was cut.
bool CopyOut(std::string script, char* buffer) {
  // The script is taken by value, so cutting it leaves the caller's string as it was.
  const bool cut = CutToCharacters(script, kFrameScriptMax);
  if (buffer != nullptr) std::memcpy(buffer, script.c_str(), script.size() + 1);
  return cut;
}

}  // namespace

namespace {

// The conversion, up to kCommentBufferMax bytes.
std::string ConvertComments(std::string_view text) {
  static constexpr std::string_view kImageFull = "<!--folix:image=[Path]-->";
  static constexpr std::string_view kImageShort = "<!--folix:image-->";
  static constexpr std::string_view kImageStart = "<!--folix:image";
  static constexpr std::string_view kBarcodeStart = "<!--folix:barcode ";
  static constexpr std::string_view kImageMarkup = "<HTML><BODY><IMG SRC=\"file://[folix:image]\"></BODY></HTML>";
  static constexpr std::string_view kImageOpen = "<HTML><BODY><IMG SRC=\"file://[folix:image";
  static constexpr std::string_view kBarcodeOpen = "<HTML><BODY><BARCODE ";
  static constexpr std::string_view kImageClose = "]\"></BODY></HTML>";
  static constexpr std::string_view kBarcodeClose = "></BODY></HTML>";

  std::string out;
  bool image = false;
  bool barcode = false;
  // Output stops silently at kCommentBufferMax bytes, possibly inside a character; callers cut it
  // again on a character boundary.
  auto append = [&out](std::string_view piece) {
    if (out.size() >= kCommentBufferMax) return;
    out.append(piece.substr(0, kCommentBufferMax - out.size()));
  };
  for (std::size_t i = 0; i < text.size();) {
    // The full and short image forms are tested before kImageStart, which is their common prefix;
    // otherwise they would open markup that is never closed.
    if (StartsWith(text, i, kImageFull) || StartsWith(text, i, kImageShort)) {
      append(kImageMarkup);
      i += StartsWith(text, i, kImageFull) ? kImageFull.size() : kImageShort.size();
    } else if (StartsWith(text, i, kImageStart)) {
      append(kImageOpen);
      image = true;
      i += kImageStart.size();
    } else if (StartsWith(text, i, kBarcodeStart)) {
      append(kBarcodeOpen);
      barcode = true;
      i += kBarcodeStart.size();
    } else if (StartsWith(text, i, "-->") && image) {
      append(kImageClose);
      image = false;
      i += 3;
    } else if (StartsWith(text, i, "-->") && barcode) {
      append(kBarcodeClose);
      barcode = false;
      i += 3;
    } else if (StartsWith(text, i, "<!--")) {
      append(barcode ? "\"[" : "[");
      i += 4;
    } else if (StartsWith(text, i, "-->")) {
      append("]");
      i += 3;
    } else {
      append(text.substr(i, 1));
      ++i;
    }
  }
  return out;
}

}  // namespace

std::string ConvertTagCommentsText(std::string_view text) {
  std::string out = ConvertComments(text);
  CutToCharacters(out, kFrameScriptMax);
  return out;
}

void ConvertTagComments(char* text) {
  if (text == nullptr) return;
  const std::string converted = ConvertTagCommentsText(text);
  std::memcpy(text, converted.c_str(), converted.size() + 1);
}

HostErr ReadFrameScript(ArtHandle art, char* buffer, bool* cut) {
  bool wasCut = false;
  const HostErr err = [&]() -> HostErr {
    std::string script;
    if (ReadTag(art, kScriptTag, script)) {
      // Pieces are read in order and reading stops at the first missing one, so a gap hides every
      // later piece.
      for (int n = 1; n < kPieceCount; ++n) {
        std::string piece;
        if (!ReadTag(art, PieceName(n).c_str(), piece)) break;
        script += piece;
        // Once the script is already over the limit, no more pieces are needed; CopyOut cuts it.
        if (script.size() > kFrameScriptMax) break;
      }
      wasCut = CopyOut(std::move(script), buffer);
      return kNoErr;
    }
    if (!IsUnlockedTextFrame(art)) return kMissingErr;
    std::string text;
    // Frame text counts as a script only when it contains a comment opener; otherwise the old tag
    // is tried.
    if (ReadFrameText(art, text, wasCut) && text.find("<!--") != std::string::npos) {
      wasCut = CopyOut(ConvertComments(text), buffer) || wasCut;
      return kNoErr;
    }
    // ReadFrameText may have set wasCut for frame text that was not used.
    wasCut = false;
    if (ReadTag(art, kOldScriptTag, script)) {
      // The old tag is cut before conversion, and its converted text is cut again; either cut is
      // reported.
      wasCut = CutToCharacters(script, kFrameScriptMax);
      wasCut = CopyOut(ConvertComments(script), buffer) || wasCut;
      return kNoErr;
    }
    return kMissingErr;
  }();
  // A cut is reported only together with success.
  if (cut != nullptr) *cut = err == kNoErr && wasCut;
  return err;
}

void WriteFrameScript(ArtHandle art, const char* script) {
  if (script == nullptr || !IsUnlockedTextFrame(art)) return;
  const std::size_t length = std::min(std::strlen(script), kFrameScriptMax);
  std::size_t done = 0;
  for (int n = 0; n < kPieceCount; ++n) {
    const std::string name = PieceName(n);
    if (done < length) {
      // A 450-byte script goes into three pieces of 200, 200 and 50 bytes, under the bare tag,
      // then _1, then _2.
      const std::size_t size = std::min(kFrameScriptPiece, length - done);
      const std::string piece(script + done, size);
      sAITag->SetTag(art, name.c_str(), kTagTypeString, piece.c_str());
      done += size;
    } else {
      std::string old;
      // Removal stops at the first piece that is missing, matching how reading stops.
      if (!ReadTag(art, name.c_str(), old)) break;
      sAITag->RemoveTag(art, name.c_str());
    }
  }
}
