// Window printing: a window (or its client area) captured as a packed DIB and printed on the
// WIN.INI [windows] device= printer, stretched into a print rectangle by the layout option and
// drawn band by band (or once on a printer without banding), with the result codes of the print.
#include <cstring>
#include "bv_dib.h"

namespace {

enum {
    PW_PRINTED = 0,
    PW_NOLOCK = 3,
    PW_NODC = 6,
    PW_BANDFAILED = 9,
    PW_STARTDOC = 11,
    PW_NEWFRAME = 15,
    PW_ENDDOC = 17,
    PW_NOWINDOW = 20,
    PW_NOCAPTURE = 21,
};

// The printer of WIN.INI [windows] device=: the device name up to the first comma, then the
// driver and the port, each ended by a comma or a blank; 0 when a part is missing or the
// printer cannot be made. The entry is read whole, whatever its length.
HDC printer_dc() {
    char line[256];
    GetProfileString("windows", "device", "", line, sizeof line);
    char* p = line;
    auto token = [&p](const char* seps) -> char* {
        while (*p && strchr(seps, *p)) ++p;
        if (!*p) return nullptr;
        char* start = p;
        while (*p && !strchr(seps, *p)) ++p;
        if (*p) *p++ = 0;
        return start;
    };
    char* device = token(",");
    char* driver = device ? token(", ") : nullptr;
    char* port = driver ? token(", ") : nullptr;
    if (!device || !driver || !port) return 0;
    return CreateDC(driver, device, port, nullptr);
}

// The print rectangle of a layout option for a DIB of w x h: 1 the page's width with the
// picture's aspect in physical units, 3 the picture scaled by the two factors (held to 32,767),
// anything else the whole page.
RECT print_rect(HDC dc, WORD option, LONG w, LONG h, WORD xs, WORD ys) {
    int hr = GetDeviceCaps(dc, HORZRES), vr = GetDeviceCaps(dc, VERTRES);
    if (option == 1) {
        double lx = GetDeviceCaps(dc, LOGPIXELSX), ly = GetDeviceCaps(dc, LOGPIXELSY);
        double bottom = (double)h * hr * ly / ((double)w * lx);
        return RECT{0, 0, hr, bottom > 32767 ? 32767 : (int)bottom};
    }
    if (option == 3) {
        int64_t x = (int64_t)w * xs, y = (int64_t)h * ys;
        return RECT{0, 0, (int)(x > 32767 ? 32767 : x), (int)(y > 32767 ? 32767 : y)};
    }
    return RECT{0, 0, hr, vr};
}

// Draws the part of the DIB that falls into the band: the print rectangle P maps onto the
// whole DIB, and the band's share of it is stretched from the matching source rectangle (DIB
// rows run bottom-up). Answers 0, or PW_BANDFAILED when StretchDIBits drew nothing.
int draw_band(HDC dc, const RECT& P, const RECT& band, BOOL graphics, const BYTE* dib,
              const BVDIBINFO& info) {
    if (!graphics) return 0;
    double xr = (double)(P.right - P.left) / info.width,
           yr = (double)(P.bottom - P.top) / info.height;
    RECT R;
    if (!IntersectRect(&R, &P, &band)) return 0;
    int sx = (int)((R.left - P.left) / xr + 0.5), sy = (int)((R.top - P.top) / yr + 0.5);
    int sx2 = (int)(sx + (R.right - R.left) / xr + 0.5);
    int sy2 = (int)(sy + (R.bottom - R.top) / yr + 0.5);
    int drawn = StretchDIBits(dc, R.left, R.top, R.right - R.left, R.bottom - R.top, sx,
                              info.height - sy - (sy2 - sy), sx2 - sx, sy2 - sy, dib + info.offset,
                              (const BITMAPINFO*)dib, DIB_RGB_COLORS, SRCCOPY);
    return drawn ? 0 : PW_BANDFAILED;
}

// Prints a packed DIB on the default printer; answers a PW_ result. Every band is drawn, and a
// failure of any band makes the result PW_BANDFAILED.
WORD print_dib(HGLOBAL dib, WORD option, WORD xs, WORD ys, LPCSTR job) {
    if (!dib) return PW_NOWINDOW;
    const BYTE* p = (const BYTE*)GlobalLock(dib);
    BVDIBINFO info;
    if (!p) return PW_NOLOCK;
    if (!bv_dib_read(p, GlobalSize(dib), &info) || info.width < 0 || info.height < 0) {
        GlobalUnlock(dib);
        return PW_NOLOCK;
    }
    HDC dc = printer_dc();
    if (!dc) {
        GlobalUnlock(dib);
        return PW_NODC;
    }
    SetStretchBltMode(dc, COLORONCOLOR);
    RECT P = print_rect(dc, option, info.width, info.height, xs, ys);
    char name[36];
    lstrcpyn(name, job ? job : "", sizeof name);
    WORD result = PW_PRINTED;
    if (Escape(dc, STARTDOC, lstrlen(name), name, nullptr) < 0) {
        result = PW_STARTDOC;
    } else {
        WORD q = NEXTBAND;
        if (Escape(dc, QUERYESCSUPPORT, sizeof q, (LPCSTR)&q, nullptr)) {
            q = BANDINFO;
            bool bandinfo = Escape(dc, QUERYESCSUPPORT, sizeof q, (LPCSTR)&q, nullptr) != 0;
            BANDINFOSTRUCT bi{TRUE, TRUE, P};
            RECT band;
            while (Escape(dc, NEXTBAND, 0, nullptr, &band) > 0 && !IsRectEmpty(&band)) {
                if (bandinfo) Escape(dc, BANDINFO, sizeof bi, (LPCSTR)&bi, &bi);
                if (draw_band(dc, P, band, bi.fGraphics, p, info)) result = PW_BANDFAILED;
            }
        } else {
            if (draw_band(dc, P, P, TRUE, p, info)) result = PW_BANDFAILED;
            if (Escape(dc, NEWFRAME, 0, nullptr, nullptr) < 0) result = PW_NEWFRAME;
        }
        if (result != PW_NEWFRAME && Escape(dc, ENDDOC, 0, nullptr, nullptr) < 0)
            result = PW_ENDDOC;
    }
    DeleteDC(dc);
    GlobalUnlock(dib);
    return result;
}

} // namespace

// Prints the window (area 1) or its client area (area 2) on the default printer, laid out by
// the option; answers 0 or the code of what failed.
BVEXPORT WORD PRINTWINDOW(HWND hwnd, WORD area, WORD option, WORD xscale, WORD yscale,
                          LPCSTR jobname) {
    if (!hwnd) return PW_NOWINDOW;
    HGLOBAL dib = bv_capture_window(hwnd, area);
    if (!dib) return PW_NOCAPTURE;
    WORD result = print_dib(dib, option, xscale, yscale, jobname);
    GlobalFree(dib);
    return result;
}
