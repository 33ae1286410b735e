// Helpers of the GDI tests: a memory DC over a fresh bitmap, a font selected for a scope, pixel
// pictures read back as text rows ('#' for pixels of one colour, '.' for the rest) so that pixel
// rules read as tables, and a fixed pseudo-random sequence for the damaged-input rounds.
#pragma once

#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include <w16/w16.h>
#include <w16/impl/gdi_impl.h>
#include <w16/impl/screen.h>

// A memory DC with a w x h bitmap of the screen's format, cleared to white.
struct MemDC {
    HDC dc = 0;
    HBITMAP bm = 0, old = 0;
    int w, h;
    MemDC(int w_, int h_, int bits = 0) : w(w_), h(h_) {
        dc = CreateCompatibleDC(0);
        if (bits == 1)
            bm = CreateBitmap(w, h, 1, 1, nullptr);
        else
            bm = CreateCompatibleBitmap(dc_screen(), w, h);
        old = SelectObject(dc, bm);
        PatBlt(dc, 0, 0, w, h, WHITENESS);
    }
    ~MemDC() {
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
    static HDC dc_screen() {
        static HDC s = w16_gdi_window_dc(0, FALSE, FALSE, nullptr, 0);
        return s;
    }
    // Rows of the area, '#' where the pixel has colour ink, '.' elsewhere.
    std::vector<std::string> pic(COLORREF ink, int x0 = 0, int y0 = 0, int x1 = -1,
                                 int y1 = -1) const {
        if (x1 < 0) x1 = w;
        if (y1 < 0) y1 = h;
        raw();
        std::vector<std::string> rows;
        for (int y = y0; y < y1; ++y) {
            std::string r;
            for (int x = x0; x < x1; ++x) r += GetPixel(dc, x, y) == ink ? '#' : '.';
            rows.push_back(r);
        }
        RestoreDC(dc, -1);
        return rows;
    }
    // Reads in pixels, past any clip region and mapping the test set up, until RestoreDC.
    void raw() const {
        SaveDC(dc);
        SelectClipRgn(dc, 0);
        SetMapMode(dc, MM_TEXT);
        SetWindowOrg(dc, 0, 0);
        SetViewportOrg(dc, 0, 0);
    }
    int count(COLORREF c) const {
        raw();
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += GetPixel(dc, x, y) == c;
        RestoreDC(dc, -1);
        return n;
    }
};

// A font selected into test DCs for the length of a scope; at its end the DCs get the system
// font back and the font is deleted.
struct SelectedFont {
    HFONT f;
    std::vector<HDC> dcs;
    SelectedFont(HFONT font, std::initializer_list<HDC> in) : f(font), dcs(in) {
        for (HDC dc : dcs) SelectObject(dc, f);
    }
    ~SelectedFont() {
        for (HDC dc : dcs) SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(f);
    }
};

// Joins picture rows for a readable failure message.
inline std::string show(const std::vector<std::string>& rows) {
    std::string s = "\n";
    for (const std::string& r : rows) s += r + "\n";
    return s;
}

#define EXPECT_PIC(want, got)                                                                      \
    EXPECT_EQ(want, got) << "expected:" << show(want) << "got:" << show(got)

// A fixed pseudo-random sequence: damage done at random places, the same in every run.
struct Lcg {
    uint32_t seed;
    uint32_t operator()() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    }
};

const COLORREF BLACK = RGB(0, 0, 0);
const COLORREF WHITE = RGB(255, 255, 255);
