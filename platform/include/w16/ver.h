// The VER family of w16: the version information a module file carries, read without loading the
// module (GetFileVersionInfoSize, GetFileVersionInfo) and looked up by path inside the block
// (VerQueryValue: "\" for the fixed record, "\VarFileInfo\Translation",
// "\StringFileInfo\<lang+codepage>\<name>").
#pragma once

#include "types.h"

#define VS_FFI_SIGNATURE 0xFEEF04BDL
#define VS_FFI_STRUCVERSION 0x00010000L
#define VS_FFI_FILEFLAGSMASK 0x0000003FL
#define VOS_DOS_WINDOWS16 0x00010001L
#define VFT_UNKNOWN 0x00000000L
#define VFT_APP 0x00000001L
#define VFT_DLL 0x00000002L
#define VFT_DRV 0x00000003L

// The fixed part of a version block, 52 bytes at offset 20 of the 16-bit VS_VERSION_INFO.
#pragma pack(push, 1)
typedef struct tagVS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
} VS_FIXEDFILEINFO;
#pragma pack(pop)
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "VS_FIXEDFILEINFO is 52 bytes");

// The size of the file's version block, 0 when the file has none or cannot be read. The file
// name is looked for as OpenFile looks for it; *handle is set to 0 (GetFileVersionInfo ignores it).
W16EXPORT DWORD GetFileVersionInfoSize(LPCSTR file, DWORD* handle);
// Copies the version block into data; a buffer shorter than the block receives its first len
// bytes, with the block's length word cut to match. FALSE when the file has no block.
W16EXPORT BOOL GetFileVersionInfo(LPCSTR file, DWORD handle, DWORD len, void* data);
// Finds the value at the path inside a block GetFileVersionInfo filled: *value points into the
// block, *len is the value's length in bytes (a string's counts its NUL). FALSE when the path names
// nothing or the block is damaged.
W16EXPORT BOOL VerQueryValue(const void* block, LPCSTR path, void** value, UINT* len);
