// The bracket-markup writers: the Ami family (Ami Pro 2.0 and 3.0, Ami Pro 1.2, Professional Write
// Plus), whose text starts with a count header and carries a prologue of paragraph codes, and the
// tag family (WordStar for Windows, Legacy), whose tags open each paragraph and follow every
// attribute change.
#include <cstring>
#include "wp_writers.h"

namespace {

// ---- the Ami family ----

// The code letter of each attribute bit, "<+x>" on and "<-x>" off.
const struct {
    WORD bit;
    char code;
} k_ami_attrs[] = {
    {WPA_BOLD, '!'},      {WPA_ITALIC, '"'}, {WPA_UNDERLINE, '#'},
    {WPA_DUNDERLINE, ')'}, {WPA_SMALLCAPS, '('}, {WPA_CAPS, '+'},
    {WPA_SUB, '\''},      {WPA_SUPER, '&'},   {WPA_WUNDERLINE, '$'},
};

// Brings the output's attributes to those given, one code per bit that differs.
void wp_ami_attrs_to(WPWALK* w, WORD attrs) {
    for (const auto& a : k_ami_attrs) {
        BOOL on = (attrs & a.bit) != 0, was = (w->written_attrs & a.bit) != 0;
        if (on == was) continue;
        char code[5] = {'<', on ? '+' : '-', a.code, '>', 0};
        wp_outs(w, code);
    }
    w->written_attrs = attrs;
}

// The font code: the height in tenths of a point, the family character and the name.
void wp_ami_font(WPWALK* w) {
    char name[48];
    WORD family = 0;
    BOOL own = wp_walk_font(w, name, sizeof name, &family);
    wp_outf(w, "<:f%u,", (unsigned)(w->height * 10u));
    if (own) {
        static const BYTE k_families[] = {0, 0, 16, 32, 48, 64, 80};
        BYTE f = (family & 0x1000) ? (BYTE)(family & 0xF0)
                                   : (family < sizeof k_families ? k_families[family] : 0);
        char c[2] = {(char)(f + 32), 0};
        wp_outs(w, c);
    } else {
        wp_outs(w, " ");
    }
    wp_outs(w, name);
    wp_outs(w, ",>");
}

// The kind code of a tab stop, its leader folded in.
SHORT wp_ami_tab_kind(const SOTABSTOP& t) {
    SHORT kind = t.kind == SOTAB_RIGHT ? 3 : t.kind == SOTAB_CENTER ? 2 : t.kind == SOTAB_DECIMAL ? 4 : 1;
    WORD lead = t.leader;
    if (lead == SOLEADER_UNDERLINE)
        kind = (SHORT)(kind - 0x4000);
    else if (lead == SOLEADER_HYPHENS)
        kind = (SHORT)(kind + (64 << 8));
    else if (lead != 0 && lead != SOLEADER_NONE)
        kind = (SHORT)(kind - (128 << 8));
    return kind;
}

// The paragraph prologue: indents, tab stops, alignment, spacing, font and the attributes on.
void wp_ami_prologue(WPWALK* w) {
    if (!w->para_start) return;
    w->para_start = FALSE;
    auto pos = [](LONG v) { return (long)(v < 0 ? 0 : v); };
    wp_outf(w, "<:I0,%li,%li,%li>", pos(w->first), pos(w->left), pos(w->right));
    wp_outs(w, "<:R");
    WORD stops = 0;
    for (WORD i = 0; i < w->tab_count; ++i) stops += w->tabs[i].pos > 0 ? 1 : 0;
    if (w->tab_count) {
        wp_outf(w, "1,%u,", (unsigned)stops);
        for (WORD i = 0; i < w->tab_count; ++i)
            if (w->tabs[i].pos > 0)
                wp_outf(w, "%i,%li,", (int)wp_ami_tab_kind(w->tabs[i]), (long)w->tabs[i].pos);
    }
    wp_outs(w, ">");
    static const char* k_align[] = {"<+@>", "<+A>", "<+B>", "<+C>"};
    if (w->align >= SOALIGN_LEFT && w->align <= SOALIGN_JUSTIFY)
        wp_outs(w, k_align[w->align - SOALIGN_LEFT]);
    if (w->rule == SORULE_ATLEAST || w->rule == SORULE_EXACT)
        wp_outf(w, "<:S+%li>", (long)w->line);
    else
        wp_outs(w, "<:S+-1>");
    wp_ami_font(w);
    WORD on = w->attrs;
    w->written_attrs = 0;
    wp_ami_attrs_to(w, on);
}

void wp_ami_start(WPWALK* w) {
    wp_out(w, w->format == WPAMI_PROWRITE ? "\x01XXXX" : "\x01XX", w->format == WPAMI_PROWRITE ? 5 : 3);
}

void wp_ami_chars(WPWALK* w, BYTE c) {
    BOOL first = w->para_start;
    wp_ami_prologue(w);
    if (c == '<')
        wp_outs(w, "<<");
    else if (c == '>')
        wp_outs(w, "<;>");
    else if (c == '[')
        wp_outs(w, "<[>");
    else if (c == '@' && first)
        wp_outs(w, "@@");
    else if (c < 32)
        wp_outf(w, "<*%c>", c + 32);
    else if (c >= 128 && c < 192)
        wp_outf(w, "</%c>", c - 64);
    else if (c >= 192)
        wp_outf(w, "<\\%c>", c - 128);
    else
        wp_out(w, &c, 1);
}

// A paragraph's end: every attribute off, the font code closed, a blank line.
void wp_ami_para_end(WPWALK* w) {
    wp_ami_prologue(w);
    wp_ami_attrs_to(w, 0);
    wp_outs(w, "<:f>\r\n\r\n");
}

void wp_ami_token(WPWALK* w, BYTE code, LPCBYTE t) {
    switch (code) {
    case SOTOK_CHARATTR:
        if (!w->para_start) wp_ami_attrs_to(w, w->attrs);
        break;
    case SOTOK_CHARHEIGHT:
        if (!w->para_start) wp_ami_font(w);
        break;
    case SOTOK_CHARX:
        if (!(t[CHCHAR_FLAGS] & SOCF_HIDDEN)) wp_ami_chars(w, t[CHCHAR_VALUE]);
        break;
    case SOTOK_SPECIALCHAR: {
        if (t[CHCHAR_FLAGS] & SOCF_HIDDEN) break;
        BYTE type = t[CHCHAR_VALUE];
        if (type == SOCHAR_LINEBREAK) {
            wp_ami_para_end(w);
            w->para_start = TRUE;
            break;
        }
        const char* s = nullptr;
        switch (type) {
        case SOCHAR_TAB:
        case SOCHAR_CELLTAB: s = "\t"; break;
        case SOCHAR_HARDSPACE: s = "</`>"; break;
        case SOCHAR_HARDHYPHEN: s = "<*7>"; break;
        case SOCHAR_PAGENUMBER: s = "<:P10,0,>"; break;
        case SOCHAR_DATE: s = "<:Da>"; break;
        case SOCHAR_TIME: s = "<:b<* >>"; break;
        default: break;
        }
        if (s) {
            wp_ami_prologue(w);
            wp_outs(w, s);
        }
        break;
    }
    case SOTOK_BREAK:
        if (t[0] == SOBRK_PARA || t[0] == SOBRK_TABLEROW) {
            wp_ami_para_end(w);
        } else if (t[0] == SOBRK_TABLECELL) {
            wp_ami_prologue(w);
            wp_outs(w, "\t");
        }
        break;
    case SOTOK_TABLEBEGIN: w->status |= WPW_TABLES; break;
    default: break;
    }
}

// The end: attributes off, the closing codes, and the count filled into the header.
void wp_ami_finish(WPWALK* w) {
    wp_ami_attrs_to(w, 0);
    wp_outs(w, "<:f>\r\n>\r\n>\r\n");
    if (!w->out || (w->status & WPW_NOMEMORY)) return;
    DWORD n = w->len;
    if (w->format == WPAMI_PROWRITE)
        kv_put32(w->out + 1, n);
    else
        kv_put16(w->out + 1, n >= 0x10000 ? 0xFFFF : (WORD)n);
}

// ---- the tag family ----

// Brings the output's attributes to the state's, a tag per change.
void wp_tag_attrs_to(WPWALK* w, WORD attrs) {
    WORD was = w->written_attrs;
    auto changed = [&](WORD bit) { return ((attrs ^ was) & bit) != 0; };
    if (changed(WPA_BOLD)) wp_outs(w, (attrs & WPA_BOLD) ? "<FW700>" : "<FW-1>");
    if (changed(WPA_ITALIC)) wp_outs(w, (attrs & WPA_ITALIC) ? "<IT2>" : "<IT0>");
    if (changed(WPA_UNDERLINE | WPA_DUNDERLINE)) {
        if (attrs & WPA_DUNDERLINE)
            wp_outs(w, "<UL3>");
        else if (attrs & WPA_UNDERLINE)
            wp_outs(w, "<UL2>");
        else
            wp_outs(w, "<UL0>");
    }
    if (changed(WPA_SUB)) wp_outs(w, (attrs & WPA_SUB) ? "<SS1>" : "<SS128>");
    if (changed(WPA_SUPER)) wp_outs(w, (attrs & WPA_SUPER) ? "<SS0>" : "<SS129>");
    w->written_attrs = attrs;
}

// The opening tags of a paragraph: alignment, the font name (WordStar for Windows only), the
// size and the attributes that changed.
void wp_tag_opening(WPWALK* w) {
    if (!w->para_start) return;
    w->para_start = FALSE;
    static const char* k_align[] = {"<AL0>", "<AL1>", "<AL3>", "<AL2>"};
    if (w->align >= SOALIGN_LEFT && w->align <= SOALIGN_JUSTIFY)
        wp_outs(w, k_align[w->align - SOALIGN_LEFT]);
    if (w->format == WPTAG_WSWIN) {
        char name[48];
        WORD family;
        wp_walk_font(w, name, sizeof name, &family);
        wp_outs(w, "<FN");
        wp_outs(w, name);
        wp_outs(w, ">");
    }
    wp_outf(w, "<PT%u>", (unsigned)(w->height * 5u));
    wp_tag_attrs_to(w, w->attrs);
}

void wp_tag_chars(WPWALK* w, BYTE c) {
    wp_tag_opening(w);
    if (c == '<')
        wp_outs(w, "<<");
    else
        wp_out(w, &c, 1);
}

void wp_tag_token(WPWALK* w, BYTE code, LPCBYTE t) {
    switch (code) {
    case SOTOK_CHARATTR:
        if (!w->para_start) wp_tag_attrs_to(w, w->attrs);
        break;
    case SOTOK_CHARHEIGHT:
        if (!w->para_start) wp_outf(w, "<PT%u>", (unsigned)(w->height * 5u));
        break;
    case SOTOK_CHARX:
        if (!(t[CHCHAR_FLAGS] & SOCF_HIDDEN)) wp_tag_chars(w, t[CHCHAR_VALUE]);
        break;
    case SOTOK_SPECIALCHAR: {
        if (t[CHCHAR_FLAGS] & SOCF_HIDDEN) break;
        const char* s = nullptr;
        switch (t[CHCHAR_VALUE]) {
        case SOCHAR_TAB:
        case SOCHAR_CELLTAB: s = "\t"; break;
        case SOCHAR_LINEBREAK: s = "\r\n\r\n"; break;
        case SOCHAR_HARDSPACE: s = "<FS2>"; break;
        case SOCHAR_HARDHYPHEN: s = "<BH>"; break;
        case SOCHAR_PAGENUMBER: s = "<ANPage;0>"; break;
        default: break;
        }
        if (s) {
            wp_tag_opening(w);
            wp_outs(w, s);
        }
        break;
    }
    case SOTOK_BREAK:
        if (t[0] == SOBRK_PARA || t[0] == SOBRK_TABLEROW) {
            wp_tag_opening(w);
            wp_outs(w, "\r\n\r\n");
        } else if (t[0] == SOBRK_TABLECELL) {
            wp_tag_opening(w);
            wp_outs(w, "\t");
        }
        break;
    default: break;
    }
}

void wp_tag_finish(WPWALK* w) {
    wp_tag_attrs_to(w, 0);
}

} // namespace

const WPWRITERPROCS wp_ami_writer = {wp_ami_start, wp_ami_token, wp_ami_chars, wp_ami_finish};
const WPWRITERPROCS wp_tag_writer = {nullptr, wp_tag_token, wp_tag_chars, wp_tag_finish};
