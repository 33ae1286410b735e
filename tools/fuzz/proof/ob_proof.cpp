// The sanitizer's proof: pushes the one input pattern behind the harness-only filter's fault (a
// last record whose length runs past the end of the file) through the real path. Under the
// sanitizer build the run must end in its report of a heap-buffer overflow in the filter's read.
#include <cstdio>
#include "fuzz_session.h"
#include "kvfixture.h"
#include "kvharness.h"

int main() {
    fuzz_session_begin();
    // "RECS", then a record of five bytes of which the file holds two.
    std::vector<BYTE> file = kvfixture_hex("52 45 43 53  05 61 62");
    fprintf(stderr, "ksxoob_proof: a record running past the end of the file\n");
    KvCaseResult r = kvharness_filter_case(kvharness_dos_path(W16_FILTER_PATH), file, 4090);
    fprintf(stderr, "ksxoob_proof: the case ended (%d) without a report\n", (int)r.end);
    return 1;
}
