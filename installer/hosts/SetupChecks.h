#pragma once
// The checks and buttons around the set-up page: the drive buttons, the switch to the next
// host, the check of the install directory and the check that no host program runs.

namespace cairnset {

// A drive button (0 = A): the directory text moves to that drive and its hosts are searched.
void OnDriveButton(int drive);
// The switch button: the next host's folder (only with more than one host).
void NextHostInstallation();
// 1 when the install directory is acceptable, else message 1033 and 0.
int ValidateInstallDir();
// 1 when no host program runs, else the running message and 0.
int CheckHostRunning();

}  // namespace cairnset
