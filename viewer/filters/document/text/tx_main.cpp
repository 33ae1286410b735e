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

// Checks nothing (every file is text), makes the reader and reports the character set: a
// byte-order mark decides for the Unicode ids, the id for the others.
SHORT tx_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, VWHPROC hProc) {
    TXSTATE* st = (TXSTATE*)vw_lock(hProc);
    if (!st) return VWERR_FAIL;
    st->unicode = 0;
    st->big_endian = 0;
    IOOBJ io = hFile ? tx_plain_object((IOOBJ)hFile) : nullptr;
    st->reader = io ? VWIOBUFOPEN(io) : nullptr;
    if (!st->reader) {
        vw_unlock(hProc);
        return VWERR_NOMEMORY;
    }
    VWIOBUFSEEK(st->reader, 0, IOSEEK_SET);
    if (info) {
        info->wCharset = VWCHARSET_PC;
        if (id == FIT_UNKNOWN || id == FIT_VIEWAS_UNICODE) {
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
            info->wCharset = st->unicode ? VWCHARSET_UNICODE : VWCHARSET_ANSI;
        } else if (id != FIT_VIEWAS_ASCII && id != FIT_VIEWAS_ASCII8) {
            info->wCharset = VWCHARSET_ANSI;
        }
    }
    st->position = VWIOBUFTELL(st->reader);
    st->last = 0;
    st->id = id;
    vw_unlock(hProc);
    return VWERR_OK;
}

// The file is one text section with its default name.
SHORT tx_section(VWHFILE, VWHPROC hProc) {
    BYTE* st = (BYTE*)vw_lock(hProc);
    if (!st) return 0;
    SOPutSectionType(vw_so(st), SOSECT_TEXT);
    vw_unlock(hProc);
    return 0;
}

// The save data takes the reader's position.
SHORT tx_tell(VWHFILE, VWHPROC hProc) {
    TXSTATE* st = (TXSTATE*)vw_lock(hProc);
    if (!st) return 0;
    if (st->reader) st->position = VWIOBUFTELL(st->reader);
    vw_unlock(hProc);
    return 0;
}

// The reader goes back to the position of the save data.
SHORT tx_seek(VWHFILE, VWHPROC hProc) {
    TXSTATE* st = (TXSTATE*)vw_lock(hProc);
    if (!st) return -1;
    SHORT r = st->reader ? VWIOBUFSEEK(st->reader, (LONG)st->position, IOSEEK_SET) : (SHORT)-1;
    vw_unlock(hProc);
    return r;
}

// Frees the reader; the object stays open for its owner.
SHORT tx_close(VWHFILE, VWHPROC hProc) {
    TXSTATE* st = (TXSTATE*)vw_lock(hProc);
    if (!st) return 0;
    if (st->reader) VWIOBUFCLOSE(st->reader);
    st->reader = nullptr;
    vw_unlock(hProc);
    return 0;
}

} // namespace

extern "C" const VWFILTERDEF vw_filter_def = {
    0, // pass-through shell: the filter makes its own reader
    TX_SAVESIZE,
    sizeof(TXSTATE),
    0,
    0,
    0,
    k_ids,
    sizeof k_ids / sizeof k_ids[0],
    "Apr 27 1995",
    "12:23:19",
    tx_open,
    tx_section,
    tx_read,
    tx_tell,
    tx_seek,
    tx_close,
    nullptr,
    nullptr,
};

W16_MODULE_DEF = {"KS89TEXT", vw_shell_ordinals, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
