// The TOOLHELP family of w16: walking the session's tasks and modules, ending a task, and the
// fault-notification registration the system's fault handler makes.
#pragma once

#include "types.h"

#define MAX_MODULE_NAME 9
#define MAX_PATH 255

typedef struct tagTASKENTRY {
    DWORD dwSize;
    HTASK hTask;
    HTASK hTaskParent;
    HINSTANCE hInst;
    HMODULE hModule;
    WORD wSS;
    WORD wSP;
    WORD wStackTop;
    WORD wStackMinimum;
    WORD wStackBottom;
    WORD wcEvents;
    HGLOBAL hQueue;
    char szModule[MAX_MODULE_NAME + 1];
    WORD wPSPOffset;
    HANDLE hNext;
} TASKENTRY, *LPTASKENTRY;

typedef struct tagMODULEENTRY {
    DWORD dwSize;
    char szModule[MAX_MODULE_NAME + 1];
    HMODULE hModule;
    WORD wcUsage;
    char szExePath[MAX_PATH + 1];
    WORD wNext;
} MODULEENTRY, *LPMODULEENTRY;

// Fills the entry of the first task (module); dwSize must be set. FALSE when there is none.
W16EXPORT BOOL TaskFirst(LPTASKENTRY entry);
W16EXPORT BOOL TaskNext(LPTASKENTRY entry);
W16EXPORT BOOL TaskFindHandle(LPTASKENTRY entry, HTASK task);
W16EXPORT BOOL ModuleFirst(LPMODULEENTRY entry);
W16EXPORT BOOL ModuleNext(LPMODULEENTRY entry);
W16EXPORT HMODULE ModuleFindName(LPMODULEENTRY entry, LPCSTR name);
W16EXPORT HMODULE ModuleFindHandle(LPMODULEENTRY entry, HMODULE module);

#define NO_UAE_BOX 0x0001
// Ends the task (0: the current one, for which it does not return).
W16EXPORT void TerminateApp(HTASK task, WORD flags);

// Fault notification: the callback is kept but never called, for w16 emulates no processor fault.
typedef void (*LPFNINTCALLBACK)(void);
W16EXPORT BOOL InterruptRegister(HTASK task, FARPROC callback);
W16EXPORT BOOL InterruptUnRegister(HTASK task);
