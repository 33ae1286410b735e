// The report's writing: characters, fixed texts, numbers in the report's forms, headings and
// label lines, the title block, the paragraph layouts of the sections, and the paragraph breaks
// inside a line, which leave the save data saying where in the line a chunk goes on.
#include "exe_private.h"

namespace {

// Character heights of the title, the subtitle and the body, in half points.
const WORD k_title_height = 28;
const WORD k_subtitle_height = 24;
const WORD k_body_height = 20;

} // namespace

// One character of the file or of a number.
void exe_char(EXECTX* c, WORD ch) {
    so_call<SO_PUTCHAR>(c->so, ch);
}

// The characters of a zero-terminated string.
void exe_string(EXECTX* c, const char* s) {
    while (*s) exe_char(c, (BYTE)*s++);
}

// A fixed text, as the build writes them.
void exe_text(EXECTX* c, WORD text) {
    exe_build.PutText(c->so, text);
}

void exe_attr(EXECTX* c, WORD attr, WORD on) {
    so_call<SO_PUTCHARATTR>(c->so, attr, on);
}

void exe_height(EXECTX* c, WORD height) {
    so_call<SO_PUTCHARHEIGHT>(c->so, height);
}

// A move to the next tab stop.
void exe_tab(EXECTX* c) {
    so_call<SO_PUTSPECIALCHARX>(c->so, SOCHAR_TAB, 0);
}

// A new line inside the paragraph.
void exe_linebreak(EXECTX* c) {
    so_call<SO_PUTSPECIALCHARX>(c->so, SOCHAR_LINEBREAK, 0);
}

// A 16-bit value in a base of 2 to 16, most significant digit first, lower-case letters, padded
// with zeros to the number of digits asked for (at most 18).
void exe_fmtnum(EXECTX* c, WORD value, WORD base, WORD digits) {
    static const char k_digits[] = "0123456789abcdef";
    char buf[20];
    int n = 0;
    if (base < 2 || base > 16) base = 16;
    if (digits > 18) digits = 18;
    do {
        buf[n++] = k_digits[value % base];
        value = (WORD)(value / base);
    } while (value && n < 18);
    while (n < digits) buf[n++] = '0';
    while (n) exe_char(c, (BYTE)buf[--n]);
}

void exe_hex4(EXECTX* c, WORD value) {
    exe_fmtnum(c, value, 16, 4);
}

// Eight hexadecimal digits: the high word, then the low word.
void exe_hex8(EXECTX* c, DWORD value) {
    exe_hex4(c, HIWORD(value));
    exe_hex4(c, LOWORD(value));
}

void exe_dec(EXECTX* c, WORD value) {
    exe_fmtnum(c, value, 10, 1);
}

void exe_dec2(EXECTX* c, WORD value) {
    exe_fmtnum(c, value, 10, 2);
}

// A version as major "." minor, the minor with two digits.
void exe_version(EXECTX* c, WORD major, WORD minor) {
    exe_dec(c, major);
    exe_char(c, '.');
    exe_dec2(c, minor);
}

// Each text of a list of bit texts whose bit is set, each with a new line; FALSE when none was
// written.
BOOL exe_bit_texts(EXECTX* c, DWORD bits, const WORD* texts, WORD count) {
    BOOL any = FALSE;
    for (WORD b = 0; b < count; ++b) {
        if (!(bits & (1u << b)) || !texts[b]) continue;
        exe_text(c, texts[b]);
        exe_linebreak(c);
        any = TRUE;
    }
    return any;
}

// A heading: bold and underlined, then a new line.
void exe_heading(EXECTX* c, WORD text) {
    exe_attr(c, SOATTR_BOLD, SOATTR_ON);
    exe_attr(c, SOATTR_UNDERLINE, SOATTR_ON);
    exe_text(c, text);
    exe_attr(c, SOATTR_BOLD, SOATTR_OFF);
    exe_attr(c, SOATTR_UNDERLINE, SOATTR_OFF);
    exe_linebreak(c);
}

// The label cell of a line: the label in italics at the right-aligned stop the first time the
// line is produced, nothing on its continuation lines; then the move to the value.
void exe_label(EXECTX* c, WORD text) {
    exe_tab(c);
    if (c->st->save.repeat == 0) {
        exe_attr(c, SOATTR_ITALIC, SOATTR_ON);
        exe_text(c, text);
        exe_attr(c, SOATTR_ITALIC, SOATTR_OFF);
    }
    exe_tab(c);
}

void exe_indents(EXECTX* c, LONG left, LONG right, LONG first) {
    so_call<SO_PUTPARAINDENTS>(c->so, left, right, first);
}

// A paragraph break inside a line. The line's part moves on first, so that the state the
// chunker takes at this break resumes behind it; TRUE when the chunk is full.
BOOL exe_break(EXECTX* c) {
    ++c->st->save.part;
    return so_call<SO_PUTBREAK>(c->so, SOBRK_PARA, 0) != 0;
}

// Whether part k of the current line is the one to write.
BOOL exe_part(const EXECTX* c, WORD k) {
    return c->st->save.part == k;
}

// Whether part k begins a chunk in the middle of its line, so that it must set again what the
// parts before it had set.
BOOL exe_resumed(const EXECTX* c, WORD k) {
    return k > 0 && k == c->start;
}

// The title block: the title texts of the file's kind in large bold type, each a paragraph, an
// empty line, the subtitle in italics, another empty line, and the body height behind them.
BOOL exe_title_block(EXECTX* c, const WORD* titles, WORD count) {
    WORD k = 0;
    for (WORD i = 0; i < count; ++i, ++k) {
        if (!exe_part(c, k)) continue;
        if (i == 0 || exe_resumed(c, k)) {
            exe_attr(c, SOATTR_BOLD, SOATTR_ON);
            exe_height(c, k_title_height);
        }
        exe_text(c, titles[i]);
        if (exe_break(c)) return TRUE;
    }
    if (exe_part(c, k)) {
        if (exe_resumed(c, k)) {
            exe_attr(c, SOATTR_BOLD, SOATTR_ON);
            exe_height(c, k_title_height);
        }
        if (exe_break(c)) return TRUE;
    }
    ++k;
    if (exe_part(c, k)) {
        if (exe_resumed(c, k)) exe_attr(c, SOATTR_BOLD, SOATTR_ON);
        exe_height(c, k_subtitle_height);
        exe_attr(c, SOATTR_ITALIC, SOATTR_ON);
        exe_text(c, 13101);
        exe_attr(c, SOATTR_BOLD, SOATTR_OFF);
        exe_attr(c, SOATTR_ITALIC, SOATTR_OFF);
        if (exe_break(c)) return TRUE;
    }
    ++k;
    if (exe_part(c, k)) {
        if (exe_resumed(c, k)) exe_height(c, k_subtitle_height);
        if (exe_break(c)) return TRUE;
    }
    exe_height(c, k_body_height);
    return FALSE;
}

namespace {

// The paragraph layout of a section: its tab stops (kind and position), its left indent (the
// first line and the right indent are 0, or the first line at the left indent), and whether the
// indents come before the stops.
struct ExeLayout {
    BYTE stops;
    struct {
        WORD kind;
        LONG at;
    } stop[6];
    LONG left;
    BOOL hanging; // the first line starts at the left indent
    BOOL indentsFirst;
};

const ExeLayout k_standard = {2, {{SOTAB_RIGHT, 2880}, {SOTAB_LEFT, 3100}}, 3100, FALSE, FALSE};
const ExeLayout k_segments = {6,
                              {{SOTAB_RIGHT, 720},
                               {SOTAB_RIGHT, 1440},
                               {SOTAB_RIGHT, 2520},
                               {SOTAB_RIGHT, 3240},
                               {SOTAB_RIGHT, 3960},
                               {SOTAB_LEFT, 4140}},
                              4140,
                              FALSE,
                              FALSE};
const ExeLayout k_modrefs = {1, {{SOTAB_LEFT, 3744}}, 3744, FALSE, FALSE};
const ExeLayout k_exports = {
    3, {{SOTAB_LEFT, 920}, {SOTAB_LEFT, 1740}, {SOTAB_LEFT, 3100}}, 720, TRUE, TRUE};
const ExeLayout k_imports = {2, {{SOTAB_LEFT, 720}, {SOTAB_LEFT, 1440}}, 720, TRUE, TRUE};

// The layout of each section; null for the report's end and the silent scan.
const ExeLayout* const k_layouts[EXESTATE_COUNT] = {
    nullptr,     &k_standard, &k_standard, &k_segments, &k_standard, &k_standard, &k_modrefs,
    &k_standard, nullptr,     &k_standard, &k_exports,  &k_imports,  &k_standard,
};

void exe_layout_indents(EXECTX* c, const ExeLayout* l) {
    exe_indents(c, l->left, 0, l->hanging ? l->left : 0);
}

void exe_layout_stops(EXECTX* c, const ExeLayout* l) {
    so_call<SO_STARTTABSTOPS>(c->so);
    for (BYTE i = 0; i < l->stops; ++i) {
        BYTE rec[SOTABSTOP_SIZE];
        so_put_tabstop(rec, {l->stop[i].kind, 0, 0, l->stop[i].at});
        so_call<SO_PUTTABSTOP>(c->so, rec);
    }
    so_call<SO_ENDTABSTOPS>(c->so);
}

} // namespace

// Sends the body height and the paragraph layout of a section.
void exe_set_layout(EXECTX* c, WORD state) {
    exe_height(c, k_body_height);
    const ExeLayout* l = state < EXESTATE_COUNT ? k_layouts[state] : nullptr;
    if (!l) return;
    if (l->indentsFirst) exe_layout_indents(c, l);
    exe_layout_stops(c, l);
    if (!l->indentsFirst) exe_layout_indents(c, l);
}
