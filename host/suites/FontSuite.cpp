/*
 * Implements the font suite over the fonts list in documents().config. A FontKey and a TextFontRef
 * carry the same value, the font's key, so converting between them only checks that the font
 * exists and changes the handle type. An unknown font gives kMissingErr, and in these lookups it
 * is checked before a null out pointer.
 */
#include "sdk/suites/FontSuite.h"

#include "host/core/Failures.h"
#include "host/core/Registry.h"
#include "host/doc/Lookup.h"
#include "sdk/SuiteNames.h"

using namespace host::doc;

namespace {

#define ENTER(op) \
  if (HostErr e_ = host::EnterCall(kAIFontSuite, op)) return e_

const Font* Find(FontKey key) { return documents().config.font(handleValue(key)); }

HostErr CountFonts(int32_t* count) {
  ENTER("CountFonts");
  if (!count) return kBadParameterErr;
  *count = static_cast<int32_t>(documents().config.fonts.size());
  return kNoErr;
}

HostErr IndexFontList(int32_t index, FontKey* key) {
  ENTER("IndexFontList");
  const auto& fonts = documents().config.fonts;
  // The index is a position in config.fonts, but what is returned is that font's stored key, not
  // the index.
  if (!key || index < 0 || index >= static_cast<int32_t>(fonts.size())) return kBadParameterErr;
  *key = toHandle<FontKey>(fonts[static_cast<size_t>(index)].key);
  return kNoErr;
}

HostErr GetFontName(FontKey key, char* name, int32_t max) {
  ENTER("GetFontName");
  const Font* f = Find(key);
  if (!f) return kMissingErr;
  // copyOut does the bounded copy into the caller's buffer and supplies the result.
  return copyOut(f->name, name, max);
}

HostErr GetFontSecondName(FontKey key, char* name, int32_t max) {
  ENTER("GetFontSecondName");
  const Font* f = Find(key);
  if (!f) return kMissingErr;
  return copyOut(f->secondName, name, max);
}

HostErr GetFontInfo(FontKey key, FontInfo* info) {
  ENTER("GetFontInfo");
  const Font* f = Find(key);
  if (!f) return kMissingErr;
  if (!info) return kBadParameterErr;
  *info = {f->info[0], f->info[1], f->info[2]};
  return kNoErr;
}

// A text-engine font and a font key name the same font with the same value.
HostErr FontFromTextFont(TextFontRef textFont, FontKey* key) {
  ENTER("FontFromTextFont");
  if (!key) return kBadParameterErr;
  // Refuses values that config does not know, rather than passing them through.
  if (!documents().config.font(handleValue(textFont))) return kMissingErr;
  *key = toHandle<FontKey>(handleValue(textFont));
  return kNoErr;
}

HostErr TextFontFromFont(FontKey key, TextFontRef* textFont) {
  ENTER("TextFontFromFont");
  if (!textFont) return kBadParameterErr;
  if (!Find(key)) return kMissingErr;
  *textFont = toHandle<TextFontRef>(handleValue(key));
  return kNoErr;
}

HostErr GlyphAdvance(FontKey key, uint32_t codePoint, Real* ems) {
  ENTER("GlyphAdvance");
  const Font* f = Find(key);
  if (!f) return kMissingErr;
  if (!ems) return kBadParameterErr;
  *ems = glyphAdvance(*f, codePoint);
  return kNoErr;
}

HostErr FindFont(const char* name, FontKey* key) {
  ENTER("FindFont");
  if (!name || !key) return kBadParameterErr;
  // Lookup by name is delegated to config; no match gives kMissingErr.
  const Font* f = documents().config.fontByName(name);
  if (!f) return kMissingErr;
  *key = toHandle<FontKey>(f->key);
  return kNoErr;
}

const FontSuite kTable = {CountFonts, IndexFontList, GetFontName,      GetFontSecondName, GetFontInfo,
                          FontFromTextFont, TextFontFromFont, GlyphAdvance,      FindFont};
const bool registered = host::RegisterSuite(kAIFontSuite, &kTable);

}  // namespace
