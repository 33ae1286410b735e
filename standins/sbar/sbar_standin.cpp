// The stand-in scroll bar class: a plain child window painted in the scroll bar colour, which
// keeps no position (the view window and its engines tell their host the scroll state by
// notifications).
#include "sbar_standin.h"
#include <cstring>
#include <w16/w16.h>

// Registers the class for every module of the session, once.
bool kvsbar_standin_register() {
    WNDCLASS wc;
    if (GetClassInfo(0, "SCROLLBAR", &wc)) return true;
    memset(&wc, 0, sizeof wc);
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = w16_self_instance();
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_SCROLLBAR + 1);
    wc.lpszClassName = "SCROLLBAR";
    return RegisterClass(&wc) != 0;
}
