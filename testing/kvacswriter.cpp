// The Access database writer: every row is built as the reader takes it apart (end word, fixed
// columns, variable columns, offset bytes, reserved and count bytes, bit bytes), rows are packed
// into pages from the page's end down with their slots at 20, the catalogs first, then each
// table's definition page, memo pages and row pages, chained in file order.
#include "kvacswriter.h"
#include <cstring>
#include <map>
#include <stdexcept>

namespace {

#define ACSW_PAGE 2048
#define ACSW_SLOT0 20
#define ACSW_SLOTFLAG 0x4000 // the high byte above 15 marks a slot holding a row
#define ACSW_FIRST 5         // the catalogs' pages begin here
#define ACSW_DEFMIN 10       // definition pages lie at 10 or later

// A row as stored: its bytes (the row, then what follows it in its slot), and a name to mark.
struct Blob {
    std::vector<BYTE> bytes;
    std::string mark;
};

// A page under construction: its rows, its next page.
struct Page {
    std::vector<Blob> rows;
    WORD next = 0;
    BYTE kind = 1;
    std::vector<BYTE> head; // a definition page's bytes from 12
    std::string mark;
};

size_t used(const Page& p) {
    size_t n = ACSW_SLOT0 + 2 * p.rows.size();
    for (const Blob& b : p.rows) n += b.bytes.size();
    return n;
}

bool fits(const Page& p, const Blob& b) {
    return used(p) + 2 + b.bytes.size() <= ACSW_PAGE;
}

// Packs blobs into pages, at most per rows a page (0: as many as fit); answers the pages.
std::vector<Page> pack(const std::vector<Blob>& blobs, WORD per, const std::string& mark) {
    std::vector<Page> pages;
    for (const Blob& b : blobs) {
        if (ACSW_SLOT0 + 2 + b.bytes.size() > ACSW_PAGE)
            throw std::runtime_error("a row does not fit a page");
        if (pages.empty() || !fits(pages.back(), b) || (per && pages.back().rows.size() >= per)) {
            pages.emplace_back();
            pages.back().mark = mark + std::to_string(pages.size() - 1);
        }
        pages.back().rows.push_back(b);
    }
    return pages;
}

// A row: the end word, the fixed bytes, the variable columns, the offset bytes of v + 1 offsets
// (the last variable column's end nearest the variable bytes), a reserved byte, the count v, and
// the bit bytes, the byte of columns 0 to 7 last.
std::vector<BYTE> row(const std::vector<BYTE>& fixed, const std::vector<std::vector<BYTE>>& vars,
                      const std::vector<BYTE>& bits) {
    std::vector<BYTE> r(2, 0);
    r.insert(r.end(), fixed.begin(), fixed.end());
    std::vector<size_t> offs;
    for (const auto& v : vars) {
        offs.push_back(r.size());
        r.insert(r.end(), v.begin(), v.end());
    }
    offs.push_back(r.size());
    for (size_t i = offs.size(); i-- > 0;) {
        if (offs[i] > 255) throw std::runtime_error("a variable column starts past 255");
        r.push_back((BYTE)offs[i]);
    }
    r.push_back(0);
    r.push_back((BYTE)vars.size());
    for (size_t i = bits.size(); i-- > 0;) r.push_back(bits[i]);
    r[0] = (BYTE)r.size();
    r[1] = (BYTE)(r.size() >> 8);
    return r;
}

void put16(std::vector<BYTE>& b, size_t at, unsigned v) {
    if (b.size() < at + 2) b.resize(at + 2, 0);
    b[at] = (BYTE)v;
    b[at + 1] = (BYTE)(v >> 8);
}

std::vector<BYTE> le(long long v, int n) {
    std::vector<BYTE> b;
    for (int i = 0; i < n; ++i) b.push_back((BYTE)((unsigned long long)v >> (8 * i)));
    return b;
}

// An object-catalog row of a table: kind 9, its definition page, flag 0, type 1, its name.
Blob catalog_row(const std::string& name, WORD def, const std::string& mark) {
    std::vector<BYTE> fixed(7, 0); // bytes 2 to 8
    fixed[0] = 9;
    put16(fixed, 2, def);
    fixed[6] = 1;
    return {row(fixed, {std::vector<BYTE>(name.begin(), name.end())}, {0}), mark};
}

// A column-catalog row: its table's definition page, size, type and number, its name, and its
// properties behind the row.
Blob column_row(const KvAcsColumn& c, BYTE number, WORD def, const std::string& mark) {
    std::vector<BYTE> fixed(19, 0); // bytes 2 to 20
    put16(fixed, 2, def);
    fixed[9] = c.size;
    fixed[10] = c.type;
    fixed[17] = number;
    std::vector<BYTE> b = row(fixed, {std::vector<BYTE>(c.name.begin(), c.name.end())}, {0});
    if (c.decimals >= 0) b.insert(b.end(), {1, 1, (BYTE)c.decimals});
    if (c.width >= 0) b.insert(b.end(), {2, 2, (BYTE)c.width, (BYTE)(c.width >> 8)});
    if (!c.format.empty()) {
        b.push_back(3);
        b.push_back((BYTE)c.format.size());
        b.insert(b.end(), c.format.begin(), c.format.end());
    }
    b.push_back(0);
    return {b, mark};
}

BYTE number_of(const KvAcsTable& t, size_t i) {
    return t.columns[i].number ? t.columns[i].number : (BYTE)(i + 1);
}

// Where each table's pages go: definition page, memo pages, row pages.
struct Layout {
    WORD def;
    std::vector<Page> memos;
    std::vector<Page> rows;
};

} // namespace

KvAcsValue kvacs_int(long long v, int n) {
    return {le(v, n)};
}

KvAcsValue kvacs_double(double v) {
    std::vector<BYTE> b(8);
    memcpy(b.data(), &v, 8);
    return {b};
}

KvAcsValue kvacs_single(float v) {
    std::vector<BYTE> b(4);
    memcpy(b.data(), &v, 4);
    return {b};
}

KvAcsValue kvacs_text(const std::string& s) {
    KvAcsValue v;
    v.text = s;
    return v;
}

KvAcsValue kvacs_memo(const std::string& s, bool elsewhere) {
    KvAcsValue v;
    v.text = s;
    v.elsewhere = elsewhere;
    return v;
}

KvAcsValue kvacs_yes(bool y) {
    KvAcsValue v;
    v.yes = y;
    return v;
}

KvRec kvacs_write(const KvAcsDb& db) {
    // The catalogs' rows; definition pages are filled in once the pages are counted.
    static const char* const k_system[] = {"MSysObjects", "MSysColumns", "MSysDb"};
    std::vector<std::string> names;
    if (db.system_tables)
        for (const char* s : k_system) names.push_back(s);
    for (const KvAcsTable& t : db.tables) names.push_back(t.name);
    size_t sys = db.system_tables ? 3 : 0;

    auto catalogs = [&](const std::vector<WORD>& defs, std::vector<Page>& objs,
                        std::vector<Page>& cols) {
        std::vector<Blob> o, c;
        for (size_t i = 0; i < names.size(); ++i)
            o.push_back(catalog_row(names[i], defs[i], "catalog." + std::to_string(i)));
        size_t n = 0;
        for (size_t t = 0; t < db.tables.size(); ++t)
            for (size_t i = 0; i < db.tables[t].columns.size(); ++i, ++n)
                c.push_back(column_row(db.tables[t].columns[i], number_of(db.tables[t], i),
                                       defs[sys + t], "column." + std::to_string(n)));
        objs = pack(o, 0, "objpage.");
        cols = pack(c, 0, "colpage.");
    };
    std::vector<Page> objs, cols;
    catalogs(std::vector<WORD>(names.size(), ACSW_DEFMIN), objs, cols);
    WORD next = (WORD)(ACSW_FIRST + objs.size() + cols.size());
    if (next < ACSW_DEFMIN) next = ACSW_DEFMIN;

    // The system tables share one definition page holding a count and no rows.
    std::vector<WORD> defs;
    WORD sysdef = 0;
    if (sys) {
        sysdef = next++;
        for (size_t i = 0; i < sys; ++i) defs.push_back(sysdef);
    }
    std::vector<Layout> lay;
    for (size_t t = 0; t < db.tables.size(); ++t) {
        const KvAcsTable& tab = db.tables[t];
        Layout l;
        l.def = next++;
        defs.push_back(l.def);
        BYTE highest = 0;
        for (size_t i = 0; i < tab.columns.size(); ++i)
            if (number_of(tab, i) > highest) highest = number_of(tab, i);
        std::vector<size_t> order; // column indexes by number
        for (unsigned n = 1; n <= highest; ++n)
            for (size_t i = 0; i < tab.columns.size(); ++i)
                if (number_of(tab, i) == n) order.push_back(i);
        // Memo texts elsewhere: one row each, {end word, 8 bytes, the text}.
        std::vector<Blob> memo_blobs;
        for (const auto& r : tab.rows)
            for (size_t i : order)
                if (i < r.size() && tab.columns[i].type == 12 && r[i].elsewhere &&
                    !r[i].text.empty()) {
                    std::vector<BYTE> b(10, 0);
                    b.insert(b.end(), r[i].text.begin(), r[i].text.end());
                    put16(b, 0, (unsigned)b.size());
                    memo_blobs.push_back({b, "t" + std::to_string(t) + ".memo." +
                                                 std::to_string(memo_blobs.size())});
                }
        l.memos = pack(memo_blobs, 0, "t" + std::to_string(t) + ".mpage.");
        WORD first_memo = next;
        next = (WORD)(next + l.memos.size());

        // The rows, their memo pointers naming the memo rows in order.
        std::vector<Blob> row_blobs;
        size_t memo_index = 0;
        for (size_t ri = 0; ri < tab.rows.size(); ++ri) {
            const auto& r = tab.rows[ri];
            std::vector<BYTE> fixed, bits(highest / 8 + 1, 0);
            std::vector<std::vector<BYTE>> vars;
            for (size_t i : order) {
                const KvAcsColumn& c = tab.columns[i];
                KvAcsValue v = i < r.size() ? r[i] : KvAcsValue{};
                BYTE num = number_of(tab, i);
                if (c.type == 1) {
                    if (v.yes) bits[num / 8] |= (BYTE)(1 << (num % 8));
                } else if (c.type >= 2 && c.type <= 8) {
                    std::vector<BYTE> b = v.bytes;
                    b.resize(c.size, 0);
                    fixed.insert(fixed.end(), b.begin(), b.end());
                } else if (c.type == 10) {
                    std::string s = v.text.substr(0, c.size);
                    vars.emplace_back(s.begin(), s.end());
                } else if (c.type == 12) {
                    std::vector<BYTE> m;
                    if (!v.text.empty()) {
                        m = le((long long)v.text.size(), 2);
                        if (v.elsewhere) {
                            // Which memo page and slot the memo's row went to.
                            size_t k = memo_index++, page = 0;
                            while (k >= l.memos[page].rows.size()) k -= l.memos[page++].rows.size();
                            auto p = le(1, 2), at = le(first_memo + (long long)page, 2);
                            m.insert(m.end(), p.begin(), p.end());
                            m.insert(m.end(), at.begin(), at.end());
                            m.push_back((BYTE)k);
                        } else {
                            m.push_back(0);
                            m.push_back(0);
                            m.insert(m.end(), v.text.begin(), v.text.end());
                        }
                    }
                    vars.push_back(m);
                }
            }
            row_blobs.push_back(
                {row(fixed, vars, bits), "t" + std::to_string(t) + ".row." + std::to_string(ri)});
        }
        l.rows = pack(row_blobs, tab.per_page, "t" + std::to_string(t) + ".page.");
        WORD first_row = l.rows.empty() ? 0 : next;
        for (size_t p = 0; p + 1 < l.rows.size(); ++p) l.rows[p].next = (WORD)(next + p + 1);
        next = (WORD)(next + l.rows.size());
        long long count = tab.row_count >= 0 ? tab.row_count : (long long)tab.rows.size();
        std::vector<BYTE> head = le(count, 4);
        put16(head, 4, first_row);
        l.memos.insert(l.memos.begin(), Page{});
        l.memos.front().kind = 2;
        l.memos.front().head = head;
        l.memos.front().mark = "t" + std::to_string(t) + ".def";
        lay.push_back(l);
    }
    catalogs(defs, objs, cols);

    // Every page in file order.
    std::vector<Page> pages(ACSW_FIRST);
    pages[3].next = objs.empty() ? 0 : ACSW_FIRST;
    pages[3].mark = "objects";
    pages[4].next = cols.empty() ? 0 : (WORD)(ACSW_FIRST + objs.size());
    pages[4].mark = "columns";
    for (size_t i = 0; i < objs.size(); ++i) {
        if (i + 1 < objs.size()) objs[i].next = (WORD)(ACSW_FIRST + i + 1);
        pages.push_back(objs[i]);
    }
    for (size_t i = 0; i < cols.size(); ++i) {
        if (i + 1 < cols.size()) cols[i].next = (WORD)(ACSW_FIRST + objs.size() + i + 1);
        pages.push_back(cols[i]);
    }
    while (pages.size() < (sys ? sysdef : (lay.empty() ? 0 : lay[0].def))) pages.emplace_back();
    if (sys) {
        Page p;
        p.kind = 2;
        p.head = le(5, 4);
        p.mark = "sysdef";
        pages.push_back(p);
    }
    for (const Layout& l : lay) {
        for (const Page& p : l.memos) pages.push_back(p);
        for (const Page& p : l.rows) pages.push_back(p);
    }

    // The bytes, with the marks at their offsets.
    std::vector<BYTE> file(pages.size() * ACSW_PAGE, 0);
    std::map<size_t, std::vector<std::string>> marks;
    static const char k_sign[] = "Rich"; // what identification looks for at 1030
    memcpy(&file[1030], k_sign, 4);
    for (size_t n = 0; n < pages.size(); ++n) {
        BYTE* b = &file[n * ACSW_PAGE];
        const Page& p = pages[n];
        if (!p.mark.empty()) marks[n * ACSW_PAGE].push_back(p.mark);
        if (n == 0) continue;
        b[0] = p.kind;
        if (p.kind == 2) {
            memcpy(b + 12, p.head.data(), p.head.size());
            continue;
        }
        b[8] = (BYTE)p.rows.size();
        b[9] = (BYTE)(p.rows.size() >> 8);
        b[12] = (BYTE)p.next;
        b[13] = (BYTE)(p.next >> 8);
        size_t top = ACSW_PAGE;
        for (size_t i = 0; i < p.rows.size(); ++i) {
            const Blob& r = p.rows[i];
            top -= r.bytes.size();
            memcpy(b + top, r.bytes.data(), r.bytes.size());
            unsigned slot = ACSW_SLOTFLAG | (unsigned)top;
            b[ACSW_SLOT0 + 2 * i] = (BYTE)slot;
            b[ACSW_SLOT0 + 2 * i + 1] = (BYTE)(slot >> 8);
            marks[n * ACSW_PAGE + top].push_back(r.mark);
        }
    }
    KvRec out;
    size_t at = 0;
    for (const auto& m : marks) {
        out.bytes(std::vector<BYTE>(file.begin() + (long)at, file.begin() + (long)m.first));
        at = m.first;
        for (const std::string& name : m.second) out.mark(name);
    }
    out.bytes(std::vector<BYTE>(file.begin() + (long)at, file.end()));
    return out;
}
