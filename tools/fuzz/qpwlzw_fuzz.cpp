// libFuzzer driver of the LZW decoder of the Quattro Pro for Windows graphs: an input is the
// output size (16 bits, at most 9,000 bytes) and then the codes, which are copied into a block
// of exactly their length (and the output into one of exactly its size), so that a read or write
// past either is a finding. The expansion must keep within its output and must not end in the
// state of an unfinished stream when it reports the end code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <qpw_lzw.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QPWLZWAREA area;
    if (size < 2) return 0;
    DWORD cap = ((DWORD)data[0] | (DWORD)data[1] << 8) % 9001;
    size_t n = size - 2;
    BYTE* codes = (BYTE*)malloc(n ? n : 1);
    if (n) memcpy(codes, data + 2, n);
    BYTE* out = (BYTE*)malloc(cap ? cap : 1);
    int how = -1;
    DWORD got = qpw_lzw_expand(&area, codes, (DWORD)n, out, cap, &how);
    if (got > cap || how < QPWLZW_END || how > QPWLZW_DEEP) abort();
    // Every code takes at least 9 bits: an expansion of n bytes of codes outputs at most one
    // string a code, a string at most the stack's size.
    if (got > (DWORD)(n * 8 / 9 + 1) * QPW_LZWSTACK) abort();
    free(out);
    free(codes);
    return 0;
}
