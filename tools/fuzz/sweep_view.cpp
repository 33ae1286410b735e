// The view-window level of the damaged-file sweep: a library directory of the sweep's own, and
// one case viewed in a fresh top-level window and view window, read ahead on the idle timer up to
// the bound, then selected all, searched and taken as text, saved as PNG, its end told from the
// view window's tool record, and the global blocks counted around it.
#include "sweep_view.h"
#include <cstring>
#include <filesystem>
#include <fstream>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>
#include <kvdeproto.h>
#include <kvview.h>
#include "kvxhost.h"
#include "w16test.h"

namespace fs = std::filesystem;

namespace {

// Session time a case may take to be read ahead: the largest fixture needs a few hundred idle
// steps of 80 ms, so only a read-ahead that does not end reaches it.
constexpr DWORD k_bound_ms = 120000;
constexpr int k_width = 320, k_height = 240;

KvxHost g_host;
std::string g_file_host, g_file_dos;
std::vector<std::string> g_libraries;

// The name the filter under test has in the library directory: its own when it is named as the
// filter-access library looks for filters, else one made from it.
std::string filter_name(const fs::path& filter) {
    std::string name = filter.filename().string();
    if (name.rfind("KS89", 0) == 0) return name;
    std::string stem = filter.stem().string();
    return "KS89" + stem.substr(stem.size() > 4 ? stem.size() - 4 : 0) + ".DLL";
}

// True when the view window shows pixels of the error screen's red title.
bool shows_red(HWND view) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    if (!w16_test_window_pixels(view, &px, &w, &h)) return false;
    for (uint32_t p : px)
        if (p == 0xFF0000) return true;
    return false;
}

// A search of the view for a text, forward from the top, then on in each direction.
void search(HWND view, const char* text, WORD mode) {
    VWFINDREC f;
    memset(&f, 0, sizeof f);
    f.size = sizeof f;
    f.length = (WORD)strlen(text);
    memcpy(f.text, text, f.length);
    f.case_mode = mode;
    f.from_top = VWFIND_FROMTOP;
    f.direction = VWFIND_FORWARD;
    SendMessage(view, VWM_FIND, 0, (LPARAM)&f);
    for (WPARAM dir : {1, 2, 0}) SendMessage(view, VWM_FINDNEXT, dir, 0);
}

// What a user does with a document once it is read: selects it all, searches it, and takes its
// text chunk by chunk, each chunk's first character turned into a display position and back.
void text_work(HWND view) {
    SendMessage(view, VWM_SELECTALL, 0, 0);
    search(view, "e", 1);
    search(view, "The ", VWFIND_ANYCASE);
    DWORD pos = 0;
    for (DWORD guard = 0; guard < 0x10000; ++guard) {
        VWGETTEXTREC g = {};
        g.pos = pos;
        if (SendMessage(view, VWM_GETTEXT, 0, (LPARAM)&g) != 0) break;
        if (g.text) GlobalFree(g.text);
        VWCONVERTREC c = {};
        c.direction = VWCONV_TODISPLAY;
        c.text = g.first;
        if (SendMessage(view, VWM_CONVERTPOSITION, 0, (LPARAM)&c) == 0) {
            c.direction = VWCONV_TOTEXT;
            SendMessage(view, VWM_CONVERTPOSITION, 0, (LPARAM)&c);
        }
        pos = g.first + (g.count ? g.count : 1);
    }
    kvxhost_pump();
}

} // namespace

bool sweep_view_begin(const std::string& viewer, const std::string& filter, HINSTANCE self,
                      std::string* why) {
    fs::path dir = fs::path(w16test_root()) / "SWEEPLIB";
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const auto& e : fs::directory_iterator(fs::path(viewer).parent_path(), ec)) {
        std::string name = e.path().filename().string();
        // The picture filters draw the pictures a document holds through a second engine.
        bool pictures = name == "KS89BMP.DLL" || name == "KS89WMF.DLL";
        if (name == "KV89VW.DLL" || name == "KV89FA.DLL" || name.rfind("KD89", 0) == 0 ||
            (pictures && name != filter_name(filter))) {
            g_libraries.push_back((dir / name).string());
            fs::copy_file(e.path(), g_libraries.back(), ec);
        }
    }
    g_libraries.push_back((dir / filter_name(filter)).string());
    fs::copy_file(filter, g_libraries.back(), ec);
    g_file_host = (fs::path(w16test_root()) / "SWEEP.DAT").string();
    g_file_dos = w16_host_to_dos(g_file_host);
    return kvxhost_load(&g_host, self, w16_host_to_dos(dir.string()), why);
}

std::vector<std::string> sweep_view_libraries() {
    return g_libraries;
}

namespace {

// Renders page 0 as a host would, copies the whole view as text and as RTF, and empties the
// clipboard again, so that what the writers took is given back before the blocks are counted.
void sweep_view_copy() {
    HDC screen = GetDC(0);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bm = CreateCompatibleBitmap(screen, 204, 264);
    ReleaseDC(0, screen);
    HGDIOBJ old = SelectObject(dc, bm);
    VWDRAWPAGEREC page = {};
    page.size = sizeof page;
    page.res = 24;
    page.width = 204;
    page.height = 264;
    page.target[2] = 264;
    page.target[3] = 204;
    page.dc = dc;
    SendMessage(g_host.view, VWM_BEGINPAGES, 0, 0);
    SendMessage(g_host.view, VWM_DRAWPAGE, 0, (LPARAM)&page);
    SendMessage(g_host.view, VWM_ENDPAGES, 0, 0);
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
    SendMessage(g_host.view, VWM_SELECTALL, 0, 0);
    DWORD formats = VWCF_TEXT | VWCF_RTF;
    VWOPTIONREC rec = {sizeof rec, 0, VWOPTID(VWOPT_CLIPFORMATS), VWOPTREC_WINDOW, &formats};
    SendMessage(g_host.view, VWM_SETOPTION, 0, (LPARAM)&rec);
    SendMessage(g_host.view, VWM_COPY, 0, 0);
    if (OpenClipboard(g_host.top)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

} // namespace

KvCaseResult sweep_view_case(const std::vector<BYTE>& file, WORD id, const std::string& png,
                             const SweepOpenHooks* hooks, const std::vector<KvFile>& companions,
                             const std::string& name) {
    KvCaseResult out;
    fs::path beside = fs::path(g_file_host).parent_path();
    std::string host = name.empty() ? g_file_host : (beside / name).string();
    std::string dos = name.empty() ? g_file_dos : w16_host_to_dos(host);
    std::ofstream(host, std::ios::binary | std::ios::trunc)
        .write((const char*)file.data(), (std::streamsize)file.size());
    for (const KvFile& c : companions)
        std::ofstream(beside / c.name, std::ios::binary | std::ios::trunc)
            .write((const char*)c.bytes.data(), (std::streamsize)c.bytes.size());
    DWORD blocks = w16_global_count();
    if (!kvxhost_create(&g_host, k_width, k_height)) {
        out.what = "the view window could not be made";
        return out;
    }
    bool open = false;
    if (hooks) hooks->before();
    LRESULT r = kvxhost_view(&g_host, dos, id, &open);
    if (hooks) hooks->after();
    bool ended = r != 0 || !open || kvxhost_read_ahead(&g_host, k_bound_ms);
    if (ended && r == 0 && open && kvxhost_screen(&g_host).empty()) text_work(g_host.view);
    std::string screen = kvxhost_screen(&g_host);
    bool saved = kvxhost_save_png(&g_host, png) == 0;
    if (ended && screen.empty() && r == 0 && open) sweep_view_copy();
    if (!ended) {
        out.what = "not read to its end in " + std::to_string(k_bound_ms / 1000) +
                   " seconds of session time";
    } else if (!saved) {
        out.what = "the picture could not be saved";
    } else if (!screen.empty()) {
        out.end = shows_red(g_host.view) ? KVCASE_ERROR : KVCASE_FAULT;
        out.what = out.end == KVCASE_ERROR ? screen : "the error screen is not painted: " + screen;
    } else if (r != 0 || !open) {
        out.what = kvxhost_open_failure(&g_host, r);
        out.end = KVCASE_ERROR;
    } else {
        out.end = KVCASE_PICTURE;
    }
    kvxhost_destroy(&g_host);
    kvharness_check_blocks(&out, blocks, "the view window");
    std::error_code ec;
    for (const KvFile& c : companions) fs::remove(beside / c.name, ec);
    if (!name.empty()) fs::remove(host, ec);
    return out;
}

void sweep_view_end() {
    kvxhost_unload(&g_host);
}
