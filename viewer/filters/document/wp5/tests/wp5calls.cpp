// The WordPerfect 5 filter's test helpers over the trace sink and libwpd's tools.
#include "wp5calls.h"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <kvmemio.h>
#include "w16test.h"

std::string wp5_filter() {
    return chdoc_bin_path("KS89WP5.DLL");
}

// The bytes reach the filter through a memory object opened read-only as a caller's object, so no
// document file is needed on disk.
Wp5Trace wp5_trace(const std::vector<BYTE>& file, WORD id) {
    IOOBJ io = nullptr;
    IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(file)), IOFLAG_READ);
    return sotrace_file(wp5_filter(), io, id);
}

// With body the call id SO_PUTPARAINDENTS is passed as the marker for the cut, otherwise 0.
std::string wp5_compact(const std::vector<SoCall>& calls, bool body) {
    return sotrace_compact(calls, body ? SO_PUTPARAINDENTS : 0);
}

// Leaves body at its default of true; to check the opening state, call wp5_compact with false on a
// trace.
std::string wp5_calls(const std::vector<BYTE>& file, WORD id) {
    return wp5_compact(wp5_trace(file, id).calls);
}

std::string wp5_text(const std::vector<BYTE>& file, WORD id) {
    return wpd_calls_text(wp5_trace(file, id).calls);
}

// Takes no id, so the trace runs with WP5_ID.
std::string wp5_attributed(const std::vector<BYTE>& file) {
    return wpd_calls_attributed(wp5_trace(file).calls);
}
