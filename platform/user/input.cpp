// Input: the keyboard and mouse input the test API injects (routed to the focus, the capture or
// the window under the mouse, with WM_NCHITTEST, WM_MOUSEACTIVATE and WM_SETCURSOR as Windows
// sends them), the cursor, the caret, MessageBeep and WinHelp, which are recorded.
#include <cctype>
#include <deque>
#include <cstdlib>
#include <cstring>
#include "user_private.h"
#include <w16/gdi.h>
#include <w16/impl/screen.h>
#include <w16/impl/testapi.h>

namespace {

struct InputState {
    POINT cursor{0, 0};
    HCURSOR current = 0;
    int show_count = 0;
    // the caret
    HWND caret_owner = 0;
    int caret_cx = 0, caret_cy = 0;
    POINT caret_pos{0, 0};
    int caret_hidden = 1;          // ShowCaret must be called once after CreateCaret
    std::vector<BYTE> caret_image; // a bitmap caret: a 24-bit DIB copy of its bitmap
    UINT blink = 500;
    std::vector<std::string> help;
    std::vector<UINT> beeps;
    // the last left-button press, for telling double clicks
    HWND last_down = 0;
    DWORD last_down_time = 0;
    POINT last_down_pt{0, 0};
};

InputState& is() {
    static InputState* s = new InputState;
    return *s;
}

bool key_down(int vk) {
    return GetAsyncKeyState(vk) < 0;
}

UINT mouse_keys() {
    UINT k = 0;
    if (key_down(VK_LBUTTON)) k |= MK_LBUTTON;
    if (key_down(VK_RBUTTON)) k |= MK_RBUTTON;
    if (key_down(VK_MBUTTON)) k |= MK_MBUTTON;
    if (key_down(VK_SHIFT)) k |= MK_SHIFT;
    if (key_down(VK_CONTROL)) k |= MK_CONTROL;
    return k;
}

bool is_button_down(UINT msg) {
    return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
}

// One injected event in the session's input queue; it finds its window when a task reads it,
// as the system queue of Windows 3.1 did, so keys typed ahead follow the focus as it moves.
struct RAWEVENT {
    bool key;
    UINT code; // the virtual key, or the mouse message
    bool down;
    BYTE scan;
    bool alt;
    POINT pt;
    DWORD time;
};

std::deque<RAWEVENT>& raw() {
    static auto* q = new std::deque<RAWEVENT>;
    return *q;
}

} // namespace

void user_key_set_async(UINT vk, bool down);

DWORD user_now() {
    return GetTickCount();
}

POINT user_cursor_pos() {
    return is().cursor;
}

void user_input_session_begin() {
    InputState& s = is();
    s = InputState{};
    raw().clear();
    s.cursor = POINT{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
}

namespace {

// The window the event goes to now: the focus (the active window without one) for keys, or the
// owner of a menu being tracked; the capture or the window under the point for the mouse.
UWND* target_of(const RAWEVENT& e) {
    if (e.key && user_menu_input_window()) return user_menu_input_window();
    if (e.key) return user_focus() ? user_focus() : user_active();
    if (UWND* c = user_capture()) return c;
    UWND* w = user_desktop() ? user_window_at(user_desktop(), e.pt, true, true) : nullptr;
    return w == user_desktop() ? nullptr : w;
}

void wake_target() {
    while (!raw().empty()) {
        UWND* w = target_of(raw().front());
        if (w) {
            w16_task_wake(w->task);
            return;
        }
        raw().pop_front();
    }
}

bool in_range(UINT msg, UINT first, UINT last) {
    return (first == 0 && last == 0) || (msg >= first && msg <= last);
}

// The mouse message for a window, with Windows' side effects when it is taken: WM_NCHITTEST,
// activation by WM_MOUSEACTIVATE, WM_SETCURSOR, and double clicks. Answers false when the
// click is eaten.
bool mouse_message(const RAWEVENT& e, UWND* w, bool remove, MSG* out) {
    InputState& s = is();
    HWND h = w->hwnd;
    UINT msg = e.code;
    LRESULT hit = HTCLIENT;
    if (!user_capture()) {
        hit = remove ? SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(e.pt.x, e.pt.y))
                     : user_nc_hittest(w, e.pt);
        if (!(w = user_wnd(h))) return false;
        UWND* top = user_top_level(w);
        if (remove && is_button_down(msg) && top != user_active()) {
            LRESULT ma = SendMessage(h, WM_MOUSEACTIVATE, top->hwnd, MAKELPARAM(hit, msg));
            if (!(w = user_wnd(h))) return false;
            if (ma != MA_NOACTIVATE) user_activate(top, WA_CLICKACTIVE);
            if (!(w = user_wnd(h)) || ma == MA_ACTIVATEANDEAT) return false;
        }
        if (remove) {
            SendMessage(h, WM_SETCURSOR, h, MAKELPARAM(hit, msg));
            if (!(w = user_wnd(h))) return false;
        }
    }
    if (msg == WM_LBUTTONDOWN && remove) {
        // A second press on the same window, soon and near the first, is a double click for a
        // class that asks for them.
        bool dbl = s.last_down == h && e.time - s.last_down_time <= GetDoubleClickTime() &&
                   abs(e.pt.x - s.last_down_pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                   abs(e.pt.y - s.last_down_pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) &&
                   (w->cls->wc.style & CS_DBLCLKS);
        s.last_down = dbl ? 0 : h;
        s.last_down_time = e.time;
        s.last_down_pt = e.pt;
        if (dbl) msg = WM_LBUTTONDBLCLK;
    }
    if (hit == HTCLIENT)
        *out = MSG{
            h,      msg, mouse_keys(), MAKELPARAM(e.pt.x - w->client.left, e.pt.y - w->client.top),
            e.time, e.pt};
    else
        *out = MSG{h,           (UINT)(msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE),
                   (WPARAM)hit, MAKELPARAM(e.pt.x, e.pt.y),
                   e.time,      e.pt};
    return true;
}

} // namespace

// The next input message for the task, routed now; events for another task's window wait for
// that task (which is woken), as the one system queue kept input in order.
bool user_input_take(HTASK task, HWND filter, UINT first, UINT last, bool remove, MSG* out) {
    while (!raw().empty()) {
        RAWEVENT e = raw().front();
        UWND* w = target_of(e);
        if (!w) {
            raw().pop_front();
            continue;
        }
        if (w->task != task) {
            w16_task_wake(w->task);
            return false;
        }
        if (!e.key && (user_top_level(w)->style & WS_DISABLED) && !user_capture()) {
            raw().pop_front();
            if (is_button_down(e.code)) MessageBeep(0);
            continue;
        }
        MSG m;
        if (e.key) {
            bool sys = e.alt || !user_focus() || e.code == VK_F10;
            UINT msg = e.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
            LPARAM lp =
                1 | ((LPARAM)e.scan << 16) | (e.alt ? 0x20000000 : 0) | (e.down ? 0 : 0xC0000000);
            m = MSG{w->hwnd, msg, e.code, lp, e.time, e.pt};
        } else {
            MSG probe;
            if (!mouse_message(e, w, false, &probe)) return false;
            m = probe;
        }
        if (!in_range(m.message, first, last) ||
            (filter && m.hwnd != filter && !IsChild(filter, m.hwnd)))
            return false;
        if (remove) {
            raw().pop_front();
            if (!e.key && !mouse_message(e, w, true, &m)) continue;
        }
        *out = m;
        return true;
    }
    return false;
}

bool user_input_waiting(HTASK task) {
    if (raw().empty()) return false;
    UWND* w = target_of(raw().front());
    return w && w->task == task;
}

// A key goes down or up; it reaches the focus window when a task reads it.
W16API void w16_test_key(UINT vk, BOOL down, BYTE scan) {
    user_key_set_async(vk, down);
    bool alt = key_down(VK_MENU) && vk != VK_MENU;
    raw().push_back(RAWEVENT{true, vk, down != 0, scan, alt, is().cursor, user_now()});
    wake_target();
}

W16API void w16_test_press(UINT vk) {
    w16_test_key(vk, TRUE, 0);
    w16_test_key(vk, FALSE, 0);
}

// Types the characters: letters and digits as their keys (capitals with Shift), the rest as a key
// whose character TranslateMessage takes from the scan-code byte.
W16API void w16_test_type(const char* text) {
    for (const unsigned char* p = (const unsigned char*)text; p && *p; ++p) {
        unsigned char c = *p;
        if (isalpha(c) && c < 0x80) {
            bool upper = isupper(c);
            if (upper) w16_test_key(VK_SHIFT, TRUE, 0);
            w16_test_key((UINT)toupper(c), TRUE, c);
            w16_test_key((UINT)toupper(c), FALSE, c);
            if (upper) w16_test_key(VK_SHIFT, FALSE, 0);
        } else if ((c >= '0' && c <= '9') || c == ' ') {
            w16_test_key(c == ' ' ? VK_SPACE : c, TRUE, c);
            w16_test_key(c == ' ' ? VK_SPACE : c, FALSE, c);
        } else if (c == '\r' || c == '\n') {
            w16_test_press(VK_RETURN);
        } else if (c == '\t') {
            w16_test_press(VK_TAB);
        } else {
            w16_test_key(0xDF, TRUE, c);
            w16_test_key(0xDF, FALSE, c);
        }
    }
}

// A mouse event at a screen point; the cursor moves at once, the message finds its window when
// a task reads it.
W16API void w16_test_mouse(UINT msg, int x, int y) {
    InputState& s = is();
    s.cursor = POINT{x, y};
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP)
        user_key_set_async(VK_LBUTTON, msg == WM_LBUTTONDOWN);
    if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP)
        user_key_set_async(VK_RBUTTON, msg == WM_RBUTTONDOWN);
    if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONUP)
        user_key_set_async(VK_MBUTTON, msg == WM_MBUTTONDOWN);
    raw().push_back(RAWEVENT{false, msg, false, 0, false, s.cursor, user_now()});
    wake_target();
}

W16API void w16_test_click(int x, int y) {
    w16_test_mouse(WM_LBUTTONDOWN, x, y);
    w16_test_mouse(WM_LBUTTONUP, x, y);
}

W16API std::vector<std::string> w16_test_help_requests(void) {
    return is().help;
}

W16API std::vector<UINT> w16_test_beeps(void) {
    return is().beeps;
}

W16EXPORT HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = is().current;
    is().current = cursor;
    return old;
}

W16EXPORT HCURSOR GetCursor(void) {
    return is().current;
}

W16EXPORT void GetCursorPos(LPPOINT pt) {
    if (pt) *pt = is().cursor;
}

// Moves the cursor; the window under it gets WM_MOUSEMOVE as for a real move.
W16EXPORT void SetCursorPos(int x, int y) {
    w16_test_mouse(WM_MOUSEMOVE, x, y);
}

W16EXPORT int ShowCursor(BOOL show) {
    return is().show_count += show ? 1 : -1;
}

W16EXPORT void MessageBeep(UINT type) {
    is().beeps.push_back(type);
}

W16EXPORT BOOL WinHelp(HWND, LPCSTR file, UINT cmd, DWORD_PTR data) {
    std::string r = std::string(file ? file : "") + " " + std::to_string(cmd);
    if (cmd == HELP_KEY || cmd == HELP_PARTIALKEY || cmd == HELP_COMMAND)
        r += std::string(" ") + (data ? (const char*)data : "");
    else
        r += " " + std::to_string((unsigned long)data);
    is().help.push_back(r);
    return TRUE;
}

// ---- the caret: one per session, owned by one window ----
namespace {

// Copies the caret's bitmap as a 24-bit DIB (header, then rows), so the caret still draws and
// undraws itself exactly after its owner deleted the bitmap; false for no bitmap.
bool copy_caret_image(HBITMAP bitmap, std::vector<BYTE>* out, int* cx, int* cy) {
    BITMAP bm;
    if (bitmap <= 1 || GetObject(bitmap, sizeof bm, &bm) != (int)sizeof bm || bm.bmWidth <= 0 ||
        bm.bmHeight <= 0)
        return false;
    size_t row = ((size_t)bm.bmWidth * 3 + 3) & ~(size_t)3;
    out->assign(sizeof(BITMAPINFOHEADER) + row * (size_t)bm.bmHeight, 0);
    BITMAPINFOHEADER bih{
        sizeof(BITMAPINFOHEADER), bm.bmWidth, bm.bmHeight, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    memcpy(out->data(), &bih, sizeof bih);
    HDC screen = GetDC(0);
    int got = GetDIBits(screen, bitmap, 0, (UINT)bm.bmHeight, out->data() + sizeof bih,
                        (BITMAPINFO*)out->data(), DIB_RGB_COLORS);
    ReleaseDC(0, screen);
    if (got != bm.bmHeight) return false;
    *cx = bm.bmWidth;
    *cy = bm.bmHeight;
    return true;
}

void draw_caret(const InputState& s) {
    user_caret_draw(s.caret_owner, s.caret_pos, s.caret_cx, s.caret_cy,
                    s.caret_image.empty() ? nullptr : s.caret_image.data());
}

} // namespace

// A bitmap caret has the bitmap's size and is XORed onto the window; without one (0, or 1 for
// Windows' grey caret, drawn here as the solid one) the caret inverts a cx x cy block.
W16EXPORT void CreateCaret(HWND hwnd, HBITMAP bitmap, int cx, int cy) {
    InputState& s = is();
    if (!user_wnd(hwnd)) return;
    DestroyCaret();
    s.caret_owner = hwnd;
    s.caret_cx = cx > 0 ? cx : GetSystemMetrics(SM_CXBORDER);
    s.caret_cy = cy > 0 ? cy : GetSystemMetrics(SM_CYBORDER);
    if (!copy_caret_image(bitmap, &s.caret_image, &s.caret_cx, &s.caret_cy)) s.caret_image.clear();
    s.caret_pos = POINT{0, 0};
    s.caret_hidden = 1;
}

W16EXPORT void DestroyCaret(void) {
    InputState& s = is();
    if (!s.caret_owner) return;
    if (s.caret_hidden == 0) draw_caret(s);
    s.caret_owner = 0;
    s.caret_hidden = 1;
}

W16EXPORT void ShowCaret(HWND hwnd) {
    InputState& s = is();
    if (!s.caret_owner || (hwnd && hwnd != s.caret_owner) || s.caret_hidden == 0) return;
    if (--s.caret_hidden == 0) draw_caret(s);
}

W16EXPORT void HideCaret(HWND hwnd) {
    InputState& s = is();
    if (!s.caret_owner || (hwnd && hwnd != s.caret_owner)) return;
    if (s.caret_hidden++ == 0) draw_caret(s);
}

W16EXPORT void SetCaretPos(int x, int y) {
    InputState& s = is();
    if (!s.caret_owner) return;
    bool shown = s.caret_hidden == 0;
    if (shown) draw_caret(s);
    s.caret_pos = POINT{x, y};
    if (shown) draw_caret(s);
}

W16EXPORT void GetCaretPos(LPPOINT pt) {
    if (pt) *pt = is().caret_pos;
}

W16EXPORT void SetCaretBlinkTime(UINT ms) {
    is().blink = ms;
}

W16EXPORT UINT GetCaretBlinkTime(void) {
    return is().blink;
}

// The caret's owner, position, size and whether it is shown, for the tests.
W16API BOOL w16_test_caret(HWND* owner, POINT* pos, SIZE* size, BOOL* shown) {
    InputState& s = is();
    if (owner) *owner = s.caret_owner;
    if (pos) *pos = s.caret_pos;
    if (size) *size = SIZE{s.caret_cx, s.caret_cy};
    if (shown) *shown = s.caret_owner && s.caret_hidden == 0;
    return s.caret_owner != 0;
}

void user_caret_window_gone(HWND hwnd) {
    if (is().caret_owner == hwnd) {
        is().caret_owner = 0;
        is().caret_hidden = 1;
    }
}

// What the screen shows of the window (its whole rectangle, frame included), row by row as
// 0x00RRGGBB; parts covered by other windows show those windows, as on a real screen.
W16API bool w16_test_window_pixels(HWND hwnd, std::vector<uint32_t>* out, int* width, int* height) {
    UWND* w = user_wnd(hwnd);
    if (!w || !out) return false;
    int sw = w16_screen_width(), sh = w16_screen_height();
    RECT r, screen{0, 0, sw, sh};
    if (!IntersectRect(&r, &w->win, &screen)) return false;
    const uint32_t* px = w16_screen_pixels();
    out->clear();
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out->push_back(px[y * sw + x]);
    if (width) *width = r.right - r.left;
    if (height) *height = r.bottom - r.top;
    return true;
}
