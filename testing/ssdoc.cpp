// The sheet engine's test kit: cells packed into chunks as the chunker packs them, the chunk
// table and column or field table in global blocks, the chunk access over them, and the sheet
// display with its options, surface and recorder windows.
#include "ssdoc.h"
#include <cmath>
#include <kvchunk.h>
#include "recorder.h"

namespace {

// The sheet the chunk access callbacks serve, since they get no pointer to a TestSheet. build()
// sets it and free() clears it if it still names that sheet, so only the sheet built last can be
// read through test_sheet_chunks.
TestSheet* g_sheet;
// The view the read-ahead callbacks send DEM_SECTIONGREW to: the SheetView constructed last, until
// its destructor runs.
SheetView* g_view;

// The record of a spreadsheet cell as a chunk holds it; empty for an empty cell.
std::vector<BYTE> cell_record(const SsCell& c) {
    std::vector<BYTE> r;
    if (c.kind == SsCell::TEXT) {
        r.resize(CHTC_TEXT + c.text.size());
        kv_put16(&r[0], CHCELL_TEXT);
        kv_put16(&r[2], SOTEXTATTR_SIZE);
        kv_put16(&r[CHTC_ALIGN], c.align);
        kv_put16(&r[CHTC_ATTR], c.attr);
        kv_put16(&r[CHTC_LENGTH], (WORD)c.text.size());
        memcpy(&r[CHTC_TEXT], c.text.data(), c.text.size());
    } else if (c.kind == SsCell::DATA) {
        r.resize(CHDC_SIZE);
        kv_put16(&r[0], CHCELL_DATA);
        memcpy(&r[CHDC_RECORD], &c.data, SODATACELL_SIZE);
    } else if (c.kind == SsCell::RAW) {
        // Raw bytes go in unchecked, so a test can store a record of any kind or length. With no
        // bytes the result is empty and build() packs it as an empty cell.
        r.assign(c.text.begin(), c.text.end());
    }
    return r;
}

// The value of a database field as a chunk holds it: a text padded to its length, a variable
// text behind its length word, a number's bytes.
std::vector<BYTE> field_value(const SsCell& c, const SOFIELDREC& f) {
    std::vector<BYTE> v;
    if (c.kind == SsCell::EMPTY) return v;
    if (c.kind == SsCell::RAW) return std::vector<BYTE>(c.text.begin(), c.text.end());
    if (f.wStorage == SOSTORE_VARTEXT) {
        v.resize(2 + c.text.size());
        kv_put16(&v[0], (WORD)c.text.size());
        memcpy(&v[2], c.text.data(), c.text.size());
    } else if (f.wStorage == SOSTORE_TEXT) {
        // For fixed text wPrecision is the field's length: with length 5, "abc" becomes "abc" and
        // two zero bytes, while "abcdefg" is cut to "abcde" with no terminator.
        v.assign(f.wPrecision, 0);
        if (!v.empty())
            memcpy(v.data(), c.text.data(), c.text.size() < v.size() ? c.text.size() : v.size());
    } else {
        DWORD n = ch_field_size(f.wStorage, f.wPrecision);
        v.assign(c.data.value, c.data.value + (n < 10 ? n : 10));
    }
    return v;
}

// build() makes the blocks of all chunks at once, so the test against shown is what hides those
// not yet read. The test against the size is needed too, as shown starts as (size_t)-1.
HGLOBAL sheet_get_chunk(WORD, WORD chunk, HGLOBAL) {
    return g_sheet && chunk < g_sheet->h_chunk.size() && chunk < g_sheet->shown
               ? g_sheet->h_chunk[chunk]
               : 0;
}

BOOL sheet_section_info(HGLOBAL, WORD, DESECINFO* out) {
    if (!g_sheet) return FALSE;
    TestSheet* s = g_sheet;
    memset(out, 0, sizeof *out);
    out->type = s->type;
    out->chunks = s->h_table;
    size_t shown = s->shown < s->chunks.size() ? s->shown : s->chunks.size();
    // While chunks remain, the last one is the chunk being built, whose index equals shown;
    // afterwards it is the final chunk. With 3 chunks, shown 1 gives 1, and shown 3 gives 2.
    out->last = (WORD)(shown < s->chunks.size() ? shown : (shown ? shown - 1 : 0));
    out->complete = s->complete();
    out->cell_info = s->h_info;
    out->cell_info_count =
        (WORD)(s->type == SOSECT_DATABASE ? s->fields.size() : s->columns.size());
    out->layout_options = s->column_major ? SOLAYOUT_COLUMNMAJOR : 0;
    out->layout_count = s->layout_count;
    out->date_base = s->date_base;
    out->date_flag = s->date_flag;
    return TRUE;
}

// Counts finished chunks only. With 3 chunks and shown 1 this is 1, while the table already has a
// second entry for the chunk being built.
WORD sheet_total_chunks(WORD, HGLOBAL) {
    return g_sheet ? (WORD)(g_sheet->shown < g_sheet->chunks.size() ? g_sheet->shown
                                                                    : g_sheet->chunks.size())
                   : 0;
}

// Read-ahead of the test's view window: one more chunk shown, told to the engine as the view
// window tells it; the end of reading once every chunk is shown.
void sheet_read_me_ahead(LPDEDISPLAYHDR h) {
    // g_view is tested before read_more(), so without a view the sheet does not advance.
    // read_more() has rebuilt the table by the time the message goes out, so an engine that asks
    // for the section info then gets the grown section.
    if (!g_sheet || !g_view || !g_sheet->read_more()) {
        h->read_ended = 1;
        return;
    }
    g_view->send(DEM_SECTIONGREW);
}

// Read-ahead of a section the chunker holds: one more chunk built, told to the engine when it
// is of the section shown, the end of reading otherwise.
void chunker_read_me_ahead(LPDEDISPLAYHDR h) {
    WORD section = 0, first = 0;
    WORD built = _CHREADAHEAD(h->filter, &section, &first);
    // A chunk built for another section also ends the reading here, because the section shown did
    // not grow by it.
    if (!built || section != h->section)
        h->read_ended = 1;
    else if (g_view)
        g_view->send(DEM_SECTIONGREW);
}

WORD view_get_base(LPDEDISPLAYHDR, LPDWORD out) {
    *out = 0;
    return 0;
}

} // namespace

const DECHUNKS test_sheet_chunks = {sheet_get_chunk, sheet_section_info, sheet_total_chunks};

SsCell ss_text(const std::string& s, WORD align, WORD attr) {
    SsCell c;
    c.kind = SsCell::TEXT;
    c.text = s;
    c.align = align;
    c.attr = attr;
    return c;
}

SsCell ss_value(WORD storage, const std::vector<BYTE>& value, WORD display, DWORD flags,
                WORD places, WORD align) {
    SsCell c;
    c.kind = SsCell::DATA;
    c.data.wSize = SODATACELL_SIZE;
    c.data.wStorage = storage;
    c.data.wDisplay = display;
    c.data.dwFlags = flags;
    c.data.wPrecision = places;
    c.data.wAlign = align;
    // Values shorter than 10 bytes leave zeros behind them, as data starts zeroed; longer ones are
    // cut.
    if (!value.empty()) memcpy(c.data.value, value.data(), value.size() < 10 ? value.size() : 10);
    return c;
}

SsCell ss_number(double v, WORD display, WORD flags, WORD places, WORD align) {
    std::vector<BYTE> b(8);
    memcpy(b.data(), &v, 8);
    return ss_value(SOSTORE_DOUBLE, b, display, flags, places, align);
}

SsCell ss_empty() {
    return SsCell{};
}

SsCell ss_raw(const std::vector<BYTE>& bytes) {
    SsCell c;
    c.kind = SsCell::RAW;
    c.text.assign(bytes.begin(), bytes.end());
    return c;
}

void TestSheet::field(const std::string& name, WORD storage, WORD length, DWORD width, WORD align,
                      WORD display, DWORD flags, WORD places) {
    SOFIELDREC f{};
    f.wSize = SOFIELD_SIZE;
    f.dwWidth = width;
    strncpy(f.szName, name.c_str(), SO_NAMEMAX);
    f.wStorage = storage;
    f.wDisplay = display;
    f.dwFlags = flags;
    // wPrecision has two uses: the length of a fixed text, the decimal places of other kinds. A
    // length passed for any other storage is dropped.
    f.wPrecision = storage == SOSTORE_TEXT ? length : places;
    f.wAlign = align;
    fields.push_back(f);
}

// The number of cells in a row, in a column when column-major, or in a record. It is at least 1
// because build() divides by it.
DWORD TestSheet::per_line() const {
    DWORD n = type == SOSECT_DATABASE ? (DWORD)fields.size()
              : column_major          ? layout_count
                                      : (DWORD)columns.size();
    return n ? n : 1;
}

// Packs the cells (or records) into chunks: records up from the start, index words down from the
// end, a new chunk before the cell (or record) that would make them meet.
void TestSheet::build() {
    free();
    // Set after free(), which would clear it again if this sheet was the current one.
    g_sheet = this;
    chunks.clear();
    entries.clear();
    bool db = type == SOSECT_DATABASE;
    // Cells that must land in the same chunk: all fields of a record, but a single cell in a
    // spreadsheet.
    DWORD per = per_line(), group = db ? per : 1;
    std::vector<BYTE> chunk(CHCELL_CHUNKSIZE, 0);
    DWORD used = 0, words = 0, first = 0, in_chunk = 0;
    // Ends the chunk that holds items first to next - 1, stores its table entry and starts an
    // empty one at next. Items are cells, or records in a database.
    auto close = [&](DWORD next) {
        CHCHUNKENTRY e{};
        e.bFlags = CHCE_COMPLETE;
        BYTE* b = (BYTE*)&e;
        DWORD last = next - 1;
        if (db) {
            kv_put32(b + CHCE_REC_FIRST, first);
            kv_put32(b + CHCE_REC_LAST, last);
        } else {
            // Turns a cell number into its place. With 3 to a line, cell 7 is row 2, column 1 when
            // row-major, and row 1, column 2 when column-major.
            auto row_col = [&](DWORD n, WORD* r, WORD* c) {
                *r = (WORD)(column_major ? n % per : n / per);
                *c = (WORD)(column_major ? n / per : n % per);
            };
            WORD r, c;
            row_col(first, &r, &c);
            kv_put16(b + CHCE_CELL_FIRSTROW, r);
            kv_put16(b + CHCE_CELL_FIRSTCOL, c);
            // next is 0 only for a section without cells. last has then wrapped round, so the
            // place of cell 0 is used instead.
            row_col(next ? last : 0, &r, &c);
            kv_put16(b + CHCE_CELL_LASTROW, r);
            kv_put16(b + CHCE_CELL_LASTCOL, c);
            kv_put32(b + CHCE_CELL_FIRST, first);
            kv_put32(b + CHCE_CELL_LAST, last);
        }
        chunks.push_back(chunk);
        entries.push_back(e);
        chunk.assign(CHCELL_CHUNKSIZE, 0);
        used = words = in_chunk = 0;
        first = next;
    };
    // Whole records only: cells left over at the end that do not fill a record are not packed.
    size_t total = cells.size() / group;
    for (size_t n = 0; n < total; ++n) {
        std::vector<std::vector<BYTE>> recs;
        DWORD bytes = 0;
        for (DWORD f = 0; f < group; ++f) {
            const SsCell& c = cells[n * group + f];
            recs.push_back(db ? field_value(c, fields[f]) : cell_record(c));
            bytes += (DWORD)recs.back().size();
        }
        // The place of the last index word this item would need. With 4 words used and 3 fields to
        // add, that is 12 bytes below CHCELL_INDEXTOP. It is signed because many fields could take
        // it below zero.
        LONG lowest = (LONG)CHCELL_INDEXTOP - 2 * (LONG)(words + group - 1);
        bool full = (LONG)(used + bytes) > lowest || (per_chunk && in_chunk == per_chunk);
        // An item too big even for an empty chunk goes in anyway; without the in_chunk test an
        // empty chunk would be closed ahead of it.
        if (full && in_chunk) close((DWORD)n);
        for (auto& r : recs) {
            kv_put16(&chunk[ch_index_at(words++)], r.empty() ? CHCELL_EMPTY : (WORD)used);
            // A record that would end past CHCELL_INDEXTOP is not copied, though its index word is
            // written and used still moves on.
            if (!r.empty() && used + r.size() <= CHCELL_INDEXTOP)
                memcpy(&chunk[used], r.data(), r.size());
            used += (DWORD)r.size();
        }
        ++in_chunk;
    }
    // Runs even when there are no items, so a section has at least one chunk.
    close((DWORD)total);
    for (auto& c : chunks) h_chunk.push_back(detest_block(c, CHCELL_CHUNKSIZE));
    std::vector<BYTE> info;
    if (db) {
        for (auto& f : fields) info.insert(info.end(), (BYTE*)&f, (BYTE*)&f + SOFIELD_SIZE);
    } else {
        for (auto& c : columns) {
            std::vector<BYTE> e(CHCOL_SIZE, 0);
            kv_put16(&e[0], SOCOLUMN_SIZE);
            kv_put32(&e[CHCOL_WIDTH], c.second);
            strncpy((char*)&e[CHCOL_NAME], c.first.c_str(), SO_NAMEMAX);
            info.insert(info.end(), e.begin(), e.end());
        }
    }
    h_info = detest_block(info, (DWORD)info.size());
    refresh_table();
}

// The chunk table as the chunker keeps it while the section grows: the chunks shown complete,
// the next one being built, holding nothing yet.
void TestSheet::refresh_table() {
    // The table gets a new block each time it changes, so a handle taken from an earlier section
    // info is no longer valid after read_more().
    if (h_table) GlobalFree(h_table);
    std::vector<BYTE> t;
    // Takes one entry beyond those shown, for the chunk being built, if there is one.
    for (size_t i = 0; i < entries.size() && i <= shown; ++i) {
        CHCHUNKENTRY e = entries[i];
        if (i >= shown) {
            BYTE* b = (BYTE*)&e;
            e.bFlags = 0;
            DWORD first =
                kv_get32(b + (type == SOSECT_DATABASE ? CHCE_REC_FIRST : CHCE_CELL_FIRST));
            // A last number one below the first marks the chunk as holding nothing: if it starts
            // at cell 40, its last is 39.
            kv_put32(b + (type == SOSECT_DATABASE ? CHCE_REC_LAST : CHCE_CELL_LAST), first - 1);
            // The last row and column come from the chunk before, to agree with the last cell
            // number just set.
            if (i > 0) memcpy(b + CHCE_CELL_LASTROW, (BYTE*)&entries[i - 1] + CHCE_CELL_LASTROW, 4);
        }
        t.insert(t.end(), (BYTE*)&e, (BYTE*)&e + sizeof e);
    }
    h_table = detest_block(t, (DWORD)t.size());
}

// With 3 chunks and shown 1, two calls return true and the third returns false, leaving the table
// as it was.
bool TestSheet::read_more() {
    if (complete()) return false;
    ++shown;
    refresh_table();
    return true;
}

// Releases the global blocks only; chunks and entries stay for a test to look at. Handles are
// cleared, so the destructor may run it again after an explicit call.
void TestSheet::free() {
    for (HGLOBAL h : h_chunk) GlobalFree(h);
    h_chunk.clear();
    for (HGLOBAL* h : {&h_table, &h_info})
        if (*h) {
            GlobalFree(*h);
            *h = 0;
        }
    if (g_sheet == this) g_sheet = nullptr;
}

SheetView::SheetView(TestSheet* s, int width, int height, bool windows)
    : surf(width, height), sheet(s) {
    g_view = this;
    // The sheet is packed here, so its columns or fields and cells must be filled in before the
    // view is made. A null sheet is allowed, for a view that will use over_chunker().
    if (s) s->build();
    opt.font(VWOPT_DISPLAYFONT, "Arial", 20);
    opt.font(VWOPT_PRINTFONT, "Arial", 20);
    opt.font(VWOPT_CLIPFONT, "Arial", 20);
    for (WORD id : {VWOPT_SSGRIDLINES, VWOPT_DBGRIDLINES, VWOPT_SSPRINTGRID, VWOPT_SSPRINTHEADINGS,
                    VWOPT_DBPRINTGRID, VWOPT_DBPRINTNAMES, VWOPT_DBCLIPNAMES})
        opt.set16(id, 1);
    opt.set32(VWOPT_SSCLIPMODE, 0);
    opt.set32(VWOPT_DBCLIPMODE, 0);
    opt.set32(VWOPT_UNITS, 0);
    opt.intl('.', ',', '/', ':', "$", 1, 0);
    opt.english_names();
    // Zeroed memory, so state_flags has no SSS_OPEN until the display is opened, and the
    // destructor can test it even if open() was never called.
    b = (DESSBLOCK*)calloc(1, sizeof(DESSBLOCK));
    detest_wire(&b->hdr, &surf, &opt);
    b->hdr.read_me_ahead = sheet_read_me_ahead;
    b->hdr.get_base_position = view_get_base;
    b->st.ch = &test_sheet_chunks;
    if (windows) {
        view = rec_window("view", WS_OVERLAPPED, 0, 0, 0, width + 40, height + 40);
        display = rec_window("display", WS_CHILD | WS_VISIBLE, view, 0, 0, width, height);
        b->hdr.display = display;
        b->hdr.vscroll = CreateWindow("SCROLLBAR", "", WS_CHILD | SBS_VERT, width, 0, 16, height,
                                      view, 0, 0, nullptr);
        b->hdr.hscroll = CreateWindow("SCROLLBAR", "", WS_CHILD | SBS_HORZ, 0, height, width, 16,
                                      view, 0, 0, nullptr);
    }
}

SheetView::~SheetView() {
    // Closing comes first, while the surface, options and windows are still in place for the
    // engine to use. The sheet is not owned and keeps its blocks.
    if (b->st.state_flags & SSS_OPEN) proc(DEM_CLOSEDISPLAY, 0, 0, b);
    detest_wire(&b->hdr, nullptr, nullptr);
    if (view) DestroyWindow(view);
    ::free(b);
    if (g_view == this) g_view = nullptr;
}

// Messages go through proc, so a test that sets another procedure there receives them all, the
// destructor's close included.
LONG_PTR SheetView::send(WORD msg, WORD wparam, LPARAM lparam) {
    return proc(msg, wparam, lparam, b);
}

void SheetView::open() {
    send(DEM_OPENDISPLAY);
    RECT r = {0, 0, surf.w, surf.h};
    send(DEM_SIZE, 0, (LPARAM)&r);
}

void SheetView::over_chunker(HGLOBAL file, WORD section) {
    // An open display is closed before the switch, so that it ends with the chunk access and file
    // it was opened with.
    if (b->st.state_flags & SSS_OPEN) send(DEM_CLOSEDISPLAY);
    b->hdr.filter = file;
    b->hdr.section = section;
    // Reading may have ended for the section shown before; the new one starts afresh.
    b->hdr.read_ended = 0;
    b->hdr.read_me_ahead = chunker_read_me_ahead;
    b->st.ch = &de_chunker;
    open();
}

void SheetView::paint() {
    // Clears first, so that the surface holds the output of this paint alone.
    surf.clear();
    RECT r = {0, 0, surf.w, surf.h};
    send(DEM_PAINT, 0, (LPARAM)&r);
}

std::string SheetView::text(DWORD row, DWORD col, WORD width) {
    DESSCELLREF ref;
    ss_cell_ref(b, row, col, &ref);
    DESSCELLTEXT t;
    ss_cell_text(b, &ref, col, width, FALSE, &t);
    // Copied by length before ss_text_done() gives up the engine's text.
    std::string s(t.text, t.len);
    ss_text_done(&t);
    return s;
}
