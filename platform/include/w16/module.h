// The module definition every deliverable declares once: its name, its ordinal table, its
// resources and its entry points. The module stub registers it with w16 when the dynamic loader
// maps the module, and serves the module's own local heap.
#pragma once

#include "types.h"

typedef struct tagW16ORDINAL {
    WORD ordinal;
    LPCSTR name;
    FARPROC proc;
} W16ORDINAL;

typedef struct tagW16STRINGRES {
    UINT id;
    LPCSTR text;
} W16STRINGRES;

// A resource of any other type: type and name are strings or MAKEINTRESOURCE values.
typedef struct tagW16RESOURCE {
    LPCSTR type;
    LPCSTR name;
    const void* data;
    DWORD size;
} W16RESOURCE;

typedef int (*W16LIBMAIN)(HINSTANCE hInstance, WORD wDataSeg, WORD cbHeapSize, LPSTR lpszCmdLine);
typedef int (*W16WEP)(int nExitType);
typedef int (*W16WINMAIN)(HINSTANCE hInstance, HINSTANCE hPrev, LPSTR lpszCmdLine, int nCmdShow);

#define WEP_SYSTEM_EXIT 1
#define WEP_FREE_DLL 0

typedef struct tagW16MODULEDEF {
    LPCSTR name;                            // module name as GetModuleHandle knows it ("KV89UT")
    const W16ORDINAL* ordinals = nullptr;   // ends with an entry of ordinal 0
    const W16STRINGRES* strings = nullptr;  // ends with an entry whose text is NULL
    const W16RESOURCE* resources = nullptr; // ends with an entry whose type is NULL
    W16LIBMAIN libmain = nullptr;           // called at first load, may be NULL
    W16WEP wep = nullptr;                   // called at last free, may be NULL
    W16WINMAIN winmain = nullptr;           // programs only
    WORD heapsize = 0;                      // local heap limit in bytes, 0 for a full 64 KB segment
} W16MODULEDEF;

#define W16_PROC(fn) (reinterpret_cast<FARPROC>(&(fn)))

// Declares the module's definition; every module has exactly one.
#define W16_MODULE_DEF                                                                             \
    extern "C" __attribute__((visibility("hidden"))) const W16MODULEDEF w16_module_def;            \
    extern "C" __attribute__((visibility("hidden"))) const W16MODULEDEF w16_module_def
