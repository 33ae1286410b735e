// The message recorder of the window tests: a logging window class, the names of the messages it
// logs, and the fixture that resets it between tests.
#include "recorder.h"
#include <cstdio>
#include <map>

namespace {

// Logs the messages that reach windows of one class and lets a test script answer them. rec_window
// leaves the name for rec_proc, which ties it to the handle at the window's first message, then
// logs, asks the hook and falls back to DefWindowProc. The filter, hook, names and log are shared
// by all windows, so the fixture resets the filter, hook and log around each test.
std::vector<UINT> g_only;
RecHook g_hook;
std::string g_pending; // the name of the window being created
std::map<HWND, std::string> g_names;

const std::map<UINT, const char*>& names() {
    static const std::map<UINT, const char*> m = {
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SETTEXT, "WM_SETTEXT"},
        {WM_GETTEXT, "WM_GETTEXT"},
        {WM_PAINT, "WM_PAINT"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_QUIT, "WM_QUIT"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"},
        {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
        {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_SETCURSOR, "WM_SETCURSOR"},
        {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"},
        {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCHITTEST, "WM_NCHITTEST"},
        {WM_NCPAINT, "WM_NCPAINT"},
        {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_QUERYNEWPALETTE, "WM_QUERYNEWPALETTE"},
        {WM_PALETTECHANGED, "WM_PALETTECHANGED"},
        {WM_KEYDOWN, "WM_KEYDOWN"},
        {WM_KEYUP, "WM_KEYUP"},
        {WM_CHAR, "WM_CHAR"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_TIMER, "WM_TIMER"},
        {WM_INITMENU, "WM_INITMENU"},
        {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
        {WM_MENUSELECT, "WM_MENUSELECT"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
        {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_USER, "WM_USER"},
        {WM_USER + 1, "WM_USER+1"},
        {WM_USER + 2, "WM_USER+2"},
    };
    return m;
}

LRESULT rec_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto it = g_names.find(hwnd);
    // The first message arrives while CreateWindow is still running, before the caller has the
    // handle, so the name must come from g_pending. Once stored, it no longer depends on windows
    // created later.
    if (it == g_names.end()) it = g_names.emplace(hwnd, g_pending).first;
    std::string name = it->second;
    // The entry goes with the window's last message, since the system may reuse the handle; name
    // was copied first because erasing invalidates it.
    if (msg == WM_NCDESTROY) g_names.erase(it);
    bool keep = g_only.empty();
    for (UINT m : g_only) keep |= m == msg;
    if (keep) rec_log().push_back(name + ":" + rec_name(msg));
    LRESULT r = 0;
    // Logging is already done here, so answered messages are recorded too. A hook that returns
    // true without setting r answers 0.
    if (g_hook && g_hook(hwnd, msg, wParam, lParam, &r)) return r;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

std::vector<std::string>& rec_log() {
    static std::vector<std::string> log;
    return log;
}

std::string rec_take() {
    std::string s;
    for (auto& e : rec_log()) s += (s.empty() ? "" : " ") + e;
    rec_log().clear();
    return s;
}

std::string rec_name(UINT msg) {
    auto it = names().find(msg);
    if (it != names().end()) return it->second;
    char buf[16];
    // At least four digits: WM_USER + 5 gives 0x0405.
    snprintf(buf, sizeof buf, "0x%04X", msg);
    return buf;
}

const char* rec_class() {
    WNDCLASS have;
    if (!GetClassInfo(w16_self_instance(), "Recorder", &have)) {
        WNDCLASS wc{};
        wc.lpfnWndProc = rec_proc;
        wc.hInstance = w16_self_instance();
        wc.lpszClassName = "Recorder";
        wc.cbWndExtra = 8;
        // A system colour stands in for a brush as its index plus one, which keeps colour 0 apart
        // from a null brush.
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        RegisterClass(&wc);
    }
    return "Recorder";
}

void rec_only(std::vector<UINT> msgs) {
    g_only = std::move(msgs);
}

void rec_hook(RecHook hook) {
    g_hook = std::move(hook);
}

HWND rec_window(const char* name, DWORD style, HWND parent, int x, int y, int cx, int cy, UINT id) {
    // Must be set before CreateWindow, which sends the first messages itself.
    g_pending = name;
    return CreateWindow(rec_class(), name, style, x, y, cx, cy, parent, (HMENU)id,
                        w16_self_instance(), nullptr);
}

void rec_pump() {
    MSG m;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

void RecorderTest::SetUp() {
    rec_take();
    rec_only(only_);
    rec_hook(nullptr);
}

void RecorderTest::TearDown() {
    // The hook goes first, so that destroying the windows can't call a script whose captured test
    // variables are gone.
    rec_hook(nullptr);
    rec_only({});
    EnumTaskWindows(
        GetCurrentTask(),
        [](HWND h, LPARAM) -> BOOL {
            DestroyWindow(h);
            return TRUE;
        },
        0);
    // Drains what is still queued once the windows are destroyed; the take after it drops whatever
    // the teardown logged.
    rec_pump();
    rec_take();
}
