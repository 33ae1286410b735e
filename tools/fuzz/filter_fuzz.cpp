// libFuzzer driver of a filter, built once for every filter enrolled in the harness (the
// filter's host path in W16_FILTER_PATH). The input's first two bytes are the file-type id, low
// byte first, the rest is the file: it goes through the filter-access library and the chunker,
// every chunk is rebuilt from its saved state, and every member an archive lists is extracted
// into a scratch file. A case that neither makes a document nor ends in a refused open stops the
// run, so that libFuzzer keeps the input. The driver keeps the filter loaded for the whole run:
// libFuzzer's coverage counters of a library must stay mapped, and the filter-access library
// would otherwise unload the filter after every input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "fuzz_session.h"
#include "kvharness.h"
#include <kvbytes.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_session_begin();
    static const std::string filter = kvharness_dos_path(W16_FILTER_PATH);
    static const HINSTANCE kept = LoadLibrary(filter.c_str());
    if (kept < 32) abort();
    size_t head = size < 2 ? size : 2;
    WORD id = size >= 2 ? kv_get16(data) : 0;
    std::vector<BYTE> file(data + head, data + size);
    // At most 1,000 read-ahead steps: a few bytes can claim a grid of millions of empty cells,
    // read in full it takes minutes an input under the sanitizers and starves the search.
    KvCaseResult r = kvharness_filter_case(filter, file, id, {}, "", 1000);
    if (r.end == KVCASE_FAULT) {
        fprintf(stderr, "%s_fuzz: %s\n", W16_FILTER_NAME, r.what.c_str());
        abort();
    }
    return 0;
}
