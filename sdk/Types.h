#pragma once
// Basic types shared by the host and the plug-ins. Handles are pointer-sized and opaque:
// the host decides what their bits mean, plug-ins only keep and compare them.
#include <cstdint>

#include "sdk/Errors.h"
// Document, layer and art handles and the real points, rectangles and matrices.
#include "sdk/suites/DocTypes.h"

typedef struct PluginOpaque* PluginRef;
typedef struct AccessOpaque* AccessRef;
typedef struct NotifierOpaque* NotifierHandle;
typedef struct TimerOpaque* TimerHandle;
typedef struct MenuItemOpaque* MenuItemHandle;
typedef struct MenuGroupOpaque* MenuGroupHandle;
typedef struct UnicodeStringOpaque* UnicodeStringRef;
typedef struct FilePathOpaque* FilePathRef;
typedef struct ActionParamBlockOpaque* ActionParamBlock;
typedef struct ActionParamTypeOpaque* ActionParamType;

typedef double HostReal;
typedef int32_t Fixed;  // 16.16

inline constexpr Fixed kFixedOne = 0x10000;

struct FixedPoint {
  Fixed h;
  Fixed v;
};

struct FixedRect {
  Fixed left;
  Fixed top;
  Fixed right;
  Fixed bottom;
};

struct FixedMatrix {
  Fixed a;
  Fixed b;
  Fixed c;
  Fixed d;
  Fixed tx;
  Fixed ty;
};
