// The harness's one case through a filter: the restart check over the file, and the global
// blocks counted before and after, so that a damaged file that leaks is caught as surely as one
// that crashes.
#include "kvharness.h"
#include <cstdio>
#include <w16/impl/kernel_impl.h>
#include "chdoc.h"

KvCaseResult kvharness_filter_case(const std::string& filter, const std::vector<BYTE>& file,
                                   WORD id) {
    KvCaseResult out;
    DWORD blocks = w16_global_count();
    WORD err = 0;
    ChRestartReport r = ch_restart_check([&] {
        ChDoc d = chdoc_open(filter, file, id);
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
    DWORD left = w16_global_count();
    if (left != blocks) {
        char buf[96];
        snprintf(buf, sizeof buf, "expected %u global blocks after the document, got %u",
                 (unsigned)blocks, (unsigned)left);
        out.end = KVCASE_FAULT;
        out.what = out.what.empty() ? buf : out.what + "; " + buf;
    }
    return out;
}

std::string kvharness_dos_path(const std::string& host) {
    return w16_host_to_dos(host);
}
