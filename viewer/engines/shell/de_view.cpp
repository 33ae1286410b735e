// What engines share of the view around a picture: the outline of a band or a selection drawn
// inverted, and the message loop of a full-screen view.
#include <deshell.h>

void de_outline_set(POINT pts[5], POINT anchor, POINT corner) {
    pts[0] = anchor;
    pts[1] = {corner.x, anchor.y};
    pts[2] = corner;
    pts[3] = {anchor.x, corner.y};
    pts[4] = anchor;
}

void de_outline_draw(HDC dc, const POINT pts[5], int org_x, int org_y) {
    int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetWindowOrg(dc, 0, 0);
    SetViewportOrg(dc, org_x, org_y);
    SetROP2(dc, R2_NOT);
    HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Polyline(dc, pts, 5);
    SelectObject(dc, pen);
    RestoreDC(dc, saved);
}

// Waits for a message when none is there rather than asking again at once, so a view that waits
// for a key keeps no processor busy.
void de_modal_loop(HWND window, const volatile BYTE* flags, BYTE bit, void (*each)(void*),
                   void* context) {
    MSG m;
    while (*flags & bit) {
        if (each) each(context);
        if (!PeekMessage(&m, 0, 0, 0, PM_NOREMOVE)) {
            WaitMessage();
            continue;
        }
        if (!GetMessage(&m, 0, 0, 0)) {
            // The quit stays for the loop it belongs to.
            PostQuitMessage((int)m.wParam);
            break;
        }
        if (m.hwnd == window || m.message == WM_PAINT || m.message == WM_ERASEBKGND) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
}
