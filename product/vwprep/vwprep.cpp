// VWPREP.EXE: the viewer preparation program. It loads the view window library and creates and
// destroys one view window inside a popup of its own, so that the library builds its display-
// engine list and writes its option file once after installation. It shows nothing and asks
// nothing. The library beside the program itself is taken first, so that the copy just installed
// is prepared even when another lies earlier on the search path.
#include <w16/w16.h>

namespace {

const char k_class[] = "ViewCls";
const char k_library[] = "KV89VW.DLL";

// The view window library to load: beside the program, else along the search order; false when
// there is none.
BOOL find_library(HINSTANCE self, char* path, int size) {
    OFSTRUCT of;
    int n = GetModuleFileName(self, path, size);
    while (n > 0 && path[n - 1] != '\\') --n;
    if (n > 0 && n + lstrlen(k_library) < size) {
        lstrcpy(path + n, k_library);
        if (OpenFile(path, &of, OF_EXIST) != HFILE_ERROR) return TRUE;
    }
    if (OpenFile(k_library, &of, OF_EXIST) == HFILE_ERROR) return FALSE;
    lstrcpyn(path, of.szPathName, size);
    return TRUE;
}

} // namespace

W16EXPORT LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The command line is not read; the exit code has no meaning.
W16EXPORT int WinMain(HINSTANCE self, HINSTANCE, LPSTR, int) {
    char path[OFS_MAXPATHNAME];
    if (!find_library(self, path, sizeof path)) return 0;
    HINSTANCE lib = LoadLibrary(path);
    if (lib <= 32) return 0;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = self;
    wc.hCursor = LoadCursor(0, IDC_UPARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszClassName = k_class;
    RegisterClass(&wc);
    HWND popup = CreateWindow(k_class, nullptr, WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 0, 0, 0, 0,
                              self, nullptr);
    HWND view = popup ? CreateWindow("KVXVIEWER89", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 0,
                                     0, 0, 0, popup, (HMENU)3000, self, nullptr)
                      : 0;
    if (view) DestroyWindow(view);
    if (popup) DestroyWindow(popup);
    UnregisterClass(k_class, self);
    FreeLibrary(lib);
    return 0;
}

namespace {
const W16ORDINAL k_ordinals[] = {
    {1, "WndProc", W16_PROC(WndProc)},
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"VWPREP", k_ordinals, nullptr, nullptr, nullptr, nullptr, WinMain, 0};
