// DrawText: text laid out in a rectangle, line by line (or on one line), broken at words when
// asked, aligned left, centred or right (and centred or at the bottom on one line), with tabs
// expanded and '&' prefixes underlining the next character, or only measured with DT_CALCRECT.
#include <cstring>
#include <string>
#include "gdi_private.h"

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

// Logical width of a piece of drawn text, tabs expanded when asked.
int width_of(const Layout& l, const std::string& s) {
    if (!(l.fmt & DT_EXPANDTABS)) {
        SIZE sz{};
        GetTextExtentPoint(l.hdc, s.data(), (int)s.size(), &sz);
        return sz.cx;
    }
    int x = 0;
    size_t i = 0;
    while (true) {
        size_t j = s.find('\t', i);
        std::string piece = s.substr(i, j == std::string::npos ? std::string::npos : j - i);
        SIZE sz{};
        GetTextExtentPoint(l.hdc, piece.data(), (int)piece.size(), &sz);
        x += sz.cx;
        if (j == std::string::npos) break;
        x = (x / l.tab + 1) * l.tab;
        i = j + 1;
    }
    return x;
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

// Draws a line's pieces between tabs from logical x.
void draw_line(const Layout& l, int x, int y, const std::string& s, const RECT* clip) {
    UINT opts = clip ? ETO_CLIPPED : 0;
    if (!(l.fmt & DT_EXPANDTABS)) {
        ExtTextOut(l.hdc, x, y, opts, clip, s.data(), (UINT)s.size(), nullptr);
        return;
    }
    int pos = 0;
    size_t i = 0;
    while (true) {
        size_t j = s.find('\t', i);
        std::string piece = s.substr(i, j == std::string::npos ? std::string::npos : j - i);
        ExtTextOut(l.hdc, x + pos, y, opts, clip, piece.data(), (UINT)piece.size(), nullptr);
        SIZE sz{};
        GetTextExtentPoint(l.hdc, piece.data(), (int)piece.size(), &sz);
        pos += sz.cx;
        if (j == std::string::npos) break;
        pos = (pos / l.tab + 1) * l.tab;
        i = j + 1;
    }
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
