// libFuzzer driver of the RTF filter: the input is an RTF file, opened through the filter-access
// library and the chunker as the viewer opens it, read to its end, and every chunk fetched again
// from its saved state after the cache let it go.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <w16/impl/kernel_impl.h>
#include "chdoc.h"
#include "fuzz_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_session_begin();
    static const std::string filter = w16_host_to_dos(W16_BIN_DIR "/KS89RTF.DLL");
    // One use of the filter held for the whole run keeps it mapped, and with it the coverage
    // counters libFuzzer registered for it, between the inputs that load and free it.
    static const HINSTANCE held = LoadLibrary(filter.c_str());
    (void)held;
    std::vector<BYTE> bytes(data, data + size);
    ChDoc d = chdoc_open(filter, bytes, 1028);
    // A file that starts with the signature and a character-set word is always a document.
    static const char k_sig[] = "{\\rtf1\\ansi ";
    if (size >= sizeof k_sig - 1 && memcmp(data, k_sig, sizeof k_sig - 1) == 0 && !d.chunker) {
        fprintf(stderr, "rtf_fuzz: a file with the signature was refused (%u)\n", d.err);
        abort();
    }
    if (d.chunker) {
        chdoc_read_all(d, 20000);
        for (WORD s = 0; s < chdoc_sections(d); ++s) {
            WORD n = chdoc_chunks(d, s);
            for (WORD c = n; c > 0; --c) chdoc_chunk(d, s, (WORD)(c - 1));
        }
    }
    chdoc_close(d);
    return 0;
}
