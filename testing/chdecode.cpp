// Test and tool helper: decodes text chunks token by token into readable text.
#include "chdecode.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <kvbytes.h>
#include <kvchunk.h>

namespace {

// Appends a formatted token.
void fmt(ChText& out, const char* f, long a = 0, long b = 0, long c = 0) {
    constexpr size_t k_most = 96;
    int n = snprintf(out.room(k_most), k_most, f, a, b, c);
    if (n > 0) out.size += (size_t)n < k_most ? (size_t)n : k_most - 1;
}

// Appends the readable form of a token.
void token_text(ChText& out, BYTE code, const BYTE* d) {
    // The flags and value of the special and flagged characters, read for those only.
    auto flags = [&] { return d[CHCHAR_FLAGS]; };
    auto value = [&] { return d[CHCHAR_VALUE]; };
    switch (code) {
    case SOTOK_CHARATTR: return fmt(out, "{attr %ld %ld}", d[CHATTR_CODE], d[CHATTR_ON]);
    case SOTOK_SPECIALCHAR:
        if (flags() == SOCF_COUNT && value() == SOCHAR_TAB) return (void)out.append("{tab}");
        if (flags() == SOCF_COUNT && value() == SOCHAR_PAGEBREAK) return (void)out.append("{page}");
        if (flags() == SOCF_COUNT && value() == SOCHAR_NOANSI) return (void)out.append("{noansi}");
        return fmt(out, "{sp %ld/%ld}", value(), flags());
    case SOTOK_CHARHEIGHT: return fmt(out, "{h %ld}", kv_get16(d));
    case SOTOK_BREAK:
        if (d[0] == SOBRK_PARA) return (void)out.append("{p}\n");
        if (d[0] == SOBRK_EOF) return (void)out.append("{eof}");
        if (d[0] == SOBRK_TABLEROW) return (void)out.append("{row}\n");
        if (d[0] == SOBRK_TABLECELL) return (void)out.append("{cell}");
        return fmt(out, "{break %ld}", d[0]);
    case SOTOK_PARAALIGN: return fmt(out, "{align %ld}", kv_get16(d));
    case SOTOK_PARAINDENTS:
        return fmt(out, "{ind %ld %ld %ld}", (LONG)kv_get32(d + CHINDENT_LEFT),
                   (LONG)kv_get32(d + CHINDENT_RIGHT), (LONG)kv_get32(d + CHINDENT_FIRST));
    case SOTOK_MARGINS:
        return fmt(out, "{marg %ld %ld}", (LONG)kv_get32(d + CHMARGIN_LEFT),
                   (LONG)kv_get32(d + CHMARGIN_RIGHT));
    case SOTOK_CHARX: return fmt(out, "{x %02lX/%ld}", value(), flags());
    case SOTOK_TAGBEGIN: return fmt(out, "{tb %ld}", kv_get32(d));
    case SOTOK_TAGEND: return (void)out.append("{te}");
    case SOTOK_PARASPACING:
        return fmt(out, "{spc %ld %ld %ld}", kv_get16(d + CHSPACE_RULE),
                   (LONG)kv_get32(d + CHSPACE_VALUE), (LONG)kv_get32(d + CHSPACE_BEFORE));
    case SOTOK_FONTID: return fmt(out, "{font %ld}", kv_get32(d));
    case SOTOK_TABLEBEGIN: return fmt(out, "{table %ld}", kv_get32(d));
    case SOTOK_TABLEEND: return (void)out.append("{endtable}");
    case SOTOK_GRAPHICOBJECT: return fmt(out, "{obj %ld}", kv_get32(d));
    case SOTOK_GOTOPOSITION:
    case SOTOK_DRAWLINE:
        return fmt(out, code == SOTOK_GOTOPOSITION ? "{goto %ld %ld %ld}" : "{line %ld %ld %ld}",
                   kv_get16(d + SOPOSREC_KIND), kv_get32(d + SOPOSREC_X), kv_get32(d + SOPOSREC_Y));
    case SOTOK_BEGINTAG:
    case SOTOK_ENDTAG:
        return fmt(out, code == SOTOK_BEGINTAG ? "{tag %ld %ld}" : "{endtag %ld %ld}",
                   kv_get32(d + CHTAG_TYPE), kv_get32(d + CHTAG_ID));
    case SOTOK_LOCALSTRING: return fmt(out, "{loc %ld}", kv_get32(d));
    case SOTOK_ENDCHUNK: return (void)out.append("{end}");
    }
    out.append("{?}");
}

// Appends the tab-stop token: all empty stops shown as a count.
void tabs_text(ChText& out, const BYTE* d, WORD count) {
    fmt(out, "{tabs %ld", count);
    bool all_empty = true;
    for (WORD i = 0; i < count; ++i)
        all_empty = all_empty && so_get_tabstop(d + i * SOTABSTOP_SIZE).kind == SOTAB_EMPTY;
    if (all_empty) return (void)out.append(" empty}");
    for (WORD i = 0; i < count; ++i) {
        SOTABSTOP t = so_get_tabstop(d + i * SOTABSTOP_SIZE);
        if (t.kind == SOTAB_EMPTY) {
            out.append(" -");
            continue;
        }
        fmt(out, " %ld@%ld", t.kind, t.pos);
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
        int n = ch_token_data(code);
        if (n == CHTOK_UNKNOWN || code == SOTOK_RESERVED08 || code == SOTOK_RESERVED09)
            return fmt(out, "{unknown %02lX}", code);
        if (n == CHTOK_TABS) {
            if (i + ch_tabs_token_size(0) > size) return (void)out.append("{truncated}");
            WORD count = kv_get16(b + i + CHTABS_COUNT);
            if (i + ch_tabs_token_size(count) > size) return (void)out.append("{truncated}");
            tabs_text(out, b + i + ch_tabs_token_size(0), count);
            i += ch_tabs_token_size(count);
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
