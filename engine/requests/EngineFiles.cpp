/*
 * Wraps the Windows file calls (_lopen, _lread, _lwrite, _lcreat) for whole-file reads and log
 * appends, and builds folder paths under the host's data folder. Buffers come from AllocMemory, so
 * callers free them with FreeMemory.
 */
#include "engine/requests/EngineFiles.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "engine/requests/EngineGlobals.h"
#include "engine/requests/EngineMemory.h"
#include "frame/DataFolder.h"

char* ReadWholeFile(const char* path, uint32_t* size) {
  const HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return nullptr;
  // The length comes from seeking to the end; the file is then rewound for the read.
  const LONG length = _llseek(file, 0, FILE_END);
  _llseek(file, 0, FILE_BEGIN);
  // One extra byte holds the terminator. A negative length from a failed seek gives null.
  char* text = length >= 0 ? static_cast<char*>(AllocMemory(static_cast<std::size_t>(length) + 1))
                           : nullptr;
  if (text == nullptr) {
    _lclose(file);
    return nullptr;
  }
  UINT got = _lread(file, text, static_cast<UINT>(length));
  // A read error counts as zero bytes, so the caller gets an empty text instead of null.
  if (got == static_cast<UINT>(HFILE_ERROR)) got = 0;
  text[got] = '\0';
  _lclose(file);
  if (size != nullptr) *size = got;
  return text;
}

int32_t WriteTextToFile(int file, const char* text) {
  const UINT written = _lwrite(file, text, static_cast<UINT>(std::strlen(text)));
  return written == static_cast<UINT>(HFILE_ERROR) ? -1 : static_cast<int32_t>(written);
}

int32_t AppendErrorLog(const char* text) {
  char folder[kDataFolderMax + 1];
  if (GetIllustratorDataFolder(folder) != kNoErr) return HFILE_ERROR;
  std::string path = folder;
  path += "\\QWG";
  CreateFolder(path.c_str());
  path += "\\ERROR MSG.TXT";

  HFILE file = _lopen(path.c_str(), OF_WRITE);
  // OF_WRITE opens only an existing file, so _lcreat makes the log the first time.
  if (file == HFILE_ERROR) file = _lcreat(path.c_str(), 0);
  if (file == HFILE_ERROR) return HFILE_ERROR;
  // The seek to the end makes each write append.
  _llseek(file, 0, FILE_END);
  WriteTextToFile(file, text);
  return _lclose(file);
}

HostErr GetArtDatabaseFolder(char* destination, bool create) {
  char folder[kDataFolderMax + 1];
  const HostErr err = GetIllustratorDataFolder(folder);
  if (err != kNoErr) {
    destination[0] = '\0';
    return err;
  }
  const EngineGlobals* g = Engine();
  // A set orba_folder replaces the default path under the data folder.
  if (g != nullptr && g->orba_folder[0] != '\0') {
    std::strcpy(destination, g->orba_folder);
  } else {
    std::strcpy(destination, folder);
    std::strcat(destination, "\\ORBA");
  }
  if (create) CreateFolder(destination);
  return kNoErr;
}

void Beep() { MessageBeep(0xFFFFFFFF); }
