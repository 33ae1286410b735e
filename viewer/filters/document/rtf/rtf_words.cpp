// The RTF tokenizer and the control words: a word and its parameter read after a backslash, the
// control symbols, and the table of the words the filter acts on, found by a hash built once, with
// the action of each.
#include <cstring>
#include "rtf_private.h"

namespace {

// The actions of the control words.
enum RtfAction : BYTE {
    A_BOLD,
    A_ITALIC,
    A_STRIKE,
    A_OUTLINE,
    A_SHADOW,
    A_SCAPS,
    A_CAPS,
    A_UL,
    A_ULDB,
    A_ULW,
    A_ULD,
    A_ULNONE,
    A_UP,
    A_DN,
    A_HIDDEN,
    A_PLAIN,
    A_FONT,
    A_SIZE,
    A_COLOUR,
    A_QL,
    A_QR,
    A_QC,
    A_QJ,
    A_LI,
    A_RI,
    A_FI,
    A_SB,
    A_SA,
    A_SL,
    A_PARD,
    A_PAR,
    A_LINE,
    A_TAB,
    A_PAGE,
    A_HYPHEN,
    A_CHPGN,
    A_CHDATE,
    A_CHTIME,
    A_QUOTE,
    A_DBLQUOTE,
    A_BULLET,
    A_ENDASH,
    A_EMDASH,
    A_TX,
    A_TQR,
    A_TQC,
    A_TQDEC,
    A_TLDOT,
    A_TLHYPH,
    A_TLUL,
    A_MARGL,
    A_MARGR,
    A_FONTTBL,
    A_SKIP,
    A_TROWD,
    A_TRQL,
    A_TRQR,
    A_TRQC,
    A_TRGAPH,
    A_TRRH,
    A_TRLEFT,
    A_CLBRDRL,
    A_CLBRDRR,
    A_CLBRDRT,
    A_CLBRDRB,
    A_CLMGF,
    A_CLMRG,
    A_BRDRS,
    A_BRDRDB,
    A_BRDRTH,
    A_BRDRSH,
    A_BRDRDOT,
    A_BRDRHAIR,
    A_BRDRW,
    A_CELLX,
    A_INTBL,
    A_CELL,
    A_ROW,
    A_COLS,
    A_SECTD,
    A_PICT,
    A_OBJECT,
    A_WMETAFILE,
    A_DIBITMAP,
    A_PICSCALEX,
    A_PICSCALEY,
    A_PICCROPL,
    A_PICCROPT,
    A_PICCROPR,
    A_PICCROPB,
    A_PICW,
    A_PICH,
    A_PICWGOAL,
    A_PICHGOAL,
    A_OBJW,
    A_OBJH,
    A_OBJDATA,
    A_RESULT,
    A_NOTHING,
};

struct RtfWord {
    char name[RTF_WORDMAX];
    BYTE action;
};

// The words, sorted by name (byte order); "styleshee" is stylesheet cut to nine letters.
const RtfWord k_words[] = {
    {"-", A_HYPHEN},
    {"b", A_BOLD},
    {"brdrcf", A_NOTHING},
    {"brdrdb", A_BRDRDB},
    {"brdrdot", A_BRDRDOT},
    {"brdrhair", A_BRDRHAIR},
    {"brdrs", A_BRDRS},
    {"brdrsh", A_BRDRSH},
    {"brdrth", A_BRDRTH},
    {"brdrw", A_BRDRW},
    {"bullet", A_BULLET},
    {"caps", A_CAPS},
    {"cell", A_CELL},
    {"cellx", A_CELLX},
    {"cf", A_COLOUR},
    {"chdate", A_CHDATE},
    {"chpgn", A_CHPGN},
    {"chtime", A_CHTIME},
    {"clbrdrb", A_CLBRDRB},
    {"clbrdrl", A_CLBRDRL},
    {"clbrdrr", A_CLBRDRR},
    {"clbrdrt", A_CLBRDRT},
    {"clmgf", A_CLMGF},
    {"clmrg", A_CLMRG},
    {"colortbl", A_SKIP},
    {"cols", A_COLS},
    {"column", A_PAGE},
    {"deftab", A_NOTHING},
    {"dibitmap", A_DIBITMAP},
    {"dn", A_DN},
    {"emdash", A_EMDASH},
    {"endash", A_ENDASH},
    {"f", A_FONT},
    {"fi", A_FI},
    {"fonttbl", A_FONTTBL},
    {"footer", A_SKIP},
    {"footerf", A_SKIP},
    {"footerl", A_SKIP},
    {"footerr", A_SKIP},
    {"footnote", A_SKIP},
    {"fs", A_SIZE},
    {"header", A_SKIP},
    {"headerf", A_SKIP},
    {"headerl", A_SKIP},
    {"headerr", A_SKIP},
    {"i", A_ITALIC},
    {"info", A_SKIP},
    {"intbl", A_INTBL},
    {"ldblquote", A_DBLQUOTE},
    {"li", A_LI},
    {"line", A_LINE},
    {"lquote", A_QUOTE},
    {"margl", A_MARGL},
    {"margr", A_MARGR},
    {"objdata", A_OBJDATA},
    {"object", A_OBJECT},
    {"objh", A_OBJH},
    {"objw", A_OBJW},
    {"outl", A_OUTLINE},
    {"page", A_PAGE},
    {"par", A_PAR},
    {"pard", A_PARD},
    {"picbmp", A_NOTHING},
    {"picbpp", A_OBJDATA},
    {"piccropb", A_PICCROPB},
    {"piccropl", A_PICCROPL},
    {"piccropr", A_PICCROPR},
    {"piccropt", A_PICCROPT},
    {"pich", A_PICH},
    {"pichgoal", A_PICHGOAL},
    {"pict", A_PICT},
    {"picw", A_PICW},
    {"picwgoal", A_PICWGOAL},
    {"picscalex", A_PICSCALEX},
    {"picscaley", A_PICSCALEY},
    {"plain", A_PLAIN},
    {"qc", A_QC},
    {"qj", A_QJ},
    {"ql", A_QL},
    {"qr", A_QR},
    {"rdblquote", A_DBLQUOTE},
    {"result", A_RESULT},
    {"ri", A_RI},
    {"row", A_ROW},
    {"rquote", A_QUOTE},
    {"s", A_NOTHING},
    {"sa", A_SA},
    {"sb", A_SB},
    {"scaps", A_SCAPS},
    {"sect", A_PAGE},
    {"sectd", A_SECTD},
    {"shad", A_SHADOW},
    {"sl", A_SL},
    {"strike", A_STRIKE},
    {"styleshee", A_SKIP},
    {"tab", A_TAB},
    {"tldot", A_TLDOT},
    {"tlhyph", A_TLHYPH},
    {"tlth", A_NOTHING},
    {"tlul", A_TLUL},
    {"tqc", A_TQC},
    {"tqdec", A_TQDEC},
    {"tqr", A_TQR},
    {"trgaph", A_TRGAPH},
    {"trleft", A_TRLEFT},
    {"trowd", A_TROWD},
    {"trqc", A_TRQC},
    {"trql", A_TRQL},
    {"trqr", A_TRQR},
    {"trrh", A_TRRH},
    {"tx", A_TX},
    {"ul", A_UL},
    {"uld", A_ULD},
    {"uldb", A_ULDB},
    {"ulnone", A_ULNONE},
    {"ulw", A_ULW},
    {"up", A_UP},
    {"v", A_HIDDEN},
    {"wmetafile", A_WMETAFILE},
};
const int k_word_count = sizeof k_words / sizeof k_words[0];

// The words by an open-addressing hash over their names, built once from the table: 256 slots
// (more than twice the words, so a probe run stays short), each the word's index + 1 or 0 where
// the slot is free. A word read from the document costs one hash and, mostly, one comparison.
constexpr unsigned k_hash_slots = 256;
static_assert(k_word_count * 2 <= (int)k_hash_slots, "the word hash wants room");

unsigned rtf_word_hash(const char* w) {
    unsigned h = 2166136261u;
    for (; *w; ++w) h = (h ^ (BYTE)*w) * 16777619u;
    return (h ^ (h >> 15)) & (k_hash_slots - 1);
}

struct RtfWordHash {
    BYTE slot[k_hash_slots];
    RtfWordHash() : slot() {
        for (int i = 0; i < k_word_count; ++i) {
            unsigned at = rtf_word_hash(k_words[i].name);
            while (slot[at]) at = (at + 1) & (k_hash_slots - 1);
            slot[at] = (BYTE)(i + 1);
        }
    }
};
const RtfWordHash k_word_hash;

// The action of a word, or -1 when the table has none.
int rtf_find_word(const char* w) {
    for (unsigned at = rtf_word_hash(w); k_word_hash.slot[at]; at = (at + 1) & (k_hash_slots - 1)) {
        const RtfWord& e = k_words[k_word_hash.slot[at] - 1];
        if (e.name[0] == w[0] && strcmp(w, e.name) == 0) return e.action;
    }
    return -1;
}

int rtf_hex_digit(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool rtf_letter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The parameter text as a number: its sign, then digits gathered in 16 bits.
LONG rtf_param_value(const char* p) {
    bool minus = *p == '-';
    if (minus) ++p;
    WORD v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) v = (WORD)(v * 10 + (*p - '0'));
    if (minus) v = (WORD)(0 - v);
    return (LONG)(SHORT)v;
}

// The two hexadecimal digits after \'; a byte that is no digit is given back.
int rtf_hex_escape(VWBUFREADER* r) {
    int v = 0;
    for (int i = 0; i < 2; ++i) {
        int c = VWIOGETC(r);
        int d = rtf_hex_digit(c);
        if (d < 0) {
            vw_unget(r, c);
            break;
        }
        v = v * 16 + d;
    }
    return v;
}

// A character-attribute toggle: off with the parameter 0, else on; sent when it changes.
void rtf_toggle(RTFSTATE* st, VWSOBLOCK* so, BYTE* bits, BYTE bit, WORD number) {
    bool off = strcmp(st->param, "0") == 0;
    if (off && (*bits & bit)) {
        *bits &= (BYTE)~bit;
        so_call<SO_PUTCHARATTR>(so, number, SOATTR_OFF);
    } else if (!off && !(*bits & bit)) {
        *bits |= bit;
        so_call<SO_PUTCHARATTR>(so, number, SOATTR_ON);
    }
}

// Switches off the underline kinds of a mask that are on.
void rtf_underlines_off(RTFGROUPPROPS* p, VWSOBLOCK* so, BYTE mask) {
    static const struct {
        BYTE bit;
        WORD number;
    } kinds[] = {{RTFA_UL, SOATTR_UNDERLINE},
                 {RTFA_ULW, SOATTR_WUNDERLINE},
                 {RTFA_ULD, SOATTR_DOTUNDERLINE},
                 {RTFA_ULDB, SOATTR_DUNDERLINE}};
    for (const auto& k : kinds)
        if ((mask & k.bit) && (p->attr_a & k.bit)) {
            p->attr_a &= (BYTE)~k.bit;
            so_call<SO_PUTCHARATTR>(so, k.number, SOATTR_OFF);
        }
}

// One underline kind on, the others off first.
void rtf_underline_kind(RTFGROUPPROPS* p, VWSOBLOCK* so, BYTE bit, WORD number) {
    if (p->attr_a & bit) return;
    rtf_underlines_off(p, so, (BYTE)((RTFA_UL | RTFA_ULW | RTFA_ULD | RTFA_ULDB) & ~bit));
    p->attr_a |= bit;
    so_call<SO_PUTCHARATTR>(so, number, SOATTR_ON);
}

// Superscript or subscript: on for a parameter other than 0.
void rtf_script(RTFSTATE* st, VWSOBLOCK* so, BYTE bit, WORD number) {
    RTFGROUPPROPS* p = rtf_level(st);
    if (st->value != 0 && !(p->attr_b & bit)) {
        p->attr_b |= bit;
        so_call<SO_PUTCHARATTR>(so, number, SOATTR_ON);
    } else if (st->value == 0 && (p->attr_b & bit)) {
        p->attr_b &= (BYTE)~bit;
        so_call<SO_PUTCHARATTR>(so, number, SOATTR_OFF);
    }
}

// Every attribute off, font 0 and size 24.
void rtf_plain(RTFSTATE* st, VWSOBLOCK* so) {
    RTFGROUPPROPS* p = rtf_level(st);
    RTFGROUPPROPS now = *p;
    now.attr_a = 0;
    now.attr_b &= (BYTE)~RTFB_PLAINMASK;
    rtf_emit_attrs(so, p, &now);
    p->attr_a = now.attr_a;
    p->attr_b = now.attr_b;
    p->colour = 0;
    if (p->font != 0) {
        p->font = 0;
        so_call<SO_PUTCHARFONTBYID>(so, (DWORD)0);
    }
    p->size = 24;
    so_call<SO_PUTCHARHEIGHT>(so, 24);
}

// A character height as the engine can draw it: 1 half point to the largest height.
WORD rtf_size(LONG v) {
    return (WORD)(v < 1 ? 1 : v > SO_MAXHEIGHT ? SO_MAXHEIGHT : v);
}

// Resets the paragraph properties that differ from the defaults.
void rtf_pard(RTFSTATE* st, VWSOBLOCK* so) {
    RTFGROUPPROPS* p = rtf_level(st);
    if (p->left || p->right || p->first) {
        p->left = p->right = p->first = 0;
        so_call<SO_PUTPARAINDENTS>(so, 0, 0, 0);
    }
    if (p->spacing != 240 || p->before || p->after) {
        p->spacing = 240;
        p->before = p->after = 0;
        so_call<SO_PUTPARASPACING>(so, SORULE_AUTO, 240, 0, 0);
    }
    if (p->tab_count) {
        p->tab_count = 0;
        st->tabs_changed = 0;
        so_call<SO_STARTTABSTOPS>(so);
        so_call<SO_ENDTABSTOPS>(so);
    }
    if (p->align != SOALIGN_LEFT) {
        p->align = SOALIGN_LEFT;
        so_call<SO_PUTPARAALIGN>(so, SOALIGN_LEFT);
    }
    st->save.flags &= (BYTE)~RTFF_INTABLE;
}

// The cell being defined, or null once the row holds all its cells.
RTFCELLDEF* rtf_cell_defined(RTFSTATE* st) {
    return st->save.cell_count < RTF_CELLS ? &st->save.cells[st->save.cell_count] : nullptr;
}

// A border style of the current side of the cell being defined.
void rtf_border(RTFSTATE* st, BYTE style) {
    RTFCELLDEF* c = rtf_cell_defined(st);
    if (!c) return;
    c->borders[st->save.border_side & 3].style = style;
    c->borders[st->save.border_side & 3].width = 15;
}

// A picture or object group starts.
void rtf_picture(RTFSTATE* st, WORD kind) {
    st->save.flags |= RTFF_PICTURE;
    st->save.object_level = (BYTE)(st->save.depth + st->save.overflow);
    st->save.pict_kind = kind;
    st->save.pict_w = st->save.pict_h = st->save.pict_goal_w = st->save.pict_goal_h = 1440;
    st->save.pict_data = 0;
    st->pict_scale_x = st->pict_scale_y = 100;
    for (LONG& c : st->pict_crop) c = 0;
}

// A break and what it tells the read: return when it answers 1.
int rtf_break(VWSOBLOCK* so, WORD kind) {
    return so_call<SO_PUTBREAK>(so, kind, 0) == 1 ? 0 : RTF_GOON;
}

// A paragraph ends: the table whose row ended is over, the changed tab stops go with it.
int rtf_paragraph_end(RTFSTATE* st, VWSOBLOCK* so) {
    rtf_table_end_pending(st, so);
    if (st->tabs_changed) rtf_send_tabs(st, so);
    return rtf_break(so, SOBRK_PARA);
}

} // namespace

// Reads a control word or symbol after its backslash: the word into st->word, its parameter
// into st->param and st->value, and the blank that ends it. Answers a character to handle as text
// (or "}" for a skipped destination whose group is to be closed), or RTFCH_NONE.
int rtf_tokenize(RTFSTATE* st) {
    VWBUFREADER* r = st->reader;
    st->word[0] = 0;
    st->param[0] = 0;
    int c = VWIOGETC(r);
    if (rtf_letter(c)) {
        int n = 0, np = 0;
        while (rtf_letter(c)) {
            if (n < RTF_WORDMAX - 1) st->word[n++] = (char)(c | 0x20);
            c = VWIOGETC(r);
        }
        st->word[n] = 0;
        if ((c >= '0' && c <= '9') || c == '-') {
            do {
                if (np < RTF_PARAMMAX - 1) st->param[np++] = (char)c;
                c = VWIOGETC(r);
            } while (c >= '0' && c <= '9');
            st->param[np] = 0;
            st->value = rtf_param_value(st->param);
        }
        // A blank ends the word and belongs to it; any other byte that ends it (a letter after
        // the parameter included) is the next byte of the text, as every RTF reader takes it.
        if (c != ' ') vw_unget(r, c);
        return RTFCH_NONE;
    }
    switch (c) {
    case 13:
    case 10: strcpy(st->word, "par"); return RTFCH_NONE;
    case '-': strcpy(st->word, "-"); return RTFCH_NONE;
    case '\'': {
        strcpy(st->word, "'");
        int v = rtf_hex_escape(r);
        return v ? 0x200 | v : RTFCH_NONE;
    }
    case '~': return RTFCH_HARDSPACE;
    case '_': return RTFCH_NBHYPHEN;
    case '{':
    case '}':
    case '\\': return 0x200 | c;
    case '*': rtf_group_skip(st); return '}';
    case -1: return RTFCH_NONE;
    default: return RTFCH_NONE;
    }
}

// Reads a control word and carries out its action. Answers RTF_GOON, or what the read returns
// (0 when a break asked for it, -1 at the end of the document); *answer is the character the
// tokenizer gave, for the read loop to handle.
int rtf_control_word(RTFSTATE* st, VWSOBLOCK* so, int* answer) {
    *answer = rtf_tokenize(st);
    if (!st->word[0] || st->word[0] == '\'') return RTF_GOON;
    int action = rtf_find_word(st->word);
    if (action < 0) return RTF_GOON;
    RTFGROUPPROPS* p = rtf_level(st);
    LONG n = st->value;
    switch (action) {
    case A_BOLD: rtf_toggle(st, so, &p->attr_a, RTFA_BOLD, SOATTR_BOLD); break;
    case A_ITALIC: rtf_toggle(st, so, &p->attr_a, RTFA_ITALIC, SOATTR_ITALIC); break;
    case A_STRIKE: rtf_toggle(st, so, &p->attr_b, RTFB_STRIKE, SOATTR_STRIKEOUT); break;
    case A_OUTLINE: rtf_toggle(st, so, &p->attr_b, RTFB_OUTLINE, SOATTR_OUTLINE); break;
    case A_SHADOW: rtf_toggle(st, so, &p->attr_b, RTFB_SHADOW, SOATTR_SHADOW); break;
    case A_SCAPS: rtf_toggle(st, so, &p->attr_b, RTFB_SCAPS, SOATTR_SMALLCAPS); break;
    case A_CAPS: rtf_toggle(st, so, &p->attr_a, RTFA_CAPS, SOATTR_CAPS); break;
    case A_UL:
        if (strcmp(st->param, "0") == 0)
            rtf_underlines_off(p, so, RTFA_UL | RTFA_ULW | RTFA_ULD | RTFA_ULDB);
        else
            rtf_underline_kind(p, so, RTFA_UL, SOATTR_UNDERLINE);
        break;
    case A_ULDB: rtf_underline_kind(p, so, RTFA_ULDB, SOATTR_DUNDERLINE); break;
    case A_ULW: rtf_underline_kind(p, so, RTFA_ULW, SOATTR_WUNDERLINE); break;
    case A_ULD: rtf_underline_kind(p, so, RTFA_ULD, SOATTR_DOTUNDERLINE); break;
    case A_ULNONE: rtf_underlines_off(p, so, RTFA_UL | RTFA_ULW | RTFA_ULD | RTFA_ULDB); break;
    case A_UP: rtf_script(st, so, RTFB_SUPER, SOATTR_SUPERSCRIPT); break;
    case A_DN: rtf_script(st, so, RTFB_SUB, SOATTR_SUBSCRIPT); break;
    case A_HIDDEN:
        if (strcmp(st->param, "0") == 0)
            p->attr_a &= (BYTE)~RTFA_HIDDEN;
        else
            p->attr_a |= RTFA_HIDDEN;
        break;
    case A_PLAIN: rtf_plain(st, so); break;
    case A_FONT:
        if ((WORD)n != p->font) {
            p->font = (WORD)n;
            so_call<SO_PUTCHARFONTBYID>(so, (DWORD)p->font);
        }
        break;
    case A_SIZE:
        if (rtf_size(n) != p->size) {
            p->size = rtf_size(n);
            so_call<SO_PUTCHARHEIGHT>(so, p->size);
        }
        break;
    case A_COLOUR: p->colour = (WORD)n; break;
    case A_QL:
    case A_QR:
    case A_QC:
    case A_QJ:
        p->align = (BYTE)(SOALIGN_LEFT + (action - A_QL));
        so_call<SO_PUTPARAALIGN>(so, p->align);
        break;
    case A_LI:
    case A_RI:
    case A_FI:
        (action == A_LI ? p->left : action == A_RI ? p->right : p->first) = n;
        rtf_emit_indents(st, so);
        break;
    case A_SB:
    case A_SA:
    case A_SL:
        if (action == A_SL)
            p->spacing = n;
        else
            (action == A_SB ? p->before : p->after) = (WORD)n;
        rtf_emit_spacing(st, so);
        break;
    case A_PARD: rtf_pard(st, so); break;
    case A_PAR: return rtf_paragraph_end(st, so);
    case A_LINE:
    case A_TAB:
    case A_PAGE:
    case A_HYPHEN:
    case A_CHPGN:
    case A_CHDATE:
    case A_CHTIME: {
        static const WORD types[] = {SOCHAR_LINEBREAK, SOCHAR_TAB,        SOCHAR_PAGEBREAK,
                                     SOCHAR_HYPHEN,    SOCHAR_PAGENUMBER, SOCHAR_DATE,
                                     SOCHAR_TIME};
        rtf_table_end_pending(st, so);
        so_call<SO_PUTSPECIALCHARX>(so, types[action - A_LINE], SOCF_COUNT);
        break;
    }
    case A_QUOTE: so_call<SO_PUTCHAR>(so, 39); break;
    case A_DBLQUOTE: so_call<SO_PUTCHAR>(so, 34); break;
    case A_BULLET: so_call<SO_PUTCHAR>(so, 42); break;
    case A_ENDASH: so_call<SO_PUTCHAR>(so, 45); break;
    case A_EMDASH:
        so_call<SO_PUTCHAR>(so, 45);
        so_call<SO_PUTCHAR>(so, 45);
        break;
    case A_TX:
        if (p->tab_count < RTF_TABS) {
            st->tabs_changed = 1;
            p->tab_pos[p->tab_count] = n;
            p->tab_kind[p->tab_count] = (BYTE)((st->tab_kind & 0x3F) | (st->tab_leader << 6));
            ++p->tab_count;
        }
        st->tab_kind = SOTAB_LEFT;
        st->tab_leader = RTFLEADER_NONE;
        break;
    case A_TQR: st->tab_kind = SOTAB_RIGHT; break;
    case A_TQC: st->tab_kind = SOTAB_CENTER; break;
    case A_TQDEC: st->tab_kind = SOTAB_DECIMAL; break;
    case A_TLDOT: st->tab_leader = RTFLEADER_DOTS; break;
    case A_TLHYPH: st->tab_leader = RTFLEADER_HYPHENS; break;
    case A_TLUL: st->tab_leader = RTFLEADER_UNDERLINE; break;
    case A_MARGL:
    case A_MARGR:
        if (action == A_MARGL)
            st->save.margin_left = n;
        else
            st->save.margin_right = 12240 - n;
        so_call<SO_PUTMARGINS>(so, st->save.margin_left, st->save.margin_right);
        so_call<SO_PUTPARAINDENTS>(so, 0, 0, 0);
        break;
    case A_FONTTBL: rtf_font_table(st, so); return rtf_pop(st, so, FALSE);
    case A_SKIP: rtf_group_skip(st); return rtf_pop(st, so, FALSE);
    case A_TROWD:
        st->save.cell_count = st->save.cells_seen = 0;
        st->save.row_left = 0;
        st->save.border_side = 0;
        st->save.gap = 0;
        st->save.row_height = 0;
        st->save.row_align = SOALIGN_LEFT;
        st->save.row_defined = 1;
        rtf_fresh_cell(st, 0);
        break;
    case A_TRQL:
    case A_TRQR:
    case A_TRQC:
        st->save.row_align = (BYTE)(SOALIGN_LEFT + (action - A_TRQL));
        st->save.row_defined = 1;
        break;
    case A_TRGAPH:
    case A_TRRH:
        if (action == A_TRGAPH)
            st->save.gap = (WORD)n;
        else
            st->save.row_height = (SHORT)n;
        st->save.row_defined = 1;
        break;
    case A_TRLEFT:
        st->save.row_left = n < 0 ? 0 : n;
        st->save.row_defined = 1;
        break;
    case A_CLBRDRL:
    case A_CLBRDRR:
    case A_CLBRDRT:
    case A_CLBRDRB: st->save.border_side = (BYTE)(action - A_CLBRDRL); break;
    case A_CLMGF:
    case A_CLMRG:
        if (RTFCELLDEF* c = rtf_cell_defined(st))
            (action == A_CLMGF ? c->first_merged : c->merged) = 1;
        break;
    case A_BRDRS: rtf_border(st, SOBORDER_SINGLE); break;
    case A_BRDRDB: rtf_border(st, SOBORDER_DOUBLE); break;
    case A_BRDRTH: rtf_border(st, SOBORDER_THICK); break;
    case A_BRDRSH: rtf_border(st, SOBORDER_SHADOW); break;
    case A_BRDRDOT: rtf_border(st, SOBORDER_DOTTED); break;
    case A_BRDRHAIR: rtf_border(st, SOBORDER_HAIRLINE); break;
    case A_BRDRW:
        if (RTFCELLDEF* c = rtf_cell_defined(st))
            c->borders[st->save.border_side & 3].width = (BYTE)n;
        break;
    case A_CELLX:
        st->save.row_defined = 1;
        // A row keeps at most 50 cells: further edges are dropped, and no record is made
        // beyond the last one.
        if (st->save.cell_count < RTF_CELLS) {
            st->save.cells[st->save.cell_count].right = (WORD)n;
            ++st->save.cell_count;
            if (st->save.cell_count < RTF_CELLS) rtf_fresh_cell(st, st->save.cell_count);
        }
        break;
    case A_INTBL:
        if (st->save.cell_count == 0) break;
        p->left = p->right = 0;
        if (st->save.flags & RTFF_INTABLE) break;
        if (st->save.flags & RTFF_ROWENDED) {
            st->save.flags &= (BYTE)~RTFF_ROWENDED;
            break;
        }
        // A paragraph of a table that is open already joins it: a table begins once.
        if (!(st->save.flags & RTFF_TABLEOPEN)) so_call<SO_BEGINTABLE>(so);
        st->save.row_defined = 1;
        st->save.flags |= RTFF_INTABLE | RTFF_TABLEOPEN;
        break;
    case A_CELL:
        // Outside a table (its \intbl lost or never written) a cell or row end ends the paragraph,
        // as no cell can end where no table is.
        if (!(st->save.flags & RTFF_TABLEOPEN)) return rtf_paragraph_end(st, so);
        if (st->save.cells_seen < st->save.cell_count) ++st->save.cells_seen;
        if (st->save.cell_count) p->left = p->right = 0;
        if (st->tabs_changed) rtf_send_tabs(st, so);
        return rtf_break(so, SOBRK_TABLECELL);
    case A_ROW:
        if (!(st->save.flags & RTFF_TABLEOPEN)) return rtf_paragraph_end(st, so);
        if (st->save.row_defined) {
            st->save.row_defined = 0;
            rtf_row_format(st, so);
        }
        st->save.cells_seen = 0;
        st->save.flags |= RTFF_ROWENDED;
        return rtf_break(so, SOBRK_TABLEROW);
    case A_COLS: st->save.columns = (BYTE)n; break;
    case A_SECTD: st->save.columns = 1; break;
    case A_PICT: rtf_picture(st, 1); break;
    case A_OBJECT: rtf_picture(st, 3); break;
    case A_WMETAFILE:
        // A metafile inside an object's result has sizes of its own; inside a picture the sizes
        // may come before the kind.
        if (st->save.pict_kind != 1)
            st->save.pict_w = st->save.pict_h = st->save.pict_goal_w = st->save.pict_goal_h = 1440;
        st->save.pict_kind = 2;
        break;
    case A_DIBITMAP:
        if (st->save.pict_kind == 1) st->save.pict_kind = 4;
        break;
    case A_PICSCALEX: st->pict_scale_x = (WORD)(n > 0 && n <= 10000 ? n : 100); break;
    case A_PICSCALEY: st->pict_scale_y = (WORD)(n > 0 && n <= 10000 ? n : 100); break;
    case A_PICCROPL: st->pict_crop[0] = n; break;
    case A_PICCROPT: st->pict_crop[1] = n; break;
    case A_PICCROPR: st->pict_crop[2] = n; break;
    case A_PICCROPB: st->pict_crop[3] = n; break;
    case A_PICW: st->save.pict_w = st->save.pict_goal_w = (WORD)n; break;
    case A_PICH: st->save.pict_h = st->save.pict_goal_h = (WORD)n; break;
    case A_PICWGOAL: st->save.pict_goal_w = (WORD)n; break;
    case A_PICHGOAL: st->save.pict_goal_h = (WORD)n; break;
    case A_OBJW: st->save.pict_w = st->save.pict_goal_w = (WORD)n; break;
    case A_OBJH: st->save.pict_h = st->save.pict_goal_h = (WORD)n; break;
    case A_OBJDATA: rtf_skip_balanced(st); return rtf_group_end(st, so);
    case A_RESULT: st->save.flags &= (BYTE)~RTFF_PICTURE; break;
    default: break;
    }
    return RTF_GOON;
}
