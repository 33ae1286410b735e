// KSXOOB and KSXLEAK, filters that exist only to prove the harness: they read files of
// length-prefixed records after a "RECS" header and show each record as a paragraph. Each
// carries one fault on purpose. KSXOOB trusts a record's length, so a last record that runs past
// the end of the file reads beyond the buffer holding it: the sanitizer, the fuzzer and the
// damaged-file sweep must each catch it. KSXLEAK (built with OB_LEAK) reads records safely but
// also takes files headed "RECR", whose header it copies into a global block and a heap block
// that it never frees: the sweep's block count and the leak sanitizer must catch it. Both are
// built into test-bin and never installed beside the real filters.
#include <cstring>
#include <kvfitype.h>
#include <vwshell.h>

namespace {

constexpr DWORD k_largest = 1u << 20; // bytes the filter reads in at most
const BYTE k_magic[4] = {'R', 'E', 'C', 'S'};
const BYTE k_kept[4] = {'R', 'E', 'C', 'R'}; // the header whose copies KSXLEAK loses

#ifdef OB_LEAK
constexpr bool k_leak = true;
#define OB_MODULE "KSXLEAK"
#else
constexpr bool k_leak = false;
#define OB_MODULE "KSXOOB"
#endif

// The state: the position is the save data.
struct OBSTATE {
    DWORD position; // offset of the next record in data
    DWORD size;
    BYTE* data; // the whole file
};

const VWIDENTRY k_ids[] = {{4090, VWCLASS_DOCUMENT, "Harness records"}};

// KSXLEAK's fault: copies of the header, in a global block and on the heap, that nothing frees.
void ob_keep_header(const BYTE* header) {
    HGLOBAL h = GlobalAlloc(GHND, 4);
    if (BYTE* p = h ? (BYTE*)GlobalLock(h) : nullptr) {
        memcpy(p, header, 4);
        GlobalUnlock(h);
    }
    BYTE* volatile lost = new BYTE[4];
    memcpy(lost, header, 4);
}

// Reads the whole file and checks its header.
SHORT ob_open(VWHFILE hFile, WORD, LPCSTR, VWFILTERINFO* info, void* state) {
    OBSTATE* st = (OBSTATE*)state;
    st->data = nullptr;
    st->size = 0;
    IOOBJ io = (IOOBJ)hFile;
    DWORD size = 0, got = 0;
    SHORT code = VWERR_BADFORMAT;
    if (io && io->GetInfo(io, 0, IOINFO_SIZE, &size) == 0 && size >= 4 && size <= k_largest) {
        st->data = new BYTE[size];
        io->Seek(io, IOSEEK_SET, 0);
        bool read = io->Read(io, st->data, size, &got) == 0 && got == size;
        bool kept = read && k_leak && memcmp(st->data, k_kept, 4) == 0;
        if (read && (memcmp(st->data, k_magic, 4) == 0 || kept)) {
            st->size = size;
            st->position = 4;
            code = VWERR_OK;
            if (kept) ob_keep_header(st->data);
        } else {
            delete[] st->data;
            st->data = nullptr;
        }
    }
    if (info) info->wCharset = VWCHARSET_ANSI;
    return code;
}

// One text section.
SHORT ob_section(VWHFILE, void* state) {
    so_call<SO_PUTSECTIONTYPE>(vw_so(state), SOSECT_TEXT);
    return 0;
}

// Emits records as paragraphs until the chunker says stop or the records end. The length byte
// is read only inside the file; KSXOOB does not check the record's bytes against its end (the
// fault the harness must find), KSXLEAK cuts the last record at the end of the file.
SHORT ob_read(VWHFILE, void* state) {
    OBSTATE* st = (OBSTATE*)state;
    VWSOBLOCK* so = vw_so(st);
    for (;;) {
        if (!st->data || st->position >= st->size) {
            so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
            break;
        }
        DWORD len = st->data[st->position];
        if (k_leak && len > st->size - st->position - 1) len = st->size - st->position - 1;
        for (DWORD i = 1; i <= len; ++i) {
            BYTE c = st->data[st->position + i];
            if (c >= 32 && c < 127) so_call<SO_PUTCHAR>(so, c);
        }
        st->position += 1 + len;
        if (so_call<SO_PUTBREAK>(so, SOBRK_PARA, 0) == 1) break;
    }
    return 0;
}

// The position is always that of the next record: nothing to take or restore.
SHORT ob_keep(VWHFILE, void*) {
    return 0;
}

// Frees the file's bytes.
SHORT ob_close(VWHFILE, void* state) {
    OBSTATE* st = (OBSTATE*)state;
    delete[] st->data;
    st->data = nullptr;
    return 0;
}

} // namespace

// The pass-through shell.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = 0,
    .wSaveSize = 4,
    .wStateSize = sizeof(OBSTATE),
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = "Jan 01 1996",
    .pBuildTime = "00:00:00",
    .Open = ob_open,
    .Section = ob_section,
    .Read = ob_read,
    .Tell = ob_keep,
    .Seek = ob_keep,
    .Close = ob_close,
};

W16_MODULE_DEF = {.name = OB_MODULE, .ordinals = vw_shell_ordinals};
