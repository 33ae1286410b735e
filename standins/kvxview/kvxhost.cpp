// The view-window host shared by kvxview and the damaged-file sweep: loading the view window
// library, the top-level window and its view window, viewing a file, the idle timer run on the
// session clock, the screen message shown and the picture saved.
#include "kvxhost.h"
#include <chrono>
#include <cstring>
#include <w16/dos.h>
#include <w16/impl/gdi_impl.h>
#include <w16/impl/task.h>
#include <w16/impl/testapi.h>
#include <kvlocal.h>

namespace {

const char k_host_class[] = "KVXVIEWHOST";

// The period of the view window's shared idle timer.
constexpr DWORD k_tick_ms = 80;

// The view-file result of a file whose I/O object could not be opened: the only failure that
// leaves a caller-supplied object with its caller.
constexpr LRESULT k_result_noobject = 7;
// The view-file result of a filter that refused the file with a code of its own, for which the
// view window shows no message.
constexpr LRESULT k_result_filter = 2;

// The parent of the view window hands its notifications to the host's hook (window word 0 holds
// the host), answering 0 without one.
LRESULT host_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg >= VWN_SELECTIONCHANGED && msg <= VWN_KEYDOWN) {
        KvxHost* h = (KvxHost*)GetWindowLong(hwnd, 0);
        return h && h->notify ? h->notify(msg, wp, lp) : 0;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

// A localization string, "" when it cannot be had.
std::string text_of(LOSTRINGID id) {
    char buf[256] = {};
    if (LOGETSTRING(id, buf, sizeof buf, 0) != LOERR_OK) return {};
    return buf;
}

// True once the view window has read its file to the end (or reads nothing ahead).
bool read_done(KvxHost* h) {
    VWTOOLDOC d = kvxhost_doc(h);
    return !h->doc_info || d.file_class != 1 || d.read_done;
}

// Has the view window view a file by a spec of the I/O library.
LRESULT view_spec(KvxHost* h, DWORD spec_type, LPVOID spec, WORD type, bool* open) {
    VWVIEWFILE rec;
    memset(&rec, 0, sizeof rec);
    rec.size = sizeof rec;
    rec.spec_type = spec_type;
    rec.spec = spec;
    rec.type_id = type;
    LRESULT r = SendMessage(h->view, VWM_VIEWFILE, 0, (LPARAM)&rec);
    kvxhost_pump();
    VWFILEINFO fi;
    memset(&fi, 0, sizeof fi);
    fi.size = sizeof fi;
    *open = IsWindow(h->view) && SendMessage(h->view, VWM_GETFILEINFO, 0, (LPARAM)&fi) == 0;
    return r;
}

} // namespace

bool kvxhost_load(KvxHost* h, HINSTANCE self, const std::string& dir, std::string* why) {
    char user[160];
    if (!GetPrivateProfileString("KVXVIEWER89", "USERDIR", "", user, sizeof user, "KVX.INI")) {
        DosMkDir("C:\\KVXVIEW");
        WritePrivateProfileString("KVXVIEWER89", "USERDIR", "C:\\KVXVIEW", "KVX.INI");
    }
    std::string lib = dir + "\\KV89VW.DLL";
    HINSTANCE vw = LoadLibrary(lib.c_str());
    if (vw < 32) {
        *why = "cannot load " + lib + " (error " + std::to_string((unsigned)vw) + ")";
        return false;
    }
    h->self = self;
    h->library = vw;
    h->doc_info = (KVXDOCINFOFN)GetProcAddress(vw, "VWTOOLDOCINFO");
    h->section_info = (KVXSECTIONINFOFN)GetProcAddress(vw, "VWTOOLSECTIONINFO");
    WNDCLASS wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = host_proc;
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = self;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = k_host_class;
    RegisterClass(&wc);
    return true;
}

bool kvxhost_create(KvxHost* h, int width, int height) {
    h->top = CreateWindow(k_host_class, "kvxview", WS_POPUP | WS_VISIBLE, 0, 0, width, height, 0, 0,
                          h->self, nullptr);
    if (h->top) SetWindowLong(h->top, 0, (LONG_PTR)h);
    h->view = h->top ? CreateWindow("KVXVIEWER89", "", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                                    h->top, (HMENU)1, h->self, nullptr)
                     : 0;
    if (!h->view) {
        kvxhost_destroy(h);
        return false;
    }
    kvxhost_pump();
    return true;
}

LRESULT kvxhost_view(KvxHost* h, const std::string& path, WORD type, bool* open) {
    return view_spec(h, IOSPEC_ANSIPATH, (LPVOID)path.c_str(), type, open);
}

LRESULT kvxhost_view_object(KvxHost* h, IOOBJ io, WORD type, bool* open) {
    LRESULT r = view_spec(h, IOSPEC_CALLEROBJ, io, type, open);
    if (r == VWMERR_BADARG || r == k_result_noobject) io->Close(io);
    return r;
}

bool kvxhost_read_ahead(KvxHost* h, DWORD bound_ms) {
    DWORD start = w16_clock_now();
    do {
        w16_test_advance(k_tick_ms);
        kvxhost_pump();
        if (!IsWindow(h->view) || read_done(h)) return true;
    } while (w16_clock_now() - start < bound_ms);
    return false;
}

bool kvxhost_read_until(KvxHost* h, DWORD wall_ms, const std::function<bool()>& enough) {
    auto start = std::chrono::steady_clock::now();
    do {
        w16_test_advance(k_tick_ms);
        kvxhost_pump();
        if (!IsWindow(h->view) || read_done(h) || (enough && enough())) return true;
    } while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(wall_ms));
    return false;
}

VWTOOLDOC kvxhost_doc(KvxHost* h) {
    VWTOOLDOC d;
    memset(&d, 0, sizeof d);
    if (!h->doc_info || !h->doc_info(h->view, &d)) memset(&d, 0, sizeof d);
    return d;
}

std::string kvxhost_screen(KvxHost* h) {
    VWTOOLDOC d = kvxhost_doc(h);
    if (!d.screen_title) return {};
    std::string s = text_of(d.screen_title);
    if (d.screen_text) s += (s.empty() ? "" : ": ") + text_of(d.screen_text);
    return s;
}

std::string kvxhost_open_failure(KvxHost* h, LRESULT result) {
    std::string screen = kvxhost_screen(h);
    if (!screen.empty()) return screen;
    if (result == k_result_filter)
        return "The format filter refused the file (the view window shows no message)";
    return "The file was not viewed (result " + std::to_string((long)result) +
           "; the view window shows no message)";
}

int kvxhost_save_png(KvxHost* h, const std::string& path) {
    if (h->top) SetFocus(h->top);
    kvxhost_pump();
    UpdateWindow(h->view);
    kvxhost_pump();
    return w16_save_png_window(h->view, TRUE, path.c_str());
}

void kvxhost_pump() {
    MSG m;
    for (int guard = 0; guard < 100000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++guard) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
}

void kvxhost_destroy(KvxHost* h) {
    if (h->top) DestroyWindow(h->top);
    h->top = h->view = 0;
    kvxhost_pump();
}

void kvxhost_unload(KvxHost* h) {
    if (h->library) FreeLibrary(h->library);
    h->library = 0;
    h->doc_info = nullptr;
    h->section_info = nullptr;
}
