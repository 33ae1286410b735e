// KS89MSW, the Word for DOS and Windows Write filter: its constants and id table, opening a file
// (header, protection, the style sheet beside it), the one text section with its font table
// (Write's, Word 6's or the DOS font-name table), the summary, and closing.
#include <cstring>
#include <msdosfont.h>
#include "msw_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1000, VWCLASS_DOCUMENT, "Microsoft Word 4"},
    {1047, VWCLASS_DOCUMENT, "Windows Write"},
    {1001, VWCLASS_DOCUMENT, "Microsoft Word 5.x"},
    {1076, VWCLASS_DOCUMENT, "Microsoft Word 6.x"},
};

// A 16-bit or 32-bit header field.
WORD msw_w(const BYTE* h, int at) {
    return kv_get16(h + at);
}

// The style sheet beside the viewed file, by the last component of the name the document gives:
// a document never makes the viewer read a file elsewhere on the machine.
VWBUFREADER* msw_open_sheet(MSWSTATE* st) {
    LPCSTR bare = st->sheet_name;
    for (LPCSTR p = st->sheet_name; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') bare = p + 1;
    if (!bare[0] || strcmp(bare, ".") == 0 || strcmp(bare, "..") == 0) return VWIO_NOREADER;
    IOOBJ io = st->reader->io;
    if (!io || !io->Open) return VWIO_NOREADER;
    IOSPECNAMED spec{};
    spec.io = io;
    lstrcpyn(spec.name, bare, IOSPEC_MAXPATH);
    IOOBJ out = nullptr;
    if (io->Open(&out, IOSPEC_SIBLING, &spec, IOFLAG_READ) != 0 || !out) return VWIO_NOREADER;
    VWBUFREADER* r = VWIOBUFOPEN(out);
    if (!r) {
        out->Close(out);
        return VWIO_NOREADER;
    }
    return r;
}

// The style sheet's styles: its 32-byte entries name a style code each, and the runs of its
// property pages give each entry its character or paragraph block.
//   header: 14 end of text, 18 first paragraph page, 22 page after the paragraph pages
void msw_read_sheet(MSWSTATE* st) {
    VWBUFREADER* r = st->sheet;
    BYTE h[MSW_PAGE];
    VWIOBUFSEEK(r, 0, IOSEEK_SET);
    if (vw_read_block(r, h, MSW_PAGE) != MSW_PAGE) return;
    DWORD size = vw_file_size(r);
    DWORD eot = kv_get32(h + 14);
    if (size != VWREC_NONE && eot > size) eot = size;
    if (eot < MSW_PAGE) return;
    WORD pn_char = (WORD)((eot + 127) / MSW_PAGE), pn_para = msw_w(h, 18), pn_end = msw_w(h, 22);
    // Entry codes, by entry number.
    BYTE codes[256];
    memset(codes, 0xFF, sizeof codes);
    DWORD entries = (eot - MSW_PAGE) / 32;
    for (DWORD e = 0; e < entries && e < 256; ++e) {
        VWIOBUFSEEK(r, (LONG)(MSW_PAGE + e * 32), IOSEEK_SET);
        int c = VWIOGETC(r);
        if (c >= 0) codes[e] = (BYTE)(c & 0x7F);
    }
    for (WORD pn = pn_char; pn < pn_end && pn < pn_char + 64; ++pn) {
        BYTE page[MSW_PAGE];
        VWIOBUFSEEK(r, (LONG)pn * MSW_PAGE, IOSEEK_SET);
        if (vw_read_block(r, page, MSW_PAGE) != MSW_PAGE) break;
        BOOL para = pn >= pn_para;
        BYTE count = page[127] > MSW_RUNMAX ? MSW_RUNMAX : page[127];
        for (BYTE i = 0; i < count; ++i) {
            DWORD lim = kv_get32(page + 4 + 6 * i);
            WORD prop = kv_get16(page + 8 + 6 * i);
            if (prop == 0xFFFF || prop < 1 || prop > 122 || lim < MSW_PAGE) continue;
            DWORD e = (lim - MSW_PAGE) / 32;
            if (e == 0 || e > 256 || codes[e - 1] == 0xFF) continue;
            MSWSTYLE* s = &st->styles[codes[e - 1]];
            DWORD at = (DWORD)pn * MSW_PAGE + 4 + prop;
            if (para && !s->pap_at) s->pap_at = at;
            if (!para && !s->chp_at) s->chp_at = at;
        }
    }
}

SHORT msw_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    MSWSTATE* st = (MSWSTATE*)state;
    memset(st, 0, sizeof *st);
    st->reader = (VWBUFREADER*)hFile;
    st->sheet = VWIO_NOREADER;
    WORD variant = 0;
    for (WORD i = 0; i < 4; ++i)
        if (k_ids[i].wId == id) variant = i;
    st->variant = variant;
    if (info) {
        info->wClass = VWCLASS_DOCUMENT;
        if (k_ids[variant].wId == id)
            info->wCharset = variant == MSW_WRITE ? VWCHARSET_ANSI : VWCHARSET_PC;
        lstrcpyn(info->szName, k_ids[variant].szName, VWFILTERNAME_SIZE);
    }
    if (!st->reader) return VWERR_FAIL;
    BYTE h[MSW_PAGE];
    VWIOBUFSEEK(st->reader, 0, IOSEEK_SET);
    DWORD got = vw_read_block(st->reader, h, MSW_PAGE);
    memset(h + got, 0, MSW_PAGE - got);
    if (variant == MSW_WORD6 && msw_w(h, 12)) return VWERR_PROTECTED;
    DWORD size = vw_file_size(st->reader);
    st->eot = kv_get32(h + 14);
    // An end of text past the file is the file's end.
    if (size != VWREC_NONE && st->eot > size) st->eot = size;
    if (st->eot < MSW_PAGE) st->eot = MSW_PAGE;
    st->pn_para = msw_w(h, 18);
    WORD pn_ftn = msw_w(h, 20), pn_sep = msw_w(h, 22);
    st->pn_para_end = pn_ftn;
    for (int at = 22; at <= 28; at += 2)
        if (msw_w(h, at) > st->pn_para && msw_w(h, at) < st->pn_para_end)
            st->pn_para_end = msw_w(h, at);
    if (st->pn_para_end <= st->pn_para) st->pn_para_end = (WORD)(st->pn_para + 64);
    st->eot_main = st->eot;
    if (pn_ftn < pn_sep) {
        VWIOBUFSEEK(st->reader, (LONG)pn_ftn * MSW_PAGE + 8, IOSEEK_SET);
        DWORD m = vw_get32(st->reader) + 126;
        if (!vw_ended(st->reader) && m < st->eot && m >= MSW_PAGE) st->eot_main = m;
    }
    // The section table lies on its page unless the page is the page table's.
    WORD pn_setb = msw_w(h, 24);
    if (pn_setb != msw_w(h, 26)) {
        st->save.section_entry = (DWORD)pn_setb * MSW_PAGE + 4;
        st->section_last = (DWORD)pn_setb * MSW_PAGE + MSW_PAGE - 10;
    }
    st->pn_summary = msw_w(h, 28);
    memcpy(st->sheet_name, h + 30, 63);
    st->sheet_name[63] = 0;
    st->pages = msw_w(h, 96);
    st->pn_fonts = variant == MSW_WORD6 ? msw_w(h, 120) : msw_w(h, 28);
    st->font_choice = h[116];
    st->save.block = MSW_PAGE;
    st->row_align = 1;
    if (variant != MSW_WRITE) {
        st->sheet = msw_open_sheet(st);
        if (st->sheet != VWIO_NOREADER) msw_read_sheet(st);
    }
    return VWERR_OK;
}

// Write's own font table: a count, then entries of a size word, a family byte and the name; a
// size above 254 continues the table on the next page.
void msw_write_fonts(MSWSTATE* st, VWSOBLOCK* so) {
    VWBUFREADER* r = st->reader;
    VWIOBUFSEEK(r, (LONG)st->pn_fonts * MSW_PAGE, IOSEEK_SET);
    WORD count = vw_get16(r);
    for (WORD n = 0; n < count && n < 256 && !vw_ended(r); ++n) {
        WORD len = vw_get16(r);
        if (len > 254 && !vw_ended(r)) {
            DWORD at = VWIOBUFTELL(r);
            VWIOBUFSEEK(r, (LONG)((at + 127) / MSW_PAGE * MSW_PAGE), IOSEEK_SET);
            len = vw_get16(r);
        }
        if (len == 0 || len > 254 || vw_ended(r)) break;
        int family = VWIOGETC(r);
        char name[256];
        DWORD got = vw_read_block(r, name, (DWORD)(len - 1));
        name[got] = 0;
        if (family < 0) break;
        so_call<SO_PUTFONTTABLEENTRY>(so, (DWORD)n, (WORD)family, (LPCSTR)name);
    }
}

// Word 6's own font table: a count, a word skipped, then per entry a font id and its name up to
// a 0 or 255 byte (within 64 characters and the file): underscores become blanks, digits after
// the first character are dropped.
void msw_word6_fonts(MSWSTATE* st, VWSOBLOCK* so) {
    VWBUFREADER* r = st->reader;
    VWIOBUFSEEK(r, (LONG)(st->pn_fonts + 1) * MSW_PAGE + 2, IOSEEK_SET);
    WORD count = vw_get16(r);
    vw_get16(r);
    for (WORD n = 0; n < count && n < 256 && !vw_ended(r); ++n) {
        WORD fid = vw_get16(r);
        char name[65];
        int len = 0;
        for (int i = 0; i < 256; ++i) {
            int c = VWIOGETC(r);
            if (c <= 0 || c == 255) break;
            if (c == '_') c = ' ';
            if (c >= '0' && c <= '9' && len > 0) continue;
            if (len < 64) name[len++] = (char)c;
        }
        name[len] = 0;
        if (vw_ended(r)) break;
        so_call<SO_PUTFONTTABLEENTRY>(so, (DWORD)fid, (WORD)SOFAMILY_ANY, (LPCSTR)name);
    }
}

// The one text section and its font table.
SHORT msw_section(VWHFILE, void* state) {
    MSWSTATE* st = (MSWSTATE*)state;
    VWSOBLOCK* so = vw_so(st);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_TEXT);
    so_call<SO_STARTFONTTABLE>(so);
    BYTE c = st->font_choice;
    BOOL own = (st->variant == MSW_WRITE || st->variant == MSW_WORD6) &&
               (c == 0 || c == 4 || c == 7 || c == 9);
    if (own && st->variant == MSW_WRITE) {
        if (st->pn_fonts < st->pages) msw_write_fonts(st, so);
    } else if (own) {
        if (st->pn_summary && st->pn_fonts < st->pn_summary - 1) msw_word6_fonts(st, so);
    } else {
        for (DWORD i = 0; i < MSDOSFONT_COUNT; ++i)
            so_call<SO_PUTFONTTABLEENTRY>(so, i, MSDOSFONTS[i].family, MSDOSFONTS[i].name);
    }
    so_call<SO_ENDFONTTABLE>(so);
    st->save.summary_done = st->variant == MSW_WRITE ? 1 : 0;
    return 0;
}

// Closes the style sheet and frees the style block.
SHORT msw_close(VWHFILE, void* state) {
    MSWSTATE* st = (MSWSTATE*)state;
    if (st->sheet && st->sheet != VWIO_NOREADER) VWIOBUFCLOSECOMPANION(st->sheet);
    st->sheet = VWIO_NOREADER;
    vw_global_release(st->style_block, &st->style_alloc);
    return 0;
}

} // namespace

// A style's character or paragraph block from the style sheet, loaded on first use into the
// style block (which grows by 1024 bytes; a style slot keeps its block's place in it plus 1, so
// the block may move); FALSE when the style has none.
BOOL msw_style_block(MSWSTATE* st, BYTE code, BOOL para, MSWPROP* out) {
    code &= 0x7F;
    MSWSTYLE* s = &st->styles[code];
    MSWPROP** slot = para ? &s->pap : &s->chp;
    BYTE* loaded = para ? &s->pap_loaded : &s->chp_loaded;
    DWORD at = para ? s->pap_at : s->chp_at;
    if (!*loaded) {
        *loaded = 1;
        if (!at || st->sheet == VWIO_NOREADER) return FALSE;
        if (st->style_used + sizeof(MSWPROP) > st->style_size) {
            DWORD want = st->style_size + 1024 > sizeof(MSWPROP) * 4 ? st->style_size + 1024
                                                                     : sizeof(MSWPROP) * 4;
            if (st->style_alloc) {
                GlobalUnlock(st->style_block);
                HGLOBAL h = GlobalReAlloc(st->style_block, want, GMEM_MOVEABLE);
                if (!h) {
                    st->style_mem = (BYTE*)GlobalLock(st->style_block);
                    return FALSE;
                }
                st->style_block = h;
                st->style_mem = (BYTE*)GlobalLock(h);
            } else if (VWGLOBALALLOCLOCK(want, &st->style_block, (LPVOID*)&st->style_mem,
                                         &st->style_alloc)) {
                return FALSE;
            }
            st->style_size = want;
        }
        MSWPROP* p = (MSWPROP*)(st->style_mem + st->style_used);
        memset(p, 0, sizeof *p);
        VWBUFREADER* r = st->sheet;
        VWIOBUFSEEK(r, (LONG)at, IOSEEK_SET);
        int cch = VWIOGETC(r);
        DWORD room = MSW_PAGE - 1 - at % MSW_PAGE;
        if (cch < 0) return FALSE;
        if ((DWORD)cch > room) cch = (int)room;
        p->len = (WORD)vw_read_block(r, p->b, (DWORD)cch);
        *slot = (MSWPROP*)(uintptr_t)(st->style_used + 1);
        st->style_used += sizeof(MSWPROP);
    }
    if (!*slot) return FALSE;
    *out = *(MSWPROP*)(st->style_mem + ((uintptr_t)*slot - 1));
    return TRUE;
}

extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED,
    .wSaveSize = sizeof(MSWSAVE),
    .wStateSize = sizeof(MSWSTATE),
    .wDynamicSize = 256,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Oct  6 1995",
    .pBuildTime = "14:26:48",
    .Open = msw_open,
    .Section = msw_section,
    .Read = msw_read,
    .Tell = vw_tell_seek_nop,
    .Seek = vw_tell_seek_nop,
    .Close = msw_close,
};

W16_MODULE_DEF = {.name = "KS89MSW", .ordinals = vw_shell_ordinals};
