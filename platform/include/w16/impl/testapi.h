// The test API of w16, for tests and hosts only (never for the system's own code): run a
// session's tasks until they all wait, advance the session clock, make allocations fail, feed
// keyboard and mouse input, answer the next message box, dialog or popup menu from a script, and
// read what a window shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "../types.h"
#include "task.h"

// The session itself is started with w16_session_begin (impl/kernel_impl.h) and ended with
// w16_session_end; test executables run inside one already.

// Runs every task but the host until all wait for input. A task still running after timeout_ms
// of wall-clock time is ended and the run answers W16RUN_TIMEOUT, w16_test_error telling which
// task. W16RUN_ENDED when the session ended or restarted during the run.
W16API int w16_test_run(DWORD timeout_ms = 5000);
// The error of the last run ("" after a run that ended normally).
W16API std::string w16_test_error(void);
// Advances the session clock by ms, stopping at each moment a timer falls due and running the
// tasks until they wait there, so every timer fires as often as the time allows.
W16API int w16_test_advance(DWORD ms, DWORD timeout_ms = 5000);

// ---- memory ----
// Failure injection: after the next `after` calls that allocate (GlobalAlloc, LocalAlloc, and
// GlobalReAlloc and LocalReAlloc growing a block), every such call fails as when memory runs out,
// until this is called again; a negative `after` lets every call succeed. Either way the counts
// start again from 0.
W16API void w16_test_alloc_failure(long after);
// The calls that allocate since the last w16_test_alloc_failure, and how many of them failed.
W16API void w16_test_alloc_counts(DWORD* calls, DWORD* failed);

// ---- input ----
// A key goes down or up, to the focus window (as a system key when Alt is down or nothing has the
// focus); scan is the scan-code byte of lParam.
W16API void w16_test_key(UINT vk, BOOL down, BYTE scan = 0);
W16API void w16_test_press(UINT vk);
// Types the text: each character as key-down and key-up messages that TranslateMessage turns
// into WM_CHAR (capitals with Shift); '\n' is Enter, '\t' Tab.
W16API void w16_test_type(const char* text);
// A mouse event at a screen point: WM_MOUSEMOVE or a button message such as WM_LBUTTONDOWN,
// routed to the capture or to the window under the point.
W16API void w16_test_mouse(UINT msg, int x, int y);
W16API void w16_test_click(int x, int y);

// ---- what the session recorded ----
// WinHelp requests as "FILE command data", and MessageBeep calls, in order.
W16API std::vector<std::string> w16_test_help_requests(void);
W16API std::vector<UINT> w16_test_beeps(void);
// The fault callback the task registered with InterruptRegister, or null (w16 never calls it).
W16API FARPROC w16_test_interrupt_callback(HTASK task);
// The caret: answers whether one exists.
W16API BOOL w16_test_caret(HWND* owner, POINT* pos, SIZE* size, BOOL* shown);
// A cursor's hotspot and size: answers FALSE for a handle that is no cursor.
W16API BOOL w16_test_cursor(HCURSOR cursor, POINT* hotspot, SIZE* size);

// ---- answers for what would wait for a user ----
// The next tracked popup menu (or the one open now) walks to this command and picks it, as a user
// would; 0 leaves the menu with none.
W16API void w16_test_answer_popup(UINT id);
// Chooses a command of the window's menu bar, its popup opened beneath the bar, with the
// messages a user's choice sends.
W16API BOOL w16_test_menu_command(HWND hwnd, UINT id);

// A script for the next modal loop (dialog box, message loop of a modal window): it runs, on the
// host's stack, with the modal window when every task waits and that loop is the innermost one.
W16API void w16_test_on_modal(std::function<void(HWND)> script);
// The window of the innermost modal loop, or 0.
W16API HWND w16_test_modal_window(void);
// Message boxes are headless: each is recorded, and answered by the next answer given here, or
// by the W16_MSGBOX setting (a button id), or by its default button.
typedef struct tagW16MSGBOXRECORD {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
} W16MSGBOXRECORD;
W16API void w16_test_answer_message_box(int result);
// A handler consulted first for every message box: it answers a button id, or 0 to leave the box
// to the answers above. It runs in the task that shows the box.
W16API void w16_test_on_message_box(std::function<int(const W16MSGBOXRECORD&)> handler);
W16API std::vector<W16MSGBOXRECORD> w16_test_message_boxes(void);

// The save-as dialog (GetSaveFileName) is headless: each is recorded, and answered by the next
// path given here (an empty one cancels), else by the W16_SAVEFILENAME setting, else cancelled.
typedef struct tagW16SAVEFILERECORD {
    std::string title;
    std::string initial_dir;
    DWORD flags = 0;
    BOOL hooked = FALSE;      // the caller's hook saw WM_INITDIALOG
    BOOL list_enabled = TRUE; // the file list (1120) and the name field (1152) after the hook
    BOOL name_enabled = TRUE;
} W16SAVEFILERECORD;
W16API void w16_test_answer_save_file(const std::string& path);
W16API std::vector<W16SAVEFILERECORD> w16_test_save_file_dialogs(void);

// The text (CF_TEXT) the session's clipboard holds, "" when none.
W16API std::string w16_test_clipboard_text(void);

// ---- what windows show ----
// The pixels the screen shows in the window's rectangle (frame included), row by row as
// 0x00RRGGBB, clipped to the screen; false for no window. Save a window with w16_save_png_screen.
W16API bool w16_test_window_pixels(HWND hwnd, std::vector<uint32_t>* out, int* width, int* height);

// ---- sessions and drives ----
// The exit code of the last DOS program ExitWindowsExec ran (-1 for none, or one that could not
// run), and its file name in program.
W16API int w16_test_exec_status(std::string* program);
// Puts another disk into drive ('A' to 'Y'): the host directory stands for it from now on.
W16API bool w16_test_swap_disk(char drive, const char* host_dir);
// Receives each event the session reports: kind "box" (the text, then " -> " and the button
// answered), "winexec" (the command line, then " -> " and the result), "dde" (the command, then
// " -> ACK" or " -> NACK"), "progman" (started, started hidden, minimized, restored, closed).
W16API void w16_test_on_event(std::function<void(const char*, const std::string&)> sink);
// The id of the dialog template the dialog window was made from (the resource name of its module
// table, found also for a template handed to the ...Indirect calls), 0 for none or a named one.
W16API UINT w16_test_dialog_id(HWND hdlg);
// True once the dialog has been ended (EndDialog), while its modal loop has yet to return.
W16API bool w16_test_dialog_ended(HWND hdlg);
