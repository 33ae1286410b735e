// KS89RTF, the Rich Text Format filter: its constants and id table, opening a file (the rtf
// signature and the character-set word), the one text section, the state sent again at the
// start of every read, and the read loop that turns bytes into stream-output calls.
#include <cstring>
#include "rtf_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1028, VWCLASS_DOCUMENT, "Microsoft Rich Text Format"},
};

// The character attributes in the order they are sent: byte (0 A, 1 B), bit, attribute.
const struct {
    BYTE which, bit, number;
} k_attrs[] = {
    {0, RTFA_BOLD, SOATTR_BOLD},        {0, RTFA_ITALIC, SOATTR_ITALIC},
    {0, RTFA_UL, SOATTR_UNDERLINE},     {0, RTFA_ULW, SOATTR_WUNDERLINE},
    {0, RTFA_ULD, SOATTR_DOTUNDERLINE}, {0, RTFA_ULDB, SOATTR_DUNDERLINE},
    {1, RTFB_SCAPS, SOATTR_SMALLCAPS},  {0, RTFA_CAPS, SOATTR_CAPS},
    {1, RTFB_OUTLINE, SOATTR_OUTLINE},  {1, RTFB_SHADOW, SOATTR_SHADOW},
    {1, RTFB_SUB, SOATTR_SUBSCRIPT},    {1, RTFB_SUPER, SOATTR_SUPERSCRIPT},
    {1, RTFB_STRIKE, SOATTR_STRIKEOUT},
};

// Reads bytes up to and including the next one of value want; false at the end of the file.
bool rtf_skip_to(VWBUFREADER* r, int want) {
    for (;;) {
        int c = VWIOGETC(r);
        if (c < 0) return false;
        if (c == want) return true;
    }
}

// Checks the signature and takes the character set from the second control word.
SHORT rtf_open(VWHFILE hFile, WORD, LPCSTR, VWFILTERINFO* info, void* state) {
    RTFSTATE* st = (RTFSTATE*)state;
    memset(st, 0, sizeof *st);
    st->reader = (VWBUFREADER*)hFile;
    SHORT result = VWERR_FAIL;
    WORD charset = VWCHARSET_ANSI;
    if (st->reader && VWIOBUFSEEK(st->reader, 0, IOSEEK_SET) == 0 && rtf_skip_to(st->reader, '{') &&
        VWIOGETC(st->reader) == '\\') {
        rtf_tokenize(st);
        if (strcmp(st->word, "rtf") == 0 && rtf_skip_to(st->reader, '\\')) {
            rtf_tokenize(st);
            if (strcmp(st->word, "mac") == 0)
                charset = VWCHARSET_MAC;
            else if (strcmp(st->word, "pc") == 0)
                charset = VWCHARSET_PC;
            result = VWERR_OK;
        }
    }
    if (result == VWERR_OK) {
        if (info) {
            info->wClass = VWCLASS_DOCUMENT;
            info->wCharset = charset;
            lstrcpyn(info->szName, k_ids[0].szName, VWFILTERNAME_SIZE);
        }
        st->save.margin_left = 1800;
        st->save.margin_right = 10440;
        st->save.columns = 1;
        rtf_plain_level(&st->save.levels[0]);
        st->save.position = VWIOBUFTELL(st->reader);
    }
    return result;
}

// The file is one text section with its default name.
SHORT rtf_section(VWHFILE, void* state) {
    so_call<SO_PUTSECTIONTYPE>(vw_so(state), SOSECT_TEXT);
    return 0;
}

// Sends everything the current level holds, as a chunk that starts here needs it.
void rtf_emit_state(RTFSTATE* st, VWSOBLOCK* so) {
    RTFGROUPPROPS* p = rtf_level(st);
    so_call<SO_PUTMARGINS>(so, st->save.margin_left, st->save.margin_right);
    rtf_emit_indents(st, so);
    so_call<SO_PUTPARAALIGN>(so, p->align);
    rtf_emit_spacing(st, so);
    RTFGROUPPROPS none;
    memset(&none, 0, sizeof none);
    rtf_emit_attrs(so, &none, p);
    so_call<SO_PUTCHARHEIGHT>(so, p->size);
    so_call<SO_PUTCHARFONTBYID>(so, (DWORD)p->font);
}

// Reads until the chunk is full or the document ends.
SHORT rtf_read(VWHFILE hFile, void* state) {
    RTFSTATE* st = (RTFSTATE*)state;
    st->reader = (VWBUFREADER*)hFile;
    if (!st->reader) return -1;
    VWSOBLOCK* so = vw_so(st);
    st->tabs_changed = 1;
    st->tab_kind = SOTAB_LEFT;
    st->tab_leader = RTFLEADER_NONE;
    st->value = 0;
    rtf_emit_state(st, so);
    int r;
    do {
        r = rtf_handle_byte(st, so, VWIOGETC(st->reader));
    } while (r == RTF_GOON);
    return (SHORT)r;
}

} // namespace

// The level whose properties are in force.
RTFGROUPPROPS* rtf_level(RTFSTATE* st) {
    SHORT d = st->save.depth;
    if (d < 0) d = 0;
    if (d >= RTF_LEVELS) d = RTF_LEVELS - 1;
    return &st->save.levels[d];
}

// A level at its defaults, the character part as plain leaves it.
void rtf_plain_level(RTFGROUPPROPS* p) {
    memset(p, 0, sizeof *p);
    p->spacing = 240;
    p->align = SOALIGN_LEFT;
    p->size = 24;
}

// The indents of the current level. The first-line indent goes out measured from the margin, as
// the chunk format holds it, so an indented paragraph's first line is indented as well.
void rtf_emit_indents(RTFSTATE* st, VWSOBLOCK* so) {
    RTFGROUPPROPS* p = rtf_level(st);
    so_call<SO_PUTPARAINDENTS>(so, p->left, p->right, p->left + p->first);
}

// The line spacing and the space before and after of the current level.
void rtf_emit_spacing(RTFSTATE* st, VWSOBLOCK* so) {
    RTFGROUPPROPS* p = rtf_level(st);
    WORD mode = p->spacing >= 0 ? SORULE_AUTO : SORULE_EXACT;
    LONG value = p->spacing >= 0 ? p->spacing : -p->spacing;
    so_call<SO_PUTPARASPACING>(so, mode, value, (LONG)p->before, (LONG)p->after);
}

// Sends each attribute whose bit differs between two levels, with its new state.
void rtf_emit_attrs(VWSOBLOCK* so, const RTFGROUPPROPS* from, const RTFGROUPPROPS* to) {
    for (const auto& a : k_attrs) {
        BYTE was = a.which ? from->attr_b : from->attr_a;
        BYTE now = a.which ? to->attr_b : to->attr_a;
        if ((was ^ now) & a.bit)
            so_call<SO_PUTCHARATTR>(so, a.number, (now & a.bit) ? SOATTR_ON : SOATTR_OFF);
    }
}

// A row just ended and text follows: outside a table row the table is over.
void rtf_table_end_pending(RTFSTATE* st, VWSOBLOCK* so) {
    if (!(st->save.flags & RTFF_ROWENDED)) return;
    st->save.flags &= (BYTE)~RTFF_ROWENDED;
    if (!(st->save.flags & RTFF_INTABLE)) rtf_table_end(st, so);
}

// Ends the table that is open.
void rtf_table_end(RTFSTATE* st, VWSOBLOCK* so) {
    st->save.flags &= (BYTE)~RTFF_TABLEOPEN;
    so_call<SO_ENDTABLE>(so);
}

// The end of the document, by the end of the file or by the brace that closes it: a table still
// open there is ended before the end-of-file break, so that it never runs on past the text. -1.
int rtf_document_end(RTFSTATE* st, VWSOBLOCK* so) {
    rtf_table_end_pending(st, so);
    if (st->save.flags & RTFF_TABLEOPEN) rtf_table_end(st, so);
    so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
    return -1;
}

// One byte of the file, or a character the tokenizer answered: its output or its action.
int rtf_handle_byte(RTFSTATE* st, VWSOBLOCK* so, int c) {
    BOOL picture = (st->save.flags & RTFF_PICTURE) != 0;
    switch (c) {
    case -1: return rtf_document_end(st, so);
    case 0: return RTF_GOON;
    case 9:
        rtf_table_end_pending(st, so);
        so_call<SO_PUTSPECIALCHARX>(so, SOCHAR_TAB, SOCF_COUNT);
        return RTF_GOON;
    case 10:
    case 13:
        if (!picture) return RTF_GOON;
        rtf_picture_data(st);
        rtf_group_skip(st);
        return rtf_group_end(st, so);
    case '{': rtf_push(st); return RTF_GOON;
    case '}': return rtf_group_end(st, so);
    case '\\': {
        int answer = RTFCH_NONE;
        int r = rtf_control_word(st, so, &answer);
        if (r != RTF_GOON || answer == RTFCH_NONE) return r;
        if (answer == '}') return rtf_group_end(st, so);
        return rtf_handle_byte(st, so, answer);
    }
    case RTFCH_HARDSPACE:
        rtf_table_end_pending(st, so);
        so_call<SO_PUTSPECIALCHARX>(so, SOCHAR_HARDSPACE, SOCF_COUNT);
        return RTF_GOON;
    case RTFCH_NBHYPHEN:
        rtf_table_end_pending(st, so);
        so_call<SO_PUTSPECIALCHARX>(so, SOCHAR_HARDHYPHEN, SOCF_COUNT);
        return RTF_GOON;
    default: break;
    }
    // The data of a picture or object are no text; a literal character is one.
    if (picture) {
        rtf_picture_data(st);
        return RTF_GOON;
    }
    c &= 0xFF;
    rtf_table_end_pending(st, so);
    if (c == 255)
        so_call<SO_PUTCHARX>(so, 255, SOCF_COUNT);
    else
        so_call<SO_PUTCHAR>(so, (WORD)c);
    return RTF_GOON;
}

// The buffered shell with the generic Tell and Seek.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED,
    .wSaveSize = sizeof(RTFSAVE),
    .wStateSize = sizeof(RTFSTATE),
    .wDynamicSize = 1254,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Oct  6 1995",
    .pBuildTime = "14:41:44",
    .Open = rtf_open,
    .Section = rtf_section,
    .Read = rtf_read,
};

W16_MODULE_DEF = {.name = "KS89RTF", .ordinals = vw_shell_ordinals};
