// The GDI benchmark: StretchDIBits of a 2,000 x 2,000 24-bit DIB onto the whole screen, TextOut
// of 10,000 lines, and StretchBlt of one pixel onto an 8 x 8 bitmap through an 8,000 x 8,000
// destination beside an 8 x 8 one (time and peak memory, each in a process of its own), and an
// Ellipse and a Pie with a 1,000-pixel pen beside a 1-pixel one, and polygons far taller than
// their bitmap or of thousands of points beside ones that fit (CPU time), in w16 sessions of
// their own. Prints one line per figure: name, ours, peer, tab-separated, for
// tools/bench/run to put in its table.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// Begins a session on a fresh drive C:; false when it cannot.
bool session_begin(char* tmpl) {
    if (!mkdtemp(tmpl)) return false;
    W16SESSIONOPTS opts{tmpl, 0};
    return w16_session_begin(&opts) == 0;
}

void session_end(const char* root) {
    w16_session_end();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

struct BltFigure {
    double us;      // microseconds per StretchBlt
    double peak_mb; // resident memory of the process at its peak
};

// One StretchBlt of a 1 x 1 source onto an 8 x 8 bitmap through a destination of the given
// extent, repeated for a second in a child process of its own, so that its peak memory is the
// case's alone; the time per call and the peak.
BltFigure blt_case(int extent) {
    int fds[2];
    if (pipe(fds) != 0) return {-1, -1};
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        char tmpl[] = "/tmp/w16bench-XXXXXX";
        double per_second = -1;
        if (session_begin(tmpl)) {
            HDC src = CreateCompatibleDC(0), dst = CreateCompatibleDC(0);
            HBITMAP one = CreateBitmap(1, 1, 1, 24, nullptr);
            HBITMAP eight = CreateBitmap(8, 8, 1, 24, nullptr);
            HGDIOBJ old_src = SelectObject(src, one), old_dst = SelectObject(dst, eight);
            per_second = rate(
                1.0, [&](int) { StretchBlt(dst, 0, 0, extent, extent, src, 0, 0, 1, 1, SRCCOPY); });
            SelectObject(src, old_src);
            SelectObject(dst, old_dst);
            DeleteObject(one);
            DeleteObject(eight);
            DeleteDC(src);
            DeleteDC(dst);
            session_end(tmpl);
        }
        if (write(fds[1], &per_second, sizeof per_second) != sizeof per_second) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    double per_second = -1;
    if (read(fds[0], &per_second, sizeof per_second) != sizeof per_second) per_second = -1;
    close(fds[0]);
    int status = 0;
    struct rusage use {};
    if (child < 0 || wait4(child, &status, 0, &use) < 0 || per_second <= 0) return {-1, -1};
    return {1e6 / per_second, use.ru_maxrss / 1024.0};
}

// CPU seconds this process has used.
double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + t.tv_nsec / 1e9;
}

// The least CPU milliseconds of one call of draw over some rounds.
template <class F> double best_cpu_ms(int rounds, F&& draw) {
    double best = -1;
    for (int round = 0; round < rounds; ++round) {
        double t = cpu_seconds();
        draw();
        double ms = (cpu_seconds() - t) * 1000;
        if (best < 0 || ms < best) best = ms;
    }
    return best;
}

// Milliseconds of CPU time per call of a shape in the 2,000 x 2,000 box at (600, 600) on a
// 3,200 x 3,200 bitmap with a solid pen of the width given in pixels, best of five calls: an
// ellipse, or a pie of 300 degrees with its gap below (its lower rows two runs of pixels each).
double shape_ms(HDC dc, int pen_width, bool pie) {
    HPEN pen = CreatePen(PS_SOLID, pen_width, RGB(200, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
    HGDIOBJ old_pen = SelectObject(dc, pen), old_brush = SelectObject(dc, brush);
    double best = best_cpu_ms(5, [&] {
        if (pie)
            Pie(dc, 600, 600, 2600, 2600, 2100, 2466, 1100, 2466);
        else
            Ellipse(dc, 600, 600, 2600, 2600);
    });
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
    return best;
}

// Milliseconds of CPU time per filled Polygon (no pen) of the points onto the DC, best of five.
double polygon_ms(HDC dc, const std::vector<POINT>& pts) {
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    double best = best_cpu_ms(5, [&] { Polygon(dc, pts.data(), (int)pts.size()); });
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    return best;
}

// n points on an ellipse of radii rx, ry about (cx, cy); for a star, every second one drawn in
// to half the radius.
std::vector<POINT> ring_points(int n, int cx, int cy, int rx, int ry, bool star) {
    std::vector<POINT> v;
    for (int i = 0; i < n; ++i) {
        double a = 6.283185307179586 * i / n, k = star && i % 2 ? 0.5 : 1.0;
        v.push_back(POINT{cx + (int)(k * rx * std::cos(a)), cy + (int)(k * ry * std::sin(a))});
    }
    return v;
}

} // namespace

int main() {
    // The blt cases first, in children forked before this process has a session of its own.
    BltFigure big = blt_case(8000), drawn = blt_case(8);
    char tmpl[] = "/tmp/w16bench-XXXXXX";
    if (!session_begin(tmpl)) return 1;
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

    // An ellipse and a pie drawn with a pen 1,000 pixels wide against a 1-pixel pen: the pen's
    // ring is worked out row by row. When it was peeled off the shape once a pixel of the pen's
    // width, the wide pen took about 180 ms (ellipse) and 400 ms (pie) on this bitmap, against
    // about 2 ms and 45 ms for the thin one; now about 4 ms and 100 ms, what its larger shape
    // has to fill.
    HDC mem = CreateCompatibleDC(0);
    HBITMAP big_bm = CreateBitmap(3200, 3200, 1, 24, nullptr);
    HGDIOBJ old_mem = SelectObject(mem, big_bm);
    double wide_ms = shape_ms(mem, 1000, false), thin_ms = shape_ms(mem, 1, false);
    double wide_pie_ms = shape_ms(mem, 1000, true), thin_pie_ms = shape_ms(mem, 1, true);
    // Polygons: a 64-point star 1,500,000 rows tall over a 160 x 120 bitmap (a damaged
    // drawing's coordinates), against the same star fitted to the bitmap; and an ellipse of
    // 20,000 points on the 3,200 x 3,200 bitmap (each row crosses two of its edges) against a
    // square of the same box. When every row of a polygon's whole height was made and each row
    // tested every edge, the tall star took about 330 ms and the 20,000-point ellipse about
    // 22 ms; now about 0.02 ms and 3.5 ms, what they fill. The region of the tall star holds
    // every one of its rows, a rectangle each (about 360 ms before, 260 ms now).
    double many_ms = polygon_ms(mem, ring_points(20000, 1600, 1600, 1500, 1500, false));
    double square_ms = polygon_ms(mem, {{100, 100}, {3100, 100}, {3100, 3100}, {100, 3100}});
    SelectObject(mem, old_mem);
    DeleteObject(big_bm);
    HBITMAP small_bm = CreateBitmap(160, 120, 1, 24, nullptr);
    old_mem = SelectObject(mem, small_bm);
    std::vector<POINT> tall = ring_points(64, 80, 60, 30000, 750000, true);
    double tall_ms = polygon_ms(mem, tall);
    double fitted_ms = polygon_ms(mem, ring_points(64, 80, 60, 78, 58, true));
    std::vector<HRGN> regions;
    double region_ms = best_cpu_ms(3, [&] {
        regions.push_back(CreatePolygonRgn(tall.data(), (int)tall.size(), ALTERNATE));
    });
    for (HRGN r : regions) DeleteObject(r);
    // A dashed one-pixel line 6,000,000 pixels long across the 160 x 120 bitmap against one
    // across the bitmap alone: walked a pixel at a time, each tested against the clip, the long
    // one took about 40 ms; now only its steps inside the clip's columns are walked (0.002 ms).
    // A 5-pixel pen drawing a line 6,000,000 pixels tall down the bitmap: every pixel's disc was
    // stamped into a row table of the line's whole height, about 240 ms and 380 MB; now the
    // rows of the clip alone (0.006 ms).
    auto line_ms = [&](int x0, int x1, int width = 1, bool down = false) {
        HPEN pen = CreatePen(width > 1 ? PS_SOLID : PS_DASH, width, RGB(200, 0, 0));
        HGDIOBJ old_pen = SelectObject(mem, pen);
        double best = best_cpu_ms(5, [&] {
            MoveToEx(mem, down ? 20 : x0, down ? x0 : 20, nullptr);
            LineTo(mem, down ? 100 : x1, down ? x1 : 100);
        });
        SelectObject(mem, old_pen);
        DeleteObject(pen);
        return best;
    };
    double long_line_ms = line_ms(-3000000, 3000000), short_line_ms = line_ms(0, 160);
    double tall_wide_ms = line_ms(-3000000, 3000000, 5, true), wide_ms5 = line_ms(0, 120, 5, true);
    SelectObject(mem, old_mem);
    DeleteObject(small_bm);
    DeleteDC(mem);

    printf("StretchDIBits 2000x2000 24-bit to screen (/s)\t%.2f\t-\n", stretch);
    printf("TextOut of 10,000 lines (runs/s)\t%.2f\t-\n", runs);
    printf("TextOut lines (/s)\t%.0f\t-\n", runs * 10000);
    // The peer column holds the drawn-area case: the same blt through an 8 x 8 destination.
    printf("StretchBlt 8000x8000 onto 8x8, vs 8x8 (us)\t%.2f\t%.2f\n", big.us, drawn.us);
    printf("StretchBlt 8000x8000 onto 8x8, vs 8x8 (MB)\t%.1f\t%.1f\n", big.peak_mb, drawn.peak_mb);
    // The peer column holds the thin pen's figure: CPU milliseconds per Ellipse call.
    printf("Ellipse, 1000-pixel pen vs 1-pixel (ms CPU)\t%.2f\t%.2f\n", wide_ms, thin_ms);
    printf("Pie, 1000-pixel pen vs 1-pixel (ms CPU)\t%.2f\t%.2f\n", wide_pie_ms, thin_pie_ms);
    // The peer column holds the polygon that fits: CPU milliseconds per Polygon call.
    printf("Polygon 1,500,000 rows tall on 160x120 vs fitted (ms CPU)\t%.3f\t%.3f\n", tall_ms,
           fitted_ms);
    printf("CreatePolygonRgn of the star 1,500,000 rows tall (ms CPU)\t%.1f\t-\n", region_ms);
    printf("LineTo 6,000,000 pixels across 160x120 vs 160 (ms CPU)\t%.3f\t%.3f\n", long_line_ms,
           short_line_ms);
    printf("LineTo 6,000,000 pixels down 160x120, 5-pixel pen, vs 120 (ms CPU)\t%.3f\t%.3f\n",
           tall_wide_ms, wide_ms5);
    printf("Polygon of 20,000 points vs a square, 3000x3000 (ms CPU)\t%.2f\t%.2f\n", many_ms,
           square_ms);
    SelectObject(screen, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    w16_gdi_release_window_dc(screen);
    session_end(tmpl);
    return big.us < 0 || drawn.us < 0 ? 1 : 0;
}
