// The visual-control run time's benchmark: BITMAPTODIB of a 2,000 x 2,000 24-bit bitmap beside
// netpbm's bmptopnm reading the same picture as a BMP file (milliseconds each), and GTXTDRAWBUTN
// painting a text box of 1,023 characters (paints a second), in a w16 session of its own. Prints
// one line per figure: name, ours, peer, tab-separated, for tools/bench/run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <borun500.h>
#include <w16/impl/kernel_impl.h>
#include "formshost.h"

W16_MODULE_DEF = {"BVBENCH", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0};

namespace {

double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Calls work until at least min_s seconds have passed; answers the seconds a call takes.
template <class F> double per_call(double min_s, F&& work) {
    auto t = std::chrono::steady_clock::now();
    int n = 0;
    do {
        work();
        ++n;
    } while (seconds_since(t) < min_s);
    return seconds_since(t) / n;
}

HBITMAP picture(int w, int h) {
    HDC screen = GetDC(0);
    HBITMAP bm = CreateCompatibleBitmap(screen, w, h);
    HDC mem = CreateCompatibleDC(screen);
    ReleaseDC(0, screen);
    HGDIOBJ old = SelectObject(mem, bm);
    for (int y = 0; y < h; y += 50) {
        HBRUSH b = CreateSolidBrush(RGB(y & 255, (y * 3) & 255, 255 - (y & 255)));
        RECT r{0, y, w, y + 50};
        FillRect(mem, &r, b);
        DeleteObject(b);
    }
    SelectObject(mem, GetStockObject(BLACK_PEN));
    for (int x = 0; x < w; x += 17) {
        MoveTo(mem, x, 0);
        LineTo(mem, w - x, h);
    }
    SelectObject(mem, old);
    DeleteDC(mem);
    return bm;
}

// Writes the packed DIB as a BMP file.
void write_bmp(HGLOBAL dib, const std::string& path) {
    const BYTE* p = (const BYTE*)GlobalLock(dib);
    DWORD size = GlobalSize(dib), total = 14 + size, offset = 14 + 40;
    BYTE fh[14] = {'B', 'M'};
    memcpy(fh + 2, &total, 4);
    memcpy(fh + 10, &offset, 4);
    std::ofstream out(path, std::ios::binary);
    out.write((const char*)fh, 14);
    out.write((const char*)p, size);
    GlobalUnlock(dib);
}

} // namespace

int main() {
    char tmpl[] = "/tmp/bvbench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    W16SESSIONOPTS opts{tmpl, 0};
    if (w16_session_begin(&opts) != 0) return 1;
    fh_install();
    HBITMAP bm = picture(2000, 2000);
    double ours = per_call(1.0, [&] { GlobalFree(BITMAPTODIB(bm, 0)); });
    HGLOBAL dib = BITMAPTODIB(bm, 0);
    std::string bmp = std::string(tmpl) + "/picture.bmp";
    write_bmp(dib, bmp);
    GlobalFree(dib);
    std::string cmd = "bmptopnm '" + bmp + "' > /dev/null 2>&1";
    double peer = per_call(1.0, [&] {
        if (std::system(cmd.c_str()) != 0) fprintf(stderr, "borun_bench: bmptopnm failed\n");
    });
    printf("BITMAPTODIB 2000x2000 24-bit (ms)\t%.1f\t%.1f\n", ours * 1000, peer * 1000);
    DeleteObject(bm);

    HWND form = fh_form_window();
    ShowWindow(form, SW_SHOW);
    HFONT font = CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HCTL text = fh_text_control_new(form, RECT{0, 0, 600, 30}, font);
    fh_text_data(text)->autoScroll = 1;
    std::string long_text;
    for (int i = 0; i < BVTEXT_MAX; ++i) long_text += (char)('a' + i % 26);
    fh_text_set(text, long_text.c_str());
    HWND w = fh_control_window(text);
    double paint = per_call(1.0, [&] {
        HDC dc = GetDC(w);
        GTXTDRAWBUTN(w, text, dc);
        ReleaseDC(w, dc);
    });
    printf("GTXTDRAWBUTN paints of 1,023 characters/s\t%.1f\t0\n", 1 / paint);
    fh_control_free(text);
    DeleteObject(font);
    fh_uninstall();
    w16_session_end();
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return 0;
}
