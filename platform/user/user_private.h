// USER-internal records shared between the files of platform/user: classes, windows (kept in
// screen coordinates, children in z-order with the topmost first), the message queue of each
// task, and the helpers the files call one another through.
#pragma once

#include <deque>
#include <string>
#include <vector>
#include <w16/kernel.h>
#include <w16/user.h>

struct UCLASS {
    ATOM atom = 0;
    std::string name;      // as registered
    WNDCLASS wc{};         // lpszClassName and lpszMenuName point into the strings here
    std::string menu_name; // "" for none or an integer id in menu_id
    UINT menu_id = 0;
    std::vector<BYTE> extra;
    bool system = false; // the built-in classes of every session
    HDC dc = 0;          // CS_CLASSDC: the one DC of the class's windows, made on first use
};

struct USCROLL {
    int min = 0, max = 0, pos = 0;
    bool shown = false;
    UINT disabled = 0; // ESB_ flags
};

struct UWND {
    HWND hwnd = 0;
    UCLASS* cls = nullptr;
    HINSTANCE inst = 0;
    HTASK task = 0;
    UWND* parent = nullptr;      // nullptr only for the desktop
    HWND owner = 0;              // of a top-level window
    std::vector<UWND*> children; // z-order, topmost first
    DWORD style = 0, exstyle = 0;
    UINT id = 0;          // a child's id
    HMENU menu = 0;       // a top-level window's menu bar
    RECT win{}, client{}; // screen coordinates
    RECT normal{};        // the restored rectangle, relative to the parent's client area
    std::string text;
    WNDPROC proc = nullptr;
    std::vector<BYTE> extra;
    std::vector<std::pair<std::string, HANDLE>> props;
    std::vector<RECT> update; // screen coordinates, disjoint
    bool erase = false;       // WM_ERASEBKGND owed at the next BeginPaint
    bool ncpaint = false;     // WM_NCPAINT owed at the next BeginPaint
    bool destroyed = false;   // WM_DESTROY has been sent
    bool redraw = true;       // WM_SETREDRAW
    USCROLL scroll[2];        // SB_HORZ, SB_VERT
    HFONT font = 0;
    HWND last_active = 0; // the owned popup last active, for GetLastActivePopup
    HDC own_dc = 0;       // CS_OWNDC: the window's own DC, made on first use
};

struct UQUEUE {
    HTASK task = 0;
    std::deque<MSG> posted;
    bool quit = false;
    int quit_code = 0;
    MSG last{}; // the message GetMessage last answered (time, position)
    bool in_modal = false;
};

// ---- windows (window.cpp) ----
UWND* user_wnd(HWND hwnd);     // a live window, nullptr for anything else (0: nullptr)
UWND* user_desktop();          // the desktop window
UWND* user_top_level(UWND* w); // the ancestor that is a child of the desktop
bool user_is_descendant(UWND* ancestor, UWND* w);
void user_destroy_task_windows(HTASK task);
void user_windows_session_begin();
void user_windows_session_end();
// Calls the window's procedure, across tasks when it belongs to another (SendMessage's call).
LRESULT user_call(UWND* w, UINT msg, WPARAM wParam, LPARAM lParam);
// Every top-level window, topmost first.
std::vector<HWND> user_top_windows();

// ---- classes (class.cpp) ----
// Whether a class DC is this DC (its windows' ReleaseDC and EndPaint keep it).
bool user_class_owns_dc(HDC hdc);
UCLASS* user_find_class(LPCSTR name, HINSTANCE inst);
void user_classes_session_begin();
void user_classes_module_freed(HINSTANCE module);
void user_classes_session_end();
// Registers a class of the session (the controls, dialogs, MDI client): never unregistered.
ATOM user_register_system_class(const WNDCLASS* wc);

// ---- geometry (winpos.cpp) ----
// The client rectangle for a window rectangle and style, as WM_NCCALCSIZE's default answers.
RECT user_nc_client(UWND* w, const RECT& win);
void user_offset_tree(UWND* w, int dx, int dy);
bool user_really_visible(UWND* w);
void user_winpos_session_begin();
LRESULT user_nc_hittest(UWND* w, POINT pt);
// The window under a screen point among the children of parent (top to bottom), descending into
// children; hidden and, unless wanted, disabled windows are skipped, and with ask the child
// windows that answer WM_NCHITTEST with HTTRANSPARENT (as mouse input does).
UWND* user_window_at(UWND* parent, POINT pt, bool skip_disabled, bool ask);

// The visible part of a window or its client area: the answer USER gives GDI (screen.h).
struct tagW16WINDOWAREA;
BOOL user_window_area(HWND hwnd, BOOL client, BOOL clip_children, tagW16WINDOWAREA* area);

// ---- painting (paint.cpp) ----
// Adds the screen rectangle (nullptr: the whole window) to the window's update region, and to
// its children's when children is set (a window without WS_CLIPCHILDREN paints under them).
void user_invalidate_window(UWND* w, const RECT* screen, bool erase, bool children, bool frame);
// Invalidates what the screen rectangle shows of every window but except and its children.
void user_invalidate_screen(const RECT& screen, UWND* except);
// Takes the screen rectangle (nullptr: everything) out of the window's update region.
void user_validate(UWND* w, const RECT* screen);
// Sends WM_ERASEBKGND now, on a DC clipped to the update region (once GDI draws).
void user_erase_now(UWND* w);
// Repaints part of the desktop at once, as Windows does.
void user_desktop_paint(const RECT& screen);
// DefWindowProc's painting: the class brush, BeginPaint/EndPaint, the frame, control colours.
LRESULT user_default_erase(UWND* w, HDC hdc);
void user_default_paint(UWND* w);
void user_default_ncpaint(UWND* w);
LRESULT user_default_ctlcolor(HDC hdc, UINT type);

// System colour brushes (kept by USER, never deleted by callers), a class's background brush.
HBRUSH user_sys_brush(int index);
HBRUSH user_class_brush(UWND* w);
void user_paint_session_begin();
void user_paint_session_end();
// Frees a window's own DC when it goes away.
void user_free_own_dc(UWND* w);
// Tells GDI that window areas changed, so DCs ask again.
void user_geometry_changed(HWND hwnd);
// Drawing pieces of the 3.1 look (ncpaint.cpp).
void user_draw_raised(HDC hdc, RECT r, bool pressed);
void user_draw_arrow(HDC hdc, RECT r, int dir, int color);
void user_draw_scrollbar(HDC hdc, RECT rc, bool vertical, const USCROLL& s, bool enabled);
void user_scrollbar_rects(UWND* w, RECT* horz, RECT* vert);

// ---- focus, activation and capture (focus.cpp) ----
void user_activate(UWND* w, UINT how);
void user_focus_lost_window(UWND* w); // w is going away: focus, activation, capture move on
UWND* user_focus();
UWND* user_active();
UWND* user_capture();
void user_key_set(UINT vk, bool down); // the key state GetKeyState answers
void user_focus_session_begin();

// ---- messages (message.cpp) ----
UQUEUE* user_queue(HTASK task); // made on first use
void user_post(UWND* w, HTASK task, UINT msg, WPARAM wParam, LPARAM lParam);
void user_remove_window_messages(HWND hwnd);
void user_queues_task_end(HTASK task);
void user_messages_session_begin();
void user_messages_session_end();
// The task's next pending WM_PAINT window, for GetMessage (paint.cpp).
UWND* user_paint_candidate(HTASK task, HWND filter);

// ---- timers (timer.cpp) ----
// Takes a due WM_TIMER for the task's windows (filter 0: any) into *msg; answers whether it did.
bool user_timer_take(HTASK task, HWND filter, bool remove, MSG* msg);
void user_timers_window_gone(HWND hwnd);
void user_timers_task_end(HTASK task);
void user_timers_session_begin();

// ---- menus (menu.cpp, menutrack.cpp) ----
void user_menus_session_end();
void user_menutrack_register();
void user_menutrack_session_end();
// The window that keyboard input goes to while a menu is tracked (its owner), else nullptr.
UWND* user_menu_input_window();
// Tracks the window's menu bar from the mouse at a screen point, or from the keyboard with the
// bar item whose mnemonic is ch (0: the first item, its popup not opened).
void user_track_menu_bar(HWND hwnd, bool mouse, POINT pt, int ch);
// The horizontal extents [first, second) of a menu bar's items, from left, measured on the DC
// with the system font selected (ncpaint.cpp).
std::vector<std::pair<int, int>> user_menu_bar_spans(HDC hdc, HMENU menu, int left);
void user_clipboard_session_end();
void user_cursors_session_end();

// ---- modal loops and the test API's answers (testapi.cpp) ----
// A modal loop (dialog, message box, popup menu) waits on this window; the test API's next
// script for it runs when every task waits.
void user_modal_push(HWND hwnd);
void user_modal_pop(HWND hwnd);
// The idle hook: runs the next script of the test API; answers whether it gave a task work.
bool user_test_idle();

// ---- the session's own classes (controls, dialogs, MDI) ----
void user_controls_session_begin();
// The standard controls (control.cpp): the messages they answer alike (any other goes to
// DefWindowProc), and their registration.
LRESULT user_control_default(HWND h, UINT msg, WPARAM wParam, LPARAM lParam,
                             void (*paint)(HWND, HDC));
// The height of the font's characters (0: the system font), measured on the control's DC.
int user_font_height(HWND h, HFONT font);
void user_control_register(LPCSTR name, WNDPROC proc, UINT style, int extra, LPCSTR cursor);
void user_dialogs_register();
void user_button_register();
void user_static_register();
void user_edit_register();
void user_listbox_register();
void user_combo_register();
void user_scrollbar_register();
void user_mdi_register();
// The control's notification to its parent (or to the window set as its notify target by a
// combo box): WM_COMMAND(id, MAKELONG(hwnd, code)).
void user_notify(HWND ctl, UINT code);
// LB_DIR and CB_DIR: adds a directory's entries to the list with its add message (dirlist.cpp).
LRESULT user_dir_fill(HWND list, UINT add, UINT ddl, LPCSTR spec);
void user_window_scroll_click(HWND hwnd, int hit, POINT screen);
UINT user_dialog_defid(HWND hdlg);
bool user_is_dialog(HWND hwnd);
void user_dialog_base_units(HWND hdlg, int* bx, int* by);
void user_dialog_focus(HWND hdlg, HWND ctl);
// Forgets the pointer-sized window longs of a window that goes away (wndinfo.cpp).
void user_forget_wide(HWND hwnd);

// ---- end of session (window.cpp) ----
bool user_query_end_session();

// ---- rectangles (rects.cpp) ----
RECT user_rect_offset(const RECT& r, int dx, int dy);
// Removes cut from the disjoint rectangles of list, keeping them disjoint.
void user_rects_subtract(std::vector<RECT>* list, const RECT& cut);
// Adds r to the disjoint rectangles of list, keeping them disjoint.
void user_rects_add(std::vector<RECT>* list, const RECT& r);
void user_rects_clip(std::vector<RECT>* list, const RECT& clip);
RECT user_rects_bounds(const std::vector<RECT>& list);

// Inverts the caret's rectangle in the owner's client area (drawing it or taking it away).
// Draws or undraws the caret: inverts the block, or XORs the caret's image (a packed 24-bit DIB)
// onto it.
void user_caret_draw(HWND owner, POINT pos, int cx, int cy, const BYTE* image);

// ---- input and the test API's records (input.cpp) ----
void user_caret_window_gone(HWND hwnd);
// The next input message for the task, routed to its window now (message.cpp's GetMessage).
bool user_input_take(HTASK task, HWND filter, UINT first, UINT last, bool remove, MSG* out);
bool user_input_waiting(HTASK task);
POINT user_cursor_pos();
void user_input_session_begin();
DWORD user_now();
