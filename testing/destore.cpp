// The engine test kit's section store and display host.
#include "destore.h"
#include <cstring>
#include <w16/impl/testapi.h>
#include "vw_private.h"

namespace {

// The callbacks in destore_chunks get no store pointer, so they all read this one. destore_use
// must set it before an engine asks for chunks. It does not own the store, and the store's
// destructor clears it through destore_forget.
DeStore* g_store = nullptr;

// The complete chunks of the store.
WORD store_complete(const DeStore* s) {
    WORD n = (WORD)s->entries.size();
    // The default 0xFFFF is clipped to the table: with 5 entries it answers 5, while a setting of
    // 3 answers 3.
    return s->complete_chunks < n ? s->complete_chunks : n;
}

// A block holding a copy of chunk n.
HGLOBAL store_block(DeStore* s, WORD n) {
    // Asks for at least one byte, so that an empty chunk still gets a usable handle and is not
    // taken for the 0 of a refusal.
    HGLOBAL h = GlobalAlloc(GHND, s->chunks[n].size() ? s->chunks[n].size() : 1);
    if (h && !s->chunks[n].empty()) {
        memcpy(GlobalLock(h), s->chunks[n].data(), s->chunks[n].size());
        GlobalUnlock(h);
    }
    return h;
}

// missing may be shorter than the table; chunks past its end count as present. With 4 entries,
// complete_chunks 3 and missing {false, true}, chunks 0 and 2 are given, 1 and 3 refused.
bool store_has(DeStore* s, WORD chunk) {
    return s && chunk < store_complete(s) && !(chunk < s->missing.size() && s->missing[chunk]);
}

HGLOBAL store_get_chunk(WORD, WORD chunk, HGLOBAL) {
    DeStore* s = g_store;
    if (!store_has(s, chunk)) return 0;
    ++s->gets;
    // The first request builds the block and later ones get the same handle, so gets can exceed
    // the number of blocks made.
    if (!s->lent[chunk]) s->lent[chunk] = store_block(s, chunk);
    return s->lent[chunk];
}

HGLOBAL store_take_chunk(WORD section, WORD chunk, HGLOBAL file) {
    HGLOBAL h = store_get_chunk(section, chunk, file);
    if (!h) return 0;
    // store_get_chunk has just counted a get; the call is moved over to takes so that each request
    // counts once.
    --g_store->gets;
    ++g_store->takes;
    // Emptying the slot hands the block to the caller: free() no longer releases it, and the next
    // request builds a new copy from chunks.
    g_store->lent[chunk] = 0;
    return h;
}

BOOL store_section_info(HGLOBAL, WORD, DESECINFO* out) {
    DeStore* s = g_store;
    if (!s) return FALSE;
    memset(out, 0, sizeof *out);
    out->type = s->type;
    // The table and palette go out as the store's own handles, valid until the next build or free.
    out->chunks = s->h_table;
    // An empty section and one with a single chunk both answer 0 here; chunk_count tells them
    // apart.
    out->last = (WORD)(s->entries.empty() ? 0 : s->entries.size() - 1);
    out->complete = s->complete ? TRUE : FALSE;
    memcpy(out->header, s->header, sizeof out->header);
    out->palette = s->h_palette;
    out->palette_count = s->palette_count;
    out->chunk_count = (WORD)s->entries.size();
    out->complete_chunks = store_complete(s);
    return TRUE;
}

WORD store_total_chunks(WORD, HGLOBAL) {
    return g_store ? store_complete(g_store) : 0;
}

// The host's header callbacks: the draw record's DC fetched at the outermost begin, options
// through the host's block with the echo of every change, read-ahead as the test says.
DeHost* host_of(LPDEDISPLAYHDR h) {
    return h ? (DeHost*)h->instance : nullptr;
}

void host_begin_draw(LPDEDISPLAYHDR h) {
    if (h->draw->nesting++ == 0) h->draw->out_dc = GetDC(h->display);
}

void host_end_draw(LPDEDISPLAYHDR h) {
    // Only the end that matches the outermost begin releases the DC. An end at nesting 0 does
    // nothing.
    if (h->draw->nesting && --h->draw->nesting == 0) {
        ReleaseDC(h->display, h->draw->out_dc);
        h->draw->out_dc = 0;
    }
}

LONG host_get_option(LPDEDISPLAYHDR h, DWORD id, DWORD, LPVOID value) {
    DeHost* host = host_of(h);
    return host ? VWGETOPTION(host->options, id, 0, value) : 0;
}

LONG host_set_option(LPDEDISPLAYHDR h, DWORD id, DWORD, LPVOID value) {
    DeHost* host = host_of(h);
    if (!host) return 0;
    LONG r = VWSETOPTION(host->options, id, 0, value);
    DWORD note = 0;
    // Drains the queued notes before returning, so the engine has handled the change by the time
    // the setter goes on.
    while (vw_option_pop_note(host->options, &note))
        host->proc(DEM_OPTIONCHANGED, 0, (LPARAM)note, host->block);
    return r;
}

void host_read_ahead(LPDEDISPLAYHDR h) {
    DeHost* host = host_of(h);
    if (!host) return;
    ++host->reads;
    // A test's hook takes over the whole answer, read_ended included; without one the reading is
    // declared ended at once.
    if (host->on_read_ahead)
        host->on_read_ahead(*host);
    else
        h->read_ended = 1;
}

// The parent records every note; the display routes its messages to the engine.
LRESULT CALLBACK host_parent_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Null while CreateWindow is still running, because the constructor stores the pointer only
    // afterwards; those early messages get the default handling.
    DeHost* host = (DeHost*)GetWindowLong(hwnd, 0);
    if (host && msg >= VWN_SELECTIONCHANGED && msg <= VWN_KEYDOWN) {
        host->notes.push_back({msg, lp});
        return 0;
    }
    return DefWindowProc(hwnd, msg, wp, lp);
}

LRESULT CALLBACK host_display_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    DeHost* host = (DeHost*)GetWindowLong(hwnd, 0);
    // The block is still null while the constructor creates the windows, so the engine sees no
    // message before its block is filled in.
    if (!host || !host->block) return DefWindowProc(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_PAINT: {
        // The engine paints through a copy of the draw record, which leaves the DC and nesting in
        // host->draw untouched.
        VWDRAWREC copy = host->draw;
        LPVWDRAWREC saved = host->block->draw;
        host->block->draw = &copy;
        copy.out_dc = BeginPaint(hwnd, &copy.paint);
        // Starting at 1 makes the engine's own begin and end go 1, 2, 1, so they neither replace
        // nor release the DC that BeginPaint gave.
        copy.nesting = 1;
        host->proc(DEM_PAINT, 0, (LPARAM)&copy.paint.rcPaint, host->block);
        EndPaint(hwnd, &copy.paint);
        // The copy is a local, so the block must point back to the lasting record before this
        // returns.
        host->block->draw = saved;
        return 0;
    }
    case WM_SIZE: {
        RECT rc = {0, 0, (SHORT)LOWORD(lp), (SHORT)HIWORD(lp)};
        return host->proc(DEM_SIZE, 0, (LPARAM)&rc, host->block);
    }
    case WM_ERASEBKGND: return DefWindowProc(hwnd, msg, wp, lp);
    default: return host->proc((WORD)msg, (WORD)wp, lp, host->block);
    }
}

void host_classes() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASS wc;
    memset(&wc, 0, sizeof wc);
    wc.lpfnWndProc = host_parent_proc;
    // Room for the DeHost pointer that both window procedures read at offset 0.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = w16_self_instance();
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "DEHOSTPARENT";
    RegisterClass(&wc);
    wc.lpfnWndProc = host_display_proc;
    wc.lpszClassName = "DEHOSTDISPLAY";
    RegisterClass(&wc);
}

} // namespace

const DECHUNKS destore_chunks = {
    .get_chunk = store_get_chunk,
    .section_info = store_section_info,
    .total_chunks = store_total_chunks,
    .take_chunk = store_take_chunk,
};

void destore_use(DeStore* store) {
    g_store = store;
}

void destore_forget(DeStore* store) {
    // Clears the pointer only if this store is the one shown, so destroying another store leaves
    // the current one in use.
    if (g_store == store) g_store = nullptr;
}

void DeStore::build() {
    // Releases the blocks of an earlier build, so handles lent before are no longer valid. Call
    // build again after changing the vectors, with entries and chunks equal in length, since lent
    // is sized by chunks but requests are checked against entries.
    free();
    h_table = GlobalAlloc(GHND, entries.size() * sizeof(CHCHUNKENTRY) + 1);
    if (!entries.empty()) {
        memcpy(GlobalLock(h_table), entries.data(), entries.size() * sizeof(CHCHUNKENTRY));
        GlobalUnlock(h_table);
    }
    if (!palette.empty()) {
        h_palette = GlobalAlloc(GHND, palette.size());
        memcpy(GlobalLock(h_palette), palette.data(), palette.size());
        GlobalUnlock(h_palette);
    }
    lent.assign(chunks.size(), 0);
}

// Taken chunks have a 0 slot and stay with their taker. Handles are zeroed as they go, so the
// destructor may call this again after an explicit free.
void DeStore::free() {
    for (HGLOBAL& h : lent)
        if (h) GlobalFree(h), h = 0;
    if (h_table) GlobalFree(h_table);
    if (h_palette) GlobalFree(h_palette);
    h_table = h_palette = 0;
}

DWORD debitmap_rgb(const DeBitmap& image, int x, int y) {
    DWORD v = image.pixel(x, y);
    if (image.bits == 24) return v & 0xFFFFFF;
    // An index past the end of the palette reads as black.
    return v < image.palette.size() ? image.palette[v] : 0;
}

void destore_bitmap(DeStore& s, const DeBitmap& im) {
    s.type = SOSECT_BITMAP;
    WORD tw = im.tile_width ? im.tile_width : im.width;
    SOBITMAPHEADER h = {
        SOBITMAPHEADER_SIZE, im.flags, im.width, im.height, tw, 1, im.bits, 1, 0, 0};
    so_put_bitmap_header(s.header, h);
    s.palette.assign(im.palette.size() * SOPAL_ENTRY, 0);
    for (size_t i = 0; i < im.palette.size(); ++i)
        so_put_palette_entry(&s.palette[i * SOPAL_ENTRY], (BYTE)(im.palette[i] >> 16),
                             (BYTE)(im.palette[i] >> 8), (BYTE)im.palette[i]);
    s.palette_count = (WORD)im.palette.size();
    s.entries.clear();
    s.chunks.clear();
    WORD rpc = im.rows_per_chunk ? im.rows_per_chunk : im.height;
    bool up = im.flags & SOBMF_BOTTOMUP;
    // The counters are DWORDs so that adding a step cannot wrap near 65535. A height of 10 with 4
    // rows a chunk gives bands of 4, 4 and 2 rows.
    for (DWORD first = 0; first < im.height; first += rpc) {
        WORD rows = (WORD)(im.height - first < rpc ? im.height - first : rpc);
        for (DWORD left = 0; left < im.width; left += tw) {
            CHBMPTILE t{};
            t.left = (WORD)left;
            t.tile_width = tw;
            t.width = (WORD)(im.width - left < tw ? im.width - left : tw);
            t.rows = rows;
            t.rows_per_chunk = rpc;
            // Counted from the bottom of the image. For height 10 and bands of 4, 4 and 2,
            // bottom-up delivery gives 0, 4, 8 and top-down gives 6, 2, 0.
            t.first_row = (WORD)(up ? first : im.height - first - rows);
            t.band_row = t.first_row;
            t.stored = (WORD)so_stored_row_bytes(t.width, im.bits);
            CHCHUNKENTRY e{};
            ch_bmp_put_tile(&e, t);
            e.dwSize = ch_bmp_tile_bytes(t);
            e.bFlags = CHCE_COMPLETE;
            std::vector<BYTE> c(e.dwSize, 0);
            for (WORD r = 0; r < rows; ++r) {
                // Turns a row counted from the bottom into y from the top: height 10, first_row 6
                // and r 0 give y 3.
                int y = im.height - 1 - (t.first_row + r);
                BYTE* row = &c[(size_t)r * t.stored];
                for (DWORD x = 0; x < t.width; ++x) {
                    DWORD v = im.pixel((int)(left + x), y);
                    switch (im.bits) {
                    case 24:
                        // 24-bit pixels are stored blue, green, red.
                        row[3 * x] = (BYTE)v, row[3 * x + 1] = (BYTE)(v >> 8);
                        row[3 * x + 2] = (BYTE)(v >> 16);
                        break;
                    case 8: row[x] = (BYTE)v; break;
                    case 4: row[x >> 1] |= (BYTE)((x & 1) ? v & 15 : (v & 15) << 4); break;
                    // The leftmost pixel takes the highest bit: x 10 lands in byte 1, bit 5. The
                    // OR here and for 4 bits relies on the chunk starting zeroed.
                    default: row[x >> 3] |= (BYTE)((v & 1) << (7 - (x & 7))); break;
                    }
                }
            }
            s.entries.push_back(e);
            s.chunks.push_back(c);
        }
    }
    s.build();
}

DeHost::DeHost(DEPROCFN p, const DECHUNKS* ch, int w, int h, WORD section_type)
    : proc(p), chunks(ch) {
    host_classes();
    vw_option_defaults(options);
    parent = CreateWindow("DEHOSTPARENT", "", WS_POPUP | WS_VISIBLE, 0, 0, w, h, 0, 0,
                          w16_self_instance(), nullptr);
    SetWindowLong(parent, 0, (LONG_PTR)this);
    display = CreateWindow("DEHOSTDISPLAY", "", WS_CHILD | WS_VISIBLE, 0, 0, w, h, parent, 0,
                           w16_self_instance(), nullptr);
    SetWindowLong(display, 0, (LONG_PTR)this);
    // Sent with a null block because none exists yet; the answer is the size to allocate for it.
    DWORD size = (DWORD)proc(DEM_GETINFO, DEINFO_BLOCKSIZE, 0, nullptr);
    mem = GlobalAlloc(GHND, size);
    // Stays locked until the destructor, so block and the pointers engines get to it hold for the
    // host's whole life.
    block = (DEDISPLAYHDR*)GlobalLock(mem);
    block->section_type = section_type;
    block->file_class = VWCLASS_FILTER;
    block->one = 1;
    block->deproc = proc;
    block->begin_draw = host_begin_draw;
    block->end_draw = host_end_draw;
    block->get_option = host_get_option;
    block->set_option = host_set_option;
    block->read_me_ahead = host_read_ahead;
    block->draw = &draw;
    block->options = options;
    block->instance = this;
    block->display = display;
    // Copies the pointer to the chunk access, not the table itself, so the table must outlive the
    // host.
    memcpy((BYTE*)block + offsetof(DECHUNKBLOCK, ch), &chunks, sizeof chunks);
    draw.screen_res = draw.layout_res = 96;
    draw.out_kind = VWOUT_SCREEN;
    draw.format_kind = VWFMT_SCREEN;
}

DeHost::~DeHost() {
    // The windows go before the block, because messages sent while the display is destroyed still
    // reach the engine with it.
    if (display) DestroyWindow(display);
    if (parent) DestroyWindow(parent);
    if (mem) {
        GlobalUnlock(mem);
        GlobalFree(mem);
    }
}

LRESULT DeHost::send(WORD msg, WORD wparam, LPARAM lparam) {
    return proc(msg, wparam, lparam, block);
}

void DeHost::open() {
    send(DEM_OPENDISPLAY);
    paint();
}

void DeHost::close() {
    send(DEM_CLOSEDISPLAY);
}

void DeHost::paint() {
    // Sends WM_PAINT at once, but only if some part of the window is invalid.
    UpdateWindow(display);
}

void DeHost::set_option(WORD id, DWORD value) {
    // Goes through the header's callback rather than straight to the option block, so that the
    // engine gets the change notes.
    host_set_option(block, VWOPTID(id), 0, &value);
}

void DeHost::set_option_bytes(WORD id, const void* value) {
    host_set_option(block, VWOPTID(id), 0, (LPVOID)value);
}

DWORD DeHost::option(WORD id) {
    DWORD v = 0;
    VWGETOPTION(options, VWOPTID(id), 0, &v);
    return v;
}

LPARAM DeHost::last_note(UINT msg) const {
    // Searches from the newest note back; the test before the decrement ends the unsigned count at
    // 0.
    for (size_t i = notes.size(); i-- > 0;)
        if (notes[i].first == msg) return notes[i].second;
    return -1;
}

std::vector<uint32_t> DeHost::pixels(int* w, int* h) {
    std::vector<uint32_t> px;
    int pw = 0, ph = 0;
    w16_test_window_pixels(display, &px, &pw, &ph);
    if (w) *w = pw;
    if (h) *h = ph;
    return px;
}
