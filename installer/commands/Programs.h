#pragma once
// The registry commands and the program starts of the setup script. Failures are shown in the
// error box (">%s is Failed. \nERRCODE = %d") and the installation goes on.

namespace cairnset {

void OpenRegistryKey(const char* root, const char* subkey);
void CreateRegistryKey(const char* root, const char* subkey);
void DeleteRegistryKey(const char* root, const char* subkey);
void SetRegistryDword(const char* name, const char* number);
void SetRegistryString(const char* name, const char* text);
void CloseRegistryKey();

void RunProgram(const char* commandLine, const char* showWord);
// Starts the program and keeps the main window answering until the program has ended (or a
// close request arrives); no command runs meanwhile. An exit code other than 0 fails the
// command (told, no box).
void RunProgramAndWait(const char* commandLine, const char* showWord);
// The system's registration tool on the library; a library holding a double quote is refused.
void RegisterServer(const char* library);
void UnregisterServer(const char* library);
void SendProgmanCommand(const char* command);

// The error box: the error format filled with the name and the code.
void ShowErrorBox(const char* name, long code);

}  // namespace cairnset
