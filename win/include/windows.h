#pragma once
// The Windows subset served by the stand-in layer.

#include <windef.h>
#include <winerror.h>
#include <winbase.h>
#include <debugapi.h>
#include <fileapi.h>
#include <libloaderapi.h>
#include <processenv.h>
#include <sysinfoapi.h>
#include <winnls.h>
#include <winuser.h>
#include <windraw.h>
#include <winreg.h>
#include <processthreadsapi.h>
