// KSXOOB, a filter that exists only to prove the harness: it reads files of length-prefixed
// records after a "RECS" header and shows each record as a paragraph. It carries one fault on
// purpose: a record's length is trusted, so a last record that runs past the end of the file
// reads beyond the buffer holding it. The sanitizer, the fuzzer and the damaged-file sweep must
// each catch it. It is built into test-bin and never installed beside the real filters.
#include <cstring>
#include <kvfitype.h>
#include <vwshell.h>

namespace {

constexpr DWORD k_largest = 1u << 20; // bytes the filter reads in at most
const BYTE k_magic[4] = {'R', 'E', 'C', 'S'};

// The state: the position is the save data.
struct OBSTATE {
    DWORD position; // offset of the next record in data
    DWORD size;
    BYTE* data; // the whole file
};

const VWIDENTRY k_ids[] = {{4090, VWCLASS_DOCUMENT, "Harness records"}};

// Reads the whole file and checks its header.
SHORT ob_open(VWHFILE hFile, WORD, LPCSTR, VWFILTERINFO* info, VWHPROC hProc) {
    OBSTATE* st = (OBSTATE*)vw_lock(hProc);
    if (!st) return VWERR_FAIL;
    st->data = nullptr;
    st->size = 0;
    IOOBJ io = (IOOBJ)hFile;
    DWORD size = 0, got = 0;
    SHORT code = VWERR_BADFORMAT;
    if (io && io->GetInfo(io, 0, IOINFO_SIZE, &size) == 0 && size >= 4 && size <= k_largest) {
        st->data = new BYTE[size];
        io->Seek(io, IOSEEK_SET, 0);
        if (io->Read(io, st->data, size, &got) == 0 && got == size &&
            memcmp(st->data, k_magic, 4) == 0) {
            st->size = size;
            st->position = 4;
            code = VWERR_OK;
        } else {
            delete[] st->data;
            st->data = nullptr;
        }
    }
    if (info) info->wCharset = VWCHARSET_ANSI;
    vw_unlock(hProc);
    return code;
}

// One text section.
SHORT ob_section(VWHFILE, VWHPROC hProc) {
    BYTE* st = (BYTE*)vw_lock(hProc);
    if (!st) return 0;
    SOPutSectionType(vw_so(st), SOSECT_TEXT);
    vw_unlock(hProc);
    return 0;
}

// Emits records as paragraphs until the chunker says stop or the records end. The length byte
// is read only inside the file, but the record's bytes are not checked against its end: that is
// the fault the harness must find.
SHORT ob_read(VWHFILE, VWHPROC hProc) {
    OBSTATE* st = (OBSTATE*)vw_lock(hProc);
    if (!st) return 0;
    VWSOBLOCK* so = vw_so(st);
    for (;;) {
        if (!st->data || st->position >= st->size) {
            SOPutBreak(so, SOBRK_EOF);
            break;
        }
        BYTE len = st->data[st->position];
        for (DWORD i = 1; i <= len; ++i) {
            BYTE c = st->data[st->position + i];
            if (c >= 32 && c < 127) SOPutChar(so, c);
        }
        st->position += 1 + (DWORD)len;
        if (SOPutBreak(so, SOBRK_PARA) == 1) break;
    }
    vw_unlock(hProc);
    return 0;
}

// The position is always that of the next record: nothing to take or restore.
SHORT ob_keep(VWHFILE, VWHPROC) {
    return 0;
}

// Frees the file's bytes.
SHORT ob_close(VWHFILE, VWHPROC hProc) {
    OBSTATE* st = (OBSTATE*)vw_lock(hProc);
    if (!st) return 0;
    delete[] st->data;
    st->data = nullptr;
    vw_unlock(hProc);
    return 0;
}

} // namespace

extern "C" const VWFILTERDEF vw_filter_def = {
    0,
    4,
    sizeof(OBSTATE),
    0,
    0,
    0,
    k_ids,
    sizeof k_ids / sizeof k_ids[0],
    "Jan 01 1996",
    "00:00:00",
    ob_open,
    ob_section,
    ob_read,
    ob_keep,
    ob_keep,
    ob_close,
    nullptr,
    nullptr,
};

W16_MODULE_DEF = {"KSXOOB", vw_shell_ordinals, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
