// The Meter control: a progress bar that shows the percentage of its position in its range, the
// filled part in exchanged colours, inside a sunken frame. Range and position are kept and
// computed in 32 bits (the install dialog hands it whole byte counts).
//
// Window bytes: offset 0, 4 bytes: the range; offset 4, 4 bytes: the position (both 0 at first).
#include "orvlook.h"

namespace {

const char k_class[] = "Meter";

// Text and filled part of the bar as they stand: the range counts as 1 (and the position as 0)
// when it is 0; positions past the range show 100 %.
void meter_paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    DWORD range = (DWORD)GetWindowLong(hwnd, 0), pos = (DWORD)GetWindowLong(hwnd, 4);
    if (range == 0) {
        range = 1;
        pos = 0;
    }
    unsigned long long percent = (unsigned long long)pos * 100 / range;
    if (percent > 100) percent = 100;
    char text[8];
    int len = wsprintf(text, "%d%%", (int)percent);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    COLORREF ink = face == RGB(255, 0, 0) ? RGB(255, 255, 255) : RGB(255, 0, 0);
    unsigned long long fill = (unsigned long long)c.right * pos / range;
    int split = fill > (unsigned long long)c.right ? c.right : (int)fill;
    RECT filled = {0, 0, split, c.bottom}, rest = {split, 0, c.right, c.bottom};
    SetTextAlign(dc, TA_CENTER);
    int y = (c.bottom - (int)HIWORD(GetTextExtent(dc, "X", 1))) / 2;
    SetTextColor(dc, face);
    SetBkColor(dc, ink);
    ExtTextOut(dc, c.right / 2, y, ETO_OPAQUE | ETO_CLIPPED, &filled, text, (UINT)len, nullptr);
    SetTextColor(dc, ink);
    SetBkColor(dc, face);
    ExtTextOut(dc, c.right / 2, y, ETO_OPAQUE | ETO_CLIPPED, &rest, text, (UINT)len, nullptr);
    RECT frame = c;
    InflateRect(&frame, -2, -2);
    look_indent_lines(dc, &frame, FALSE);
    EndPaint(hwnd, &ps);
}

// Stores a range or position and shows it at once.
LRESULT meter_store(HWND hwnd, int offset, LPARAM value) {
    SetWindowLong(hwnd, offset, (LONG)value);
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    return 0;
}

LRESULT meter_wnd_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_PAINT: meter_paint(hwnd); return 0;
    case MTM_SETRANGE: return meter_store(hwnd, 0, lParam);
    case MTM_GETRANGE: return (DWORD)GetWindowLong(hwnd, 0);
    case MTM_SETPOS: return meter_store(hwnd, 4, lParam);
    case MTM_GETPOS: return (DWORD)GetWindowLong(hwnd, 4);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

BOOL meter_register_class(HINSTANCE inst) {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = meter_wnd_proc;
    wc.cbWndExtra = 8;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = k_class;
    return RegisterClass(&wc) != 0;
}
