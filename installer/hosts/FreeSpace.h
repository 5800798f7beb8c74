#pragma once
// The space the checked options need and the space free on the target drive, in KB.

namespace cairnset {

// Sums the sizes of the checked option rows into the space required; redraws the space line
// on the options page when it changed.
void SumCheckedOptionSizes();
// Recomputes the space available on the drive of the directory text (the Windows folder's
// drive when the text names none); nothing is done while that drive is the one last computed.
void UpdateFreeSpace();

}  // namespace cairnset
