// The harness's one case through a filter: the restart check over the file, and the global
// blocks counted before and after, so that a damaged file that leaks is caught as surely as one
// that crashes.
#include "kvharness.h"
#include <cstdio>
#include <w16/impl/kernel_impl.h>
#include "chdoc.h"

KvCaseResult kvharness_filter_case(const std::string& filter, const std::vector<BYTE>& file,
                                   WORD id, const std::vector<KvFile>& companions) {
    KvCaseResult out;
    DWORD blocks = w16_global_count();
    WORD err = 0;
    ChRestartReport r = ch_restart_check([&] {
        ChDoc d = chdoc_open(filter, file, id, companions);
        err = d.err;
        return d;
    });
    if (!r.opened) {
        out.end = KVCASE_ERROR;
        out.what = "open refused with error " + std::to_string(err);
    } else if (!r.ok) {
        out.what = r.failure;
    } else {
        out.end = KVCASE_PICTURE;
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
