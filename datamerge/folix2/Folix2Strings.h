// FOLIX2's texts for the user, kept in its string table.
#pragma once

#include <windows.h>

#include <string>

enum Folix2String : UINT {
  kUndoFormatString = 101,      // "%sの取り消し"
  kRedoFormatString = 102,      // "%sのやり直し"
  kTargetNotNamedString = 103,  // a %d of the targets that the compose channel cannot name
};

// The text in the system code page; empty when the table lacks it.
std::string LoadPlatformString(UINT id);
