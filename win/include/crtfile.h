#pragma once
// The C run-time's file calls as the installer uses them, under names of their own so that
// they never meet glibc's: text mode (the default, or "t") reads CR LF as LF and writes LF as
// CR LF; "b" is binary. Modes "r", "w" (truncates), "a", each with "+".

#include <windef.h>

WIN_BEGIN_C

typedef struct CRT_FILE CRT_FILE;

CRT_FILE* crt_fopen(const char* path, const char* mode);
size_t crt_fread(void* buffer, size_t size, size_t count, CRT_FILE* file);
size_t crt_fwrite(const void* buffer, size_t size, size_t count, CRT_FILE* file);
// Positions are bytes of the file (as in the C run-time, also in text mode).
int crt_fseek(CRT_FILE* file, long offset, int origin);
long crt_ftell(CRT_FILE* file);
// Cuts or extends the file to the size (as _chsize on its descriptor).
int crt_chsize(CRT_FILE* file, long size);
long crt_filelength(CRT_FILE* file);
int crt_fclose(CRT_FILE* file);

WIN_END_C
