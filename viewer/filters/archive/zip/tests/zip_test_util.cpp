// Helpers of the ZIP filter's tests: the list read back from archive chunks, and extraction
// through _CHDOFILTERSPECIAL into files on the session's drive.
#include "zip_test_util.h"
#include <gtest/gtest.h>
#include <kvcharc.h>
#include <kvhosttool.h>
#include <w16/impl/kernel_impl.h>
#include <cstdlib>
#include <filesystem>
#include <w16/impl/testapi.h>
#include "w16test.h"

std::string zip_filter() {
    return chdoc_bin_path("KS89ZIP.DLL");
}

std::vector<ZipEntry> zip_entries(ChDoc& d) {
    std::vector<ZipEntry> out;
    // The document is read to its end first, because the loop below takes the chunk count from
    // what has been read so far.
    chdoc_read_all(d);
    for (WORD c = 0; c < chdoc_chunks(d, 0); ++c) {
        std::vector<BYTE> b = chdoc_chunk(d, 0, c);
        CHCHUNKENTRY e = chdoc_entry(d, 0, c);
        CHARCRANGE r = ch_arc_range(&e);
        // A chunk shorter than the full chunk size is passed over, so the entry lookups below work
        // on a whole block.
        if (b.size() < CHARC_CHUNKSIZE) continue;
        for (WORD i = 0; i < r.count; ++i) {
            WORD start = 0, end = 0;
            ZipEntry z;
            if (!ch_arc_entry(b.data(), r.count, i, &start, &end)) {
                // A failed lookup still adds an entry, with the text under field id 0, so the
                // number of entries stays in step with the count the chunk claims.
                out.push_back({{0, "damaged"}});
                continue;
            }
            // A field is a two-byte id, a two-byte length n and n bytes of value, so a word field
            // takes 6 bytes in all. The position is a DWORD, so adding to it near the top of the
            // 16-bit range does not wrap.
            for (DWORD p = start; p + CHARC_FIELDHEAD <= end;) {
                WORD id = kv_get16(&b[p]), n = kv_get16(&b[p + 2]);
                const BYTE* v = &b[p + 4];
                // A number is turned into decimal only when both its id and its length fit; every
                // other field keeps its raw bytes, including a closing zero.
                if (n == 2 && (id == SOARC_METHOD || id == SOARC_DATE || id == SOARC_TIME ||
                               id == SOARC_MADEBY))
                    z[id] = std::to_string(kv_get16(v));
                else if (n == 4 && id == SOARC_SIZE)
                    z[id] = std::to_string(kv_get32(v));
                else
                    z[id] = std::string((const char*)v, n);
                p += CHARC_FIELDHEAD + n;
            }
            out.push_back(z);
        }
    }
    return out;
}
Listed zip_list(const std::vector<BYTE>& file, WORD id) {
    Listed l;
    ChDoc d = chdoc_open(zip_filter(), file, id);
    // The open code is copied out before the close, and the document is closed whether or not the
    // filter accepted the file.
    l.opened = d.chunker;
    l.result = (SHORT)d.result;
    if (d.chunker) l.entries = zip_entries(d);
    chdoc_close(d);
    return l;
}

namespace {

struct Progress {
    std::vector<DWORD>* seen;
    int cancel_at; // the call (from 0) that answers 1; -1 for none
};

WORD on_progress(void* context, DWORD percent) {
    Progress* p = (Progress*)context;
    p->seen->push_back(percent);
    // The call is counted before the comparison: with cancel_at 0 the first call makes the size 1,
    // and 1 > 0 answers stop. Later calls would go on answering stop.
    return p->cancel_at >= 0 && (int)p->seen->size() > p->cancel_at;
}

} // namespace

Extracted zip_extract(ChDoc& d, SHORT index, int cancel_at, long disk_room,
                      long fail_after) {
    Extracted x;
    // The counter gives each extraction in the process its own output file, so bytes left by an
    // earlier one cannot pass for a result.
    static int n = 0;
    std::string host = kvtool_dir("ZIPX") + "/OUT" + std::to_string(n++);
    std::string dos = w16_host_to_dos(host);
    HFILE f = _lcreat(dos.c_str(), 0);
    EXPECT_NE(f, HFILE_ERROR);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(VWEXTRACTREQ));
    VWEXTRACTREQ* req = (VWEXTRACTREQ*)GlobalLock(h);
    req->hFile = (DWORD)(WORD)f;
    req->index = index;
    GlobalUnlock(h);
    Progress p = {&x.progress, cancel_at};
    if (disk_room >= 0) {
        // Capacity is what the drive's regular files hold now plus the room asked for: 5000 bytes
        // in use and a room of 10000 give 15000. It is measured anew on each call because the
        // outputs of earlier extractions stay on the drive.
        unsigned long long used = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(w16test_root()))
            if (e.is_regular_file() && !e.is_symlink()) used += e.file_size();
        setenv("W16_DISKSIZE_C", std::to_string(used + (unsigned long long)disk_room).c_str(), 1);
    }
    // The failure is armed only after the request block and the output file exist, and disarmed
    // right after the call, so it strikes the extraction and not this helper.
    if (fail_after >= 0) w16_test_alloc_failure(fail_after);
    _CHDOFILTERSPECIAL((DWORD_PTR)h, (DWORD_PTR)&on_progress, (DWORD_PTR)&p,
                       (DWORD_PTR)&x.result, 0, d.hFile);
    if (fail_after >= 0) w16_test_alloc_failure(-1);
    unsetenv("W16_DISKSIZE_C");
    GlobalFree(h);
    // The file is closed before its bytes are read back through the host path.
    _lclose(f);
    x.bytes = kvtool_read(host);
    return x;
}

ZipOpened::ZipOpened(const std::vector<BYTE>& file, WORD id) {
    d = chdoc_open(zip_filter(), file, id);
    // A constructor cannot use the fatal ASSERT form, which returns from the function, so a
    // refused file is recorded here and the test runs on.
    EXPECT_TRUE(d.chunker);
    chdoc_read_all(d);
}

ZipOpened::~ZipOpened() {
    chdoc_close(d);
}
