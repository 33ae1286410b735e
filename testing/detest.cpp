// The engine-neutral test kit: blocks, options, the memory DC and the wired display header.
#include "detest.h"
#include <cstring>
#include <kvbytes.h>
#include <w16/impl/gdi_impl.h>
#include "vw_private.h"
#include "w16test.h"

namespace {

// The options of the header being driven; one display at a time.
std::map<const DEDISPLAYHDR*, DeOptions*> g_options;

// Answers 0 and leaves value untouched when the header has no options wired or the id was not set.
// Otherwise it copies as many bytes as were stored, so the caller's buffer must hold them all.
LONG de_get_option(LPDEDISPLAYHDR h, DWORD id, DWORD, LPVOID value) {
    auto o = g_options.find(h);
    if (o == g_options.end() || !value) return 0;
    auto v = o->second->values.find(LOWORD(id));
    if (v == o->second->values.end()) return 0;
    memcpy(value, v->second.data(), v->second.size());
    return 1;
}

void de_no_draw(LPDEDISPLAYHDR) {}

} // namespace

HGLOBAL detest_block(const std::vector<BYTE>& bytes, DWORD size) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size ? size : 1);
    LPBYTE p = (LPBYTE)GlobalLock(h);
    // Bytes beyond size are cut off: 3 bytes in a block of 8 leave 5 zeros, and 10 bytes keep the
    // first 8.
    if (!bytes.empty()) memcpy(p, bytes.data(), bytes.size() < size ? bytes.size() : size);
    GlobalUnlock(h);
    return h;
}

void DeOptions::set(WORD id, const void* value, size_t n) {
    values[id].assign((const BYTE*)value, (const BYTE*)value + n);
}

void DeOptions::font(WORD id, const char* face, WORD half_points, WORD style) {
    VWFONTREQ r{};
    // The copy stops one short of the zeroed field, so a long face name is cut but still
    // terminated.
    strncpy(r.face, face, sizeof r.face - 1);
    r.size = half_points;
    r.style = style;
    set(id, &r, sizeof r);
}

void DeOptions::intl(char decimal, char thousands, char date_sep, char time_sep,
                     const char* currency, WORD placement, WORD date_order) {
    BYTE b[32] = {};
    b[0] = (BYTE)decimal, b[1] = (BYTE)thousands, b[2] = (BYTE)date_sep, b[3] = (BYTE)time_sep;
    // At most 7 characters go into bytes 4 to 11, which keeps a terminating zero before the
    // morning string at 12.
    strncpy((char*)b + 4, currency, 7);
    strcpy((char*)b + 12, "AM");
    strcpy((char*)b + 20, "PM");
    kv_put16(b + 28, placement);
    kv_put16(b + 30, date_order);
    set(VWOPT_INTL, b, sizeof b);
}

void DeOptions::english_names() {
    static const char* days[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                  "Friday", "Saturday", "Sunday"};
    static const char* months[12] = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};
    // Slots of 16 bytes, 14 for days and 26 for months. Full day names fill slots 0 to 6 and short
    // ones 7 to 13.
    BYTE d[224] = {}, m[416] = {};
    for (int i = 0; i < 7; ++i) {
        strncpy((char*)d + 16 * i, days[i], 15);
        strncpy((char*)d + 16 * (7 + i), days[i], 3);
    }
    for (int i = 0; i < 12; ++i) {
        strncpy((char*)m + 16 * i, months[i], 15);
        // Short month names begin at slot 13, leaving slot 12 empty after the full ones: "Sep"
        // goes to slot 21, byte 336.
        strncpy((char*)m + 16 * (13 + i), months[i], 3);
    }
    set(VWOPT_DAYNAMES, d, sizeof d);
    set(VWOPT_MONTHNAMES, m, sizeof m);
}

DeSurface::DeSurface(int width, int height) : w(width), h(height) {
    HDC screen = GetDC(0);
    dc = CreateCompatibleDC(screen);
    // Made from the screen DC, since a new memory DC holds a monochrome bitmap and would give a
    // monochrome one.
    bm = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    old_bm = SelectObject(dc, bm);
    clear();
    draw.screen_res = draw.layout_res = 96;
    draw.out_kind = VWOUT_SCREEN;
    draw.format_kind = VWFMT_SCREEN;
    draw.out_dc = dc;
    draw.display_ic = draw.layout_ic = dc;
}

DeSurface::~DeSurface() {
    // The bitmap must be out of the DC before it can be deleted, so the original one is selected
    // back first.
    SelectObject(dc, old_bm);
    DeleteObject(bm);
    DeleteDC(dc);
}

void DeSurface::clear() {
    RECT r = {0, 0, w, h};
    FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
}

int DeSurface::dark(int l, int t, int r, int b) const {
    int n = 0;
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            // Compares the channel sum with 384: (127, 128, 128) counts as dark, (128, 128, 128)
            // does not. The right and bottom edges are excluded, and a point outside the bitmap
            // reads as CLR_INVALID, which is not dark.
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) ++n;
        }
    return n;
}

std::string DeSurface::save_png(const char* name) const {
    std::string path = w16test_root() + "/" + name;
    w16_save_png_dc(dc, nullptr, path.c_str());
    return path;
}

// Keeps pointers to the surface's draw record and the options, so both must outlive their use
// through the header. A null surface leaves the header without a draw record.
void detest_wire(DEDISPLAYHDR* h, DeSurface* s, DeOptions* o) {
    h->draw = s ? &s->draw : nullptr;
    h->get_font = _VWGETFONT;
    h->release_font = _VWRELEASEFONT;
    h->select_font = _VWSELECTFONT;
    h->get_option = de_get_option;
    h->begin_draw = de_no_draw;
    h->end_draw = de_no_draw;
    if (o)
        g_options[h] = o;
    else
        g_options.erase(h);
}

DeFonts::DeFonts() {
    vw_fonts_create();
}

DeFonts::~DeFonts() {
    vw_fonts_free();
}
