// libFuzzer driver of the readers of OLE presentations: the first byte chooses the form (even:
// an OLE 2 presentation stream, odd: an OLE 1 object block), the rest are its bytes. A picture
// found must lie within them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <kvolepres.h>

namespace {

struct FuzzBytes {
    const uint8_t* p;
    size_t n;
};

BOOL fuzz_read(void* ctx, DWORD offset, LPBYTE buf, DWORD count) {
    const FuzzBytes* b = (const FuzzBytes*)ctx;
    if (offset > b->n || count > b->n - offset) return FALSE;
    memcpy(buf, b->p + offset, count);
    return TRUE;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20) return 0;
    FuzzBytes b{data + 1, size - 1};
    OLEPRESINFO info{};
    BOOL found = (data[0] & 1) ? ole1_pres_block(fuzz_read, &b, (DWORD)b.n, &info)
                               : ole_pres_stream(fuzz_read, &b, (DWORD)b.n, &info);
    if (found && (info.length == 0 || info.offset > b.n || info.length > b.n - info.offset ||
                  (info.form != OLEPRES_METAFILE && info.form != OLEPRES_DIB)))
        abort();
    return 0;
}
