// The EDIT class: single-line (scrolling with ES_AUTOHSCROLL, otherwise held to its width) and
// multi-line text (lines end at CR LF), ES_READONLY, ES_PASSWORD, ES_UPPERCASE/LOWERCASE, the
// text limit, selection, undo, the clipboard, the caret, the EM_ messages and EN_ notifications.
#include <algorithm>
#include <map>
#include "user_private.h"
#include <w16/gdi.h>

namespace {

struct UEDIT {
    std::string text;
    int anchor = 0, caret = 0; // the selection runs from anchor to caret
    int limit = 30000;
    bool modified = false;
    char password = 0;
    std::string undo_text;
    int undo_caret = 0;
    bool can_undo = false;
    int scroll_x = 0;      // pixels a single-line edit is scrolled by
    int top_line = 0;      // first visible line of a multi-line edit
    std::vector<int> tabs; // EM_SETTABSTOPS in pixels; none: every 32 dialog units
};

std::map<HWND, UEDIT>& edits() {
    static auto* m = new std::map<HWND, UEDIT>;
    return *m;
}

const int k_margin = 1;

DWORD style_of(HWND h) {
    return (DWORD)GetWindowLong(h, GWL_STYLE);
}

bool multiline(HWND h) {
    return style_of(h) & ES_MULTILINE;
}

HFONT font_of(HWND h) {
    UWND* w = user_wnd(h);
    return w && w->font ? w->font : (HFONT)GetStockObject(SYSTEM_FONT);
}

// The tab stops a multi-line edit expands tabs to (count, pixels), or -1 for a single line,
// which shows tabs as characters.
int tab_stops(HWND h, const int** stops) {
    *stops = nullptr;
    if (!multiline(h)) return -1;
    auto it = edits().find(h);
    if (it == edits().end() || it->second.tabs.empty()) {
        static int every;
        every = 32 * LOWORD(GetDialogBaseUnits()) / 4;
        *stops = &every;
        return 1;
    }
    *stops = it->second.tabs.data();
    return (int)it->second.tabs.size();
}

// Measures text from the start of a line in the edit's font, tabs expanded.
struct Measure {
    HWND h;
    HDC hdc;
    HGDIOBJ old;
    explicit Measure(HWND hw) : h(hw), hdc(GetDC(hw)), old(SelectObject(hdc, font_of(hw))) {}
    ~Measure() {
        SelectObject(hdc, old);
        ReleaseDC(h, hdc);
    }
    int width(const std::string& s) {
        if (s.empty()) return 0;
        const int* stops;
        int n = tab_stops(h, &stops);
        if (n < 0) return LOWORD(GetTextExtent(hdc, s.c_str(), (int)s.size()));
        return LOWORD(GetTabbedTextExtent(hdc, s.c_str(), (int)s.size(), n, stops));
    }
    int height() {
        TEXTMETRIC tm;
        GetTextMetrics(hdc, &tm);
        return tm.tmHeight;
    }
};

std::string shown(const UEDIT& e, const std::string& s) {
    return e.password ? std::string(s.size(), e.password) : s;
}

// Breaks one line of text into the lines the edit's width shows: after the last blank that fits,
// or within a word too long for a line of its own.
void wrap_line(HWND h, const std::string& t, int start, int len,
               std::vector<std::pair<int, int>>* v) {
    RECT rc;
    GetClientRect(h, &rc);
    int room = rc.right - 2 * k_margin;
    if (room <= 0 || len == 0) {
        v->push_back({start, len});
        return;
    }
    Measure m(h);
    int at = start, end = start + len;
    while (at < end) {
        int fit = at;
        while (fit < end && m.width(t.substr((size_t)at, (size_t)(fit + 1 - at))) <= room) ++fit;
        if (fit >= end) {
            v->push_back({at, end - at});
            return;
        }
        int brk = fit;
        while (brk > at && t[(size_t)brk - 1] != ' ') --brk;
        if (brk == at) brk = fit > at ? fit : at + 1;
        v->push_back({at, brk - at});
        at = brk;
    }
}

// The lines of a multi-line text as (start, length) pairs: the text's own lines (ending at CR LF)
// and, without ES_AUTOHSCROLL, the lines word wrapping makes of them; one line for a single-line
// edit.
std::vector<std::pair<int, int>> lines_of(HWND h, const std::string& t) {
    std::vector<std::pair<int, int>> v;
    if (!multiline(h)) return {{0, (int)t.size()}};
    bool wrap = !(style_of(h) & ES_AUTOHSCROLL);
    int start = 0;
    for (int i = 0; i <= (int)t.size(); ++i) {
        bool end = i == (int)t.size();
        bool brk =
            !end && (t[(size_t)i] == '\n' ||
                     (t[(size_t)i] == '\r' && i + 1 < (int)t.size() && t[(size_t)i + 1] == '\n'));
        if (!end && !brk) continue;
        if (wrap)
            wrap_line(h, t, start, i - start, &v);
        else
            v.push_back({start, i - start});
        if (end) break;
        if (t[(size_t)i] == '\r') ++i;
        start = i + 1;
    }
    return v;
}

int line_of(HWND h, const UEDIT& e, int pos) {
    auto lines = lines_of(h, e.text);
    for (size_t i = 0; i < lines.size(); ++i)
        if (pos <= lines[i].first + lines[i].second) return (int)i;
    return (int)lines.size() - 1;
}

void notify(HWND h, UINT code) {
    user_notify(h, code);
}

// Places the caret and keeps it in view.
void place_caret(HWND h) {
    auto it = edits().find(h);
    if (it == edits().end()) return;
    UEDIT& e = it->second;
    Measure m(h);
    RECT rc;
    GetClientRect(h, &rc);
    auto lines = lines_of(h, e.text);
    int li = line_of(h, e, e.caret);
    const auto& ln = lines[(size_t)li];
    int x = m.width(shown(e, e.text.substr((size_t)ln.first, (size_t)(e.caret - ln.first))));
    int lh = m.height();
    bool scrolled = false;
    if (!multiline(h)) {
        int room = rc.right - 2 * k_margin;
        if (x - e.scroll_x > room) {
            e.scroll_x = x - room + room / 3;
            scrolled = true;
        }
        if (x < e.scroll_x) {
            e.scroll_x = std::max(0, x - room / 3);
            scrolled = true;
        }
    } else {
        int visible = std::max(1, rc.bottom / std::max(1, lh));
        if (li < e.top_line) {
            e.top_line = li;
            scrolled = true;
        }
        if (li >= e.top_line + visible) {
            e.top_line = li - visible + 1;
            scrolled = true;
        }
    }
    if (scrolled) InvalidateRect(h, nullptr, TRUE);
    if (GetFocus() == h)
        SetCaretPos(k_margin + x - e.scroll_x,
                    (li - e.top_line) * lh + (multiline(h) ? 0 : k_margin));
}

int sel_min(const UEDIT& e) {
    return std::min(e.anchor, e.caret);
}
int sel_max(const UEDIT& e) {
    return std::max(e.anchor, e.caret);
}

void set_sel(HWND h, int a, int c) {
    UEDIT& e = edits()[h];
    int n = (int)e.text.size();
    e.anchor = std::clamp(a, 0, n);
    e.caret = std::clamp(c, 0, n);
    InvalidateRect(h, nullptr, TRUE);
    place_caret(h);
}

// Puts text in place of the selection; answers false when nothing of it could go in.
bool replace_sel(HWND h, std::string text, bool by_user) {
    UEDIT& e = edits()[h];
    DWORD st = style_of(h);
    if (by_user && (st & ES_READONLY)) {
        MessageBeep(0);
        return false;
    }
    if (!multiline(h)) {
        size_t nl = text.find_first_of("\r\n");
        if (nl != std::string::npos) text.resize(nl);
    }
    if (st & ES_UPPERCASE) AnsiUpperBuff(text.data(), (UINT)text.size());
    if (st & ES_LOWERCASE) AnsiLowerBuff(text.data(), (UINT)text.size());
    int lo = sel_min(e), hi = sel_max(e);
    int room = e.limit - ((int)e.text.size() - (hi - lo));
    bool full = false;
    if ((int)text.size() > room) {
        text.resize((size_t)std::max(0, room));
        full = true;
    }
    std::string next = e.text.substr(0, (size_t)lo) + text + e.text.substr((size_t)hi);
    if (!multiline(h) && !(st & ES_AUTOHSCROLL) && !text.empty()) {
        // Without ES_AUTOHSCROLL a single line holds only what its width shows.
        RECT rc;
        GetClientRect(h, &rc);
        Measure m(h);
        while (!text.empty() && m.width(shown(e, next)) > rc.right - 2 * k_margin) {
            text.pop_back();
            next = e.text.substr(0, (size_t)lo) + text + e.text.substr((size_t)hi);
            full = true;
        }
    }
    if (full) notify(h, EN_MAXTEXT);
    if (text.empty() && lo == hi) return false;
    e.undo_text = e.text;
    e.undo_caret = e.caret;
    e.can_undo = true;
    e.text = next;
    e.anchor = e.caret = lo + (int)text.size();
    e.modified = true;
    notify(h, EN_UPDATE);
    InvalidateRect(h, nullptr, TRUE);
    place_caret(h);
    notify(h, EN_CHANGE);
    return true;
}

void copy_sel(HWND h) {
    UEDIT& e = edits()[h];
    if (e.password || sel_min(e) == sel_max(e)) return;
    std::string s = e.text.substr((size_t)sel_min(e), (size_t)(sel_max(e) - sel_min(e)));
    if (!OpenClipboard(h)) return;
    EmptyClipboard();
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (DWORD)s.size() + 1);
    lstrcpy((char*)GlobalLock(g), s.c_str());
    GlobalUnlock(g);
    SetClipboardData(CF_TEXT, g);
    CloseClipboard();
}

void paste(HWND h) {
    if (!OpenClipboard(h)) return;
    HGLOBAL g = GetClipboardData(CF_TEXT);
    std::string s;
    if (g) {
        const char* p = (const char*)GlobalLock(g);
        DWORD n = GlobalSize(g);
        for (DWORD i = 0; p && i < n && p[i]; ++i) s += p[i];
        GlobalUnlock(g);
    }
    CloseClipboard();
    if (!s.empty()) replace_sel(h, s, true);
}

// The text position nearest a client point.
int pos_at(HWND h, POINT pt) {
    UEDIT& e = edits()[h];
    Measure m(h);
    auto lines = lines_of(h, e.text);
    int li = multiline(h) ? e.top_line + pt.y / std::max(1, m.height()) : 0;
    li = std::clamp(li, 0, (int)lines.size() - 1);
    const auto& ln = lines[(size_t)li];
    int x = pt.x - k_margin + e.scroll_x;
    for (int i = 0; i <= ln.second; ++i) {
        int a = m.width(shown(e, e.text.substr((size_t)ln.first, (size_t)i)));
        int b =
            i < ln.second ? m.width(shown(e, e.text.substr((size_t)ln.first, (size_t)i + 1))) : a;
        if (x < (a + b) / 2 || i == ln.second) return ln.first + i;
    }
    return ln.first + ln.second;
}

void paint(HWND h, HDC hdc) {
    UEDIT& e = edits()[h];
    RECT rc;
    GetClientRect(h, &rc);
    auto bg = (HBRUSH)SendMessage(GetParent(h), WM_CTLCOLOR, hdc, MAKELPARAM(h, CTLCOLOR_EDIT));
    if (!bg) bg = user_sys_brush(COLOR_WINDOW);
    FillRect(hdc, &rc, bg);
    HGDIOBJ oldf = SelectObject(hdc, font_of(h));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    COLORREF fg = IsWindowEnabled(h) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    bool show_sel = GetFocus() == h || (style_of(h) & ES_NOHIDESEL);
    int lo = show_sel ? sel_min(e) : 0, hi = show_sel ? sel_max(e) : 0;
    auto lines = lines_of(h, e.text);
    const int* stops;
    int nstops = tab_stops(h, &stops);
    for (size_t li = (size_t)e.top_line; li < lines.size(); ++li) {
        int y = (int)(li - (size_t)e.top_line) * tm.tmHeight + (multiline(h) ? 0 : k_margin);
        if (y > rc.bottom) break;
        int x = k_margin - e.scroll_x, origin = x;
        int start = lines[li].first, len = lines[li].second;
        // Three runs: before, inside and after the selection.
        int cuts[4] = {start, std::clamp(lo, start, start + len),
                       std::clamp(hi, start, start + len), start + len};
        for (int r = 0; r < 3; ++r) {
            if (cuts[r + 1] <= cuts[r]) continue;
            std::string run =
                shown(e, e.text.substr((size_t)cuts[r], (size_t)(cuts[r + 1] - cuts[r])));
            bool sel = r == 1;
            SetBkMode(hdc, sel ? OPAQUE : TRANSPARENT);
            SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(hdc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fg);
            if (nstops < 0) {
                TextOut(hdc, x, y, run.c_str(), (int)run.size());
                x += LOWORD(GetTextExtent(hdc, run.c_str(), (int)run.size()));
            } else {
                x += LOWORD(
                    TabbedTextOut(hdc, x, y, run.c_str(), (int)run.size(), nstops, stops, origin));
            }
        }
    }
    SelectObject(hdc, oldf);
}

void key_down(HWND h, UINT vk) {
    UEDIT& e = edits()[h];
    bool shift = GetKeyState(VK_SHIFT) < 0;
    auto lines = lines_of(h, e.text);
    int li = line_of(h, e, e.caret);
    int to = -1;
    switch (vk) {
    case VK_LEFT:
        to = e.caret > 0 ? e.caret - 1 : 0;
        if (to > 0 && e.text[(size_t)to] == '\n' && e.text[(size_t)to - 1] == '\r') --to;
        break;
    case VK_RIGHT:
        to = std::min((int)e.text.size(), e.caret + 1);
        if (to < (int)e.text.size() && e.text[(size_t)to - 1] == '\r' && e.text[(size_t)to] == '\n')
            ++to;
        break;
    case VK_HOME: to = lines[(size_t)li].first; break;
    case VK_END: to = lines[(size_t)li].first + lines[(size_t)li].second; break;
    case VK_UP:
    case VK_DOWN: {
        if (!multiline(h)) return;
        int col = e.caret - lines[(size_t)li].first;
        int nl = std::clamp(li + (vk == VK_UP ? -1 : 1), 0, (int)lines.size() - 1);
        to = lines[(size_t)nl].first + std::min(col, lines[(size_t)nl].second);
        break;
    }
    case VK_DELETE:
        if (shift) {
            copy_sel(h);
        } else if (sel_min(e) == sel_max(e) && e.caret < (int)e.text.size()) {
            int n = (e.text[(size_t)e.caret] == '\r' && e.caret + 1 < (int)e.text.size()) ? 2 : 1;
            e.anchor = e.caret + n;
        }
        replace_sel(h, "", true);
        return;
    case VK_INSERT:
        if (shift)
            paste(h);
        else if (GetKeyState(VK_CONTROL) < 0)
            copy_sel(h);
        return;
    default: return;
    }
    set_sel(h, shift ? e.anchor : to, to);
}

void char_in(HWND h, UINT ch) {
    UEDIT& e = edits()[h];
    switch (ch) {
    case 3: copy_sel(h); return;
    case 22: paste(h); return;
    case 24:
        copy_sel(h);
        replace_sel(h, "", true);
        return;
    case 26: SendMessage(h, EM_UNDO, 0, 0); return;
    case '\b':
        if (sel_min(e) == sel_max(e) && e.caret > 0) {
            int n = (e.caret >= 2 && e.text[(size_t)e.caret - 1] == '\n' &&
                     e.text[(size_t)e.caret - 2] == '\r')
                        ? 2
                        : 1;
            e.anchor = e.caret - n;
        }
        replace_sel(h, "", true);
        return;
    case '\r':
        if (multiline(h)) replace_sel(h, "\r\n", true);
        return;
    case '\t':
        if (multiline(h)) replace_sel(h, "\t", true);
        return;
    default:
        if (ch >= 0x20) replace_sel(h, std::string(1, (char)ch), true);
    }
}

LRESULT edit_proc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: {
        UEDIT& e = edits()[h];
        auto* cs = (CREATESTRUCT*)lParam;
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) e.text = cs->lpszName;
        if (cs && (cs->style & ES_PASSWORD) && !(cs->style & ES_MULTILINE)) e.password = '*';
        return TRUE;
    }
    case WM_NCDESTROY: edits().erase(h); return 0;
    }
    auto it = edits().find(h);
    if (it == edits().end()) return DefWindowProc(h, msg, wParam, lParam);
    UEDIT& e = it->second;
    switch (msg) {
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (multiline(h) && (style_of(h) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETTEXT:
        e.text = lParam ? (const char*)lParam : "";
        if ((int)e.text.size() > e.limit) e.text.resize((size_t)e.limit);
        e.anchor = e.caret = 0;
        e.scroll_x = e.top_line = 0;
        e.modified = false;
        e.can_undo = false;
        InvalidateRect(h, nullptr, TRUE);
        place_caret(h);
        if (!multiline(h)) {
            notify(h, EN_UPDATE);
            notify(h, EN_CHANGE);
        }
        return TRUE;
    case WM_GETTEXT: {
        auto* out = (LPSTR)lParam;
        if (!out || (int)wParam <= 0) return 0;
        lstrcpyn(out, e.text.c_str(), (int)wParam);
        return lstrlen(out);
    }
    case WM_GETTEXTLENGTH: return (LRESULT)e.text.size();
    case WM_CHAR: char_in(h, (UINT)wParam); return 0;
    case WM_KEYDOWN: key_down(h, (UINT)wParam); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != h) SetFocus(h);
        int p = pos_at(h, POINT{(SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam)});
        set_sel(h, (wParam & MK_SHIFT) ? e.anchor : p, p);
        SetCapture(h);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (GetCapture() == h)
            set_sel(h, e.anchor, pos_at(h, POINT{(SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam)}));
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == h) ReleaseCapture();
        return 0;
    case WM_SETFOCUS: {
        Measure m(h);
        CreateCaret(h, 0, 1, m.height());
        place_caret(h);
        ShowCaret(h);
        InvalidateRect(h, nullptr, TRUE);
        notify(h, EN_SETFOCUS);
        return 0;
    }
    case WM_KILLFOCUS:
        DestroyCaret();
        InvalidateRect(h, nullptr, TRUE);
        notify(h, EN_KILLFOCUS);
        return 0;
    case WM_COPY: copy_sel(h); return 0;
    case WM_CUT:
        copy_sel(h);
        replace_sel(h, "", true);
        return 0;
    case WM_PASTE: paste(h); return 0;
    case WM_CLEAR: replace_sel(h, "", true); return 0;
    case WM_UNDO:
    case EM_UNDO: {
        if (!e.can_undo) return FALSE;
        std::string t = e.undo_text;
        int c = e.undo_caret;
        e.undo_text = e.text;
        e.undo_caret = e.caret;
        e.text = t;
        e.anchor = e.caret = std::min(c, (int)t.size());
        e.modified = true;
        InvalidateRect(h, nullptr, TRUE);
        place_caret(h);
        notify(h, EN_CHANGE);
        return TRUE;
    }
    case EM_CANUNDO: return e.can_undo;
    case EM_EMPTYUNDOBUFFER: e.can_undo = false; return 0;
    case EM_GETSEL: return MAKELRESULT(sel_min(e), sel_max(e));
    case EM_SETSEL: {
        int a = (SHORT)LOWORD(lParam), c = (SHORT)HIWORD(lParam);
        int n = (int)e.text.size();
        if (a == -1) {
            set_sel(h, e.caret, e.caret);
            return 0;
        }
        if (c == -1 || HIWORD(lParam) == 0x7FFF || c > n) c = n;
        set_sel(h, a, c);
        return 0;
    }
    case EM_REPLACESEL: replace_sel(h, lParam ? (const char*)lParam : "", false); return 0;
    case EM_LIMITTEXT: e.limit = wParam ? (int)(WORD)wParam : 0xFFFE; return 0;
    case EM_GETMODIFY: return e.modified;
    case EM_SETMODIFY: e.modified = wParam != 0; return 0;
    case EM_GETLINECOUNT: return (LRESULT)lines_of(h, e.text).size();
    case EM_LINEINDEX: {
        auto lines = lines_of(h, e.text);
        int li = (SHORT)wParam == -1 ? line_of(h, e, e.caret) : (int)(SHORT)wParam;
        return li >= 0 && li < (int)lines.size() ? lines[(size_t)li].first : -1;
    }
    case EM_LINELENGTH: {
        auto lines = lines_of(h, e.text);
        int pos = (SHORT)wParam == -1 ? e.caret : (int)(SHORT)wParam;
        return lines[(size_t)line_of(h, e, pos)].second;
    }
    case EM_LINEFROMCHAR: return line_of(h, e, (SHORT)wParam == -1 ? e.caret : (int)(SHORT)wParam);
    case EM_GETLINE: {
        auto lines = lines_of(h, e.text);
        auto* buf = (LPSTR)lParam;
        int li = (int)(SHORT)wParam;
        if (!buf || li < 0 || li >= (int)lines.size()) return 0;
        int size = *(WORD*)buf;
        int n = std::min(size, lines[(size_t)li].second);
        for (int i = 0; i < n; ++i) buf[i] = e.text[(size_t)(lines[(size_t)li].first + i)];
        return n;
    }
    case EM_GETFIRSTVISIBLELINE: return e.top_line;
    case EM_LINESCROLL: {
        int count = (int)lines_of(h, e.text).size();
        e.top_line = std::clamp(e.top_line + (SHORT)LOWORD(lParam), 0, std::max(0, count - 1));
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case EM_SETREADONLY: {
        LONG_PTR st = GetWindowLong(h, GWL_STYLE);
        SetWindowLong(h, GWL_STYLE, wParam ? st | ES_READONLY : st & ~ES_READONLY);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        e.password = (char)wParam;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case EM_GETPASSWORDCHAR: return (unsigned char)e.password;
    case EM_GETRECT: {
        auto* r = (RECT*)lParam;
        if (r) GetClientRect(h, r);
        return 0;
    }
    case EM_SETTABSTOPS: {
        // Dialog units: none sets the default of 32, one a stop every so many, more each stop.
        if (!multiline(h)) return FALSE;
        int bx = LOWORD(GetDialogBaseUnits());
        auto* stops = (const int*)lParam;
        e.tabs.clear();
        if (wParam && !stops) return FALSE;
        for (int k = 0; k < (int)wParam; ++k) e.tabs.push_back(stops[k] * bx / 4);
        InvalidateRect(h, nullptr, TRUE);
        place_caret(h);
        return TRUE;
    }
    default: return user_control_default(h, msg, wParam, lParam, paint);
    }
}

} // namespace

void user_edit_register() {
    user_control_register("EDIT", edit_proc, CS_DBLCLKS | CS_PARENTDC, 6, IDC_IBEAM);
}
