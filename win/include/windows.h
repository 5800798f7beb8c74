#pragma once
// The Windows subset served by the stand-in layer.

#include <windef.h>
#include <winerror.h>
#include <winbase.h>
#include <winnls.h>
#include <winuser.h>
