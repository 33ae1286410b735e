// Compiles the rule table's notation ("seek 0; 31 BE 00; skip 2; 40..5F; recognizer") into the
// byte code at compile time, so that the table in the source reads as the notation while the
// library holds only the constant bytes. A notation error is a compile error.
#pragma once

#include <w16/types.h>
#include "fi_rules.h"

namespace fi_rulec {

// Byte sink that only counts when it has no buffer, so one pass sizes and a second one fills.
struct Sink {
    BYTE* out;
    DWORD n;
    constexpr void put(unsigned b) {
        if (out) out[n] = (BYTE)b;
        ++n;
    }
    constexpr void put32(DWORD v) {
        for (int i = 0; i < 4; ++i) put((v >> (8 * i)) & 0xFF);
    }
};

// A view of the text of one operation.
struct Text {
    const char* p;
    DWORD n;
    constexpr bool starts(const char* s) const {
        DWORD i = 0;
        for (; s[i]; ++i)
            if (i >= n || p[i] != s[i]) return false;
        return true;
    }
    constexpr bool equals(const char* s) const {
        DWORD i = 0;
        for (; s[i]; ++i)
            if (i >= n || p[i] != s[i]) return false;
        return i == n;
    }
    constexpr Text from(DWORD k) const { return Text{p + k, n - k}; }
    constexpr DWORD find(const char* s) const {
        for (DWORD i = 0; i < n; ++i)
            if (from(i).starts(s)) return i;
        return n;
    }
};

// Value of one hexadecimal digit.
constexpr unsigned hexdigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw "rule table: bad hexadecimal digit";
}

// A hexadecimal number of exactly the text's digits.
constexpr DWORD hexnum(Text t) {
    if (t.n == 0) throw "rule table: empty number";
    DWORD v = 0;
    for (DWORD i = 0; i < t.n; ++i) v = v * 16 + hexdigit(t.p[i]);
    return v;
}

// A decimal number of exactly the text's digits.
constexpr DWORD decnum(Text t) {
    if (t.n == 0) throw "rule table: empty number";
    DWORD v = 0;
    for (DWORD i = 0; i < t.n; ++i) {
        if (t.p[i] < '0' || t.p[i] > '9') throw "rule table: bad decimal digit";
        v = v * 10 + (t.p[i] - '0');
    }
    return v;
}

// A byte argument; an FF argument never stands where the end-of-rule scan could misread it.
constexpr unsigned hexbyte(Text t) {
    if (t.n != 2) throw "rule table: a byte has two hexadecimal digits";
    return hexnum(t);
}

// A class id in registry form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}, written in its stored byte
// order: the first three fields little-endian, the last eight bytes as they stand.
constexpr void guid(Text t, Sink& s) {
    if (t.n != 38 || t.p[0] != '{' || t.p[37] != '}') throw "rule table: bad class id";
    DWORD d1 = hexnum(Text{t.p + 1, 8});
    DWORD d2 = hexnum(Text{t.p + 10, 4});
    DWORD d3 = hexnum(Text{t.p + 15, 4});
    s.put32(d1);
    s.put(d2 & 0xFF), s.put(d2 >> 8);
    s.put(d3 & 0xFF), s.put(d3 >> 8);
    s.put(hexnum(Text{t.p + 20, 2})), s.put(hexnum(Text{t.p + 22, 2}));
    for (DWORD i = 0; i < 6; ++i) s.put(hexnum(Text{t.p + 25 + 2 * i, 2}));
}

// One run of literal bytes separated by single spaces; FF is written FF FF.
constexpr void literals(Text t, Sink& s) {
    DWORD i = 0;
    while (i < t.n) {
        DWORD j = i;
        while (j < t.n && t.p[j] != ' ') ++j;
        unsigned b = hexbyte(Text{t.p + i, j - i});
        if (b == 0xFF) s.put(FIOP_ESCAPE);
        s.put(b);
        i = j + 1;
    }
}

// One operation of the notation; answers whether it handed the rule to a recognizer.
constexpr bool operation(Text t, WORD id, Sink& s) {
    if (t.equals("seek 0")) {
        s.put(FIOP_ESCAPE), s.put(FIOP_REWIND);
    } else if (t.starts("seek end-")) {
        s.put(FIOP_ESCAPE), s.put(FIOP_SEEKEND);
        s.put32((DWORD)(-(LONG)decnum(t.from(9))));
    } else if (t.starts("seek ")) {
        s.put(FIOP_ESCAPE), s.put(FIOP_SEEK);
        s.put32(decnum(t.from(5)));
    } else if (t.starts("skip ")) {
        DWORD n = decnum(t.from(5));
        if (n > 0xFE) throw "rule table: skip too long";
        s.put(FIOP_ESCAPE), s.put(FIOP_SKIP), s.put(n);
    } else if (t.starts("not ")) {
        s.put(FIOP_ESCAPE), s.put(FIOP_NOTBYTE), s.put(hexbyte(t.from(4)));
    } else if (t.starts("ext ")) {
        Text e = t.from(4);
        if (e.n == 0 || e.n > 3) throw "rule table: bad extension";
        s.put(FIOP_ESCAPE), s.put(FIOP_EXT), s.put(e.n);
        for (DWORD i = 0; i < e.n; ++i) s.put((BYTE)e.p[i]);
    } else if (t.starts("class id ")) {
        s.put(FIOP_ESCAPE), s.put(FIOP_CLSID);
        guid(t.from(9), s);
    } else if (t.starts("word outside ")) {
        Text r = t.from(13);
        if (r.n != 10 || !r.from(4).starts("..")) throw "rule table: bad word range";
        DWORD lo = hexnum(Text{r.p, 4}), hi = hexnum(Text{r.p + 6, 4});
        s.put(FIOP_ESCAPE), s.put(FIOP_WORDOUTSIDE), s.put(1);
        s.put(lo & 0xFF), s.put(lo >> 8), s.put(hi & 0xFF), s.put(hi >> 8);
    } else if (t.equals("recognizer")) {
        s.put(FIOP_ESCAPE), s.put(FIOP_CALL), s.put(id & 0xFF), s.put(id >> 8);
        return true;
    } else if (t.find("..") < t.n) {
        DWORD dots = t.find("..");
        DWORD times = t.find("\xC3\x97");
        DWORD count = 1, lo_at = 0;
        if (times < dots) count = decnum(Text{t.p, times}), lo_at = times + 2;
        s.put(FIOP_ESCAPE), s.put(FIOP_BYTERANGE), s.put(count);
        s.put(hexbyte(Text{t.p + lo_at, dots - lo_at}));
        s.put(hexbyte(t.from(dots + 2)));
    } else if (t.find("/") < t.n) {
        DWORD slash = t.find("/");
        s.put(FIOP_ESCAPE), s.put(FIOP_ONEOF);
        s.put(hexbyte(Text{t.p, slash})), s.put(hexbyte(t.from(slash + 1)));
    } else {
        literals(t, s);
    }
    return false;
}

// One rule: its operations separated by "; ", then the match of its id unless a recognizer
// decides, then the end of the rule.
constexpr void rule(const FIRULESRC& r, Sink& s) {
    Text all{r.tests, 0};
    while (r.tests[all.n]) ++all.n;
    bool called = false;
    DWORD i = 0;
    while (i < all.n) {
        DWORD j = i + all.from(i).find("; ");
        if (called) throw "rule table: nothing may follow the recognizer";
        called = operation(Text{all.p + i, j - i}, r.id, s);
        i = j + 2;
    }
    if (!called) {
        s.put(FIOP_ESCAPE), s.put(FIOP_MATCH), s.put(r.id & 0xFF), s.put(r.id >> 8);
    }
    s.put(FIOP_ESCAPE), s.put(FIOP_ENDRULE);
}

// The whole table, ending with FF E1.
template <DWORD N> constexpr void table(const FIRULESRC (&src)[N], Sink& s) {
    for (DWORD i = 0; i < N; ++i) {
        if (src[i].rule != i + 1) throw "rule table: rules out of order";
        rule(src[i], s);
    }
    s.put(FIOP_ESCAPE), s.put(FIOP_ENDTABLE);
}

// Bytes of the compiled table.
template <DWORD N> constexpr DWORD table_size(const FIRULESRC (&src)[N]) {
    Sink s{nullptr, 0};
    table(src, s);
    return s.n;
}

// The compiled table as a fixed array.
template <DWORD SIZE> struct Bytes { BYTE b[SIZE]; };

template <DWORD SIZE, DWORD N> constexpr Bytes<SIZE> compile(const FIRULESRC (&src)[N]) {
    Bytes<SIZE> out{};
    Sink s{out.b, 0};
    table(src, s);
    return out;
}

} // namespace fi_rulec
