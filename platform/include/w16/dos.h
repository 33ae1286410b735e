// DOS services as the system's DOS-level code calls them (the clean-up program, the installer):
// find first/next over DOS's 43-byte find record, attributes, file dates and times, delete,
// rename, directories, the current drive and directory, and free disk space. Every routine
// answers 0 or a DOS error code (DOSERR_* in kernel.h).
//
// Drive numbers: DosGetDrive and DosSetDrive count 0 = A:, as DOS functions 19h and 0Eh do;
// DosGetCurDir and DosGetDiskFree take 0 for the current drive and 1 = A:, as 47h and 36h do.
#pragma once

#include "kernel.h"

#define DOSATTR_NORMAL 0x00
#define DOSATTR_READONLY 0x01
#define DOSATTR_HIDDEN 0x02
#define DOSATTR_SYSTEM 0x04
#define DOSATTR_VOLUME 0x08
#define DOSATTR_DIRECTORY 0x10
#define DOSATTR_ARCHIVE 0x20

// DOS's "invalid data", for a date or time word that names no moment.
#define DOSERR_INVALID_DATA 13

// The find record, byte for byte DOS's disk transfer area after a find:
//   offset  size  meaning
//   0       21    reserved: w16's search state (see find.cpp), opaque to callers
//   21      1     attributes of the entry found (DOSATTR_*)
//   22      2     time last written (DOS time word)
//   24      2     date last written (DOS date word)
//   26      4     size in bytes
//   30      13    8.3 name, upper case, NUL-terminated
#pragma pack(push, 1)
typedef struct tagDOSFINDDATA {
    BYTE reserved[21];
    BYTE attrib;
    WORD wr_time;
    WORD wr_date;
    DWORD size;
    char name[13];
} DOSFINDDATA, *LPDOSFINDDATA;
#pragma pack(pop)
static_assert(sizeof(DOSFINDDATA) == 43, "DOSFINDDATA is DOS's 43-byte find record");

// Starts a search for pattern ("C:\DIR\*.TXT"); normal and read-only files are always found,
// directories only when attrib has DOSATTR_DIRECTORY. 18 when nothing matches, 3 for a missing
// directory, 2 for a name no DOS file can match.
W16EXPORT int DosFindFirst(LPCSTR pattern, UINT attrib, DOSFINDDATA* f);
// Fills f with the next match of the search that f holds; 18 when there is none left.
W16EXPORT int DosFindNext(DOSFINDDATA* f);
// The attributes of a file or directory: read-only for a file without host write permission.
W16EXPORT int DosGetFileAttr(LPCSTR path, UINT* attrib);
// Sets the read-only bit as host write permission; hidden, system and archive are accepted and
// not kept; the volume and directory bits are refused with 5.
W16EXPORT int DosSetFileAttr(LPCSTR path, UINT attrib);
// The time last written of an open file as DOS date and time words, in local time.
W16EXPORT int DosGetFileTime(HFILE h, WORD* date, WORD* time);
// Sets the time last written of an open file from DOS date and time words.
W16EXPORT int DosSetFileTime(HFILE h, WORD date, WORD time);
// Deletes a file (no wildcards, never a directory or a read-only file).
W16EXPORT int DosDelete(LPCSTR path);
// Renames or moves a file or directory on one drive; 17 across drives, 5 when the new name exists.
W16EXPORT int DosRename(LPCSTR from, LPCSTR to);
// Makes a directory; 5 when the name exists, 3 when its parent does not.
W16EXPORT int DosMkDir(LPCSTR path);
// Removes an empty directory; 5 when it holds anything, 16 for a current directory.
W16EXPORT int DosRmDir(LPCSTR path);
// The current directory of a drive (0 = current, 1 = A:) as "X:\DIR" in upper case; out holds
// size bytes (68 are always enough for a DOS directory).
W16EXPORT int DosGetCurDir(int drive, LPSTR out, UINT size);
// Sets the current directory of the drive the path names, leaving the current drive as it is.
W16EXPORT int DosSetCurDir(LPCSTR path);
// The current drive, 0 = A:.
W16EXPORT int DosGetDrive(void);
// Makes drive (0 = A:) current; 15 for a drive that is not mapped.
W16EXPORT int DosSetDrive(int drive);
// Free and total clusters of a drive (0 = current, 1 = A:) with their geometry; at most 2 GB are
// reported, as DOS reports a large disk. The setting W16_DISKSIZE_<letter> (bytes) gives the drive
// that capacity in 512-byte clusters, free being what its files leave; W16_FREE_<letter> (bytes)
// stands for the free space when it is set.
W16EXPORT int DosGetDiskFree(int drive, DWORD* clusters_avail, DWORD* clusters_total,
                             WORD* bytes_per_sector, WORD* sectors_per_cluster);

// The entry a DOS program (KIND dos, linked with w16's DOS entry) defines in place of main: its
// arguments as DOS split its command line at blanks; the low byte of the result is its exit code.
extern "C" int DosMain(int argc, char** argv);
// ---- the drive table ----
// Each mapped drive has a kind, from the setting W16_DRIVE_KIND_<letter> ("floppy", "removable",
// "fixed", "ramdisk", "network", "cdrom"; by default A: and B: diskettes, Z: network, others
// fixed) and a volume label from W16_DRIVE_LABEL_<letter> (none by default), which
// DosFindFirst with the attribute DOSATTR_VOLUME alone reports.
// The generic IOCTL's device parameters (INT 21h 440Dh, CX 0860h) of drive (1 = A:) into a block
// of size bytes (32 are enough): byte 1 is the device type, 7 for a diskette, 5 for a hard disk
// or another removable disk. 1 (invalid function) for drives whose driver does not answer it
// (RAM disks, network and CD-ROM drives), 15 for an unmapped drive.
W16EXPORT int DosGetDeviceParams(int drive, BYTE* block, UINT size);
// The CD-ROM extension's drive check (INT 2Fh 150Bh) of drive (0 = A:): non-zero for a CD-ROM
// drive; *signature becomes 0ADADh when the extension is present, else it is left alone.
W16EXPORT WORD DosCdromDriveCheck(int drive, WORD* signature);
