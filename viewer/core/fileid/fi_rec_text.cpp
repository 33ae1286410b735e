// Recognizers that scan text-like beginnings of a file: the DCA/FFT, Sprint and XyWrite code
// counts, HTML tags and the header of drawing-exchange text.
#include "fi_ident.h"

namespace {

// The two-letter XyWrite commands, each as the big-endian word of its letters.
const char k_xywrite[] = "ALBBBTCOCTDAECELFCFDFLFMFNFRFSIPJULBLDLLLMLSMDNBNJNSOFPAPGPLPNPSPTRF"
                         "RHRMRTSFSNSPSSTMTPTRTSUSNFDFUL";

bool fi_is_xywrite(LONG word) {
    for (DWORD i = 0; i + 1 < sizeof k_xywrite; i += 2)
        if (word == (((BYTE)k_xywrite[i] << 8) | (BYTE)k_xywrite[i + 1])) return true;
    return false;
}

// Tag names that mark an HTML file.
bool fi_is_html_tag(const char* name, int len) {
    static const char* const tags[] = {"html", "htmlplus", "head", "title"};
    for (const char* t : tags) {
        int i = 0;
        while (i < len && t[i] && t[i] == name[i]) ++i;
        if (i == len && !t[i]) return true;
    }
    return false;
}

// The seven characters of a DXF section line.
bool fi_is_section(const char* line) {
    static const char word[] = "SECTION";
    for (int i = 0; i < 7; ++i)
        if (line[i] != word[i]) return false;
    return true;
}

} // namespace

// DCA/FFT, Sprint and XyWrite: counts each format's control sequences in the first 4,096 bytes
// and answers the format whose count leads. Counts are 32-bit, so no count can wrap past the
// others however the bytes run.
FITYPEID fi_rec_dcafft(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    if (!fi_seek(r, 0)) return 0;
    DWORD f = 0, p = 0, x = 0;
    int b1 = -1, b2 = -1;
    for (int i = 0; i < 4096; ++i) {
        int c = VWIOGETC(r);
        if (c < 0) break;
        if (i == 0 && c == 0x2B) f = 30;
        if (c >= 0x10 && c <= 0xAD) {
            if (c == 0x52 && b1 == 0x0B && b2 == 0x0A) ++p;
        } else if ((c == 0x0A && b1 == 0x0D && b2 == 0x0E) ||
                   (c == 0x0F && b1 == 0x0A && b2 == 0x0D)) {
            ++p;
        } else if (c == 0xAE) {
            LONG w = fi_word_be(r);
            if (w < 0) break;
            if (fi_is_xywrite(w)) {
                ++x;
            } else if (VWIOBUFSEEK(r, -2, 1) != 0) {
                break;
            }
        } else if ((c == 0xD1 || c == 0xD2 || c == 0xD4) && b1 == 0x2B) {
            ++f;
        }
        b2 = b1;
        b1 = c;
    }
    if (f > 31 && f >= p && x <= f) return 1034;
    if (p > 2 && f <= p && x <= p) return 1022;
    if (x > 2 && f <= x && x >= p) return 1033;
    return 0;
}

// HTML: the first 160 bytes are white space and tags, one of them html, htmlplus, head or title.
FITYPEID fi_rec_html(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    if (!fi_seek(r, 0)) return 0;
    int budget = 160;
    while (budget-- > 0) {
        int c = VWIOGETC(r);
        if (c < 0) return 0;
        if (c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20) continue;
        if (c != 0x3C) return 0;
        char name[120];
        int len = 0;
        bool named = false;
        for (;;) {
            if (budget-- <= 0) return 0;
            int d = VWIOGETC(r);
            if (d < 0) return 0;
            if (!named && (d == 0x20 || d == 0x3E)) {
                if (fi_is_html_tag(name, len)) return 1101;
                named = true;
            } else if (!named) {
                if (len == (int)sizeof name) {
                    named = true;
                } else {
                    name[len++] = (char)((d >= 'A' && d <= 'Z') ? d - 'A' + 'a' : d);
                }
            }
            if (d == 0x3E) break;
        }
    }
    return 0;
}

// Drawing-exchange text: among its first four lines a line "0" and, later, a line "SECTION".
FITYPEID fi_rec_dxf(FIIDSTATE* st, FITYPEID) {
    VWBUFREADER* r = st->reader;
    if (!fi_seek(r, 0)) return 0;
    bool zero = false;
    for (int n = 0; n < 4; ++n) {
        int c = VWIOGETC(r);
        while (c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20) c = VWIOGETC(r);
        char line[128];
        int len = 0;
        while (c != 0x0A && c != 0x0D) {
            if (c < 0) return 0;
            if (len == 127) break;
            line[len++] = (char)c;
            c = VWIOGETC(r);
        }
        if (len == 1 && line[0] == '0') {
            zero = true;
        } else if (zero && len == 7 && fi_is_section(line)) {
            return 1544;
        }
    }
    return 0;
}
