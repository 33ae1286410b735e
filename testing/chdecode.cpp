// Test and tool helper: decodes text chunks token by token into readable text.
#include "chdecode.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <kvbytes.h>
#include <kvchunk.h>

namespace {

// Bytes after the token code, by code; -1 for an unknown code, -2 for the tab-stop token.
int token_size(BYTE code) {
    switch (code) {
    case SOTOK_CHARATTR:
    case SOTOK_SPECIALCHAR:
    case SOTOK_CHARHEIGHT:
    case SOTOK_PARAALIGN:
    case SOTOK_CHARX: return 2;
    case SOTOK_BREAK: return 1;
    case SOTOK_PARAINDENTS: return 12;
    case SOTOK_TABSTOPS: return -2;
    case SOTOK_MARGINS: return 8;
    case SOTOK_TAGBEGIN:
    case SOTOK_FONTID:
    case SOTOK_TABLEBEGIN:
    case SOTOK_GRAPHICOBJECT:
    case SOTOK_LOCALSTRING: return 4;
    case SOTOK_TAGEND:
    case SOTOK_TABLEEND:
    case SOTOK_ENDCHUNK: return 0;
    case SOTOK_PARASPACING: return 14;
    case SOTOK_GOTOPOSITION: return 12;
    case SOTOK_DRAWLINE: return 26;
    case SOTOK_BEGINTAG:
    case SOTOK_ENDTAG: return 8;
    default: return -1;
    }
}

// Appends a formatted token.
void fmt(ChText& out, const char* f, long a = 0, long b = 0, long c = 0) {
    constexpr size_t k_most = 96;
    int n = snprintf(out.room(k_most), k_most, f, a, b, c);
    if (n > 0) out.size += (size_t)n < k_most ? (size_t)n : k_most - 1;
}

// Appends the readable form of a token.
void token_text(ChText& out, BYTE code, const BYTE* d) {
    switch (code) {
    case SOTOK_CHARATTR: return fmt(out, "{attr %ld %ld}", d[0], d[1]);
    case SOTOK_SPECIALCHAR:
        if (d[1] == 1 && d[0] == 1) return (void)out.append("{tab}");
        if (d[1] == 4 && d[0] == 1) return (void)out.append("{page}");
        if (d[1] == 2 && d[0] == 1) return (void)out.append("{noansi}");
        return fmt(out, "{sp %ld/%ld}", d[1], d[0]);
    case SOTOK_CHARHEIGHT: return fmt(out, "{h %ld}", kv_get16(d));
    case SOTOK_BREAK:
        if (d[0] == 1) return (void)out.append("{p}\n");
        if (d[0] == 2) return (void)out.append("{eof}");
        if (d[0] == 0x13) return (void)out.append("{row}\n");
        if (d[0] == 0x14) return (void)out.append("{cell}");
        return fmt(out, "{break %ld}", d[0]);
    case SOTOK_PARAALIGN: return fmt(out, "{align %ld}", kv_get16(d));
    case SOTOK_PARAINDENTS:
        return fmt(out, "{ind %ld %ld %ld}", (LONG)kv_get32(d), (LONG)kv_get32(d + 4),
                   (LONG)kv_get32(d + 8));
    case SOTOK_MARGINS: return fmt(out, "{marg %ld %ld}", (LONG)kv_get32(d), (LONG)kv_get32(d + 4));
    case SOTOK_CHARX: return fmt(out, "{x %02lX/%ld}", d[1], d[0]);
    case SOTOK_TAGBEGIN: return fmt(out, "{tb %ld}", kv_get32(d));
    case SOTOK_TAGEND: return (void)out.append("{te}");
    case SOTOK_PARASPACING:
        return fmt(out, "{spc %ld %ld %ld}", kv_get16(d), (LONG)kv_get32(d + 2),
                   (LONG)kv_get32(d + 6));
    case SOTOK_FONTID: return fmt(out, "{font %ld}", kv_get32(d));
    case SOTOK_TABLEBEGIN: return fmt(out, "{table %ld}", kv_get32(d));
    case SOTOK_TABLEEND: return (void)out.append("{endtable}");
    case SOTOK_GRAPHICOBJECT: return fmt(out, "{obj %ld}", kv_get32(d));
    case SOTOK_GOTOPOSITION:
        return fmt(out, "{goto %ld %ld %ld}", kv_get16(d), kv_get32(d + 4), kv_get32(d + 8));
    case SOTOK_DRAWLINE:
        return fmt(out, "{line %ld %ld %ld}", kv_get16(d), kv_get32(d + 4), kv_get32(d + 8));
    case SOTOK_BEGINTAG: return fmt(out, "{tag %ld %ld}", kv_get32(d), kv_get32(d + 4));
    case SOTOK_ENDTAG: return fmt(out, "{endtag %ld %ld}", kv_get32(d), kv_get32(d + 4));
    case SOTOK_LOCALSTRING: return fmt(out, "{loc %ld}", kv_get32(d));
    case SOTOK_ENDCHUNK: return (void)out.append("{end}");
    }
    out.append("{?}");
}

// Appends the tab-stop token: all empty stops shown as a count.
void tabs_text(ChText& out, const BYTE* d, WORD count) {
    fmt(out, "{tabs %ld", count);
    bool all_empty = true;
    for (WORD i = 0; i < count; ++i) all_empty = all_empty && kv_get16(d + i * 10) == 5;
    if (all_empty) return (void)out.append(" empty}");
    for (WORD i = 0; i < count; ++i) {
        const BYTE* r = d + i * 10;
        if (kv_get16(r) == 5) {
            out.append(" -");
            continue;
        }
        fmt(out, " %ld@%ld", kv_get16(r), (LONG)kv_get32(r + 6));
    }
    out.append("}");
}

// Bytes shown as themselves: printable ASCII but the brace and the backslash.
struct PlainTable {
    bool plain[256];
    PlainTable() {
        for (int c = 0; c < 256; ++c) plain[c] = c >= 0x20 && c < 0x7F && c != '{' && c != '\\';
    }
};
const PlainTable k_plain;

// Copies the run of bytes shown as themselves from i to o and answers its end: eight bytes at a
// time (all eight stored, the count moving only past the plain ones), each test setting the high
// bit of a byte below 0x20, above 0x7E, a brace or a backslash. A borrow or carry only runs
// upward from a byte that is itself such a byte, so the lowest bit set marks the first one
// exactly. The last few bytes go one by one. o needs room for the run and 8 bytes more.
size_t plain_copy(const BYTE* b, size_t i, size_t size, char* o) {
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    for (; i + 8 <= size; i += 8, o += 8) {
        uint64_t x;
        memcpy(&x, b + i, 8);
        memcpy(o, &x, 8);
        uint64_t brace = x ^ (ones * '{'), slash = x ^ (ones * '\\');
        uint64_t odd = ((x - ones * 0x20) & ~x) | ((x + ones * 1) | x) | ((brace - ones) & ~brace) |
                       ((slash - ones) & ~slash);
        if (odd & highs) return i + (size_t)__builtin_ctzll(odd & highs) / 8;
    }
    while (i < size && k_plain.plain[b[i]]) *o++ = (char)b[i++];
    return i;
}

} // namespace

void chdecode_text_append(ChText& out, const BYTE* b, size_t size) {
    static const char hex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < size;) {
        size_t run = plain_copy(b, i, size, out.room(size - i + 8));
        if (run > i) {
            out.size += run - i;
            i = run;
            continue;
        }
        BYTE c = b[i];
        if (c != 0xFF) {
            char esc[4] = {'\\', 'x', hex[c >> 4], hex[c & 15]};
            out.append(esc, 4);
            ++i;
            continue;
        }
        if (i + 1 >= size) return (void)out.append("{truncated}");
        BYTE code = b[i + 1];
        int n = token_size(code);
        if (n == -1) return fmt(out, "{unknown %02lX}", code);
        if (n == -2) {
            if (i + 4 > size) return (void)out.append("{truncated}");
            WORD count = kv_get16(b + i + 2);
            if (i + 4 + count * 10u > size) return (void)out.append("{truncated}");
            tabs_text(out, b + i + 4, count);
            i += 4 + count * 10u;
            continue;
        }
        if (i + 2 + n > size) return (void)out.append("{truncated}");
        token_text(out, code, b + i + 2);
        if (code == SOTOK_ENDCHUNK) return;
        i += 2 + n;
    }
}

std::string chdecode_text(const BYTE* b, size_t size) {
    ChText out;
    chdecode_text_append(out, b, size);
    return std::string(out.data.get(), out.size);
}

void ChText::grow(size_t n) {
    size_t want = capacity * 2 > size + n ? capacity * 2 : size + n + 4096;
    std::unique_ptr<char[]> more(new char[want]);
    if (size) memcpy(more.get(), data.get(), size);
    data = std::move(more);
    capacity = want;
}
