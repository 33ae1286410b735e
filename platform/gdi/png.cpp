// Saving pixels as PNG for tests and hosts: what a DC draws on, a bitmap or part of the screen,
// written as 8-bit RGB through libpng (its errors come back as a failure, never a long jump
// through our frames).
#include <png.h>
#include <csetjmp>
#include <cstdio>
#include "gdi_private.h"

namespace {

// Writes the area of the surface (clipped to it) to path; answers 0 or -1.
int write_png(const W16SURFACE* s, RECT area, const char* path) {
    if (!s || !path) return -1;
    RECT all{0, 0, s->w, s->h};
    if (!IntersectRect(&area, &area, &all)) return -1;
    int w = area.right - area.left, h = area.bottom - area.top;
    FILE* f = fopen(path, "wb");
    if (!f) return -1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return -1;
    }
    std::vector<png_byte> row((size_t)w * 3);
    // libpng reports its errors by a long jump back to here; no C++ object is created between
    // this point and the calls that may jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(f);
        return -1;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = s->px.data() + (size_t)(area.top + y) * s->w + area.left;
        for (int x = 0; x < w; ++x) {
            row[(size_t)x * 3] = (png_byte)(src[x] >> 16);
            row[(size_t)x * 3 + 1] = (png_byte)(src[x] >> 8);
            row[(size_t)x * 3 + 2] = (png_byte)src[x];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return fclose(f) == 0 ? 0 : -1;
}

} // namespace

int gdi_write_png(const W16SURFACE* s, RECT area, const char* path) {
    return write_png(s, area, path);
}

W16API int w16_save_png_dc(HDC hdc, const RECT* area, const char* host_path) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !dc->surf) return -1;
    RECT box;
    if (area) {
        box = *area;
        OffsetRect(&box, dc->origin.x, dc->origin.y);
    } else if (dc->kind == DC_WINDOW) {
        box = dc->bounds;
    } else {
        rgn_box(dc->vis, &box);
    }
    return write_png(dc->surf, box, host_path);
}

W16API int w16_save_png_window(HWND hwnd, BOOL client, const char* host_path) {
    HDC hdc = w16_gdi_window_dc(hwnd, client, FALSE, nullptr, 0);
    if (!hdc) return -1;
    int rc = w16_save_png_dc(hdc, nullptr, host_path);
    w16_gdi_release_window_dc(hdc);
    return rc;
}

W16API int w16_save_png_bitmap(HBITMAP bitmap, const char* host_path) {
    W16GDIOBJ* o = gdi_obj(bitmap, GK_BITMAP);
    if (!o || !o->surf) return -1;
    return write_png(o->surf, RECT{0, 0, o->surf->w, o->surf->h}, host_path);
}

W16API int w16_save_png_screen(const RECT* area, const char* host_path) {
    W16SURFACE* s = gdi_screen();
    return write_png(s, area ? *area : RECT{0, 0, s->w, s->h}, host_path);
}
