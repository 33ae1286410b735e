// Output of the bitmap engine: the selection on the clipboard as a packed DIB (cut from the
// chunks whose tile column and rows hold it, turned as shown), as a device bitmap and with the
// palette; and printing on w16's page printer, with and without an open display, the unturned
// image or the selection's part of it, a chunk that cannot be had ending the job.
#include <w16/impl/testapi.h>
#include "bmp_test.h"
#include "w16test.h"

namespace {

// The unturned image's pixel that a turned picture shows at (x, y).
DWORD shown_rgb(const DeBitmap& im, DWORD degrees, int x, int y) {
    switch (degrees) {
    case 90: return debitmap_rgb(im, y, im.height - 1 - x);
    case 180: return debitmap_rgb(im, im.width - 1 - x, im.height - 1 - y);
    case 270: return debitmap_rgb(im, im.width - 1 - y, x);
    default: return debitmap_rgb(im, x, y);
    }
}

// The pixel (x, y from the top) of a packed DIB as 0xRRGGBB; false outside it.
bool dib_rgb(const BYTE* dib, int x, int y, DWORD* out) {
    const BITMAPINFOHEADER* h = (const BITMAPINFOHEADER*)dib;
    if (x < 0 || y < 0 || x >= h->biWidth || y >= h->biHeight) return false;
    DWORD colours = h->biBitCount == 24 ? 0 : h->biClrUsed ? h->biClrUsed : 1u << h->biBitCount;
    const RGBQUAD* table = (const RGBQUAD*)(dib + h->biSize);
    const BYTE* row = dib + h->biSize + 4 * colours +
                      (DWORD)(h->biHeight - 1 - y) * so_stored_row_bytes(h->biWidth, h->biBitCount);
    DWORD v;
    switch (h->biBitCount) {
    case 24: *out = (DWORD)row[3 * x + 2] << 16 | row[3 * x + 1] << 8 | row[3 * x]; return true;
    case 8: v = row[x]; break;
    case 4: v = (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4; break;
    default: v = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
    }
    *out = (DWORD)table[v].rgbRed << 16 | table[v].rgbGreen << 8 | table[v].rgbBlue;
    return true;
}

// Drags a band over the picture from one client point to another.
void band(BmpView& v, int x0, int y0, int x1, int y1) {
    v.host.send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(x0, y0));
    v.host.send(WM_MOUSEMOVE, MK_LBUTTON, MAKELONG(x1, y1));
    v.host.send(WM_LBUTTONUP, 0, MAKELONG(x1, y1));
}

struct ClipCase {
    const char* name;
    WORD w, h, bits, rows, tile_width;
    DWORD degrees;
    RECT sel; // in the turned picture; right 0 selects all
};

const ClipCase k_clips[] = {
    {"eight_bit_part", 40, 30, 8, 7, 0, 0, {5, 4, 21, 19}},
    {"four_bit_odd_start", 33, 20, 4, 6, 0, 0, {3, 2, 30, 17}},
    {"one_bit_part", 45, 20, 1, 4, 0, 0, {1, 3, 40, 18}},
    {"true_colour_whole_half_turn", 29, 17, 24, 4, 0, 180, {0, 0, 0, 0}},
    {"tile_columns_whole", 50, 21, 8, 5, 16, 0, {0, 0, 0, 0}},
    {"tile_columns_part", 50, 21, 24, 5, 16, 0, {10, 2, 45, 19}},
    {"quarter_turn_part", 31, 22, 8, 5, 0, 90, {3, 4, 19, 27}},
    {"three_quarter_turn_whole", 19, 13, 4, 3, 0, 270, {0, 0, 0, 0}},
};

class BmpClip : public testing::TestWithParam<ClipCase> {};

// The DIB on the clipboard is the selected part of the picture as shown (turned), pixel for
// pixel, whatever the depth, the chunks and the tile columns.
TEST_P(BmpClip, DibIsTheSelectionAsShown) {
    const ClipCase& c = GetParam();
    DeBitmap im = bmp_test_image(c.w, c.h, c.bits, c.rows, c.tile_width);
    BmpView v(im, 80, 80);
    v.host.set_option(VWOPT_BMPROTATION, c.degrees);
    v.host.open();
    VWCLIPREQ req{sizeof(VWCLIPREQ), VWCF_DIB, 0, 0, VWCLIP_NOWARNING};
    EXPECT_EQ(v.host.send(DEM_RENDERCLIP, 0, (LPARAM)&req), 0) << "no selection, no data";
    RECT sel = c.sel;
    if (!sel.right) {
        v.host.send(DEM_SELECTALL);
        sel = RECT{0, 0, v.b()->image_w, v.b()->image_h};
    } else {
        band(v, sel.left, sel.top, sel.right - 1, sel.bottom - 1);
    }
    LONG_PTR size = v.host.send(DEM_RENDERCLIP, 0, (LPARAM)&req);
    ASSERT_NE(req.handle, 0);
    EXPECT_EQ((DWORD)size, req.bytes);
    EXPECT_LE(req.bytes, GlobalSize(req.handle));
    const BYTE* dib = (const BYTE*)GlobalLock(req.handle);
    const BITMAPINFOHEADER* h = (const BITMAPINFOHEADER*)dib;
    EXPECT_EQ(h->biWidth, sel.right - sel.left);
    EXPECT_EQ(h->biHeight, sel.bottom - sel.top);
    EXPECT_EQ(h->biBitCount, c.bits);
    for (int y = 0; y < h->biHeight; ++y)
        for (int x = 0; x < h->biWidth; ++x) {
            DWORD got = 0, want = shown_rgb(im, c.degrees, x + sel.left, y + sel.top);
            ASSERT_TRUE(dib_rgb(dib, x, y, &got));
            ASSERT_EQ(got, want) << "at " << x << "," << y << " of the DIB";
        }
    GlobalUnlock(req.handle);
    GlobalFree(req.handle);
}

INSTANTIATE_TEST_SUITE_P(Selections, BmpClip, testing::ValuesIn(k_clips),
                         [](const auto& i) { return std::string(i.param.name); });

// The bitmap format is the selection at 1 : 1 (answer 14), the palette format a copy of the
// engine's palette (answer its LOGPALETTE size).
TEST(BmpClipFormats, BitmapAndPalette) {
    DeBitmap im = bmp_test_image(30, 20, 8, 5);
    BmpView v(im, 60, 60);
    v.host.open();
    band(v, 4, 3, 13, 11);
    VWCLIPREQ req{sizeof(VWCLIPREQ), VWCF_BITMAP, 0, 0, VWCLIP_NOWARNING};
    EXPECT_EQ(v.host.send(DEM_RENDERCLIP, 0, (LPARAM)&req), 14);
    HBITMAP bm = (HBITMAP)req.handle;
    ASSERT_NE(bm, 0);
    BITMAP info{};
    GetObject(bm, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 10);
    EXPECT_EQ(info.bmHeight, 9);
    HDC mem = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(mem, bm);
    DWORD want = debitmap_rgb(im, 4 + 7, 3 + 5);
    EXPECT_EQ(GetPixel(mem, 7, 5), RGB(want >> 16, want >> 8, want));
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
    req = VWCLIPREQ{sizeof(VWCLIPREQ), VWCF_PALETTE, 0, 0, VWCLIP_NOWARNING};
    EXPECT_EQ(v.host.send(DEM_RENDERCLIP, 0, (LPARAM)&req), (256 + 2) * 4);
    HPALETTE pal = (HPALETTE)req.handle;
    ASSERT_NE(pal, 0);
    PALETTEENTRY e{};
    EXPECT_EQ(GetPaletteEntries(pal, 5, 1, &e), 1u);
    EXPECT_EQ((DWORD)e.peRed << 16 | e.peGreen << 8 | e.peBlue, im.palette[5]);
    DeleteObject(pal);
    req = VWCLIPREQ{sizeof(VWCLIPREQ), VWCF_TEXT, 0, 0, VWCLIP_NOWARNING};
    EXPECT_EQ(v.host.send(DEM_RENDERCLIP, 0, (LPARAM)&req), 0);
}

// A page of w16's page printer, begun and ended around a test.
struct PrinterPage {
    HDC dc = 0;
    PrinterPage() {
        w16test_set_up_printer("C:\\BMP.PNG");
        dc = CreateDC("W16PRN", "W16 Page Printer", nullptr, nullptr);
        DOCINFO di{sizeof(DOCINFO), "bitmap", nullptr};
        StartDoc(dc, &di);
        StartPage(dc);
    }
    ~PrinterPage() {
        if (EndPage(dc) > 0) EndDoc(dc);
        DeleteDC(dc);
    }
};

// Runs the print messages on a page with the block's drawing record switched to the printer.
void print_page(BmpView& v, HDC dc, DEPRINTREC* rec) {
    VWDRAWREC printing = v.host.draw;
    printing.out_dc = dc;
    printing.nesting = 1;
    LPVWDRAWREC saved = v.b()->hdr.draw;
    v.b()->hdr.draw = &printing;
    EXPECT_EQ(v.host.send(DEM_PRINTBEGIN, 0, (LPARAM)rec), 1);
    v.host.send(DEM_PRINTLAYOUT, 0, (LPARAM)rec);
    v.host.send(DEM_PRINTPAGE, 0, (LPARAM)rec);
    v.b()->hdr.draw = saved;
}

// The page shows the unturned image, or the unturned part a selection covers, at its own place;
// the layout asks for the aspect ratio kept unless the option stretches.
TEST(BmpPrint, PageShowsTheUnturnedAreaAtItsPlace) {
    DeBitmap im = bmp_test_image(40, 30, 24, 4, 16);
    BmpView v(im, 80, 80);
    v.host.set_option(VWOPT_BMPROTATION, 90);
    v.host.open();
    band(v, 5, 10, 20, 30); // turned picture: columns 5-20 of 30, rows 10-30 of 40
    BYTE state[8] = {};
    for (WORD everything : {1, 0}) {
        SCOPED_TRACE(everything ? "everything" : "the selection");
        PrinterPage page;
        DEPRINTREC rec{};
        rec.everything = everything;
        rec.page_state = state;
        print_page(v, page.dc, &rec);
        RECT want = everything ? RECT{0, 0, 40, 30} : bmp_unturn_rect(v.b(), v.b()->selection);
        EXPECT_EQ(rec.logical.left, want.left);
        EXPECT_EQ(rec.logical.top, want.top);
        EXPECT_EQ(rec.logical.right, want.right);
        EXPECT_EQ(rec.logical.bottom, want.bottom);
        EXPECT_EQ(rec.mapping, (DWORD)DEPRINTMAP_ASPECT);
        for (int y = want.top; y < want.bottom; ++y)
            for (int x = want.left; x < want.right; ++x) {
                DWORD w = debitmap_rgb(im, x, y);
                ASSERT_EQ(GetPixel(page.dc, x, y), RGB(w >> 16, w >> 8, w)) << x << "," << y;
            }
        if (!everything) EXPECT_EQ(GetPixel(page.dc, want.left - 1, want.top), RGB(255, 255, 255));
    }
    v.host.set_option(VWOPT_BMPPRINTSIZE, 2);
    DEPRINTREC rec{};
    rec.page_state = state;
    v.host.send(DEM_PRINTLAYOUT, 0, (LPARAM)&rec);
    EXPECT_EQ(rec.mapping, (DWORD)DEPRINTMAP_STRETCH);
}

// Printing without a display reads the chunks as it goes and leaves no block behind.
TEST(BmpPrint, WithoutADisplayReadsAheadAndLeavesNothing) {
    DeBitmap im = bmp_test_image(24, 20, 8, 4);
    BmpView v(im, 40, 40);
    v.store.complete = false;
    v.store.complete_chunks = 1;
    v.host.on_read_ahead = [&](DeHost&) {
        if (++v.store.complete_chunks >= 5) v.store.complete = true;
    };
    DWORD before = w16_global_count();
    {
        PrinterPage page;
        BYTE state[8] = {};
        DEPRINTREC rec{};
        rec.everything = 1;
        rec.zero60 = 1;
        rec.page_state = state;
        print_page(v, page.dc, &rec);
        EXPECT_GE(v.host.reads, 4);
        DWORD w = debitmap_rgb(im, 23, 19);
        EXPECT_EQ(GetPixel(page.dc, 23, 19), RGB(w >> 16, w >> 8, w));
        if (rec.delete_object) DeleteObject(rec.delete_object);
    }
    EXPECT_EQ(v.b()->tile_table, 0);
    EXPECT_EQ(v.b()->image_info, 0);
    DWORD lent = 0;
    for (HGLOBAL h : v.store.lent) lent += h ? 1 : 0;
    EXPECT_EQ(w16_global_count(), before + lent) << "nothing but the chunks the store lends";
}

// A chunk that cannot be had ends the job with an error: the page is not given out as printed.
TEST(BmpPrint, ChunkThatCannotBeHadAbandonsTheJob) {
    DeBitmap im = bmp_test_image(24, 20, 8, 4);
    BmpView v(im, 40, 40);
    v.host.open();
    v.store.missing = {false, false, true};
    v.store.free();
    v.store.build();
    HDC dc = 0;
    {
        w16test_set_up_printer("C:\\FAILED.PNG");
        dc = CreateDC("W16PRN", "W16 Page Printer", nullptr, nullptr);
        DOCINFO di{sizeof(DOCINFO), "bitmap", nullptr};
        StartDoc(dc, &di);
        StartPage(dc);
        BYTE state[8] = {};
        DEPRINTREC rec{};
        rec.everything = 1;
        rec.page_state = state;
        print_page(v, dc, &rec);
        EXPECT_LE(EndPage(dc), 0) << "the job was abandoned";
        if (rec.delete_object) DeleteObject(rec.delete_object);
        DeleteDC(dc);
    }
}

} // namespace
