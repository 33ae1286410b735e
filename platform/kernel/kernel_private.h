// Kernel-internal helpers shared between the files of platform/kernel, visible to the w16 tests.
#pragma once

#include <ctime>
#include <string>
#include <vector>
#include <w16/impl/kernel_impl.h>

W16API W16LOCALHEAP* w16_local_heap_new(UINT limit);
W16API void w16_local_heap_delete(W16LOCALHEAP* heap);
// A global block that held a heap of LocalInit's is gone: its heap goes with it (localseg.cpp).
W16API void w16_local_segment_gone(HGLOBAL block);
// The local heap of a module by its instance handle, nullptr for anything else (module.cpp).
W16API W16LOCALHEAP* w16_module_heap_of(HINSTANCE h);
// Counts one call that allocates global or local memory; true when the test API's failure
// injection makes it fail.
W16API bool w16_alloc_fails();

// The program module of the current task (for the LoadLibrary and OpenFile search order).
W16API std::string w16_task_program_dir();
// Module look-up for the file-in-use rule.
W16API bool w16_module_file_loaded(const std::string& host);

// Case folding of the Windows ANSI character set.
W16API unsigned char w16_ansi_upper(unsigned char c);
W16API unsigned char w16_ansi_lower(unsigned char c);
// Case-insensitive comparison of ANSI strings; answers <0, 0, >0.
W16API int w16_ansi_compare_nocase(const char* a, const char* b);

// The drive map (dospath.cpp): set up at session start; current drive (0 = A:) and directories.
W16API void w16_paths_init(const std::string& root);
W16API int w16_current_drive();
W16API int w16_set_current_drive(int drive);
// "X:\DIR" of the drive's current directory.
W16API std::string w16_current_dir(int drive);
W16API int w16_set_current_dir(const char* dos);

// Modules (module.cpp): WEP of every live module at session end; the DOS path of a module.
W16API void w16_modules_exit();
W16API void w16_modules_restart();
W16API std::string w16_module_dos_path(HINSTANCE h);
// Finds a module's (or a DOS program's) host file by the Windows search order.
W16API bool w16_module_search(const std::string& name, std::string* host);

// Files (file.cpp): closes every DOS handle still open at session end.
W16API void w16_files_close_all();
// Tasks (task.cpp): the session's first task (the host); w16_tasks_stop ends every other task and
// the host's share of the session, w16_tasks_end the host itself.
W16API void w16_tasks_begin();
W16API void w16_tasks_stop();
W16API void w16_tasks_end();
W16API void w16_task_run_hooks_clock(DWORD now);
W16API bool w16_task_run_hooks_idle();
W16API void w16_task_run_hooks_module_freed(HINSTANCE module);
// Runs the session from the host until stop(arg) holds or every task waits (impl/task.h).
W16API int w16_tasks_run(DWORD timeout_ms, bool auto_clock, bool (*stop)(HTASK), HTASK arg);
// Session end (session.cpp): whether an end was asked for, and carrying it out from the host.
W16API bool w16_session_end_pending();
W16API void w16_session_finish_end();

// DOS file services (file.cpp), shared with the DOS services of platform/dos.
// The DOS error code for a host errno value.
W16API int w16_dos_error(int err);
// A DOS name or path in upper case, as DOS stores and shows it (ANSI case folding).
W16API std::string w16_dos_upper(const std::string& s);
// Full upper-case DOS path (at most 127 characters, no wildcards) and host path of a DOS path;
// answers 0 or a DOS error code.
W16API int w16_file_resolve(const char* dos, std::string* full, std::string* host);
// Resolves a DOS path and stats its host file; answers 0, DOSERR_FILE_NOT_FOUND when only the
// file is missing, DOSERR_PATH_NOT_FOUND when its directory is missing too, or a path error.
W16API int w16_file_stat(const char* dos, std::string* full, std::string* host, struct stat* st);
// Whether the file may be created, written or deleted: 0, DOSERR_ACCESS_DENIED under a read-only
// setting, DOSERR_SHARING_VIOLATION for a loaded module or a running program.
W16API int w16_file_change_check(const std::string& full, const std::string& host);
// Whether a host file mode has no write permission bit, which DOS shows as read-only.
W16API bool w16_mode_readonly(unsigned mode);
// Deletes a file as DOS does (never a directory or a read-only file); answers 0 or a DOS error.
W16API int w16_file_delete_at(const std::string& full, const std::string& host);
// How many of count bytes a write at the descriptor's position may put into the file at the full
// DOS path before its drive is full (W16_DISKSIZE_<letter>, platform/dos/disksize.cpp).
W16API long w16_disk_fit(const std::string& full, int fd, long count);
// The host descriptor behind a DOS file handle, its full DOS path and its host path; -1 for a
// dead handle.
W16API int w16_file_fd(HFILE h, std::string* full, std::string* host = nullptr);
// A host time as DOS date and time words in local time (held to 1980..2107), and back (false
// for words that name no moment).
W16API void w16_dos_datetime(time_t t, WORD* date, WORD* time);
W16API bool w16_dos_to_time(WORD date, WORD time, time_t* out);
// The directories searched for a plain file or module name, in Windows order (file.cpp).
W16API std::vector<std::string> w16_search_dirs();

// The drive table (platform/dos/drives.cpp): the volume label of a drive (0 = A:) as find-first
// reports it; false when it has none.
W16API bool w16_drive_label(int drive, std::string* out);
