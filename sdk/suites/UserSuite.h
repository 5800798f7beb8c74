#pragma once
// "AI User Suite": alerts shown to the user and the host's file dialogs (the stand-in records
// them and answers the dialogs from the test or scenario).
#include "sdk/SuiteNames.h"
#include "sdk/Types.h"

inline constexpr int32_t kUserSuiteVersions[] = {10, 16, 17};

struct UserSuite {
  HostErr (*ErrorAlert)(UnicodeStringRef text);
  HostErr (*MessageAlert)(UnicodeStringRef text);
  // File dialogs. title and defaultName are platform text; filter is a list of
  // (description, pattern) pairs in platform form: each text ended by a NUL, one more NUL after
  // the last pair (a null or empty list shows every file). The chosen file goes into path
  // (made with the File Path suite). 'STOP' when the user cancels; path is then unchanged.
  HostErr (*GetFileDialog)(const char* title, const char* filter, FilePathRef path);
  HostErr (*PutFileDialog)(const char* title, const char* filter, const char* defaultName, FilePathRef path);
};
