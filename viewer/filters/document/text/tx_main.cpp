// KS89TEXT, the plain-text filter: its constants, id table and state, and the open, section,
// tell, seek and close routines. The read loops are in tx_read.cpp.
#include "tx_private.h"

namespace {

const VWIDENTRY k_ids[] = {
    {4000, VWCLASS_DOCUMENT, "ASCII 7 bit"}, {4004, VWCLASS_DOCUMENT, "ASCII 8 bit"},
    {4002, VWCLASS_DOCUMENT, "ANSI 7 bit"},  {4005, VWCLASS_DOCUMENT, "ANSI 8 bit"},
    {4003, VWCLASS_DOCUMENT, "Unicode"},
};

// Chooses the object to read: the plain file under a compound file, else the object itself.
IOOBJ tx_plain_object(IOOBJ io) {
    IOOBJ base = nullptr;
    if (io->GetInfo(io, 0, IOINFO_ISSTORAGE, nullptr) == 0 &&
        io->GetInfo(io, 0, IOINFO_BASEOBJECT, &base) == 0 && base)
        return base;
    return io;
}

// Checks nothing (every file is text), makes the reader and reports the character set: a file
// that starts with a UTF-16 byte-order mark is read as UTF-16 under any id (the view window hands
// an unidentified file over as ANSI text), any other by its id.
SHORT tx_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void* state) {
    TXSTATE* st = (TXSTATE*)state;
    st->unicode = 0;
    st->big_endian = 0;
    IOOBJ io = hFile ? tx_plain_object((IOOBJ)hFile) : nullptr;
    st->reader = io ? VWIOBUFOPEN(io) : nullptr;
    if (!st->reader) return VWERR_NOMEMORY;
    VWIOBUFSEEK(st->reader, 0, IOSEEK_SET);
    if (info) {
        int a = VWIOGETC(st->reader);
        int b = VWIOGETC(st->reader);
        if (a == 0xFF && b == 0xFE) {
            st->unicode = 1;
        } else if (a == 0xFE && b == 0xFF) {
            st->unicode = 1;
            st->big_endian = 1;
        } else {
            VWIOBUFSEEK(st->reader, 0, IOSEEK_SET);
        }
        info->wCharset = VWCHARSET_PC;
        if (st->unicode)
            info->wCharset = VWCHARSET_UNICODE;
        else if (id != FIT_VIEWAS_ASCII && id != FIT_VIEWAS_ASCII8)
            info->wCharset = VWCHARSET_ANSI;
    }
    st->position = VWIOBUFTELL(st->reader);
    st->last = 0;
    st->chars = st->tabs = 0;
    st->id = id;
    return VWERR_OK;
}

// The file is one text section with its default name.
SHORT tx_section(VWHFILE, void* state) {
    so_call<SO_PUTSECTIONTYPE>(vw_so(state), SOSECT_TEXT);
    return 0;
}

// The save data takes the reader's position.
SHORT tx_tell(VWHFILE, void* state) {
    TXSTATE* st = (TXSTATE*)state;
    if (st->reader) st->position = VWIOBUFTELL(st->reader);
    return 0;
}

// The reader goes back to the position of the save data, where a stretch starts.
SHORT tx_seek(VWHFILE, void* state) {
    TXSTATE* st = (TXSTATE*)state;
    st->chars = st->tabs = 0;
    return st->reader ? VWIOBUFSEEK(st->reader, (LONG)st->position, IOSEEK_SET) : (SHORT)-1;
}

// Frees the reader; the object stays open for its owner.
SHORT tx_close(VWHFILE, void* state) {
    TXSTATE* st = (TXSTATE*)state;
    if (st->reader) VWIOBUFCLOSE(st->reader);
    st->reader = nullptr;
    return 0;
}

} // namespace

// The pass-through shell: the filter makes its own reader.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = 0,
    .wSaveSize = TX_SAVESIZE,
    .wStateSize = sizeof(TXSTATE),
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Apr 27 1995",
    .pBuildTime = "12:23:19",
    .Open = tx_open,
    .Section = tx_section,
    .Read = tx_read,
    .Tell = tx_tell,
    .Seek = tx_seek,
    .Close = tx_close,
};

W16_MODULE_DEF = {.name = "KS89TEXT", .ordinals = vw_shell_ordinals};
