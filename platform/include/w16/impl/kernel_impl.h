// What the kernel family offers the rest of w16, the module stub, the launcher and the tests:
// module registration, local heaps, the DOS path map and global-memory book-keeping. Code of the
// system itself never includes this header.
#pragma once

#include <string>
#include <utility>
#include <vector>
#include "../kernel.h"
#include "../module.h"

struct W16MODULE;
struct W16LOCALHEAP;

// ---- modules (called by the stub of each module) ----
// Registers a module the dynamic loader has just mapped; addr is any address inside it.
W16EXPORT W16MODULE* w16_module_register(const W16MODULEDEF* def, const void* addr);
// Unregisters it as the loader unmaps it, calling WEP first when that has not run yet.
W16EXPORT void w16_module_unregister(W16MODULE* m);
W16EXPORT HINSTANCE w16_module_instance(W16MODULE* m);
W16EXPORT W16LOCALHEAP* w16_module_heap(W16MODULE* m);
// Runs LibMain of every registered module that has not been initialised yet, in load order.
W16EXPORT void w16_module_init_pending(void);
W16EXPORT const W16MODULEDEF* w16_module_def_of(HINSTANCE h);
// Modules in load order: 0 gives the first, then each one's successor; 0 at the end.
W16API HINSTANCE w16_module_next(HINSTANCE prev);
// The upper-case module name and the resolved host path of a module ("" for none).
W16API std::string w16_module_name(HINSTANCE h);
W16API std::string w16_module_host_path(HINSTANCE h);

// ---- local heaps ----
W16EXPORT HLOCAL w16_local_alloc(W16LOCALHEAP* heap, UINT flags, UINT size);
W16EXPORT HLOCAL w16_local_realloc(W16LOCALHEAP* heap, HLOCAL h, UINT size, UINT flags);
W16EXPORT HLOCAL w16_local_free(W16LOCALHEAP* heap, HLOCAL h);
W16EXPORT void* w16_local_lock(W16LOCALHEAP* heap, HLOCAL h);
W16EXPORT BOOL w16_local_unlock(W16LOCALHEAP* heap, HLOCAL h);
W16EXPORT UINT w16_local_size(W16LOCALHEAP* heap, HLOCAL h);
W16EXPORT UINT w16_local_flags(W16LOCALHEAP* heap, HLOCAL h);
W16EXPORT HLOCAL w16_local_handle(W16LOCALHEAP* heap, const void* p);
W16EXPORT UINT w16_local_compact(W16LOCALHEAP* heap, UINT wanted);
// Bytes in use in the heap, its block overhead included.
W16EXPORT UINT w16_local_used(W16LOCALHEAP* heap);

// ---- DOS paths ----
// Turns a DOS path into a full, normalised DOS path ("C:\DIR\FILE.EXT") against the current drive
// and directory. Answers 0, or a DOS error code (DOSERR_INVALID_DRIVE, DOSERR_PATH_NOT_FOUND).
W16API int w16_dos_fullpath(const char* dos, std::string* full);
// Maps a DOS path to the host path of that file: each existing component is the host entry of
// exactly its spelling, else the one entry that matches it without regard to case; components
// that do not exist keep the spelling given. Answers 0 or a DOS error code: DOSERR_FILE_NOT_FOUND
// (DOSERR_PATH_NOT_FOUND for a directory) when several entries match a component and none
// exactly. A host name holding '\' is matched by no DOS name.
W16API int w16_dos_to_host(const char* dos, std::string* host);
// Maps a host path to a DOS path on the drive whose root holds it (Z: for anything else).
W16API std::string w16_host_to_dos(const std::string& host);
// Whether w16 refuses to create, write, delete or rename at the DOS path full, whose host path is
// host: a read-only setting covers the DOS path, or covers the file host resolves to through
// symbolic links and other drives (any alias of a listed file or directory).
W16API bool w16_dos_readonly(const std::string& full, const std::string& host);
// Whether the host file is a loaded module, a running task's program, or held open with
// OF_SHARE_EXCLUSIVE by a handle of this session or of another process (it cannot be deleted or
// overwritten while it is).
W16API bool w16_file_in_use(const std::string& host);
// Whether a handle of this session or of another process holds the host file open with
// OF_SHARE_EXCLUSIVE.
W16API bool w16_file_held_exclusive(const std::string& host);
// Opens a host file as w16 opens every file it reads or writes (open flags O_RDONLY ... O_TRUNC):
// without waiting (a pipe with no writer, a device) and only when it is a regular file. Answers
// the descriptor, or -1 with *err the DOS error (DOSERR_ACCESS_DENIED for anything but a regular
// file).
W16API int w16_host_open(const std::string& host, int flags, int* err);
// The host directory that stands for drive letter 'A' to 'Z', or "" when the drive is not mapped.
W16API std::string w16_drive_root(char letter);
// Puts another disk into drive letter ('A' to 'Y'): it stands for the host directory from now on.
W16API bool w16_drive_swap(char letter, const std::string& host);
// The settings (name, value) that hand a DOS program the drive map and current directories.
W16API std::vector<std::pair<std::string, std::string>> w16_paths_settings();

// ---- text ----
// Windows ANSI (1252) to UTF-8 and back, for host file names and for tools that show the system's
// texts; '?' for what 1252 cannot hold (the answer is false then).
W16API std::string w16_ansi_to_utf8(const std::string& s);
W16API bool w16_utf8_to_ansi(const std::string& s, std::string* out);

// ---- session ----
typedef struct tagW16SESSIONOPTS {
    const char* root; // host directory of drive C:, NULL for the W16_ROOT setting or its default
    int dos;          // a DOS program's session: drives and files only, no tasks, no programs
} W16SESSIONOPTS;

// Starts the session: maps the drives, makes the Windows directory and its INI files when they are
// missing, creates the first task, runs LibMain of the modules already loaded, then starts the
// programs of WIN.INI [windows] load= and run=.
W16EXPORT int w16_session_begin(const W16SESSIONOPTS* opts);
W16EXPORT void w16_session_end(void);
W16EXPORT int w16_session_active(void);
// The host environment value of a w16 setting (W16_ROOT, W16_DRIVE_A ...), or def.
W16API std::string w16_setting(const char* name, const char* def);

// ---- events ----
// Reports an event ("box", "winexec", "dde") with its text to the host's sink, if it has one.
W16API void w16_event(const char* kind, const std::string& text);

// ---- global memory book-keeping ----
// Blocks alive and bytes they hold, for tests and leak checks.
W16EXPORT DWORD w16_global_count(void);
W16EXPORT DWORD w16_global_bytes(void);
// Registers borrowed memory (resource data) as a global block that is never freed.
W16EXPORT HGLOBAL w16_global_borrow(const void* data, DWORD size);

// ---- programs ----
// Starts a program module (DOS or host path) as a new task with the command line and runs the
// session until that task has ended (the clock moving to the next timer whenever every task
// waits; a session where every task waits with no timer ends the task). Answers WinMain's result,
// -1 for a task that was ended, or minus the LoadLibrary error (-2 not found, -11 no program).
// Called by the host only; the launcher build/bin/w16 runs its program this way.
W16EXPORT int w16_run_program(const char* path, const char* cmdline, int show);
