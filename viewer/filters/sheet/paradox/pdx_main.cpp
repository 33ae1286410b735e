// KS89PDX, the Paradox filter: its constants and id table, the open that reads the table's header,
// field descriptors and first block and names the memo file, and the section with its field
// information. The block chain is walked in pdx_chain.cpp, the records read in pdx_read.cpp.
#include "pdx_private.h"

namespace {

const VWIDENTRY k_ids[] = {{1206, VWCLASS_DATABASE, "Paradox Version 2/3"},
                           {1207, VWCLASS_DATABASE, "Paradox Version 3.5"},
                           {1217, VWCLASS_DATABASE, "Paradox Version 4"}};

// What a field of each type shows as: storage kind, display kind, flags, precision, alignment,
// and its display width before its name widens it (0: the field's size; 1: its size less the
// memo tail).
struct PdxKind {
    BYTE type;
    WORD storage, display;
    DWORD flags;
    WORD precision, align, width;
};
const PdxKind k_kinds[] = {
    {PDX_ALPHA, SOSTORE_TEXT, SODISP_GENERAL, 0, 0, SOCALIGN_LEFT, 0},
    {PDX_DATE, SOSTORE_LONG, SODISP_DATE, 0x00214100, 0x0688, SOCALIGN_LEFT, 14},
    {PDX_SHORT, SOSTORE_LONG, SODISP_GENERAL, 0, 2, SOCALIGN_RIGHT, 9},
    {PDX_MONEY, SOSTORE_DOUBLE, SODISP_FIXED, SOFMT_THOUSANDS, 2, SOCALIGN_RIGHT, 18},
    {PDX_NUMBER, SOSTORE_DOUBLE, SODISP_GENERAL, 0, 2, SOCALIGN_RIGHT, 15},
    {PDX_MEMO, SOSTORE_VARTEXT, SODISP_GENERAL, 0, 0, SOCALIGN_LEFT, 1},
    {PDX_FMEMO, SOSTORE_VARTEXT, SODISP_GENERAL, 0, 0, SOCALIGN_LEFT, 1},
    {PDX_BLOB, SOSTORE_TEXT, SODISP_GENERAL, 0, 20, SOCALIGN_LEFT, 1},
    {PDX_OLE, SOSTORE_TEXT, SODISP_GENERAL, 0, 20, SOCALIGN_LEFT, 1},
    {PDX_GRAPHIC, SOSTORE_TEXT, SODISP_GENERAL, 0, 20, SOCALIGN_LEFT, 1},
};
// A type without a row is shown empty.
const PdxKind k_other = {0, SOSTORE_EMPTY, SODISP_GENERAL, 0, 0, SOCALIGN_LEFT, 0};

const PdxKind* pdx_kind(BYTE type) {
    for (const PdxKind& k : k_kinds)
        if (k.type == type) return &k;
    return &k_other;
}

// The widest a memo and a BLOB field are shown.
#define PDX_MEMOWIDTH 30
#define PDX_BLOBWIDTH 20

// The display width of a field before its name: by type, never below 1.
WORD pdx_width(const PDXFIELD& f) {
    const PdxKind* k = pdx_kind(f.type);
    int w = k->width == 0 ? f.size : k->width == 1 ? f.size - PDX_MEMOTAIL : k->width;
    return (WORD)(w < 1 ? 1 : w);
}

// The width after the name widened it, capped for memos and BLOBs.
WORD pdx_width_named(const PDXFIELD& f, WORD name) {
    WORD w = f.width > name ? f.width : name;
    switch (f.type) {
    case PDX_MEMO:
    case PDX_FMEMO: return w > PDX_MEMOWIDTH ? PDX_MEMOWIDTH : w;
    case PDX_BLOB:
    case PDX_OLE:
    case PDX_GRAPHIC: return w > PDX_BLOBWIDTH ? PDX_BLOBWIDTH : w;
    default: return w;
    }
}

// Reads the next field name at the reader: up to its zero, never past the header; at most
// SO_NAMEMAX characters are kept. Answers its length.
WORD pdx_read_name(VWBUFREADER* r, const PDXSTATE* st, char* out) {
    WORD n = 0;
    while (VWIOBUFTELL(r) < st->headsize) {
        int c = VWIOGETC(r);
        if (c <= 0) break;
        if (n < SO_NAMEMAX) out[n++] = (char)c;
    }
    out[n] = 0;
    return n;
}

// Makes the memo file's name from the viewed file's: its last component, whose second-last
// character D becomes M (T.DB gives T.MB). FALSE when that component is too short or long, or
// its second-last character is no D.
BOOL pdx_memo_name(LPCSTR name, PDXSTATE* st) {
    LPCSTR bare = name ? name : "";
    for (LPCSTR p = bare; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') bare = p + 1;
    size_t n = strlen(bare);
    if (n < 2 || n >= PDX_NAMESIZE) return FALSE;
    char d = bare[n - 2];
    if (d != 'D' && d != 'd') return FALSE;
    memcpy(st->mbname, bare, n + 1);
    st->mbname[n - 2] = d == 'D' ? 'M' : 'm';
    return TRUE;
}

// Reads the header, the field descriptors and block 1. Refuses another id, a block or record size
// of 0, a record that does not fit a block, no field or more than 255, and fields whose sizes
// pass the record size; an encrypted table is refused as protected, and a memo-bearing table
// whose name cannot name its memo file as not of the format.
SHORT pdx_open(VWHFILE hFile, WORD id, LPCSTR name, VWFILTERINFO* info, void* state) {
    PDXSTATE* st = (PDXSTATE*)state;
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    if (!vw_open_id(id, info, VWCHARSET_PC) || !r) return VWERR_BADFORMAT;
    VWIOBUFSEEK(r, PDX_RECSIZE, IOSEEK_SET);
    st->recsize = vw_get16(r);
    st->headsize = vw_get16(r);
    VWIOGETC(r);
    st->blocksize = (DWORD)(VWIOGETC(r) & 0xFF) * 1024;
    DWORD count = vw_get32(r);
    VWIOBUFSEEK(r, PDX_FIELDS, IOSEEK_SET);
    WORD fields = vw_get16(r);
    VWIOBUFSEEK(r, PDX_VERSION, IOSEEK_SET);
    BOOL v9 = VWIOGETC(r) == PDX_V9;
    VWIOBUFSEEK(r, v9 ? PDX_CRYPT9 : PDX_CRYPT, IOSEEK_SET);
    BOOL encrypted = vw_get32(r) != 0;
    if (vw_ended(r) || st->blocksize == 0 || st->recsize == 0 ||
        st->recsize > st->blocksize - PDX_BLOCKHEAD || fields == 0 || fields > PDX_MAXFIELDS)
        return VWERR_BADFORMAT;
    st->fields = fields;

    VWIOBUFSEEK(r, v9 ? PDX_DESCS9 : PDX_DESCS, IOSEEK_SET);
    BOOL memo = FALSE;
    DWORD total = 0;
    for (WORD i = 0; i < fields; ++i) {
        PDXFIELD& f = st->field[i];
        f.type = (BYTE)VWIOGETC(r);
        f.size = (BYTE)VWIOGETC(r);
        f.width = pdx_width(f);
        total += f.size;
        if (f.type == PDX_MEMO || f.type == PDX_FMEMO) memo = TRUE;
    }
    if (vw_ended(r) || total > st->recsize) return VWERR_BADFORMAT;
    DWORD p = VWIOBUFTELL(r);
    WORD t = (WORD)vw_get32(r);
    WORD f0 = (WORD)vw_get32(r);
    // F0 - T taken as a signed difference: names before the pointers lie outside the header.
    long long names = (long long)p + 4 + 4 * (long long)fields + ((long)f0 - (long)t);
    st->names = names < 0 || names >= st->headsize ? st->headsize : (DWORD)names;

    // The blocks the file holds, the last perhaps in part, and the records they have room for.
    DWORD size = vw_file_size(r);
    DWORD room = (st->blocksize - PDX_BLOCKHEAD) / st->recsize;
    unsigned long long capacity = 0xFFFFFFFFull;
    if (size == VWREC_NONE) {
        st->blocks = 0xFFFF;
    } else {
        DWORD data = size > st->headsize ? size - st->headsize : 0;
        DWORD whole = data / st->blocksize, part = data % st->blocksize;
        st->blocks = whole + (part ? 1 : 0);
        if (st->blocks > 0xFFFF) st->blocks = 0xFFFF;
        capacity = (unsigned long long)whole * room;
        if (part > PDX_BLOCKHEAD) capacity += (part - PDX_BLOCKHEAD) / st->recsize;
    }
    st->count = count < capacity ? count : (DWORD)capacity;

    st->memo = FALSE;
    if (memo) {
        if (!pdx_memo_name(name, st)) return VWERR_BADFORMAT;
        VWBUFREADER* mb = pdx_open_memo(r, st);
        if (mb) {
            st->memo = TRUE;
            VWIOBUFCLOSECOMPANION(mb);
        }
    }
    if (encrypted) return VWERR_PROTECTED;
    if (!pdx_chain_init(st)) return VWERR_NOMEMORY;
    st->emitted = 0;
    st->in_sequence = FALSE;
    pdx_enter_block(r, st, 1);
    VWIOBUFSEEK(r, (LONG)st->next_record, IOSEEK_SET);
    return VWERR_OK;
}

// The one database section: its fields, then the date base of day 1 = 1 January of the year 1.
SHORT pdx_section(VWHFILE hFile, void* state) {
    PDXSTATE* st = (PDXSTATE*)state;
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    VWSOBLOCK* so = vw_so(state);
    DWORD back = VWIOBUFTELL(r);
    so_call<SO_PUTSECTIONTYPE>(so, SOSECT_DATABASE);
    so_call<SO_STARTFIELDINFO>(so);
    VWIOBUFSEEK(r, (LONG)st->names, IOSEEK_SET);
    for (WORD i = 0; i < st->fields; ++i) {
        PDXFIELD& d = st->field[i];
        const PdxKind* k = pdx_kind(d.type);
        SOFIELDREC f = {};
        f.wSize = SOFIELD_SIZE;
        WORD n = pdx_read_name(r, st, f.szName);
        d.width = pdx_width_named(d, n);
        f.dwWidth = d.width;
        f.wStorage = k->storage;
        f.wDisplay = k->display;
        f.dwFlags = k->flags;
        f.wPrecision = d.type == PDX_ALPHA ? d.size : k->precision;
        f.wAlign = k->align;
        so_call<SO_PUTFIELDINFO>(so, &f);
    }
    so_call<SO_ENDFIELDINFO>(so);
    so_call<SO_SETDATEBASE>(so, SODATEBASE_YEAR1, 0);
    VWIOBUFSEEK(r, (LONG)back, IOSEEK_SET);
    return 0;
}

} // namespace

// The buffered shell with the generic Tell and Seek, a record routine of its own, and the close
// that frees the table of the chain's blocks.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED | VWSHELL_CLOSEBLOCK,
    .wSaveSize = PDX_SAVESIZE,
    .wStateSize = sizeof(PDXSTATE),
    .wDynamicSize = 57,
    .wCloseBlock = offsetof(PDXSTATE, hOrder),
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Oct  6 1995",
    .pBuildTime = "14:32:10",
    .Open = pdx_open,
    .Section = pdx_section,
    .Read = pdx_read,
    .ReadRecord = pdx_read_record,
};

W16_MODULE_DEF = {.name = "KS89PDX", .ordinals = vw_shell_ordinals};
