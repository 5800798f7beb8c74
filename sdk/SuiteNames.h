/*
 * Lists every suite name as NUL-terminated text and pairs each name with its versions in
 * kServedSuites, the table of every (name, version) pair the host answers. Each row points at one
 * of the name constants below, so all rows of a name share the same array. A name with several
 * versions takes one row per version, and those rows sit together. The host serves only the pairs
 * in the table: for any other pair, AcquireSuite in the basic suite answers 'S!Fd' and leaves
 * *suite as it was. kServedSuiteCount is derived from the table's size, while
 * kServedSuiteNameCount is kept by hand.
 */
#pragma once
// The registered names of every host suite that the five plug-ins import, and the versions
// the host serves for each (one suite table answers every version of its name).
#include <cstddef>
#include <cstdint>

// A plug-in's request must match one of these texts byte for byte, since IsEqual compares bytes,
// including case and spaces. The blocks suite is served only at version 2, the same value as
// kBlocksSuiteVersion, so a request for version 1 finds no row.
inline constexpr char kSPBlocksSuite[] = "SP Blocks Suite";
// Served only at 3, the value of kAccessSuiteVersion; the table and that constant have to change
// together.
inline constexpr char kSPAccessSuite[] = "SP Access Suite";
inline constexpr char kAIPluginSuite[] = "AI Plugin Suite";
inline constexpr char kAIMdMemorySuite[] = "AI MdMemory Suite";
inline constexpr char kAIRealMathSuite[] = "AI Real Math Suite";
inline constexpr char kAIFixedMathSuite[] = "AI Fixed Math Suite";
// The per-suite headers also declare this text, as kArtSuiteName with versions {16, 20}. Those
// versions are the two rows of this name in kServedSuites, so the two files must stay in step.
// Version 17, for example, lies between them but has no row, so it is not served.
inline constexpr char kAIArtSuite[] = "AI Art Suite";
inline constexpr char kAIUserSuite[] = "AI User Suite";
inline constexpr char kAIRuntimeSuite[] = "AI Runtime Suite";
inline constexpr char kAIDocumentSuite[] = "AI Document Suite";
inline constexpr char kAIPathSuite[] = "AI Path Suite";
inline constexpr char kAIMatchingArtSuite[] = "AI Matching Art Suite";
inline constexpr char kAIDocumentListSuite[] = "AI Document List Suite";
inline constexpr char kAIDocumentViewSuite[] = "AI Document View Suite";
inline constexpr char kAIUndoSuite[] = "AI Undo Suite";
inline constexpr char kAIContextSuite[] = "AI Context Suite";
inline constexpr char kAIPreferenceSuite[] = "AI Preference Suite";
inline constexpr char kAIDrawArtSuite[] = "AI Draw Art Suite";
inline constexpr char kAIGradientSuite[] = "AI Gradient Suite";
inline constexpr char kAIGroupSuite[] = "AI Group Suite";
inline constexpr char kAIRasterSuite[] = "AI Raster Suite";
inline constexpr char kAILayerSuite[] = "AI Layer Suite";
inline constexpr char kAIPatternSuite[] = "AI Pattern Suite";
inline constexpr char kAIPlacedSuite[] = "AI Placed Suite";
// Matches kCustomColorSuiteName and its single version 8 in the custom colour header.
inline constexpr char kAICustomColorSuite[] = "AI Custom Color Suite";
inline constexpr char kAIPathStyleSuite[] = "AI Path Style Suite";
inline constexpr char kAISwatchListSuite[] = "AI Swatch List Suite";
inline constexpr char kAITransformArtSuite[] = "AI Transform Art Suite";
inline constexpr char kAIHardSoftSuite[] = "AI Hard Soft Suite";
inline constexpr char kAIMeshSuite[] = "AI Mesh Suite";
inline constexpr char kAIMeshPatchSuite[] = "AI Mesh Patch Suite";
inline constexpr char kAIMeshVertexSuite[] = "AI Mesh Vertex Suite";
inline constexpr char kAIMeshSegmentSuite[] = "AI Mesh Segment Suite";
inline constexpr char kAIPluginGroupSuite[] = "AI Plugin Group Suite";
// The spelling "TabletData", with no space, is part of the registered name and must be kept
// exactly as written.
inline constexpr char kAITabletDataSuite[] = "AI TabletData Suite";
// This name has a space between "AI" and "ATE", while kAIATEPaintSuite has none. The two spellings
// are different names, and each must be requested as written.
inline constexpr char kAIATETextUtilSuite[] = "AI ATE Text Util Suite";
inline constexpr char kAITextFrameSuite[] = "AI Text Frame Suite";
inline constexpr char kAIFontSuite[] = "AI Font Suite";
inline constexpr char kAIForeignObjectSuite[] = "AI Foreign Object Suite";
// "AIATE" with no space is the registered text. It is a separate name from
// kATEApplicationPaintSuite, which follows it in the list.
inline constexpr char kAIATEPaintSuite[] = "AIATE Paint Suite";
// Every name from here through kATEWordsIteratorSuite starts with "ATE ". All of them are served
// at 1 except the few rows in kServedSuites that list 101 or 102. Those numbers are taken only as
// exact pairs, not as a range.
inline constexpr char kATEApplicationPaintSuite[] = "ATE ApplicationPaint Suite";
inline constexpr char kATECompFontSuite[] = "ATE CompFont Suite";
inline constexpr char kATECompFontClassSuite[] = "ATE CompFontClass Suite";
inline constexpr char kATECompFontClassSetSuite[] = "ATE CompFontClassSet Suite";
inline constexpr char kATECompFontComponentSuite[] = "ATE CompFontComponent Suite";
inline constexpr char kATECompFontSetSuite[] = "ATE CompFontSet Suite";
inline constexpr char kATEGlyphRunSuite[] = "ATE GlyphRun Suite";
inline constexpr char kATEGlyphRunsIteratorSuite[] = "ATE GlyphRunsIterator Suite";
inline constexpr char kATEMojiKumiSuite[] = "ATE MojiKumi Suite";
inline constexpr char kATEMojiKumiSetSuite[] = "ATE MojiKumiSet Suite";
// "ATE TextFrame Suite" (version 101) and "AI Text Frame Suite" (versions 3 and 4) are separate
// names with separate rows. Asking for the ATE one at 3 therefore misses.
inline constexpr char kATETextFrameSuite[] = "ATE TextFrame Suite";
inline constexpr char kATETextFramesIteratorSuite[] = "ATE TextFramesIterator Suite";
inline constexpr char kATETextLineSuite[] = "ATE TextLine Suite";
inline constexpr char kATETextLinesIteratorSuite[] = "ATE TextLinesIterator Suite";
inline constexpr char kATETextResourcesSuite[] = "ATE TextResources Suite";
inline constexpr char kATEApplicationTextResourcesSuite[] = "ATE ApplicationTextResources Suite";
inline constexpr char kATEDocumentTextResourcesSuite[] = "ATE DocumentTextResources Suite";
// The "ATE Array…" names run through kATEArrayRealMatrixSuite, and each is served at version 1
// only.
inline constexpr char kATEArrayApplicationPaintRefSuite[] = "ATE ArrayApplicationPaintRef Suite";
inline constexpr char kATEArrayRealSuite[] = "ATE ArrayReal Suite";
inline constexpr char kATEArrayBoolSuite[] = "ATE ArrayBool Suite";
inline constexpr char kATEArrayIntegerSuite[] = "ATE ArrayInteger Suite";
inline constexpr char kATEArrayLineCapTypeSuite[] = "ATE ArrayLineCapType Suite";
inline constexpr char kATEArrayFigureStyleSuite[] = "ATE ArrayFigureStyle Suite";
inline constexpr char kATEArrayLineJoinTypeSuite[] = "ATE ArrayLineJoinType Suite";
inline constexpr char kATEArrayWariChuJustificationSuite[] = "ATE ArrayWariChuJustification Suite";
inline constexpr char kATEArrayStyleRunAlignmentSuite[] = "ATE ArrayStyleRunAlignment Suite";
inline constexpr char kATEArrayAutoKernTypeSuite[] = "ATE ArrayAutoKernType Suite";
inline constexpr char kATEArrayBaselineDirectionSuite[] = "ATE ArrayBaselineDirection Suite";
inline constexpr char kATEArrayLanguageSuite[] = "ATE ArrayLanguage Suite";
inline constexpr char kATEArrayFontCapsOptionSuite[] = "ATE ArrayFontCapsOption Suite";
inline constexpr char kATEArrayFontBaselineOptionSuite[] = "ATE ArrayFontBaselineOption Suite";
inline constexpr char kATEArrayParagraphJustificationSuite[] = "ATE ArrayParagraphJustification Suite";
inline constexpr char kATEArrayArrayRealSuite[] = "ATE ArrayArrayReal Suite";
inline constexpr char kATEArrayBurasagariTypeSuite[] = "ATE ArrayBurasagariType Suite";
inline constexpr char kATEArrayPreferredKinsokuOrderSuite[] = "ATE ArrayPreferredKinsokuOrder Suite";
// Names differ only in their middle words, as in the KinsokuRef, MojiKumiRef and MojiKumiSetRef
// entries. Changing a single word yields a name with no row in the table.
inline constexpr char kATEArrayKinsokuRefSuite[] = "ATE ArrayKinsokuRef Suite";
inline constexpr char kATEArrayMojiKumiRefSuite[] = "ATE ArrayMojiKumiRef Suite";
inline constexpr char kATEArrayMojiKumiSetRefSuite[] = "ATE ArrayMojiKumiSetRef Suite";
inline constexpr char kATEArrayTabStopsRefSuite[] = "ATE ArrayTabStopsRef Suite";
inline constexpr char kATEArrayLeadingTypeSuite[] = "ATE ArrayLeadingType Suite";
inline constexpr char kATEArrayFontRefSuite[] = "ATE ArrayFontRef Suite";
inline constexpr char kATEArrayGlyphIDSuite[] = "ATE ArrayGlyphID Suite";
inline constexpr char kATEArrayRealPointSuite[] = "ATE ArrayRealPoint Suite";
inline constexpr char kATEArrayRealMatrixSuite[] = "ATE ArrayRealMatrix Suite";
inline constexpr char kATECharFeaturesSuite[] = "ATE CharFeatures Suite";
inline constexpr char kATECharInspectorSuite[] = "ATE CharInspector Suite";
inline constexpr char kATECharStyleSuite[] = "ATE CharStyle Suite";
inline constexpr char kATECharStylesSuite[] = "ATE CharStyles Suite";
inline constexpr char kATECharStylesIteratorSuite[] = "ATE CharStylesIterator Suite";
inline constexpr char kATEFindSuite[] = "ATE Find Suite";
inline constexpr char kATEFontSuite[] = "ATE Font Suite";
inline constexpr char kATEGlyphSuite[] = "ATE Glyph Suite";
inline constexpr char kATEGlyphsSuite[] = "ATE Glyphs Suite";
inline constexpr char kATEGlyphsIteratorSuite[] = "ATE GlyphsIterator Suite";
inline constexpr char kATEKinsokuSuite[] = "ATE Kinsoku Suite";
inline constexpr char kATEKinsokuSetSuite[] = "ATE KinsokuSet Suite";
inline constexpr char kATEParaFeaturesSuite[] = "ATE ParaFeatures Suite";
inline constexpr char kATEParagraphSuite[] = "ATE Paragraph Suite";
inline constexpr char kATEParagraphsIteratorSuite[] = "ATE ParagraphsIterator Suite";
inline constexpr char kATEParaInspectorSuite[] = "ATE ParaInspector Suite";
inline constexpr char kATEParaStyleSuite[] = "ATE ParaStyle Suite";
inline constexpr char kATEParaStylesSuite[] = "ATE ParaStyles Suite";
inline constexpr char kATEParaStylesIteratorSuite[] = "ATE ParaStylesIterator Suite";
inline constexpr char kATESpellSuite[] = "ATE Spell Suite";
inline constexpr char kATEStoriesSuite[] = "ATE Stories Suite";
inline constexpr char kATEStorySuite[] = "ATE Story Suite";
inline constexpr char kATETabStopSuite[] = "ATE TabStop Suite";
inline constexpr char kATETabStopsSuite[] = "ATE TabStops Suite";
inline constexpr char kATETabStopsIteratorSuite[] = "ATE TabStopsIterator Suite";
inline constexpr char kATETextRangeSuite[] = "ATE TextRange Suite";
inline constexpr char kATETextRangesSuite[] = "ATE TextRanges Suite";
inline constexpr char kATETextRangesIteratorSuite[] = "ATE TextRangesIterator Suite";
inline constexpr char kATETextRunsIteratorSuite[] = "ATE TextRunsIterator Suite";
inline constexpr char kATEWordsIteratorSuite[] = "ATE WordsIterator Suite";
inline constexpr char kAIMaskSuite[] = "AI Mask Suite";
// Matches kBlendStyleSuiteName with the single version 5 in the blend style header.
inline constexpr char kAIBlendStyleSuite[] = "AI Blend Style Suite";
inline constexpr char kAIDictionarySuite[] = "AI Dictionary Suite";
inline constexpr char kAIDictionaryIteratorSuite[] = "AI Dictionary Iterator Suite";
// The same text as kArtStyleSuiteName, whose versions array {8} matches the single row of this
// name here.
inline constexpr char kAIArtStyleSuite[] = "AI Art Style Suite";
inline constexpr char kAIApplicationSuite[] = "AI Application Suite";
inline constexpr char kAIRasterizeSuite[] = "AI Rasterize Suite";
inline constexpr char kAIArtSetSuite[] = "AI Art Set Suite";
inline constexpr char kAITagSuite[] = "AI Tag Suite";
inline constexpr char kAINotifierSuite[] = "AI Notifier Suite";
// Served at 5 only, the value of kActionManagerSuiteVersion.
inline constexpr char kAIActionManagerSuite[] = "AI Action Manager Suite";
inline constexpr char kAIUnicodeStringSuite[] = "AI Unicode String Suite";
inline constexpr char kAIFilePathSuite[] = "AI File Path Suite";
inline constexpr char kAIUserInterfaceThemeSuite[] = "AI User Interface Theme Suite";
inline constexpr char kAIPanelSuite[] = "AI Panel Suite";
inline constexpr char kAIPanelFlyoutMenuSuite[] = "AI Panel Flyout Menu Suite";
inline constexpr char kAIRandomSuite[] = "AI Random Suite";
inline constexpr char kAIMenuSuite[] = "AI Menu Suite";
inline constexpr char kAITimerSuite[] = "AI Timer Suite";
// This is a name of its own, not a version of kAIColorConversionSuite. It has one row at 7, while
// the plain name below has one row at 10, so the override name at 10 is not served.
inline constexpr char kOverrideAIColorConversionSuite[] = "Override AI Color Conversion Suite";
inline constexpr char kAIColorConversionSuite[] = "AI Color Conversion Suite";
// The last name; its one row, at 14, ends kServedSuites as well, since rows follow the order in
// which the names are declared.
inline constexpr char kAIFileFormatSuite[] = "AI File Format Suite";

// One row of kServedSuites: a name and one exact version. A name served at several versions takes
// several rows.
struct SuiteVersion {
  // Points at one of the static name arrays above, so it lives as long as the program and is never
  // freed. A lookup has to compare the text, as IsEqual does, because a caller's pointer may be a
  // different array with the same bytes.
  const char* name;
  // An exact version number; nothing in the table treats it as a minimum or a range.
  int32_t version;
};

// Every (name, version) pair the host serves, grouped by name in first-use order.
inline constexpr SuiteVersion kServedSuites[] = {
    {kSPBlocksSuite, 2},
    {kSPAccessSuite, 3},
    {kAIPluginSuite, 4},
    {kAIPluginSuite, 5},
    {kAIMdMemorySuite, 2},
    {kAIMdMemorySuite, 3},
    {kAIRealMathSuite, 2},
    {kAIRealMathSuite, 4},
    {kAIFixedMathSuite, 4},
    {kAIArtSuite, 16},
    {kAIArtSuite, 20},
    {kAIUserSuite, 10},
    {kAIUserSuite, 16},
    {kAIUserSuite, 17},
    {kAIRuntimeSuite, 11},
    {kAIRuntimeSuite, 12},
    {kAIRuntimeSuite, 13},
    {kAIDocumentSuite, 13},
    {kAIDocumentSuite, 16},
    {kAIDocumentSuite, 17},
    {kAIPathSuite, 10},
    {kAIPathSuite, 12},
    {kAIMatchingArtSuite, 6},
    {kAIMatchingArtSuite, 7},
    {kAIDocumentListSuite, 7},
    {kAIDocumentListSuite, 10},
    {kAIDocumentViewSuite, 11},
    {kAIDocumentViewSuite, 14},
    {kAIUndoSuite, 6},
    {kAIUndoSuite, 9},
    {kAIContextSuite, 6},
    {kAIContextSuite, 9},
    {kAIContextSuite, 10},
    {kAIPreferenceSuite, 5},
    {kAIPreferenceSuite, 7},
    {kAIDrawArtSuite, 11},
    {kAIGradientSuite, 9},
    {kAIGroupSuite, 5},
    {kAIRasterSuite, 10},
    {kAILayerSuite, 12},
    {kAILayerSuite, 13},
    {kAIPatternSuite, 10},
    {kAIPlacedSuite, 9},
    {kAICustomColorSuite, 8},
    {kAIPathStyleSuite, 12},
    {kAIPathStyleSuite, 14},
    {kAISwatchListSuite, 7},
    {kAITransformArtSuite, 2},
    {kAITransformArtSuite, 3},
    {kAIHardSoftSuite, 4},
    {kAIHardSoftSuite, 5},
    {kAIHardSoftSuite, 6},
    {kAIMeshSuite, 6},
    {kAIMeshPatchSuite, 3},
    {kAIMeshVertexSuite, 4},
    {kAIMeshSegmentSuite, 3},
    {kAIPluginGroupSuite, 6},
    {kAITabletDataSuite, 3},
    {kAIATETextUtilSuite, 4},
    {kAITextFrameSuite, 3},
    {kAITextFrameSuite, 4},
    {kAIFontSuite, 5},
    {kAIFontSuite, 6},
    {kAIForeignObjectSuite, 3},
    {kAIForeignObjectSuite, 4},
    {kAIATEPaintSuite, 2},
    {kAIATEPaintSuite, 3},
    {kATEApplicationPaintSuite, 1},
    {kATECompFontSuite, 1},
    {kATECompFontClassSuite, 1},
    {kATECompFontClassSetSuite, 1},
    {kATECompFontComponentSuite, 1},
    {kATECompFontSetSuite, 1},
    {kATEGlyphRunSuite, 1},
    {kATEGlyphRunsIteratorSuite, 1},
    {kATEMojiKumiSuite, 1},
    {kATEMojiKumiSetSuite, 1},
    {kATETextFrameSuite, 101},
    {kATETextFramesIteratorSuite, 1},
    {kATETextLineSuite, 1},
    {kATETextLineSuite, 2},
    {kATETextLinesIteratorSuite, 1},
    {kATETextResourcesSuite, 1},
    {kATEApplicationTextResourcesSuite, 1},
    {kATEDocumentTextResourcesSuite, 101},
    {kATEArrayApplicationPaintRefSuite, 1},
    {kATEArrayRealSuite, 1},
    {kATEArrayBoolSuite, 1},
    {kATEArrayIntegerSuite, 1},
    {kATEArrayLineCapTypeSuite, 1},
    {kATEArrayFigureStyleSuite, 1},
    {kATEArrayLineJoinTypeSuite, 1},
    {kATEArrayWariChuJustificationSuite, 1},
    {kATEArrayStyleRunAlignmentSuite, 1},
    {kATEArrayAutoKernTypeSuite, 1},
    {kATEArrayBaselineDirectionSuite, 1},
    {kATEArrayLanguageSuite, 1},
    {kATEArrayFontCapsOptionSuite, 1},
    {kATEArrayFontBaselineOptionSuite, 1},
    {kATEArrayParagraphJustificationSuite, 1},
    {kATEArrayArrayRealSuite, 1},
    {kATEArrayBurasagariTypeSuite, 1},
    {kATEArrayPreferredKinsokuOrderSuite, 1},
    {kATEArrayKinsokuRefSuite, 1},
    {kATEArrayMojiKumiRefSuite, 1},
    {kATEArrayMojiKumiSetRefSuite, 1},
    {kATEArrayTabStopsRefSuite, 1},
    {kATEArrayLeadingTypeSuite, 1},
    {kATEArrayFontRefSuite, 1},
    {kATEArrayGlyphIDSuite, 1},
    {kATEArrayRealPointSuite, 1},
    {kATEArrayRealMatrixSuite, 1},
    {kATECharFeaturesSuite, 101},
    {kATECharFeaturesSuite, 102},
    {kATECharInspectorSuite, 101},
    {kATECharInspectorSuite, 102},
    {kATECharStyleSuite, 1},
    {kATECharStylesSuite, 1},
    {kATECharStylesIteratorSuite, 1},
    {kATEFindSuite, 101},
    {kATEFontSuite, 1},
    {kATEGlyphSuite, 1},
    {kATEGlyphsSuite, 1},
    {kATEGlyphsIteratorSuite, 1},
    {kATEKinsokuSuite, 1},
    {kATEKinsokuSetSuite, 1},
    {kATEParaFeaturesSuite, 101},
    {kATEParagraphSuite, 1},
    {kATEParagraphsIteratorSuite, 1},
    {kATEParaInspectorSuite, 101},
    {kATEParaStyleSuite, 1},
    {kATEParaStylesSuite, 1},
    {kATEParaStylesIteratorSuite, 1},
    {kATESpellSuite, 101},
    {kATESpellSuite, 102},
    {kATEStoriesSuite, 1},
    {kATEStorySuite, 1},
    {kATETabStopSuite, 1},
    {kATETabStopsSuite, 1},
    {kATETabStopsIteratorSuite, 1},
    {kATETextRangeSuite, 1},
    {kATETextRangesSuite, 1},
    {kATETextRangesIteratorSuite, 1},
    {kATETextRunsIteratorSuite, 1},
    {kATEWordsIteratorSuite, 1},
    {kAIMaskSuite, 5},
    {kAIBlendStyleSuite, 5},
    {kAIDictionarySuite, 9},
    {kAIDictionarySuite, 10},
    {kAIDictionaryIteratorSuite, 4},
    {kAIDictionaryIteratorSuite, 5},
    {kAIArtStyleSuite, 8},
    {kAIApplicationSuite, 3},
    {kAIRasterizeSuite, 12},
    {kAIArtSetSuite, 9},
    {kAITagSuite, 3},
    {kAITagSuite, 4},
    {kAINotifierSuite, 3},
    {kAINotifierSuite, 4},
    {kAIActionManagerSuite, 5},
    {kAIUnicodeStringSuite, 7},
    {kAIUnicodeStringSuite, 8},
    {kAIFilePathSuite, 3},
    {kAIFilePathSuite, 6},
    {kAIUserInterfaceThemeSuite, 1},
    {kAIUserInterfaceThemeSuite, 2},
    {kAIPanelSuite, 1},
    {kAIPanelSuite, 4},
    {kAIPanelFlyoutMenuSuite, 1},
    {kAIPanelFlyoutMenuSuite, 2},
    {kAIRandomSuite, 4},
    {kAIRandomSuite, 5},
    {kAIMenuSuite, 10},
    {kAIMenuSuite, 11},
    {kAITimerSuite, 4},
    {kAITimerSuite, 5},
    {kOverrideAIColorConversionSuite, 7},
    {kAIColorConversionSuite, 10},
    {kAIFileFormatSuite, 14},
};

// Counts rows, not names, and follows the table automatically when rows are added or removed. For
// example, the three rows of AI User Suite (10, 16 and 17) add three to this count but only one to
// kServedSuiteNameCount.
inline constexpr std::size_t kServedSuiteCount = sizeof(kServedSuites) / sizeof(kServedSuites[0]);
// Written by hand: it equals the number of name constants declared above and the number of
// distinct names in kServedSuites. Adding a name to the table means raising this count too, since
// nothing derives it.
inline constexpr std::size_t kServedSuiteNameCount = 136;
