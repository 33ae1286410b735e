// PAKORA.DLL, the compression library the installer calls (a stand-in over zlib and minizip):
// ZIP archives opened, counted and expanded into a directory, with a progress record handed to a
// hooked routine as members are written.
//
// Progress record, 538 bytes, handed by value; the fields the library fills (the rest is 0):
//   offset  size  meaning
//   255     257   full DOS path of the file being written, NUL-terminated
//   512     4     its size in bytes
//   516     4     bytes of it written so far
//   532     2     record kind: 2, a progress report
#pragma once

#include <w16/w16.h>

#define PAK_RECORD_SIZE 538
#define PAK_NAME_OFFSET 255
#define PAK_SIZE_OFFSET 512
#define PAK_WRITTEN_OFFSET 516
#define PAK_KIND_OFFSET 532
#define PAK_KIND_PROGRESS 2

// The record's type carries the name the installer gives it, so that the hooked routine is called
// through a pointer of its own type.
typedef struct tagCPRINTRECORD {
    BYTE bytes[PAK_RECORD_SIZE];
} PAKRECORD;
static_assert(sizeof(PAKRECORD) == PAK_RECORD_SIZE, "the progress record is 538 bytes");

typedef int (*PAKPRINTPROC)(PAKRECORD record);

// Results of ET4UNZIP besides the number of members written: negative for a failure.
#define PAK_ERR_HANDLE (-1)  // no open archive behind the handle
#define PAK_ERR_DATA (-2)    // a member's data is damaged (bad deflate stream, CRC)
#define PAK_ERR_WRITE (-3)   // a member could not be written (full disk, read-only, in use)
#define PAK_ERR_PATH (-4)    // a member's path leaves the target directory
#define PAK_ERR_ARCHIVE (-5) // the archive's directory is damaged
#define PAK_ERR_MEMORY 108   // no memory for the work buffer

W16EXPORT SHORT ET4ZIPOPEN(LPCSTR archive, SHORT mode, WORD* handle);
W16EXPORT SHORT ET4ZIPCOUNT(WORD handle, WORD* count);
W16EXPORT SHORT ET4UNZIP(WORD* handle, LPCSTR target, LPCSTR pattern, SHORT, SHORT, LPCSTR options);
W16EXPORT SHORT ET4ZIPCLOSE(WORD* handle);
W16EXPORT SHORT ET4SETCPRINT(SHORT on);
W16EXPORT SHORT ET4CPRINTHOOK(PAKPRINTPROC proc);
