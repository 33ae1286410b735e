// The GDI benchmark: StretchDIBits of a 2,000 x 2,000 24-bit DIB onto the whole screen, and
// TextOut of 10,000 lines, in a w16 session of its own. Prints one line per figure: name, value
// per second, unit, tab-separated, for tools/bench/run to put in its table.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <w16/w16.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/screen.h>

W16_MODULE_DEF = {"GDIBENCH", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0};

namespace {

double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Calls draw until at least min_s seconds have passed; answers calls per second.
template <class F> double rate(double min_s, F&& draw) {
    auto t = std::chrono::steady_clock::now();
    int n = 0;
    do {
        draw(n);
        ++n;
    } while (seconds_since(t) < min_s);
    return n / seconds_since(t);
}

} // namespace

int main() {
    char tmpl[] = "/tmp/w16bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    W16SESSIONOPTS opts{tmpl, 0};
    if (w16_session_begin(&opts) != 0) return 1;
    HDC screen = w16_gdi_window_dc(0, FALSE, FALSE, nullptr, 0);
    int sw = w16_screen_width(), sh = w16_screen_height();

    const int n = 2000;
    size_t stride = ((size_t)n * 3 + 3) & ~(size_t)3;
    std::vector<uint8_t> bits(stride * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* p = bits.data() + stride * y + x * 3;
            p[0] = (uint8_t)x;
            p[1] = (uint8_t)y;
            p[2] = (uint8_t)(x ^ y);
        }
    BITMAPINFO bmi{};
    bmi.bmiHeader = BITMAPINFOHEADER{40, n, n, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    SetStretchBltMode(screen, COLORONCOLOR);
    double stretch = rate(2.0, [&](int) {
        StretchDIBits(screen, 0, 0, sw, sh, 0, 0, n, n, bits.data(), &bmi, DIB_RGB_COLORS, SRCCOPY);
    });

    HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(screen, font);
    const char line[] = "The quick brown fox jumps over the lazy dog 0123456789 (line of text)";
    int len = (int)sizeof line - 1;
    double runs = rate(2.0, [&](int) {
        for (int i = 0; i < 10000; ++i) TextOut(screen, 4, (i * 16) % (sh - 16), line, len);
    });

    printf("StretchDIBits 2000x2000 24-bit to screen (/s)\t%.2f\t-\n", stretch);
    printf("TextOut of 10,000 lines (runs/s)\t%.2f\t-\n", runs);
    printf("TextOut lines (/s)\t%.0f\t-\n", runs * 10000);
    SelectObject(screen, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    w16_gdi_release_window_dc(screen);
    w16_session_end();
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return 0;
}
