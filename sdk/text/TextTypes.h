// References and feature identifiers of the text engine.
// References are counted: every reference handed out must be given back with Release.
#pragma once

#include <cstdint>

#include "sdk/suites/DocTypes.h"

typedef struct TextRangeOpaque* TextRangeRef;
typedef struct StoryOpaque* StoryRef;
typedef struct CharFeaturesOpaque* CharFeaturesRef;
typedef struct ParaFeaturesOpaque* ParaFeaturesRef;
typedef struct TextFrameOpaque* TextFrameRef;
typedef struct TextLineOpaque* TextLineRef;
typedef struct TextLinesIteratorOpaque* TextLinesIteratorRef;
typedef struct GlyphRunOpaque* GlyphRunRef;
typedef struct GlyphRunsIteratorOpaque* GlyphRunsIteratorRef;
typedef struct KinsokuOpaque* KinsokuRef;   // not counted: lives as long as the host
typedef struct MojiKumiOpaque* MojiKumiRef; // not counted: lives as long as the host
typedef struct TextFontOpaque* TextFontRef; // not counted; see FontSuite for the key
typedef uint16_t TextUnit;                  // one UTF-16 code unit

// Justification of a paragraph.
enum ParagraphJustification : int32_t {
  kLeftJustify = 0,
  kRightJustify = 1,
  kCenterJustify = 2,
  kFullJustifyLastLineLeft = 3,
  kFullJustifyLastLineRight = 4,
  kFullJustifyLastLineCenter = 5,
  kFullJustifyLastLineFull = 6,
};

enum TextOrientation : int16_t { kHorizontalText = 0, kVerticalText = 1 };

// Kerning types of a story position. 0 is manual kerning (the kern value applies).
enum AutoKernType : int32_t { kManualKern = 0, kMetricKern = 1, kOpticalKern = 2, kNoAutoKern = 3 };

// Value types of features.
enum FeatureValueType : int32_t {
  kFeatureBool = 1,
  kFeatureInt = 2,
  kFeatureReal = 3,
  kFeatureFont = 4,       // TextFontRef
  kFeatureColor = 5,      // FxColor
  kFeatureRealArray = 6,  // at most 6 values
  kFeatureKinsoku = 7,    // KinsokuRef, null = no set
  kFeatureMojiKumi = 8,   // MojiKumiRef, null = no set
};

// Character features. Scales are multipliers (1.0 = 100 %), sizes points.
enum CharFeatureId : int32_t {
  kCharFont = 0,              // font
  kCharSize,                  // real
  kCharHorizontalScale,       // real
  kCharVerticalScale,         // real
  kCharAutoLeading,           // bool
  kCharLeading,               // real
  kCharTracking,              // int
  kCharBaselineShift,         // real
  kCharRotation,              // real, degrees
  kCharCapsOption,            // int
  kCharFontBaselineOption,    // int
  kCharOpenTypePosition,      // int
  kCharStrikethroughPosition, // int
  kCharUnderlinePosition,     // int
  kCharUnderlineOffset,       // real
  kCharLigature,              // bool
  kCharDiscretionaryLigatures,// bool
  kCharContextualLigatures,   // bool
  kCharAlternateLigatures,    // bool
  kCharOldStyle,              // bool
  kCharFractions,             // bool
  kCharOrdinals,              // bool
  kCharSwash,                 // bool
  kCharTitling,               // bool
  kCharConnectionForms,       // bool
  kCharStylisticAlternates,   // bool
  kCharOrnaments,             // bool
  kCharFigureStyle,           // int
  kCharProportionalMetrics,   // bool
  kCharKana,                  // bool
  kCharRuby,                  // bool
  kCharItalics,               // bool
  kCharBaselineDirection,     // int
  kCharLanguage,              // int
  kCharJapaneseAlternateFeature, // int
  kCharTsume,                 // real
  kCharStyleRunAlignment,     // int
  kCharWariChuEnabled,        // bool
  kCharWariChuLineCount,      // int
  kCharWariChuLineGap,        // int
  kCharWariChuScale,          // real
  kCharWariChuSize,           // real
  kCharWariChuWidowAmount,    // int
  kCharWariChuOrphanAmount,   // int
  kCharWariChuJustification,  // int
  kCharTCYUpDownAdjustment,   // int
  kCharTCYLeftRightAdjustment,// int
  kCharLeftAki,               // real
  kCharRightAki,              // real
  kCharNoBreak,               // bool
  kCharFillColor,             // color
  kCharStrokeColor,           // color
  kCharFill,                  // bool
  kCharStroke,                // bool
  kCharFillFirst,             // bool
  kCharFillOverPrint,         // bool
  kCharStrokeOverPrint,       // bool
  kCharLineCap,               // int
  kCharLineJoin,              // int
  kCharLineWidth,             // real
  kCharMiterLimit,            // real
  kCharLineDashOffset,        // real
  kCharLineDashArray,         // real array
  kCharFeatureCount
};

// Paragraph features.
enum ParaFeatureId : int32_t {
  kParaJustification = 0,     // int (ParagraphJustification)
  kParaFirstLineIndent,       // real
  kParaStartIndent,           // real
  kParaEndIndent,             // real
  kParaSpaceBefore,           // real
  kParaSpaceAfter,            // real
  kParaAutoHyphenate,         // bool
  kParaHyphenatedWordSize,    // int
  kParaPreHyphenSize,         // int
  kParaPostHyphenSize,        // int
  kParaConsecutiveHyphenLimit,// int
  kParaHyphenationZone,       // real
  kParaHyphenateCapitalized,  // bool
  kParaHyphenationPreference, // real
  kParaDesiredWordSpacing,    // real
  kParaMaxWordSpacing,        // real
  kParaMinWordSpacing,        // real
  kParaDesiredLetterSpacing,  // real
  kParaMaxLetterSpacing,      // real
  kParaMinLetterSpacing,      // real
  kParaDesiredGlyphScaling,   // real
  kParaMaxGlyphScaling,       // real
  kParaMinGlyphScaling,       // real
  kParaSingleWordJustification, // int
  kParaAutoLeadingPercentage, // real
  kParaLeadingType,           // int
  kParaDefaultTabWidth,       // real
  kParaHangingRoman,          // bool
  kParaAutoTCY,               // int
  kParaBunriKinshi,           // bool
  kParaBurasagariType,        // int
  kParaPreferredKinsokuOrder, // int
  kParaKurikaeshiMojiShori,   // bool
  kParaKinsoku,               // kinsoku set
  kParaMojiKumi,              // moji-kumi set
  kParaEveryLineComposer,     // bool
  kParaFeatureCount
};

// The value type of each feature, indexed by its identifier.
inline constexpr FeatureValueType kCharFeatureTypes[kCharFeatureCount] = {
    kFeatureFont,  kFeatureReal, kFeatureReal, kFeatureReal, kFeatureBool, kFeatureReal,
    kFeatureInt,   kFeatureReal, kFeatureReal, kFeatureInt,  kFeatureInt,  kFeatureInt,
    kFeatureInt,   kFeatureInt,  kFeatureReal, kFeatureBool, kFeatureBool, kFeatureBool,
    kFeatureBool,  kFeatureBool, kFeatureBool, kFeatureBool, kFeatureBool, kFeatureBool,
    kFeatureBool,  kFeatureBool, kFeatureBool, kFeatureInt,  kFeatureBool, kFeatureBool,
    kFeatureBool,  kFeatureBool, kFeatureInt,  kFeatureInt,  kFeatureInt,  kFeatureReal,
    kFeatureInt,   kFeatureBool, kFeatureInt,  kFeatureInt,  kFeatureReal, kFeatureReal,
    kFeatureInt,   kFeatureInt,  kFeatureInt,  kFeatureInt,  kFeatureInt,  kFeatureReal,
    kFeatureReal,  kFeatureBool, kFeatureColor, kFeatureColor, kFeatureBool, kFeatureBool,
    kFeatureBool,  kFeatureBool, kFeatureBool, kFeatureInt,  kFeatureInt,  kFeatureReal,
    kFeatureReal,  kFeatureReal, kFeatureRealArray};

inline constexpr FeatureValueType kParaFeatureTypes[kParaFeatureCount] = {
    kFeatureInt,  kFeatureReal, kFeatureReal, kFeatureReal, kFeatureReal, kFeatureReal,
    kFeatureBool, kFeatureInt,  kFeatureInt,  kFeatureInt,  kFeatureInt,  kFeatureReal,
    kFeatureBool, kFeatureReal, kFeatureReal, kFeatureReal, kFeatureReal, kFeatureReal,
    kFeatureReal, kFeatureReal, kFeatureReal, kFeatureReal, kFeatureReal, kFeatureInt,
    kFeatureReal, kFeatureInt,  kFeatureReal, kFeatureBool, kFeatureInt,  kFeatureBool,
    kFeatureInt,  kFeatureInt,  kFeatureBool, kFeatureKinsoku, kFeatureMojiKumi, kFeatureBool};

inline constexpr int kMaxFeatureArray = 6;
