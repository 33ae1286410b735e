// Test and tool helper: the nesting check over a stream-output trace (what the calls open they
// close, in order, and what lists hold comes inside them), and the harness's trace case that runs
// a file through a filter and checks its trace.
#include <cstdio>
#include <stdexcept>
#include <w16/impl/kernel_impl.h>
#include "chdoc.h"
#include "sotrace.h"

namespace {

// What a call opens, the call that closes it, whether one may open inside another of its kind,
// and the entries that come only inside it.
struct SoPair {
    WORD open, close;
    const char* what;
    bool nests;
    WORD entries[2];
};
const SoPair k_pairs[] = {
    {SO_STARTFONTTABLE, SO_ENDFONTTABLE, "font table", false, {SO_PUTFONTTABLEENTRY}},
    {SO_STARTTABSTOPS, SO_ENDTABSTOPS, "tab-stop list", false, {SO_PUTTABSTOP}},
    {SO_STARTHDRINFO, SO_ENDHDRINFO, "header information", false, {SO_PUTHDRENTRY}},
    {SO_STARTCELLINFO, SO_ENDCOLUMNINFO, "column information", false, {SO_PUTCOLUMNINFO}},
    {SO_STARTFIELDINFO, SO_ENDFIELDINFO, "field information", false, {SO_PUTFIELDINFO}},
    {SO_STARTPALETTE, SO_ENDPALETTE, "palette", false, {SO_PUTPALETTEENTRY}},
    {SO_BEGINTABLE, SO_ENDTABLE, "table", false, {SO_PUTTABLEROWFORMAT, SO_PUTTABLECELLINFO}},
    {SO_TAGBEGIN, SO_TAGEND, "tag", true, {}},
    {SO_BEGINTAG, SO_ENDTAG, "typed tag", true, {}},
};
// A sub-document is bracketed by two break kinds instead.
const SoPair k_subdoc = {SO_PUTBREAK, SO_PUTBREAK, "sub-document", true, {}};

// An open structure: its pair, the call that opened it, and for a typed tag its type and id.
struct SoOpen {
    const SoPair* pair;
    size_t at;
    long long type, tag;
};

// The checker's state as it walks the calls.
struct SoNesting {
    std::vector<SoOpen> open;
    long long row_cells = -1; // cells of the last row format, -1 before one
    long long cell_infos = 0; // cell records given for it
    std::string fault;

    // Notes the first fault found, naming the call.
    void fail(size_t at, const SoCall& c, const std::string& why) {
        if (fault.empty())
            fault = "call " + std::to_string(at) + " (" + sotrace_line(c) + "): " + why;
    }
    bool inside(const SoPair* p) const {
        for (const SoOpen& o : open)
            if (o.pair == p) return true;
        return false;
    }
    // What is open, innermost last, for a message.
    std::string open_list() const {
        std::string s;
        for (const SoOpen& o : open)
            s += (s.empty() ? "" : ", ") + std::string(o.pair->what) + " from call " +
                 std::to_string(o.at);
        return s;
    }
};

const SoPair* pair_opened_by(WORD id) {
    for (const SoPair& p : k_pairs)
        if (p.open == id) return &p;
    return nullptr;
}
const SoPair* pair_closed_by(WORD id) {
    for (const SoPair& p : k_pairs)
        if (p.close == id) return &p;
    return nullptr;
}
const SoPair* pair_holding(WORD id) {
    for (const SoPair& p : k_pairs)
        for (WORD e : p.entries)
            if (e && e == id) return &p;
    return nullptr;
}

// A row format: the cells of the one before must all have come.
void check_row_done(SoNesting& n, size_t at, const SoCall& c) {
    if (n.row_cells >= 0 && n.cell_infos != n.row_cells)
        n.fail(at, c,
               "expected " + std::to_string(n.row_cells) +
                   " cell records for the row format, got " + std::to_string(n.cell_infos));
}

// The breaks: sub-documents open and close, rows and cells end inside a table, and a section or
// the file ends with nothing open.
void check_break(SoNesting& n, size_t at, const SoCall& c, const SoPair* table) {
    long long kind = c.num(0);
    if (kind == SOBRK_SUBDOCBEGIN) {
        n.open.push_back({&k_subdoc, at, 0, 0});
    } else if (kind == SOBRK_SUBDOCEND) {
        if (n.open.empty() || n.open.back().pair != &k_subdoc)
            n.fail(at, c,
                   "a sub-document ends where none is open" +
                       (n.open.empty() ? "" : " (open: " + n.open_list() + ")"));
        else
            n.open.pop_back();
    } else if (kind == SOBRK_TABLEROW || kind == SOBRK_TABLECELL) {
        if (!n.inside(table)) n.fail(at, c, "a row or cell ends outside a table");
        if (kind == SOBRK_TABLEROW) {
            check_row_done(n, at, c);
            n.row_cells = -1;
        }
    } else if ((kind == SOBRK_SECTION || kind == SOBRK_EOF) && !n.open.empty()) {
        n.fail(at, c, "the section ends with " + n.open_list() + " still open");
    }
}

} // namespace

std::string sotrace_nesting(const std::vector<SoCall>& calls) {
    SoNesting n;
    const SoPair* table = pair_opened_by(SO_BEGINTABLE);
    for (size_t at = 0; at < calls.size() && n.fault.empty(); ++at) {
        const SoCall& c = calls[at];
        if (c.mark != SOMARK_CALL) continue;
        if (c.id == SO_PUTBREAK) {
            check_break(n, at, c, table);
        } else if (const SoPair* p = pair_opened_by(c.id)) {
            if (!p->nests && n.inside(p))
                n.fail(at, c, std::string("a ") + p->what + " begins inside another");
            n.open.push_back({p, at, c.num(0), c.num(1)});
        } else if (const SoPair* q = pair_closed_by(c.id)) {
            const SoOpen* top = n.open.empty() ? nullptr : &n.open.back();
            if (!top || top->pair != q)
                n.fail(at, c,
                       std::string("expected the ") + q->what + " open here, got " +
                           (top ? std::string(top->pair->what) : std::string("nothing")));
            else if (q->open == SO_BEGINTAG && (top->type != c.num(0) || top->tag != c.num(1)))
                n.fail(at, c,
                       "the typed tag that ends is not the one open (from call " +
                           std::to_string(top->at) + ")");
            else
                n.open.pop_back();
            if (q == table) {
                check_row_done(n, at, c);
                n.row_cells = -1;
            }
        } else if (const SoPair* h = pair_holding(c.id)) {
            if (!n.inside(h)) n.fail(at, c, std::string("expected inside a ") + h->what);
            if (c.id == SO_PUTTABLEROWFORMAT) {
                check_row_done(n, at, c);
                n.row_cells = c.num(5);
                n.cell_infos = 0;
            } else if (c.id == SO_PUTTABLECELLINFO && ++n.cell_infos > n.row_cells) {
                n.fail(at, c,
                       "a cell record beyond the row format's " +
                           std::to_string(n.row_cells < 0 ? 0 : n.row_cells) + " cells");
            }
        }
    }
    return n.fault;
}

namespace {

// Runs the file through the filter under the trace sink once; "" or what went wrong. A refused
// open or a bail-out is no fault of the nesting.
std::string trace_once(const std::string& filter, const std::vector<BYTE>& file,
                       const std::vector<KvFile>& companions, const std::string& name, WORD id,
                       int stop_every, bool* refused) {
    IOOBJ io = chdoc_fixture_io(file, companions, name);
    if (!io) return "no object for the file";
    SoTrace t;
    t.print_save = false;
    int paras = 0;
    t.on_break = [&](WORD kind) -> WORD {
        if (kind == SOBRK_EOF || kind == SOBRK_SECTION) return 1;
        return kind == SOBRK_PARA && stop_every > 0 && ++paras % stop_every == 0;
    };
    std::string why;
    if (!sotrace_open(t, filter, io, id)) {
        *refused = true;
    } else {
        try {
            sotrace_run(t, 1000000);
            why = sotrace_nesting(t.calls);
        } catch (const std::runtime_error&) {
            *refused = true;
        }
    }
    sotrace_close(t);
    io->Close(io);
    return why;
}

} // namespace

KvCaseResult sotrace_case(const std::string& filter, const std::vector<BYTE>& file, WORD id,
                          const std::vector<KvFile>& companions, const std::string& name) {
    KvCaseResult out;
    DWORD blocks = w16_global_count();
    bool refused = false;
    std::string why = trace_once(filter, file, companions, name, id, 0, &refused);
    if (why.empty() && !refused) why = trace_once(filter, file, companions, name, id, 3, &refused);
    if (!why.empty()) {
        out.what = "the trace does not nest: " + why;
    } else if (refused) {
        out.end = KVCASE_ERROR;
        out.what = "the filter refused the file or bailed out";
    } else {
        out.end = KVCASE_PICTURE;
    }
    kvharness_check_blocks(&out, blocks, "the trace");
    return out;
}
