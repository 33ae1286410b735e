// The harness's one case through a filter: the restart check over the file, and the global
// blocks counted before and after, so that a damaged file that leaks is caught as surely as one
// that crashes.
#include "kvharness.h"
#include <cstdio>
#include <w16/impl/kernel_impl.h>
#include <kvcharc.h>
#include "chdoc.h"
#include "kvfixture.h"

namespace {

// The members the document's archive sections list: the entries of their chunks.
DWORD kvharness_archive_entries(ChDoc& d) {
    DWORD n = 0;
    for (WORD s = 0; s < chdoc_sections(d); ++s) {
        CHSECTION* info = _CHLOCKSECTIONINFO(d.hFile, s);
        bool archive = info && info->wType == SOSECT_ARCHIVE;
        if (info) _CHUNLOCKSECTIONINFO(d.hFile, s);
        if (!archive) continue;
        for (WORD c = 0; c < chdoc_chunks(d, s); ++c) {
            CHCHUNKENTRY e = chdoc_entry(d, s, c);
            n += ch_arc_range(&e).count;
        }
    }
    return n;
}

WORD kvharness_progress(void*, DWORD) {
    return 0;
}

// Extracts every member an archive document lists, and the one past the last, through the
// chunker's special call into one scratch file: each must end in a result of the three, never
// in a crash, a hang or another answer.
void kvharness_extract_members(const std::string& filter, const std::vector<BYTE>& file, WORD id,
                               KvCaseResult* out) {
    ChDoc d = chdoc_open(filter, file, id);
    if (!d.chunker) return chdoc_close(d);
    chdoc_read_all(d);
    DWORD members = kvharness_archive_entries(d);
    const char* scratch = "C:\\KVHARNES.TMP";
    for (DWORD i = 0; members && i <= members && i < 0x7FFF; ++i) {
        HFILE f = _lcreat(scratch, 0);
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(VWEXTRACTREQ));
        VWEXTRACTREQ* req = h ? (VWEXTRACTREQ*)GlobalLock(h) : nullptr;
        WORD result = 0xFFFF;
        if (req && f != HFILE_ERROR) {
            req->hFile = (DWORD)(WORD)f;
            req->index = (SHORT)i;
            GlobalUnlock(h);
            _CHDOFILTERSPECIAL((DWORD_PTR)h, (DWORD_PTR)&kvharness_progress, 0,
                               (DWORD_PTR)&result, 0, d.hFile);
            if (result > VWEXTRACT_DAMAGED) {
                out->end = KVCASE_FAULT;
                out->what = "member " + std::to_string(i) + " extracted with result " +
                            std::to_string(result);
            }
        }
        if (h) GlobalFree(h);
        if (f != HFILE_ERROR) _lclose(f);
    }
    OFSTRUCT of;
    if (members) OpenFile(scratch, &of, OF_DELETE);
    chdoc_close(d);
}

} // namespace

KvCaseResult kvharness_filter_case(const std::string& filter, const std::vector<BYTE>& file,
                                   WORD id, const std::vector<KvFile>& companions,
                                   const std::string& name, int steps) {
    KvCaseResult out;
    DWORD blocks = w16_global_count();
    WORD err = 0;
    ChRestartReport r = ch_restart_check([&] {
        ChDoc d = chdoc_open(filter, file, id, companions, name);
        err = d.err;
        return d;
    }, steps);
    if (!r.opened) {
        out.end = KVCASE_ERROR;
        out.what = "open refused with error " + std::to_string(err);
    } else if (!r.ok) {
        out.what = r.failure;
    } else {
        out.end = KVCASE_PICTURE;
        kvharness_extract_members(filter, file, id, &out);
    }
    kvharness_check_blocks(&out, blocks, "the document");
    return out;
}

void kvharness_check_blocks(KvCaseResult* r, DWORD before, const char* after) {
    DWORD left = w16_global_count();
    if (left == before) return;
    char buf[128];
    snprintf(buf, sizeof buf, "expected %u global blocks after %s, got %u", (unsigned)before, after,
             (unsigned)left);
    r->end = KVCASE_FAULT;
    r->what = r->what.empty() ? buf : r->what + "; " + buf;
}

std::string kvharness_dos_path(const std::string& host) {
    return w16_host_to_dos(host);
}

KvFixtureEnds kvharness_fixture_ends(const std::string& filter,
                                     const std::vector<KvFixture>& fixtures) {
    KvFixtureEnds out;
    for (const KvFixture& f : fixtures) {
        KvCaseResult r = kvharness_filter_case(filter, f.bytes, f.id);
        out.pictures += r.end == KVCASE_PICTURE;
        out.errors += r.end == KVCASE_ERROR;
        if (r.end == KVCASE_FAULT) out.faults += f.name + ": " + r.what + "\n";
    }
    return out;
}
