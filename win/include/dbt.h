#pragma once
// Device notices sent with WM_DEVICECHANGE.

#define DBT_DEVICEARRIVAL 0x8000
#define DBT_DEVICEREMOVECOMPLETE 0x8004
