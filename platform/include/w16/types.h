// Basic types of the 16-bit Windows ABI as this system sees them: fixed-width integers, 16-bit
// handles issued by w16's handle tables, pointer-sized message parameters, and the macros that
// pack and unpack words.
#pragma once

#include <cstddef>
#include <cstdint>

#define W16API __attribute__((visibility("default")))
#define W16EXPORT extern "C" __attribute__((visibility("default")))

#define FAR
#define NEAR
#define far
#define near
#define huge
#define PASCAL
#define CDECL
#define WINAPI
#define CALLBACK
#define EXPORT
#define _export
#define _loadds

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int16_t SHORT;
typedef int32_t LONG;
typedef uint16_t UINT;
typedef int16_t BOOL;
typedef char CHAR;
typedef uint16_t USHORT;
typedef uint32_t ULONG;
typedef uint8_t UCHAR;

// Values that the original passed as a dword but that carry pointers are pointer-sized.
typedef uintptr_t DWORD_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef int* LPINT;
typedef BOOL* LPBOOL;
typedef UINT* LPUINT;
typedef char* PSTR;
typedef char* NPSTR;

typedef WORD HANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HMODULE;
typedef HANDLE HINSTANCE;
typedef HANDLE HTASK;
typedef HANDLE HWND;
typedef HANDLE HDC;
typedef HANDLE HMENU;
typedef HANDLE HGDIOBJ;
typedef HANDLE HBITMAP;
typedef HANDLE HBRUSH;
typedef HANDLE HPEN;
typedef HANDLE HFONT;
typedef HANDLE HRGN;
typedef HANDLE HPALETTE;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HMETAFILE;
typedef HANDLE HRSRC;
typedef HANDLE HACCEL;
typedef HANDLE HDRVR;
typedef WORD ATOM;
typedef SHORT HFILE;
typedef DWORD COLORREF;

typedef LRESULT (*FARPROC)();
typedef LRESULT (*NEARPROC)();

#define HFILE_ERROR ((HFILE)-1)
#ifndef NULL
#define NULL 0
#endif
#define TRUE 1
#define FALSE 0

#define LOBYTE(w) ((BYTE)((WORD)(w)&0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
#define LOWORD(l) ((WORD)((DWORD)(DWORD_PTR)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(DWORD_PTR)(l) >> 16) & 0xFFFF))
#define MAKEWORD(lo, hi) ((WORD)(((BYTE)(lo)) | ((WORD)((BYTE)(hi))) << 8))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | ((DWORD)((WORD)(hi))) << 16))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKELRESULT(lo, hi) ((LRESULT)(DWORD)MAKELONG(lo, hi))

// An integer resource id travels in a pointer whose value is below 0x10000.
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
#define MAKEINTATOM(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
#define IS_INTRESOURCE(p) (((uintptr_t)(p)) <= 0xFFFF)

// Coordinates are native ints in memory; records that leave memory with 16-bit coordinates
// (metafiles, clipboard data, file formats) are read and written field by field.
typedef struct tagPOINT {
    int x;
    int y;
} POINT, *LPPOINT;

typedef struct tagRECT {
    int left;
    int top;
    int right;
    int bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagSIZE {
    int cx;
    int cy;
} SIZE, *LPSIZE;
