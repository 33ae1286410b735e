// kvxview's text work over a view window: the text the view window hands over chunk by chunk as
// the file is read (VWN_TEXTAVAILABLE), finding text with one line for each hit, and selecting all
// or a range of text positions.
#include "kvxsearch.h"
#include <cstdlib>
#include <cstring>
#include <w16/impl/kernel_impl.h>
#include <kvview.h>

namespace {

// Chunks of text a hit's line is looked for in, each way.
constexpr int k_line_chunks = 4;

// The text of the chunk that holds a text position, its first text position in *first; "" with
// *first beyond the text when there is none.
std::string chunk_at(KvxHost* h, DWORD pos, DWORD* first) {
    VWGETTEXTREC g = {};
    g.pos = pos;
    *first = 0xFFFFFFFF;
    if (SendMessage(h->view, VWM_GETTEXT, 0, (LPARAM)&g) != 0) return {};
    *first = g.first;
    std::string s;
    if (g.text) {
        s.assign((const char*)GlobalLock(g.text), g.count);
        GlobalUnlock(g.text);
        GlobalFree(g.text);
    }
    return s;
}

// The line of the text that holds a text position: from the carriage return before it to the
// one after it, over a few chunks either way.
std::string line_around(KvxHost* h, DWORD pos) {
    DWORD first = 0;
    std::string s = chunk_at(h, pos, &first);
    if (first == 0xFFFFFFFF) return {};
    size_t at = pos - first;
    DWORD lo = first, hi = first + (DWORD)s.size();
    for (int i = 0; i < k_line_chunks && s.rfind('\r', at ? at - 1 : 0) == std::string::npos && lo;
         ++i) {
        DWORD f = 0;
        std::string before = chunk_at(h, lo - 1, &f);
        if (f == 0xFFFFFFFF || before.empty()) break;
        s = before + s;
        at += before.size();
        lo = f;
    }
    for (int i = 0; i < k_line_chunks && s.find('\r', at) == std::string::npos; ++i) {
        DWORD f = 0;
        std::string after = chunk_at(h, hi, &f);
        if (f == 0xFFFFFFFF || after.empty()) break;
        s += after;
        hi = f + (DWORD)after.size();
    }
    size_t b = at ? s.rfind('\r', at - 1) : std::string::npos;
    size_t e = s.find('\r', at);
    size_t from = b == std::string::npos ? 0 : b + 1;
    return s.substr(from, (e == std::string::npos ? s.size() : e) - from);
}

// A query of the view window's engine; 0 and the position in *out, or its answer.
LRESULT query(KvxHost* h, DWORD kind, DWORD pos, DWORD* out) {
    VWQUERYPOS q = {sizeof q, 0, kind, pos, 0};
    LRESULT r = SendMessage(h->view, VWM_QUERYPOSITION, 0, (LPARAM)&q);
    *out = q.result;
    return r;
}

// Converts between text and display positions; the view window's answer.
LRESULT convert(KvxHost* h, WORD direction, DWORD* display, DWORD* text) {
    VWCONVERTREC c = {};
    c.direction = direction;
    c.display = *display;
    c.text = *text;
    LRESULT r = SendMessage(h->view, VWM_CONVERTPOSITION, 0, (LPARAM)&c);
    *display = c.display;
    *text = c.text;
    return r;
}

// Selects between two display positions; the view window's answer.
LRESULT select(KvxHost* h, DWORD start, DWORD end) {
    VWSELECTREC s = {sizeof s, 0, start, end};
    return SendMessage(h->view, VWM_SETSELECTION, 0, (LPARAM)&s);
}

// Tells what the view window refused.
int refused(const char* what, LRESULT answer, const char* meaning) {
    fprintf(stderr, "kvxview: %s: the view window answered %ld (%s)\n", what, (long)answer,
            meaning);
    return 5;
}

// Prints the hit that is selected: its text position and its line.
void print_hit(KvxHost* h) {
    DWORD display = 0, text = 0;
    query(h, VWQP_ANCHOR, 0, &display);
    if (convert(h, VWCONV_TOTEXT, &display, &text) != 0) return;
    std::string line = w16_ansi_to_utf8(line_around(h, text));
    printf("%lu\t%s\n", (unsigned long)text, line.c_str());
}

} // namespace

bool kvxtext_begin(KvxHost* h, KvxTextOut* text) {
    DWORD flags = VWVIEW_TEXTAVAILABLE;
    VWOPTIONREC o = {sizeof o, 0, VWOPTID(VWOPT_VIEWFLAGS), VWOPTREC_WINDOW, &flags};
    if (SendMessage(h->view, VWM_SETOPTION, 0, (LPARAM)&o) != 0) return false;
    h->notify = [text](UINT msg, WPARAM, LPARAM lp) -> LRESULT {
        if (msg != VWN_TEXTAVAILABLE) return 0;
        if (!lp) {
            text->ended = true;
            return 0;
        }
        const VWCHUNKTEXT* t = (const VWCHUNKTEXT*)lp;
        if (const char* p = t->text ? (const char*)GlobalLock(t->text) : nullptr) {
            std::string s(p, t->count);
            GlobalUnlock(t->text);
            for (char& c : s)
                if (c == '\r') c = '\n';
            std::string u = w16_ansi_to_utf8(s);
            fwrite(u.data(), 1, u.size(), text->out);
            text->chars += t->count;
        }
        if (t->text) GlobalFree(t->text);
        if (t->offsets) GlobalFree(t->offsets);
        return 0;
    };
    return true;
}

int kvxsearch_find(KvxHost* h, const std::string& text, bool match_case, bool backward, bool all) {
    std::string ansi;
    w16_utf8_to_ansi(text, &ansi);
    VWFINDREC f;
    memset(&f, 0, sizeof f);
    f.size = sizeof f;
    memcpy(f.text, ansi.data(), ansi.size() < sizeof f.text ? ansi.size() : sizeof f.text);
    f.length = (WORD)(ansi.size() < sizeof f.text ? ansi.size() : sizeof f.text);
    f.case_mode = match_case ? 1 : VWFIND_ANYCASE;
    f.from_top = backward ? 0 : VWFIND_FROMTOP;
    f.direction = backward ? VWFIND_BACKWARD : VWFIND_FORWARD;
    if (backward) {
        DWORD end = 0;
        if (query(h, VWQP_SECTIONEND, 0, &end) == 0) select(h, end, end);
    }
    LRESULT r = SendMessage(h->view, VWM_FIND, 0, (LPARAM)&f);
    if (r == (LRESULT)-1) return refused("--find", r, "this view cannot be searched");
    if (r != 0) return 4;
    DWORD first_anchor = 0, first_caret = 0;
    query(h, VWQP_ANCHOR, 0, &first_anchor);
    query(h, VWQP_CARET, 0, &first_caret);
    print_hit(h);
    if (!all) return 0;
    while (SendMessage(h->view, VWM_FINDNEXT, 0, 0) == 0) print_hit(h);
    select(h, first_anchor, first_caret);
    VWGOTOPOS g = {sizeof g, 0, 0, first_anchor};
    SendMessage(h->view, VWM_GOTOPOSITION, 0, (LPARAM)&g);
    return 0;
}

bool kvxsearch_select_ok(const std::string& spec) {
    if (spec == "all") return true;
    size_t dash = spec.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == spec.size()) return false;
    for (size_t i = 0; i < spec.size(); ++i)
        if (i != dash && (spec[i] < '0' || spec[i] > '9')) return false;
    return strtoul(spec.c_str(), nullptr, 10) <= strtoul(spec.c_str() + dash + 1, nullptr, 10);
}

int kvxsearch_select(KvxHost* h, const std::string& spec) {
    if (spec == "all") {
        LRESULT r = SendMessage(h->view, VWM_SELECTALL, 0, 0);
        return r ? refused("--select all", r, "nothing to select") : 0;
    }
    DWORD a = (DWORD)strtoul(spec.c_str(), nullptr, 10);
    DWORD b = (DWORD)strtoul(spec.c_str() + spec.find('-') + 1, nullptr, 10);
    DWORD da = 0, db = 0, t = a;
    LRESULT r = convert(h, VWCONV_TODISPLAY, &da, &t);
    if (r != 0) return refused("--select", r, "the start lies outside the text");
    t = b;
    if (convert(h, VWCONV_TODISPLAY, &db, &t) != 0) {
        // The end of the text is no character's position: it selects up to the section's end.
        DWORD first = 0;
        std::string last = b ? chunk_at(h, b - 1, &first) : std::string();
        if (first == 0xFFFFFFFF || first + last.size() != b ||
            query(h, VWQP_SECTIONEND, 0, &db) != 0)
            return refused("--select", VWMERR_NOPOSITION, "the end lies outside the text");
    }
    r = select(h, da, db);
    return r ? refused("--select", r, "no selection here") : 0;
}
