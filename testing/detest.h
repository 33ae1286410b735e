// The engine-neutral part of the engine test kit: global blocks made from bytes, a memory DC of
// a size with its draw record, options an engine reads through its header, and a display header
// wired to the view window's font cache, so that an engine's unit tests can drive its DEPROC
// without a view window.
#pragma once

#include <map>
#include <string>
#include <vector>
#include <kvdeproto.h>
#include <kvview.h>

// A movable global block of size bytes (at least 1) holding the bytes, the rest zero.
HGLOBAL detest_block(const std::vector<BYTE>& bytes, DWORD size);

// Options as an engine reads them through _VWDEGETOPTION: each id's value bytes.
struct DeOptions {
    std::map<WORD, std::vector<BYTE>> values;
    void set(WORD id, const void* value, size_t n);
    void set16(WORD id, WORD v) { set(id, &v, 2); }
    void set32(WORD id, DWORD v) { set(id, &v, 4); }
    void font(WORD id, const char* face, WORD half_points, WORD style = 0);
    // The number settings of VWOPT_INTL: decimal and thousands characters, date and time
    // separators, currency, morning and afternoon strings, currency placement, date order.
    void intl(char decimal, char thousands, char date_sep, char time_sep, const char* currency,
              WORD placement, WORD date_order);
    // The names of VWOPT_DAYNAMES and VWOPT_MONTHNAMES in English.
    void english_names();
};

// A memory DC of a size, white, with a screen draw record over it.
struct DeSurface {
    HDC dc = 0;
    HBITMAP bm = 0;
    HGDIOBJ old_bm = 0;
    int w = 0, h = 0;
    VWDRAWREC draw{};
    DeSurface(int width, int height);
    ~DeSurface();
    void clear();
    COLORREF pixel(int x, int y) const { return GetPixel(dc, x, y); }
    // Pixels darker than mid-grey in a rectangle.
    int dark(int l, int t, int r, int b) const;
    // Saves the DC as a PNG under the session's drive C: and answers the host path.
    std::string save_png(const char* name) const;
};

// Wires a display header to a surface, options and the view window's font cache (created for
// the header's lifetime by DeFonts). Begin and end draw do nothing: the surface is always there.
void detest_wire(DEDISPLAYHDR* h, DeSurface* s, DeOptions* o);
struct DeFonts {
    DeFonts();
    ~DeFonts();
};
