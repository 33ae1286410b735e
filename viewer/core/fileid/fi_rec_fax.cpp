// Recognizer of CCITT group 3 fax files: two end-of-line codes followed by a full white line in
// the first 2,048 bytes, read raw from the object beside the identification reader.
#include "fi_ident.h"

namespace {

// End-of-line code, white make-up code for 1,728 pixels, start of the white code for 0.
#define FAX_PATTERN 0x0014D9u
#define FAX_BITS 24

} // namespace

// Fax: the bytes read are bit-reversed and searched as one bit stream for two separate hits.
// Only the bytes the read delivered are searched: what a buffer held beyond them belongs to no
// file, and a short file must not match on it. The read stops at the reader's limit, where the
// object says the file ends.
FITYPEID fi_rec_fax(FIIDSTATE* st, FITYPEID) {
    IOOBJ io = st->reader->io;
    BYTE buf[VWBUF_SIZE];
    WORD want = st->reader->limit < sizeof buf ? (WORD)st->reader->limit : (WORD)sizeof buf;
    WORD got = 0;
    if (VWIOSEEK(io, 0, 0) != 0 || VWIOREAD(io, buf, want, &got) != 0) return 0;
    BYTE reverse[256];
    for (int i = 0; i < 256; ++i) {
        BYTE v = 0;
        for (int b = 0; b < 8; ++b)
            if (i & (1 << b)) v |= (BYTE)(0x80 >> b);
        reverse[i] = v;
    }
    DWORD window = 0;
    int bits = 0, hits = 0;
    for (WORD i = 0; i < got; ++i) {
        BYTE byte = reverse[buf[i]];
        for (int b = 7; b >= 0; --b) {
            window = ((window << 1) | ((byte >> b) & 1)) & 0xFFFFFFu;
            if (++bits < FAX_BITS || window != FAX_PATTERN) continue;
            if (++hits == 2) return 1505;
            bits = 0;
        }
    }
    return 0;
}
