// The view window's binding to the filter-access library KV89FA: loaded from the library
// directory by the first view window and let go by the last, its routines reached by ordinal;
// opening and closing the filter of a file and showing the filter information dialog.
#include "vw_private.h"

namespace {

// The library's file, beside the view window library.
const char k_fa_file[] = "KV89FA.DLL";

typedef HGLOBAL (*FAOPENFN)(IOOBJ io, FITYPEID id, LPWORD result, LPWORD err);
typedef WORD (*FACLOSEFN)(HGLOBAL hFile);
typedef WORD (*FAINITFN)(WORD one);
typedef WORD (*FADEINITFN)(void);
typedef WORD (*FADIALOGFN)(HWND hwnd);

// The bound library: its module and the routines of ordinals 3 to 7.
struct FaBinding {
    HINSTANCE module;
    FAOPENFN open;
    FACLOSEFN close;
    FAINITFN init;
    FADEINITFN deinit;
    FADIALOGFN dialog;
};
FaBinding g_fa;

// The routine of an ordinal of the bound library, or null.
FARPROC fa_routine(WORD ordinal) {
    return GetProcAddress(g_fa.module, MAKEINTRESOURCE(ordinal));
}

} // namespace

// First-window work: loads the filter-access library from the library directory and
// initialises it. Without it every filtered file fails to open as for a library that failed.
bool vw_fa_load() {
    if (g_fa.module) return true;
    char path[VW_LIBDIR_MAX + sizeof k_fa_file];
    lstrcpy(path, vw_state.libdir);
    lstrcat(path, k_fa_file);
    HINSTANCE h = LoadLibrary(path);
    if (h < 32) return false;
    g_fa.module = h;
    g_fa.open = (FAOPENFN)fa_routine(4);
    g_fa.close = (FACLOSEFN)fa_routine(5);
    g_fa.init = (FAINITFN)fa_routine(6);
    g_fa.deinit = (FADEINITFN)fa_routine(7);
    g_fa.dialog = (FADIALOGFN)fa_routine(3);
    if (!g_fa.open || !g_fa.close) {
        FreeLibrary(h);
        g_fa = FaBinding{};
        return false;
    }
    if (g_fa.init) g_fa.init(1);
    return true;
}

// Last-window work: shuts the filter-access library down and lets it go.
void vw_fa_unload() {
    if (!g_fa.module) return;
    if (g_fa.deinit) g_fa.deinit();
    FreeLibrary(g_fa.module);
    g_fa = FaBinding{};
}

// Opens a filter for the file (seeked to its start first, as the filter expects): the filter
// record, or 0 with the library's error word (1 no memory, 2 no filter, 4 refused with the
// filter's code in *result; 0 when the library itself could not be had).
HGLOBAL vw_fa_open(IOOBJ io, FITYPEID id, WORD* result, WORD* err) {
    *result = 0;
    *err = 0;
    if (!g_fa.open || !io) return 0;
    io->Seek(io, IOSEEK_SET, 0);
    return g_fa.open(io, id, result, err);
}

// Closes a filter record made by vw_fa_open.
void vw_fa_close(HGLOBAL record) {
    if (record && g_fa.close) g_fa.close(record);
}

// The filter information dialog for a view window.
void vw_fa_dialog(HWND hwnd) {
    if (g_fa.dialog) g_fa.dialog(hwnd);
}
