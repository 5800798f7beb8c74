// Files of the engine: whole-file reads, lines written to an open file, the error log, and the
// folders below the data folder.
#pragma once

#include <cstdint>

#include "sdk/Errors.h"

// The whole file, NUL-terminated after the bytes read, from AllocMemory (FreeMemory it); null
// when the file cannot be opened or no memory can be had. size (optional) gets the byte count.
char* ReadWholeFile(const char* path, uint32_t* size = nullptr);

// Writes the text without its terminator to an open file; the bytes written.
int32_t WriteTextToFile(int file, const char* text);

// Appends the text to "\QWG\ERROR MSG.TXT" under the data folder. The close result, or the
// failed open's result; nothing is written without a data folder.
int32_t AppendErrorLog(const char* text);

// The art database folder (destination of 256 bytes): orba_folder when set, else the data
// folder + "\ORBA"; created unless create is false (the record file reader only looks; the
// data folder itself is always there).
HostErr GetArtDatabaseFolder(char* destination, bool create = true);

// The system's simple beep.
void Beep();
