// Test and tool helper: decodes text chunks token by token into readable text.
#include "chdecode.h"
#include <cstdio>
#include <cstring>
#include <kvchunk.h>

namespace {

DWORD rd32(const BYTE* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | (DWORD)p[3] << 24;
}
WORD rd16(const BYTE* p) {
    return (WORD)(p[0] | p[1] << 8);
}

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
void fmt(std::string& out, const char* f, long a = 0, long b = 0, long c = 0) {
    char buf[96];
    int n = snprintf(buf, sizeof buf, f, a, b, c);
    if (n > 0) out.append(buf, (size_t)n < sizeof buf ? (size_t)n : sizeof buf - 1);
}

// Appends the readable form of a token.
void token_text(std::string& out, BYTE code, const BYTE* d) {
    switch (code) {
    case SOTOK_CHARATTR: return fmt(out, "{attr %ld %ld}", d[0], d[1]);
    case SOTOK_SPECIALCHAR:
        if (d[1] == 1 && d[0] == 1) return (void)out.append("{tab}");
        if (d[1] == 4 && d[0] == 1) return (void)out.append("{page}");
        if (d[1] == 2 && d[0] == 1) return (void)out.append("{noansi}");
        return fmt(out, "{sp %ld/%ld}", d[1], d[0]);
    case SOTOK_CHARHEIGHT: return fmt(out, "{h %ld}", rd16(d));
    case SOTOK_BREAK:
        if (d[0] == 1) return (void)out.append("{p}\n");
        if (d[0] == 2) return (void)out.append("{eof}");
        if (d[0] == 0x13) return (void)out.append("{row}\n");
        if (d[0] == 0x14) return (void)out.append("{cell}");
        return fmt(out, "{break %ld}", d[0]);
    case SOTOK_PARAALIGN: return fmt(out, "{align %ld}", rd16(d));
    case SOTOK_PARAINDENTS:
        return fmt(out, "{ind %ld %ld %ld}", (LONG)rd32(d), (LONG)rd32(d + 4), (LONG)rd32(d + 8));
    case SOTOK_MARGINS: return fmt(out, "{marg %ld %ld}", (LONG)rd32(d), (LONG)rd32(d + 4));
    case SOTOK_CHARX: return fmt(out, "{x %02lX/%ld}", d[1], d[0]);
    case SOTOK_TAGBEGIN: return fmt(out, "{tb %ld}", rd32(d));
    case SOTOK_TAGEND: return (void)out.append("{te}");
    case SOTOK_PARASPACING:
        return fmt(out, "{spc %ld %ld %ld}", rd16(d), (LONG)rd32(d + 2), (LONG)rd32(d + 6));
    case SOTOK_FONTID: return fmt(out, "{font %ld}", rd32(d));
    case SOTOK_TABLEBEGIN: return fmt(out, "{table %ld}", rd32(d));
    case SOTOK_TABLEEND: return (void)out.append("{endtable}");
    case SOTOK_GRAPHICOBJECT: return fmt(out, "{obj %ld}", rd32(d));
    case SOTOK_GOTOPOSITION:
        return fmt(out, "{goto %ld %ld %ld}", rd16(d), rd32(d + 4), rd32(d + 8));
    case SOTOK_DRAWLINE: return fmt(out, "{line %ld %ld %ld}", rd16(d), rd32(d + 4), rd32(d + 8));
    case SOTOK_BEGINTAG: return fmt(out, "{tag %ld %ld}", rd32(d), rd32(d + 4));
    case SOTOK_ENDTAG: return fmt(out, "{endtag %ld %ld}", rd32(d), rd32(d + 4));
    case SOTOK_LOCALSTRING: return fmt(out, "{loc %ld}", rd32(d));
    case SOTOK_ENDCHUNK: return (void)out.append("{end}");
    }
    out.append("{?}");
}

// Appends the tab-stop token: all empty stops shown as a count.
void tabs_text(std::string& out, const BYTE* d, WORD count) {
    fmt(out, "{tabs %ld", count);
    bool all_empty = true;
    for (WORD i = 0; i < count; ++i) all_empty = all_empty && rd16(d + i * 10) == 5;
    if (all_empty) return (void)out.append(" empty}");
    for (WORD i = 0; i < count; ++i) {
        const BYTE* r = d + i * 10;
        if (rd16(r) == 5) {
            out.append(" -");
            continue;
        }
        fmt(out, " %ld@%ld", rd16(r), (LONG)rd32(r + 6));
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

} // namespace

void chdecode_text_append(std::string& out, const BYTE* b, size_t size) {
    static const char hex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < size;) {
        size_t run = i;
        while (run < size && k_plain.plain[b[run]]) ++run;
        if (run > i) {
            out.append((const char*)b + i, run - i);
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
            WORD count = rd16(b + i + 2);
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
    std::string out;
    out.reserve(size + size / 8);
    chdecode_text_append(out, b, size);
    return out;
}
