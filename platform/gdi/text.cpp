// Text output and measurement: TextOut, ExtTextOut, TabbedTextOut, DrawText, GetTextExtent,
// GetCharWidth and GetTabbedTextExtent. Every glyph is placed at the integer advance that the
// measuring calls report (plus the character extra and the justification), so what is measured
// is what is drawn; DrawText lays lines out in a rectangle, broken at words when asked.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include "gdi_private.h"

namespace {

// Device advances of a run: widths from dx (logical) when given, else the glyph advances with the
// character extra and, when justify, the justification's share at each break character.
std::vector<int> advances(W16DC* dc, W16FONTREAL* f, const char* s, int n, const int* dx,
                          bool justify) {
    std::vector<int> adv((size_t)n);
    int brk = dc->st.break_err;
    int q = 0, r = 0;
    if (justify && dc->st.break_count > 0) {
        q = dc->st.break_extra / dc->st.break_count;
        r = dc->st.break_extra % dc->st.break_count;
    }
    for (int i = 0; i < n; ++i) {
        unsigned char c = (unsigned char)s[i];
        if (dx) {
            adv[(size_t)i] = gdi_lx_to_dx_len(dc, dx[i]) * (dx[i] < 0 ? -1 : 1);
            continue;
        }
        int a = gdi_glyph_advance(f, c) + dc->st.charextra;
        if (justify && dc->st.break_count > 0 && c == f->tm.tmBreakChar) {
            a += q + (brk < (r < 0 ? -r : r) ? (r < 0 ? -1 : 1) : 0);
            ++brk;
        }
        adv[(size_t)i] = a;
    }
    return adv;
}

// Draws one-bit image rows at surface position (x, y) in value v, within the DC's clip and the
// optional surface rectangle lim.
void draw_bits(W16DC* dc, int x, int y, const W16GLYPH& g, uint32_t v, const RECT* lim) {
    if (g.w <= 0 || g.h <= 0) return;
    RECT box{x, y, x + g.w, y + g.h};
    if (lim && !IntersectRect(&box, &box, lim)) return;
    W16SURFACE* s = dc->surf;
    for (const RECT& c : gdi_dc_clip(dc)) {
        RECT b;
        if (!IntersectRect(&b, &c, &box)) continue;
        for (int yy = b.top; yy < b.bottom; ++yy) {
            const uint8_t* row = g.bits.data() + (size_t)(yy - y) * g.pitch;
            size_t base = (size_t)yy * s->w;
            for (int xx = b.left; xx < b.right; ++xx) {
                int bx = xx - x;
                if ((row[bx >> 3] >> (7 - (bx & 7))) & 1) s->put(base + xx, v);
            }
        }
    }
}

// A device width and height in logical units.
SIZE logical_size(const W16DC* dc, int w, int h) {
    return SIZE{std::abs(gdi_dx_to_lx(dc, w)), std::abs(gdi_dy_to_ly(dc, h))};
}

} // namespace

int gdi_text_width(W16DC* dc, const char* s, int n) {
    W16FONTREAL* f = gdi_dc_font(dc);
    int w = 0;
    for (int a : advances(dc, f, s, n, nullptr, true)) w += a;
    return w;
}

// Draws a run at logical (x, y) by the DC's alignment; answers its device width. opaque_rect
// and clip_rect are logical rectangles of ExtTextOut.
static int text_out(W16DC* dc, int x, int y, UINT options, const RECT* rect, const char* s, int n,
                    const int* dx) {
    if (W16MFREC* mf = gdi_mf(dc->handle)) {
        if (options || rect || dx)
            gdi_mf_exttext(mf, x, y, options, rect, s, n, dx);
        else
            gdi_mf_text(mf, x, y, s, n);
        return 0;
    }
    W16FONTREAL* f = gdi_dc_font(dc);
    const TEXTMETRIC& tm = f->tm;
    UINT align = dc->st.textalign;
    POINT ref = (align & TA_UPDATECP) ? dc->st.cur : POINT{x, y};
    POINT p = gdi_lp_to_dp(dc, ref);
    p.x += dc->origin.x;
    p.y += dc->origin.y;
    std::vector<int> adv = advances(dc, f, s, n, dx, dx == nullptr);
    int width = 0;
    for (int a : adv) width += a;
    RECT lim{};
    if (rect) lim = gdi_lrect_to_surface(dc, rect->left, rect->top, rect->right, rect->bottom);
    if (dc->surf && rect && (options & ETO_OPAQUE))
        gdi_fill_rect(dc, lim, gdi_solid(gdi_dc_value(dc, dc->st.bk)), R2_COPYPEN);
    // Offsets of the run's start and of its top from the reference point, along the baseline.
    int ox = 0, oy = 0;
    switch (align & TA_CENTER) {
    case TA_RIGHT: ox = -width; break;
    case TA_CENTER: ox = -width / 2; break;
    default: break;
    }
    switch (align & TA_BASELINE) {
    case TA_BASELINE: oy = -tm.tmAscent; break;
    case TA_BOTTOM: oy = -tm.tmHeight; break;
    default: break;
    }
    if (dc->surf) {
        double a = f->escapement * M_PI / 1800.0, ca = cos(a), sa = sin(a);
        // A point (u along the baseline, v down from the run's top) on the surface.
        auto at = [&](double u, double v) {
            return POINT{p.x + (int)lround(u * ca + v * sa), p.y + (int)lround(-u * sa + v * ca)};
        };
        const RECT* clip = rect && (options & ETO_CLIPPED) ? &lim : nullptr;
        uint32_t fg = gdi_dc_value(dc, dc->st.text);
        if (dc->st.bkmode == OPAQUE && f->escapement == 0) {
            RECT bg{p.x + ox, p.y + oy, p.x + ox + width, p.y + oy + tm.tmHeight};
            if (clip) IntersectRect(&bg, &bg, clip);
            gdi_fill_rect(dc, bg, gdi_solid(gdi_dc_value(dc, dc->st.bk)), R2_COPYPEN);
        } else if (dc->st.bkmode == OPAQUE) {
            // Rotated text: the background is the turned cell, filled as a polygon.
            POINT q[4] = {at(ox, oy), at(ox + width, oy), at(ox + width, oy + tm.tmHeight),
                          at(ox, oy + tm.tmHeight)};
            int four = 4;
            W16ROWS rows;
            gdi_polygon_rows(q, &four, 1, ALTERNATE, &rows);
            gdi_fill_rows(dc, rows.top, rows.rows, gdi_solid(gdi_dc_value(dc, dc->st.bk)),
                          R2_COPYPEN);
        }
        if (dc->kind == DC_PRINTER && n > 0)
            gdi_printer_text(dc, at(ox, oy + tm.tmAscent), width, s, n, f, clip);
        int pen = 0;
        for (int i = 0; i < n; ++i) {
            const W16GLYPH& g = gdi_glyph(f, (unsigned char)s[i]);
            POINT o = at(ox + pen, oy + tm.tmAscent);
            draw_bits(dc, o.x + g.left, o.y - g.top, g, fg, clip);
            pen += adv[(size_t)i];
        }
        // Underline and strike-out run the length of the text, below and through the baseline.
        auto rule = [&](int v0, int thick) {
            for (int t = 0; t < thick; ++t) {
                POINT a0 = at(ox, oy + tm.tmAscent + v0 + t),
                      a1 = at(ox + width, oy + tm.tmAscent + v0 + t);
                if (f->escapement == 0) {
                    RECT r{a0.x, a0.y, a1.x, a0.y + 1};
                    if (clip) IntersectRect(&r, &r, clip);
                    gdi_fill_rect(dc, r, gdi_solid(fg), R2_COPYPEN);
                } else {
                    W16RPEN rp;
                    rp.null = false;
                    rp.v = fg;
                    gdi_line(dc, a0.x, a0.y, a1.x, a1.y, rp, R2_COPYPEN, nullptr);
                }
            }
        };
        if (tm.tmUnderlined) rule(f->underline_pos, f->underline_thick);
        if (tm.tmStruckOut) rule(-f->strike_pos, f->underline_thick);
    }
    if (dx == nullptr && dc->st.break_count > 0)
        for (int i = 0; i < n; ++i)
            if ((unsigned char)s[i] == tm.tmBreakChar) ++dc->st.break_err;
    if (align & TA_UPDATECP) {
        int lw = gdi_dx_to_lx(dc, width);
        if ((align & TA_CENTER) == TA_LEFT)
            dc->st.cur.x += lw;
        else if ((align & TA_CENTER) == TA_RIGHT)
            dc->st.cur.x -= lw;
    }
    return width;
}

W16EXPORT BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || count < 0 || (!text && count)) return FALSE;
    text_out(dc, x, y, 0, nullptr, text, count, nullptr);
    return TRUE;
}

W16EXPORT BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, LPCRECT r, LPCSTR text, UINT count,
                          const int* dx) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || (!text && count)) return FALSE;
    text_out(dc, x, y, options, r, text ? text : "", (int)count, dx);
    return TRUE;
}

// Width (low word) and height (high word) of the text in logical units.
W16EXPORT DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
    SIZE sz;
    if (!GetTextExtentPoint(hdc, text, count, &sz)) return 0;
    return (DWORD)MAKELONG(sz.cx, sz.cy);
}

W16EXPORT BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !size || count < 0 || (!text && count)) return FALSE;
    W16FONTREAL* f = gdi_dc_font(dc);
    int w = count ? gdi_text_width(dc, text, count) : 0;
    *size = logical_size(dc, w, f->tm.tmHeight);
    return TRUE;
}

// The advance widths of the characters first to last, in logical units.
W16EXPORT BOOL GetCharWidth(HDC hdc, UINT first, UINT last, LPINT widths) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !widths || first > last || last > 255) return FALSE;
    W16FONTREAL* f = gdi_dc_font(dc);
    for (UINT c = first; c <= last; ++c) {
        int w = gdi_glyph_advance(f, (unsigned char)c);
        widths[c - first] = std::abs(gdi_dx_to_lx(dc, w));
    }
    return TRUE;
}

// Walks a run with tabs: calls seg(start, length, device x of the segment) for each segment between
// tabs and answers the device width. Tab stops are logical positions from tab_origin: none given
// means every eight average character widths, one means that spacing, more are the stops.
template <class F>
static int walk_tabs(W16DC* dc, const char* s, int n, int ntabs, const int* tabs, F&& seg) {
    W16FONTREAL* f = gdi_dc_font(dc);
    std::vector<int> stops;
    for (int i = 0; tabs && i < ntabs; ++i) stops.push_back(gdi_lx_to_dx_len(dc, tabs[i]));
    int every = 8 * f->tm.tmAveCharWidth;
    if (ntabs == 1 && !stops.empty()) every = stops[0];
    if (every <= 0) every = 1;
    bool list = ntabs > 1 && tabs;
    int x = 0, i = 0;
    while (i <= n) {
        int j = i;
        while (j < n && s[j] != '\t') ++j;
        int w = j > i ? gdi_text_width(dc, s + i, j - i) : 0;
        seg(i, j - i, x, w);
        x += w;
        if (j >= n) break;
        int next = -1;
        if (list) {
            for (int t : stops)
                if (t > x) {
                    next = t;
                    break;
                }
            if (next < 0) next = x + gdi_glyph_advance(f, ' ');
        } else {
            next = (x / every + 1) * every;
        }
        seg(j, 0, x, next - x);
        x = next;
        i = j + 1;
    }
    return x;
}

W16EXPORT DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int ntabs, const int* tabs) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || count < 0 || (!text && count)) return 0;
    int w = walk_tabs(dc, text, count, ntabs, tabs, [](int, int, int, int) {});
    SIZE sz = logical_size(dc, w, gdi_dc_font(dc)->tm.tmHeight);
    return (DWORD)MAKELONG(sz.cx, sz.cy);
}

// Draws the segments at their tab stops (left-aligned from tab_origin, a logical x) and fills the
// gaps with the background colour in OPAQUE mode; answers the extent like GetTabbedTextExtent.
W16EXPORT LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int ntabs,
                             const int* tabs, int tab_origin) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || count < 0 || (!text && count)) return 0;
    W16FONTREAL* f = gdi_dc_font(dc);
    POINT o = gdi_lp_to_dp(dc, POINT{tab_origin, y});
    POINT start = gdi_lp_to_dp(dc, POINT{x, y});
    int shift = start.x - o.x;
    UINT align = dc->st.textalign;
    dc->st.textalign = align & ~(UINT)(TA_UPDATECP | TA_CENTER);
    int w = walk_tabs(dc, text, count, ntabs, tabs, [&](int i, int n, int px, int pw) {
        POINT lp = gdi_dp_to_lp(dc, POINT{o.x + shift + px, start.y});
        if (n > 0) {
            text_out(dc, lp.x, y, 0, nullptr, text + i, n, nullptr);
        } else if (pw > 0 && dc->st.bkmode == OPAQUE && dc->surf) {
            int top = start.y + dc->origin.y;
            if ((align & TA_BASELINE) == TA_BASELINE)
                top -= f->tm.tmAscent;
            else if ((align & TA_BASELINE) == TA_BOTTOM)
                top -= f->tm.tmHeight;
            int left = o.x + shift + px + dc->origin.x;
            gdi_fill_rect(dc, RECT{left, top, left + pw, top + f->tm.tmHeight},
                          gdi_solid(gdi_dc_value(dc, dc->st.bk)), R2_COPYPEN);
        }
    });
    dc->st.textalign = align;
    SIZE sz = logical_size(dc, w, f->tm.tmHeight);
    return MAKELONG(sz.cx, sz.cy);
}

namespace {

struct Layout {
    HDC hdc;
    UINT fmt;
    int tab; // logical distance between tab stops
};

// The text as drawn: prefixes taken out; *mark is the position of the underlined character or -1.
std::string strip_prefix(const Layout& l, const std::string& s, int* mark) {
    *mark = -1;
    if (l.fmt & DT_NOPREFIX) return s;
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != '&') *mark = (int)out.size();
        }
        out += s[i];
    }
    return out;
}

// Walks a line of drawn text by its segments between tabs (the whole line when tabs are not
// expanded), calling seg(segment, logical x of its start); answers the line's logical width.
template <class F> int each_segment(const Layout& l, const std::string& s, F&& seg) {
    bool expand = (l.fmt & DT_EXPANDTABS) != 0;
    int pos = 0;
    size_t i = 0;
    while (true) {
        size_t j = expand ? s.find('\t', i) : std::string::npos;
        std::string segment = s.substr(i, j == std::string::npos ? std::string::npos : j - i);
        seg(segment, pos);
        SIZE sz{};
        GetTextExtentPoint(l.hdc, segment.data(), (int)segment.size(), &sz);
        pos += sz.cx;
        if (j == std::string::npos) break;
        pos = (pos / l.tab + 1) * l.tab;
        i = j + 1;
    }
    return pos;
}

// Logical width of a segment of drawn text, tabs expanded when asked.
int width_of(const Layout& l, const std::string& s) {
    return each_segment(l, s, [](const std::string&, int) {});
}

// Breaks one paragraph into lines no wider than width, at spaces; a word wider than the line
// keeps a line of its own.
void break_words(const Layout& l, const std::string& para, int width,
                 std::vector<std::string>* out) {
    size_t start = 0;
    while (start <= para.size()) {
        size_t end = start, best = std::string::npos;
        while (true) {
            size_t sp = para.find(' ', end);
            size_t cut = sp == std::string::npos ? para.size() : sp;
            int mark;
            if (width_of(l, strip_prefix(l, para.substr(start, cut - start), &mark)) > width &&
                best != std::string::npos)
                break;
            best = cut;
            if (sp == std::string::npos) break;
            end = sp + 1;
        }
        out->push_back(para.substr(start, best - start));
        size_t next = best;
        while (next < para.size() && para[next] == ' ') ++next;
        if (next >= para.size()) break;
        start = next;
    }
}

// Draws a line's segments between tabs from logical x.
void draw_line(const Layout& l, int x, int y, const std::string& s, const RECT* clip) {
    UINT opts = clip ? ETO_CLIPPED : 0;
    each_segment(l, s, [&](const std::string& segment, int pos) {
        ExtTextOut(l.hdc, x + pos, y, opts, clip, segment.data(), (UINT)segment.size(), nullptr);
    });
}

} // namespace

// Answers the height of the text in logical units (0 on failure).
W16EXPORT int DrawText(HDC hdc, LPCSTR text, int count, LPRECT r, UINT format) {
    W16DC* dc = gdi_dc(hdc);
    if (!dc || !r || !text) return 0;
    if (count < 0) count = (int)strlen(text);
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    Layout l{hdc, format, 0};
    int tabchars = (format & DT_TABSTOP) ? (int)((format >> 8) & 0xFF) : 8;
    if (format & DT_TABSTOP) l.fmt &= 0xFF;
    l.tab = (tabchars ? tabchars : 8) * (tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1);
    std::string all(text, (size_t)count);
    std::vector<std::string> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back(all);
    } else {
        size_t i = 0;
        while (true) {
            size_t j = all.find_first_of("\r\n", i);
            std::string para = all.substr(i, j == std::string::npos ? std::string::npos : j - i);
            if (format & DT_WORDBREAK)
                break_words(l, para, r->right - r->left, &lines);
            else
                lines.push_back(para);
            if (j == std::string::npos) break;
            if (all[j] == '\r' && j + 1 < all.size() && all[j + 1] == '\n') ++j;
            i = j + 1;
            if (i >= all.size()) break;
        }
    }
    int line_h = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    int total = line_h * (int)lines.size();
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const std::string& s : lines) {
            int mark;
            int w = width_of(l, strip_prefix(l, s, &mark));
            if (w > widest) widest = w;
        }
        if (!(format & DT_WORDBREAK) || widest > r->right - r->left) r->right = r->left + widest;
        r->bottom = r->top + total;
        return total;
    }
    int y = r->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = r->top + (r->bottom - r->top - line_h) / 2;
        else if (format & DT_BOTTOM)
            y = r->bottom - line_h;
    }
    UINT align = SetTextAlign(hdc, TA_LEFT | TA_TOP);
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : r;
    for (const std::string& raw : lines) {
        int mark;
        std::string s = strip_prefix(l, raw, &mark);
        int w = width_of(l, s);
        int x = r->left;
        if (format & DT_CENTER)
            x = r->left + (r->right - r->left - w) / 2;
        else if (format & DT_RIGHT)
            x = r->right - w;
        draw_line(l, x, y, s, clip);
        if (mark >= 0) {
            int ux = x + width_of(l, s.substr(0, (size_t)mark));
            int uw = width_of(l, s.substr(0, (size_t)mark + 1)) - (ux - x);
            HBRUSH b = CreateSolidBrush(GetTextColor(hdc));
            RECT u{ux, y + tm.tmAscent + 1, ux + uw, y + tm.tmAscent + 2};
            if (clip) IntersectRect(&u, &u, clip);
            FillRect(hdc, &u, b);
            DeleteObject(b);
        }
        y += line_h;
    }
    SetTextAlign(hdc, align);
    return total;
}
