// KS89WORK, the Works word-processor filter: its constants and id table, opening a document (the
// file itself, or the stream "MN0" of a compound file) and reading its fields, the one text
// section with its font table (the document's own, or the DOS font-name table), and closing.
#include <cstring>
#include <msdosfont.h>
#include "wk_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {1048, VWCLASS_DOCUMENT, "Microsoft Works 1.0"},
    {1049, VWCLASS_DOCUMENT, "Microsoft Works 2.0"},
    {1068, VWCLASS_DOCUMENT, "Microsoft Works (Windows)"},
    {1093, VWCLASS_DOCUMENT, "Microsoft Works (Windows) 3"},
    {1105, VWCLASS_DOCUMENT, "Microsoft Works (Windows) 4"},
};

// Document fields read by the opening (offsets in the document stream):
//   offset size meaning
//   0      2    0xFE06 marks version 3 (ids 1093 and 1105 only)
//   34     4    file position of the text
//   38     4    the end of the text plus 2
//   42     4    not read: Works readers take the text and the zones after it to end here
//   64     4    position of the first character property page, 68 2 the pages in bits 0-14
//                (bit 15 is set, since Works readers take a word here below 0x7FFF as a
//                footer's place)
//   70     4    position of the first paragraph property page, 82 2 the pages
//   94     4    position of the font table, 98 2 its size (Windows versions)
//   104    8    versions 0-2: words left margin, right margin, (skipped: the page height),
//                page width (100 and 102, not read, hold the top and bottom margins)
//   128    4    position of the object table, 132 2 its size (4-byte entries: an object's position)
//   156    16   version 3: word (non-zero: margins from the block), word, dword block position,
//                dword, word block size (46-byte entries after 4 bytes)
//   170    4    version 3: m; at m + 324 two dwords added to the text's start
#define WK_HEADER 174

SHORT wk_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    WKSTATE* st = (WKSTATE*)state;
    memset(st, 0, sizeof *st);
    IOOBJ io = (IOOBJ)hFile;
    if (!io) return VWERR_FAIL;
    if (io->GetInfo && io->GetInfo(io, 0, IOINFO_ISSTORAGE, nullptr) == IOERR_OK) {
        IOSPECNAMED spec = {io, "MN0"};
        IOOBJ stream = nullptr;
        if (!io->Open || io->Open(&stream, IOSPEC_SUBSTREAM, &spec, IOFLAG_READ) != IOERR_OK ||
            !stream)
            return VWERR_NOSTREAM;
        st->stream = stream;
        io = stream;
    }
    st->reader = VWIOBUFOPEN(io);
    if (!st->reader) {
        if (st->stream) st->stream->Close(st->stream);
        st->stream = nullptr;
        return VWERR_NOMEMORY;
    }
    BYTE h[WK_HEADER];
    VWIOBUFSEEK(st->reader, 0, IOSEEK_SET);
    DWORD got = vw_read_block(st->reader, h, WK_HEADER);
    memset(h + got, 0, WK_HEADER - got);
    DWORD size = vw_file_size(st->reader);
    st->size = size == VWREC_NONE ? 0x7FFFFFFFu : size;

    WORD row = 0;
    for (WORD i = 0; i < sizeof k_ids / sizeof k_ids[0]; ++i)
        if (k_ids[i].wId == id) row = i;
    WORD version = row <= 1 ? WK_DOS : row == 2 ? WK_WIN1 : WK_WIN3;
    if (version == WK_WIN3 && kv_get16(h) == 0xFE06) version = WK_WIN4;
    st->version = version;
    if (info) {
        info->wClass = VWCLASS_DOCUMENT;
        info->wCharset = version == WK_DOS ? VWCHARSET_PC : VWCHARSET_ANSI;
        LPCSTR name = version == WK_WIN4   ? k_ids[4].szName
                      : version == WK_WIN3 ? k_ids[3].szName
                                           : k_ids[row].szName;
        lstrcpyn(info->szName, name, VWFILTERNAME_SIZE);
    }

    // The text: from its position to the end the header gives, held to the stream.
    DWORD text = kv_get32(h + 34), end = kv_get32(h + 38);
    end = end >= 2 ? end - 2 : 0;
    if (version == WK_WIN4) {
        DWORD m = kv_get32(h + 170);
        if (m && m <= st->size && st->size - m >= 332) {
            VWIOBUFSEEK(st->reader, (LONG)(m + 324), IOSEEK_SET);
            DWORD a = vw_get32(st->reader), b = vw_get32(st->reader);
            unsigned long long moved = (unsigned long long)text + a + b;
            if (!vw_ended(st->reader) && moved < end) text = (DWORD)moved;
        }
    }
    if (end > st->size) end = st->size;
    if (text > end) text = end;
    st->text = text;
    st->eot = end;
    st->chp_at = kv_get32(h + 64);
    st->chp_pages = (WORD)(kv_get16(h + 68) & 0x7FFF);
    st->pap_at = kv_get32(h + 70);
    st->pap_pages = kv_get16(h + 82);
    st->fonts_at = kv_get32(h + 94);
    st->fonts_size = kv_get16(h + 98);
    st->objects_at = kv_get32(h + 128);
    st->objects = (WORD)(kv_get16(h + 132) / 4);

    // Margins: words at 104, or with version 3's block dwords from its position + 4.
    st->left = kv_get16(h + 104);
    st->right = kv_get16(h + 106);
    st->width = kv_get16(h + 110);
    if (version == WK_WIN4 && kv_get16(h + 156)) {
        DWORD at = kv_get32(h + 160);
        WORD bsize = kv_get16(h + 168);
        if (bsize >= 4 + 46 && at <= st->size && st->size - at >= 20) {
            VWIOBUFSEEK(st->reader, (LONG)(at + 4), IOSEEK_SET);
            DWORD left = vw_get32(st->reader), right = vw_get32(st->reader);
            vw_get32(st->reader);
            DWORD width = vw_get32(st->reader);
            if (!vw_ended(st->reader) && left <= 0xFFFF && right <= 0xFFFF && width <= 0xFFFF) {
                st->left = (LONG)left;
                st->right = (LONG)right;
                st->width = (LONG)width;
            }
        }
    }
    st->save.block = text;
    st->save.height = 24;
    // A bulleted first paragraph has its bullet pending from the start.
    wk_find_entry(st, TRUE, text);
    st->save.bullet = (st->save.para & WKP_BULLET) ? 1 : 0;
    return VWERR_OK;
}

// The family code of a font-table entry's pitch and family byte (its high four bits).
WORD wk_family(BYTE b) {
    switch (b >> 4) {
    case 0x2: return SOFAMILY_SWISS;
    case 0x3: return SOFAMILY_MODERN;
    case 0x4: return SOFAMILY_SCRIPT;
    case 0x5: return SOFAMILY_SYSTEM;
    case 0x6: return SOFAMILY_ANY;
    case 0x7: return SOFAMILY_DECORATIVE;
    default: return SOFAMILY_ROMAN;
    }
}

// The one text section and its font table: the Windows versions' own entries of {font id, pitch
// and family, name length n, n name bytes} until the table's byte count is used up, or the DOS
// font-name table.
SHORT wk_section(VWHFILE, void* state) {
    WKSTATE* st = (WKSTATE*)state;
    VWSOBLOCK* so = vw_so(st);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_TEXT);
    so_call<SO_STARTFONTTABLE>(so);
    if (st->version == WK_DOS) {
        for (DWORD i = 0; i < MSDOSFONT_COUNT; ++i)
            so_call<SO_PUTFONTTABLEENTRY>(so, i, MSDOSFONTS[i].family, MSDOSFONTS[i].name);
    } else {
        VWBUFREADER* r = st->reader;
        VWIOBUFSEEK(r, (LONG)(st->fonts_at > 0x7FFFFFFFu ? 0x7FFFFFFFu : st->fonts_at),
                    IOSEEK_SET);
        DWORD left = st->fonts_size;
        while (left >= 3) {
            int fid = VWIOGETC(r), pitch = VWIOGETC(r), n = VWIOGETC(r);
            if (n < 0 || (DWORD)n + 3 > left) break;
            left -= (DWORD)n + 3;
            char name[WK_NAMEMAX + 1];
            int kept = 0;
            for (int i = 0; i < n; ++i) {
                int c = VWIOGETC(r);
                if (c < 0) break;
                if (kept < WK_NAMEMAX) name[kept++] = (char)c;
            }
            if (vw_ended(r)) break;
            name[kept] = 0;
            so_call<SO_PUTFONTTABLEENTRY>(so, (DWORD)fid, wk_family((BYTE)pitch), (LPCSTR)name);
        }
    }
    so_call<SO_ENDFONTTABLE>(so);
    return 0;
}

// Releases the reader and, when the document was a compound file, its stream "MN0".
SHORT wk_close(VWHFILE, void* state) {
    WKSTATE* st = (WKSTATE*)state;
    if (st->reader) VWIOBUFCLOSE(st->reader);
    st->reader = nullptr;
    if (st->stream) st->stream->Close(st->stream);
    st->stream = nullptr;
    return 0;
}

} // namespace

extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_NOREADER,
    .wSaveSize = sizeof(WKSAVE),
    .wStateSize = sizeof(WKSTATE),
    .wDynamicSize = 384,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Oct  6 1995",
    .pBuildTime = "14:56:53",
    .Open = wk_open,
    .Section = wk_section,
    .Read = wk_read,
    .Tell = vw_tell_seek_nop,
    .Seek = vw_tell_seek_nop,
    .Close = wk_close,
};

W16_MODULE_DEF = {.name = "KS89WORK", .ordinals = vw_shell_ordinals};
