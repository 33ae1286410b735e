// The KERNEL family of w16: global and local memory, modules and resources, DOS files and paths,
// profile strings, string routines, tasks and the Catch/Throw pair, with the Windows 3.1 results
// the system relies on.
#pragma once

#include <cstdarg>
#include "types.h"

// ---- global memory ----
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
// GlobalFlags results
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF

W16EXPORT HGLOBAL GlobalAlloc(UINT flags, DWORD size);
W16EXPORT HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD size, UINT flags);
W16EXPORT HGLOBAL GlobalFree(HGLOBAL h);
W16EXPORT LPVOID GlobalLock(HGLOBAL h);
W16EXPORT BOOL GlobalUnlock(HGLOBAL h);
W16EXPORT DWORD GlobalSize(HGLOBAL h);
W16EXPORT UINT GlobalFlags(HGLOBAL h);
// Takes any pointer into a block (as a far pointer's selector named its block); the handle is in
// both words of the answer, which stand for handle and selector.
W16EXPORT DWORD GlobalHandle(LPCVOID p);
W16EXPORT HGLOBAL GlobalDiscard(HGLOBAL h);
W16EXPORT DWORD GlobalCompact(DWORD wanted);
W16EXPORT DWORD GetFreeSpace(UINT flags);
W16EXPORT void hmemcpy(void* dst, const void* src, LONG count);

#define GlobalPtrHandle(p) ((HGLOBAL)LOWORD(GlobalHandle(p)))
#define GlobalLockPtr(p) (GlobalLock(GlobalPtrHandle(p)) != NULL)
#define GlobalUnlockPtr(p) GlobalUnlock(GlobalPtrHandle(p))
#define GlobalAllocPtr(flags, cb) (GlobalLock(GlobalAlloc((flags), (cb))))
#define GlobalFreePtr(p) (GlobalUnlockPtr(p), (BOOL)GlobalFree(GlobalPtrHandle(p)))

// ---- local memory: each module's own heap, served by the module stub linked into it ----
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define LMEM_DISCARDED 0x4000
#define LMEM_LOCKCOUNT 0x00FF

#define W16_LOCAL __attribute__((visibility("hidden")))
extern "C" {
W16_LOCAL HLOCAL LocalAlloc(UINT flags, UINT size);
W16_LOCAL HLOCAL LocalReAlloc(HLOCAL h, UINT size, UINT flags);
W16_LOCAL HLOCAL LocalFree(HLOCAL h);
W16_LOCAL void* LocalLock(HLOCAL h);
W16_LOCAL BOOL LocalUnlock(HLOCAL h);
W16_LOCAL UINT LocalSize(HLOCAL h);
W16_LOCAL UINT LocalFlags(HLOCAL h);
W16_LOCAL HLOCAL LocalHandle(const void* p);
W16_LOCAL UINT LocalCompact(UINT wanted);
// The module's own instance handle, known to its stub.
W16_LOCAL HINSTANCE w16_self_instance(void);
}

// ---- local heaps named by a segment ----
// LocalInit gives a global block (segment: its handle) a local heap of end - start bytes (with
// start 0: of end bytes). The LocalSeg calls are the local calls on the heap a segment names: a
// module's instance handle (its data segment, as under Windows 3.1) or a block LocalInit gave a
// heap; they stand for the local calls made with DS loaded with that segment. An unknown segment
// fails with 0 (LocalSegFree: answers the handle).
W16EXPORT BOOL LocalInit(UINT segment, UINT start, UINT end);
W16EXPORT HLOCAL LocalSegAlloc(UINT seg, UINT flags, UINT size);
W16EXPORT HLOCAL LocalSegReAlloc(UINT seg, HLOCAL h, UINT size, UINT flags);
W16EXPORT HLOCAL LocalSegFree(UINT seg, HLOCAL h);
W16EXPORT void* LocalSegLock(UINT seg, HLOCAL h);
W16EXPORT BOOL LocalSegUnlock(UINT seg, HLOCAL h);
W16EXPORT UINT LocalSegSize(UINT seg, HLOCAL h);

// ---- modules and resources ----
W16EXPORT HINSTANCE LoadLibrary(LPCSTR name);
W16EXPORT void FreeLibrary(HINSTANCE h);
W16EXPORT BOOL FreeModule(HINSTANCE h);
W16EXPORT HMODULE GetModuleHandle(LPCSTR name);
W16EXPORT int GetModuleFileName(HINSTANCE h, LPSTR out, int size);
W16EXPORT int GetModuleUsage(HINSTANCE h);
W16EXPORT FARPROC GetProcAddress(HINSTANCE h, LPCSTR name);
W16EXPORT FARPROC MakeProcInstance(FARPROC proc, HINSTANCE h);
W16EXPORT void FreeProcInstance(FARPROC proc);

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

W16EXPORT int LoadString(HINSTANCE h, UINT id, LPSTR out, int size);
W16EXPORT HRSRC FindResource(HINSTANCE h, LPCSTR name, LPCSTR type);
W16EXPORT HGLOBAL LoadResource(HINSTANCE h, HRSRC r);
W16EXPORT LPVOID LockResource(HGLOBAL h);
W16EXPORT BOOL FreeResource(HGLOBAL h);
W16EXPORT DWORD SizeofResource(HINSTANCE h, HRSRC r);

// ---- files ----
#define OFS_MAXPATHNAME 128
typedef struct tagOFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    UINT nErrCode;
    BYTE reserved[4];
    char szPathName[OFS_MAXPATHNAME];
} OFSTRUCT, *LPOFSTRUCT;
static_assert(sizeof(OFSTRUCT) == 136, "OFSTRUCT is 136 bytes");

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_SEARCH 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

#define READ 0
#define WRITE 1
#define READ_WRITE 2

// DOS error codes left in OFSTRUCT.nErrCode and answered by the Dos* services.
#define DOSERR_INVALID_FUNCTION 1
#define DOSERR_FILE_NOT_FOUND 2
#define DOSERR_PATH_NOT_FOUND 3
#define DOSERR_TOO_MANY_OPEN_FILES 4
#define DOSERR_ACCESS_DENIED 5
#define DOSERR_INVALID_HANDLE 6
#define DOSERR_INVALID_DRIVE 15
#define DOSERR_CURRENT_DIRECTORY 16
#define DOSERR_NOT_SAME_DEVICE 17
#define DOSERR_NO_MORE_FILES 18
#define DOSERR_SHARING_VIOLATION 32
#define DOSERR_FILE_EXISTS 80

W16EXPORT HFILE OpenFile(LPCSTR name, OFSTRUCT* of, UINT mode);
W16EXPORT HFILE _lopen(LPCSTR name, int mode);
W16EXPORT HFILE _lcreat(LPCSTR name, int attr);
W16EXPORT UINT _lread(HFILE h, void* buf, UINT count);
W16EXPORT UINT _lwrite(HFILE h, const void* buf, UINT count);
W16EXPORT LONG _hread(HFILE h, void* buf, LONG count);
W16EXPORT LONG _hwrite(HFILE h, const void* buf, LONG count);
W16EXPORT LONG _llseek(HFILE h, LONG offset, int origin);
W16EXPORT HFILE _lclose(HFILE h);
// Sizes and positions of files are unsigned 32-bit, as DOS keeps them; the largest is one short
// of 4 GB, since _llseek's error answer (-1) is the position 0xFFFFFFFF. A larger host file shows
// its first W16_FILE_MAX bytes: its size says no more, and reads and writes stop there.
#define W16_FILE_MAX 0xFFFFFFFEu

W16EXPORT BYTE GetTempDrive(char drive);
#define TF_FORCEDRIVE 0x80
W16EXPORT int GetTempFileName(BYTE drive, LPCSTR prefix, UINT unique, LPSTR out);
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
W16EXPORT UINT GetDriveType(int drive);
W16EXPORT UINT GetWindowsDirectory(LPSTR out, UINT size);
W16EXPORT UINT GetSystemDirectory(LPSTR out, UINT size);

// ---- profile strings ----
W16EXPORT int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, int size);
W16EXPORT UINT GetProfileInt(LPCSTR section, LPCSTR key, int def);
W16EXPORT BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
W16EXPORT int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, int size,
                                      LPCSTR file);
W16EXPORT UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file);
W16EXPORT BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// ---- strings ----
W16EXPORT LPSTR lstrcpy(LPSTR dst, LPCSTR src);
W16EXPORT LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int size);
W16EXPORT LPSTR lstrcat(LPSTR dst, LPCSTR src);
W16EXPORT int lstrlen(LPCSTR s);
W16EXPORT int lstrcmp(LPCSTR a, LPCSTR b);
W16EXPORT int lstrcmpi(LPCSTR a, LPCSTR b);
W16EXPORT int wsprintf(LPSTR out, LPCSTR format, ...);
W16EXPORT int wvsprintf(LPSTR out, LPCSTR format, va_list args);
W16EXPORT LPSTR AnsiUpper(LPSTR s);
W16EXPORT LPSTR AnsiLower(LPSTR s);
W16EXPORT UINT AnsiUpperBuff(LPSTR s, UINT count);
W16EXPORT UINT AnsiLowerBuff(LPSTR s, UINT count);
W16EXPORT LPSTR AnsiNext(LPCSTR s);
W16EXPORT LPSTR AnsiPrev(LPCSTR start, LPCSTR cur);
W16EXPORT BOOL IsCharAlpha(char c);
W16EXPORT BOOL IsCharAlphaNumeric(char c);
W16EXPORT BOOL IsCharUpper(char c);
W16EXPORT BOOL IsCharLower(char c);
W16EXPORT int MulDiv(int a, int b, int c);

// ---- system and tasks ----
W16EXPORT DWORD GetTickCount(void);
W16EXPORT DWORD GetCurrentTime(void);
W16EXPORT DWORD GetVersion(void);
#define WF_PMODE 0x0001
#define WF_CPU286 0x0002
#define WF_CPU386 0x0004
#define WF_CPU486 0x0008
#define WF_STANDARD 0x0010
#define WF_ENHANCED 0x0020
#define WF_80x87 0x0400
W16EXPORT DWORD GetWinFlags(void);
#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOOPENFILEERRORBOX 0x8000
W16EXPORT UINT SetErrorMode(UINT mode);
W16EXPORT HTASK GetCurrentTask(void);
W16EXPORT HINSTANCE GetTaskInstance(HTASK task);
W16EXPORT BOOL IsTask(HTASK task);
W16EXPORT UINT GetNumTasks(void);
W16EXPORT void Yield(void);
W16EXPORT HINSTANCE WinExec(LPCSTR cmdline, UINT show);

// ---- atoms ----
W16EXPORT ATOM GlobalAddAtom(LPCSTR name);
W16EXPORT ATOM GlobalFindAtom(LPCSTR name);
W16EXPORT ATOM GlobalDeleteAtom(ATOM atom);
W16EXPORT UINT GlobalGetAtomName(ATOM atom, LPSTR out, int size);
W16EXPORT ATOM AddAtom(LPCSTR name);
W16EXPORT ATOM FindAtom(LPCSTR name);
W16EXPORT ATOM DeleteAtom(ATOM atom);
W16EXPORT UINT GetAtomName(ATOM atom, LPSTR out, int size);
W16EXPORT BOOL InitAtomTable(int size);

// ---- Catch and Throw ----
// A catch buffer names one catch point. Throw unwinds to it as a C++ exception of the one type
// below, whose type information lives in w16 alone so that every module catches the same type.
typedef struct tagCATCHBUF {
    DWORD_PTR id;
} CATCHBUF, *LPCATCHBUF;

struct W16API W16ThrowException {
    const CATCHBUF* target;
    int code;
    W16ThrowException(const CATCHBUF* t, int c) : target(t), code(c) {}
    virtual ~W16ThrowException();
};

W16EXPORT __attribute__((noreturn)) void Throw(const CATCHBUF* buf, int code);

// Runs body() as the catch point buf: answers 0 when body returns, or the code a Throw to buf
// carried. Throws aimed at another buffer travel on to their own catch point.
template <class F> int w16_catch(CATCHBUF* buf, F&& body) {
    try {
        body();
        return 0;
    } catch (const W16ThrowException& e) {
        if (e.target != buf) throw;
        return e.code;
    }
}
