// The engine test kit: chunk writer, section blocks with their chunk access, and the document
// display block wired to the view window's font cache.
#include "wpdoc.h"
#include "kvblock.h"
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <w16/impl/gdi_impl.h>
#include "vw_private.h"
#include "w16test.h"

namespace {

// The document the chunk callbacks answer from, whatever handles they are given. TestDoc::build
// sets it and TestDoc::free clears it, so the document built last is the one shown.
TestDoc* g_doc;
// The display whose font and mode test_get_option hands out. The callback does not look at the
// header it gets, so only one Display should be alive at a time.
struct Display* g_display;

HGLOBAL doc_get_chunk(WORD, WORD chunk, HGLOBAL) {
    return g_doc && chunk < g_doc->h_chunk.size() ? g_doc->h_chunk[chunk] : 0;
}

BOOL doc_section_info(HGLOBAL, WORD, DESECINFO* out) {
    if (!g_doc) return FALSE;
    memset(out, 0, sizeof *out);
    out->type = 0;
    out->chunks = g_doc->h_table;
    out->last = (WORD)(g_doc->chunks.empty() ? 0 : g_doc->chunks.size() - 1);
    out->complete = g_doc->complete;
    out->fonts = g_doc->h_fonts;
    out->font_count = (WORD)g_doc->fonts.size();
    out->table_index = g_doc->h_index;
    out->tables = (WORD)g_doc->tables.size();
    out->row_formats = g_doc->h_rows;
    // The bytes the row records really take; the block itself is larger.
    out->row_formats_used = g_doc->rows_used;
    out->objects = g_doc->h_objects;
    out->object_count = (DWORD)g_doc->objects.size();
    return TRUE;
}

WORD doc_total_chunks(WORD, HGLOBAL) {
    return g_doc ? (WORD)g_doc->chunks.size() : 0;
}

LONG test_get_option(LPDEDISPLAYHDR, DWORD id, DWORD, LPVOID value) {
    if (!g_display) return 0;
    // Screen and print share one font, so a test that changes the display's font changes both.
    if (LOWORD(id) == VWOPT_DISPLAYFONT || LOWORD(id) == VWOPT_PRINTFONT) {
        memcpy(value, &g_display->font, sizeof(VWFONTREQ));
        return 1;
    }
    if (LOWORD(id) == VWOPT_WPDISPLAYMODE) {
        memcpy(value, &g_display->mode, sizeof(DWORD));
        return 1;
    }
    return 0;
}

void no_draw(LPDEDISPLAYHDR) {}

} // namespace

const DECHUNKS test_chunks = {doc_get_chunk, doc_section_info, doc_total_chunks};

// Bytes go in as they are. FF starts a token in a chunk, so text must not contain it.
ChunkText& ChunkText::text(const std::string& s) {
    for (char c : s) b.push_back((BYTE)c);
    return *this;
}
// Writes FF, the type and any single-byte arguments. Wider arguments are chained after it with w16
// and w32, and nothing checks their number, so each helper below has to write exactly what its
// token calls for.
ChunkText& ChunkText::tok(BYTE type, std::initializer_list<BYTE> args) {
    b.push_back(0xFF);
    b.push_back(type);
    for (BYTE a : args) b.push_back(a);
    return *this;
}
ChunkText& ChunkText::w16(WORD v) {
    kvblock_put16(b, v);
    return *this;
}
ChunkText& ChunkText::w32(DWORD v) {
    kvblock_put32(b, v);
    return *this;
}
ChunkText& ChunkText::height(WORD hp) {
    return tok(SOTOK_CHARHEIGHT).w16(hp);
}
ChunkText& ChunkText::align(WORD a) {
    return tok(SOTOK_PARAALIGN).w16(a);
}
ChunkText& ChunkText::indents(LONG left, LONG right, LONG first) {
    return tok(SOTOK_PARAINDENTS).w32((DWORD)left).w32((DWORD)right).w32((DWORD)first);
}
// The rule takes 2 bytes and the three distances 4 each, so 14 bytes follow the token's type.
ChunkText& ChunkText::spacing(WORD rule, LONG value, LONG before, LONG after) {
    return tok(SOTOK_PARASPACING).w16(rule).w32((DWORD)value).w32((DWORD)before).w32((DWORD)after);
}
ChunkText& ChunkText::font(DWORD id) {
    return tok(SOTOK_FONTID).w32(id);
}
ChunkText& ChunkText::tabs(const std::vector<std::array<LONG, 4>>& stops) {
    tok(SOTOK_TABSTOPS).w16((WORD)stops.size());
    // The array order is not the order in the chunk: the third element is written last, as 32
    // bits. A stop {1, 2, 3, 4} comes out as 1, 2, 4, 3 and takes 10 bytes.
    for (auto& s : stops) w16((WORD)s[0]).w16((WORD)s[1]).w16((WORD)s[3]).w32((DWORD)s[2]);
    return *this;
}
ChunkText& ChunkText::default_tabs() {
    tok(SOTOK_TABSTOPS).w16(CH_DEFAULTTABS);
    // Fills the whole announced count with empty stops of the same 10 bytes as in tabs, so the
    // token is as long as its count says.
    for (int i = 0; i < CH_DEFAULTTABS; ++i) w16(SOTAB_EMPTY).w16(0).w16(0).w32(0);
    return *this;
}
ChunkText& ChunkText::table_begin(DWORD index) {
    return tok(SOTOK_TABLEBEGIN).w32(index);
}
ChunkText& ChunkText::object(DWORD index) {
    return tok(SOTOK_GRAPHICOBJECT).w32(index);
}

// The three lists run in parallel and build reads them by the same index, so chunks should be
// added through here and not pushed on their own.
void TestDoc::add(const ChunkText& c, BYTE flags2, DWORD table) {
    chunks.push_back(c.b);
    entry_flags2.push_back(flags2);
    entry_table.push_back(table);
}

void TestDoc::build() {
    // Also clears table_offsets, which is appended to below and would otherwise keep the offsets
    // of the last build.
    free();
    g_doc = this;
    std::vector<BYTE> table;
    // Chunks of the same bytes share one block: a long document of repeated chunks would take
    // more handles than the session has.
    std::map<std::vector<BYTE>, HGLOBAL> made;
    for (size_t i = 0; i < chunks.size(); ++i) {
        // The reference is to the map's own entry, which starts as 0. The first chunk with these
        // bytes fills it and later ones reuse the handle, so for the chunks A, B, A the list holds
        // A's handle twice.
        HGLOBAL& h = made[chunks[i]];
        // Blocks are requested at the full chunk size, however short the text is.
        if (!h) h = kvblock_of(chunks[i], CH_CHUNKSIZE);
        h_chunk.push_back(h);
        std::vector<BYTE> e(sizeof(CHCHUNKENTRY), 0);
        e[CHCEOFF_FLAGS] = CHCE_COMPLETE | CHCE_UNCOUNTED;
        e[CHCEOFF_FLAGS2] = entry_flags2[i];
        kv_put32(&e[CHCEOFF_TABLE], entry_table[i]);
        table.insert(table.end(), e.begin(), e.end());
    }
    h_table = kvblock_of(table, (DWORD)table.size());
    if (!fonts.empty()) {
        std::vector<BYTE> f;
        for (size_t i = 0; i < fonts.size(); ++i) {
            kvblock_put32(f, fonts[i].first);
            // The list of families may be shorter than the list of fonts; the rest get 0.
            kvblock_put16(f, i < font_families.size() ? font_families[i] : 0);
            char name[40] = {};
            // At most 39 characters go into the zeroed 40-byte field, so a cut name still ends in
            // a zero. A font entry takes 4 + 2 + 40 = 46 bytes.
            strncpy(name, fonts[i].second.c_str(), 39);
            f.insert(f.end(), name, name + 40);
        }
        h_fonts = kvblock_of(f, (DWORD)f.size());
    }
    if (!tables.empty()) {
        std::vector<BYTE> rows, index;
        for (auto& t : tables) {
            // Each table's start is kept twice: here for row_format, and in the index block for
            // the engine.
            table_offsets.push_back((DWORD)rows.size());
            kvblock_put32(index, (DWORD)rows.size());
            kvblock_put32(index, 0);
            for (size_t r = 0; r < t.size(); ++r) {
                const RowDef& d = t[r];
                std::vector<BYTE> rec;
                kvblock_put32(rec, (DWORD)d.left);
                kvblock_put16(rec, d.height);
                kvblock_put16(rec, d.rule);
                kvblock_put16(rec, d.half_gap);
                kvblock_put16(rec, d.align);
                kvblock_put16(rec, d.rows);
                // This byte marks the last row of a table and the next one the rows that have
                // another after them: three rows get 0 1, 0 1 and 1 0.
                rec.push_back(r + 1 == t.size() ? 1 : 0);
                rec.push_back(r + 1 == t.size() ? 0 : 1);
                kvblock_put32(rec, 0);
                // The stored size must agree with the resize below, because row_format steps from
                // row to row by it.
                kvblock_put16(rec, (WORD)ch_rowformat_size((DWORD)d.cells.size()));
                kvblock_put16(rec, (WORD)d.cells.size());
                for (auto& c : d.cells) {
                    kvblock_put16(rec, c.width);
                    kvblock_put16(rec, c.flags);
                    kvblock_put16(rec, c.shading);
                    for (auto& br : c.borders) {
                        kvblock_put16(rec, br.width);
                        kvblock_put32(rec, br.colour);
                        rec.push_back(br.style);
                        rec.push_back(0);
                    }
                }
                rec.resize(ch_rowformat_size((DWORD)d.cells.size()), 0);
                rows.insert(rows.end(), rec.begin(), rec.end());
            }
        }
        rows_used = (DWORD)rows.size();
        // The block gets 1024 bytes more than the records need, while rows_used still gives the
        // true end.
        h_rows = kvblock_of(rows, (DWORD)rows.size() + 1024);
        h_index = kvblock_of(index, (DWORD)index.size());
    }
    if (!objects.empty()) {
        std::vector<BYTE> o;
        for (auto& r : objects) o.insert(o.end(), r.begin(), r.end());
        h_objects = kvblock_of(o, (DWORD)o.size());
    }
}

void TestDoc::free() {
    // Chunks with the same bytes share a handle, so the set is what keeps a block from being freed
    // twice.
    for (HGLOBAL h : std::set<HGLOBAL>(h_chunk.begin(), h_chunk.end())) GlobalFree(h);
    h_chunk.clear();
    for (HGLOBAL* h : {&h_table, &h_fonts, &h_index, &h_rows, &h_objects})
        if (*h) {
            GlobalFree(*h);
            *h = 0;
        }
    table_offsets.clear();
    if (g_doc == this) g_doc = nullptr;
}

// Starts at the table's offset and adds the stored size of each row before the wanted one: index 2
// skips rows 0 and 1. The index is not checked and must be below the table's row count. The
// pointer leads into the section's own block, not a copy, and is of no use after the next build or
// free.
LPBYTE TestDoc::row_format(DWORD table, WORD index) {
    LPBYTE p = (LPBYTE)GlobalLock(h_rows);
    GlobalUnlock(h_rows);
    DWORD off = table_offsets[table];
    for (WORD i = 0; i < index; ++i) off += kv_get16(p + off + CHRF_RECSIZE);
    return p + off;
}

// Makes one entry for TestDoc::objects, a placeholder with the same border width on each side.
// build joins the entries without separators, so they have to be SOOBJ_SIZE long.
std::vector<BYTE> object_record(DWORD width, DWORD height, WORD border) {
    std::vector<BYTE> r(SOOBJ_SIZE, 0);
    SOGRAPHICOBJ o{};
    o.height = height;
    o.width = width;
    for (SOBORDERREC& b : o.borders) b.width = border;
    o.flags = SOOBJF_PLACEHOLDER;
    so_put_object(r.data(), o);
    return r;
}

Display::Display(TestDoc* doc, int width, int height) : w(width), h(height) {
    g_display = this;
    // Set up before the block gets the font callbacks, and undone by vw_fonts_free in the
    // destructor.
    vw_fonts_create();
    if (doc) doc->build();
    HDC screen = GetDC(0);
    dc = CreateCompatibleDC(screen);
    bm = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    old_bm = SelectObject(dc, bm);
    RECT r = {0, 0, w, h};
    FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    strcpy(font.face, "Arial");
    font.size = 20;
    draw.screen_res = draw.layout_res = 96;
    draw.out_kind = VWOUT_SCREEN;
    draw.format_kind = VWFMT_SCREEN;
    draw.out_dc = dc;
    draw.display_ic = draw.layout_ic = dc;
    // Zeroed memory, so state not set below starts as 0, including the open flag the destructor
    // looks at.
    b = (DEWPBLOCK*)calloc(1, sizeof(DEWPBLOCK));
    b->hdr.draw = &draw;
    b->hdr.get_font = _VWGETFONT;
    b->hdr.release_font = _VWRELEASEFONT;
    b->hdr.select_font = _VWSELECTFONT;
    b->hdr.get_option = test_get_option;
    b->hdr.begin_draw = no_draw;
    b->hdr.end_draw = no_draw;
    b->st.ch = &test_chunks;
}

Display::~Display() {
    // A display that was never opened gets no close. The message goes out before anything is
    // released, since the engine reaches the DC, the options and the fonts through this block.
    if (b->st.state_flags & WPS_OPEN) proc(DEM_CLOSEDISPLAY, 0, 0, b);
    ::free(b);
    SelectObject(dc, old_bm);
    DeleteObject(bm);
    DeleteDC(dc);
    vw_fonts_free();
    g_display = nullptr;
}

void Display::open() {
    proc(DEM_OPENDISPLAY, 0, 0, b);
    RECT r = {0, 0, w, h};
    proc(DEM_SIZE, 0, (LPARAM)&r, b);
}

void Display::paint() {
    RECT r = {0, 0, w, h};
    // Starts each paint on white, so dark and save_png see this paint alone.
    FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    proc(DEM_PAINT, 0, (LPARAM)&r, b);
}

DEWPLAYOUT* Display::layout(WORD chunk) {
    return wp_get_layout(b, chunk, nullptr);
}

std::vector<DEWPLINE> Display::lines(WORD chunk) {
    DEWPLAYOUT* s = layout(chunk);
    // A copy, so a test can keep it whatever the engine later does with its layout.
    return std::vector<DEWPLINE>(s->lines, s->lines + s->line_count);
}

std::vector<DEWPRUN> Display::runs(WORD chunk, WORD line) {
    DEWPLAYOUT* s = layout(chunk);
    const DEWPLINE& l = s->lines[line];
    // first_run counts within the runs of the whole chunk: with a first_run of 3 and 2 runs,
    // entries 3 and 4 are copied. The line is not checked here, so it must be below the chunk's
    // line count.
    return std::vector<DEWPRUN>(s->runs + l.first_run, s->runs + l.first_run + l.runs);
}

LPVWFONTENTRY Display::font_of(const VWFONTREQ& req) {
    // _VWGETFONT takes a pointer it could write through, so it gets a copy of the caller's
    // request.
    VWFONTREQ r = req;
    LPVWFONTENTRY e = _VWGETFONT(&b->hdr, 2, &r);
    // Given back at once, so the caller holds no reference and must not release the entry again.
    // Reading it afterwards, as text_width does, relies on the cache keeping released entries.
    _VWRELEASEFONT(&b->hdr, e);
    return e;
}

LONG Display::text_width(const std::string& s, WORD style) {
    VWFONTREQ r = font;
    r.style = style;
    LPVWFONTENTRY e = font_of(r);
    LONG w = 0;
    // The cast to BYTE keeps characters above 127 from becoming negative indexes where char is
    // signed.
    for (char c : s) w += e->widths[(BYTE)c];
    return w;
}

int Display::dark(int l, int t, int r, int bt) {
    int n = 0;
    for (int y = t; y < bt; ++y)
        for (int x = l; x < r; ++x) {
            COLORREF c = GetPixel(dc, x, y);
            // Dark means that the three channels average below 128. A grey of 127 sums to 381 and
            // counts, a grey of 128 makes 384 and does not, and pure red counts with 255.
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) ++n;
        }
    return n;
}

void Display::save_png(const char* name) {
    std::string path = w16test_root() + "/" + name;
    w16_save_png_dc(dc, nullptr, path.c_str());
}

bool wpdoc_engine_png(const std::string& engine, HGLOBAL filter, int w, int h, const char* name) {
    HINSTANCE lib = LoadLibrary(engine.c_str());
    // A 16-bit LoadLibrary reports failure as a value below 32, not only as 0.
    if (lib < 32) return false;
    {
        // The display must be gone before FreeLibrary: its destructor may send the close message
        // through proc, which points into the library.
        Display disp(nullptr, w, h);
        // The loaded engine's procedure and the filter have to be in place before open sends the
        // first messages.
        disp.proc = (DEPROCFN)GetProcAddress(lib, MAKEINTRESOURCE(DEPROC_ORDINAL));
        disp.b->hdr.filter = filter;
        disp.open();
        disp.paint();
        disp.save_png(name);
    }
    FreeLibrary(lib);
    return true;
}

std::string Display::line_text(WORD chunk, WORD line) {
    DEWPLAYOUT* s = layout(chunk);
    if (line >= s->line_count) return "";
    WORD from = s->lines[line].start;
    // A line ends where the next one starts. The last line has no next one, so it runs to the
    // chunk size and the loop's check against len stops it.
    WORD to = line + 1 < s->line_count ? s->lines[line + 1].start : (WORD)CH_CHUNKSIZE;
    HGLOBAL h = b->st.ch->get_chunk(b->hdr.section, chunk, b->hdr.filter);
    if (!h) return "";
    LPCBYTE t = (LPCBYTE)GlobalLock(h);
    // GlobalSize can be larger than what was asked for, so it is capped at the chunk size.
    WORD len = (WORD)(GlobalSize(h) < CH_CHUNKSIZE ? GlobalSize(h) : CH_CHUNKSIZE);
    std::string out;
    for (WORD at = from; at < to && at < len;) {
        if (t[at] != 0xFF) {
            out += (char)t[at++];
            continue;
        }
        WORD n = wp_token_length(t, len, at);
        // A length of 0 would leave the position where it is and loop forever.
        if (n == 0) break;
        // Tabs and cell tabs both become '\t'; other tokens are skipped and leave nothing in the
        // text.
        if (t[at + 1] == SOTOK_SPECIALCHAR &&
            (t[at + 3] == SOCHAR_TAB || t[at + 3] == SOCHAR_CELLTAB))
            out += '\t';
        at = (WORD)(at + n);
    }
    GlobalUnlock(h);
    return out;
}

std::string Display::dump(WORD chunk) {
    std::string out;
    std::vector<DEWPLINE> ls = lines(chunk);
    for (WORD i = 0; i < ls.size(); ++i) {
        char head[64];
        // Gives lines such as "0 x0 w120 h15 |Hello|": start, position, width, height, then the
        // text. Four numbers of ten digits and the fixed characters make 48, so the buffer is
        // large enough.
        snprintf(head, sizeof head, "%u x%u w%u h%u |", ls[i].start, ls[i].x, ls[i].width,
                 ls[i].height);
        out += head + line_text(chunk, i) + "|\n";
    }
    return out;
}
