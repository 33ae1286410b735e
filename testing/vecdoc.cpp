// The vector engine's test kit: item writer, section blocks with their chunk access, the display
// block wired to a DC and options, and a reader of the records a metafile DC recorded.
#include "vecdoc.h"
#include "kvblock.h"
#include <cstdio>
#include <cstring>
#include <kvchunk.h>
#include <w16/gdiwmf.h>
#include <w16/impl/gdi_impl.h>
#include "w16test.h"

namespace {

// The document the chunk callbacks answer from. They ignore the handles passed to them, so one
// document is served at a time: VecDoc::build makes its own the current one, and VecDoc::free
// clears it.
VecDoc* g_doc;
// Leads the option and tracking callbacks from the header they are given back to its VecDisplay.
// The constructor enters it and the destructor removes it, so a header that is not registered gets
// the callbacks' 0 answers.
std::map<const DEDISPLAYHDR*, VecDisplay*> g_displays;

HGLOBAL vec_get_chunk(WORD, WORD chunk, HGLOBAL) {
    return g_doc && chunk < g_doc->h_chunk.size() ? g_doc->h_chunk[chunk] : 0;
}

BOOL vec_section_info(HGLOBAL, WORD, DESECINFO* out) {
    if (!g_doc) return FALSE;
    // Fields not set below, such as those for fonts and tables, must read as zero.
    memset(out, 0, sizeof *out);
    out->type = SOSECT_VECTOR;
    out->chunks = g_doc->h_table;
    // The index of the last chunk, not a count: both an empty document and one of a single chunk
    // give 0.
    out->last = (WORD)(g_doc->chunks.empty() ? 0 : g_doc->chunks.size() - 1);
    out->complete = g_doc->complete;
    memcpy(out->header, &g_doc->header, sizeof g_doc->header);
    out->palette = g_doc->h_palette;
    out->palette_count = (WORD)g_doc->palette.size();
    return TRUE;
}

WORD vec_total_chunks(WORD, HGLOBAL) {
    return g_doc ? (WORD)g_doc->chunks.size() : 0;
}

VecDisplay* display_of(LPDEDISPLAYHDR h) {
    auto it = g_displays.find(h);
    return it == g_displays.end() ? nullptr : it->second;
}

// Copies as many bytes as were stored, so the caller's buffer must be that large. An option never
// stored answers 0 and leaves the buffer as it was.
LONG vec_get_option(LPDEDISPLAYHDR h, DWORD id, DWORD, LPVOID value) {
    VecDisplay* d = display_of(h);
    if (!d || !value) return 0;
    auto v = d->options.find(LOWORD(id));
    if (v == d->options.end()) return 0;
    memcpy(value, v->second.data(), v->second.size());
    return 1;
}

// Sets an option and tells the engine at once, as the view window does.
LONG vec_set_option(LPDEDISPLAYHDR h, DWORD id, DWORD, LPVOID value) {
    VecDisplay* d = display_of(h);
    if (!d || !value) return 0;
    // The zoom rectangle is the one option kept as 16 bytes; the others are taken as 4.
    size_t n = LOWORD(id) == VWOPT_DRWZOOMRECT ? 16 : 4;
    d->options[LOWORD(id)].assign((const BYTE*)value, (const BYTE*)value + n);
    // The value is stored first, so an engine that asks for the option while handling this message
    // already gets the new one.
    de_deproc(DEM_OPTIONCHANGED, 0, (LPARAM)id, h);
    return 1;
}

void vec_draw(LPDEDISPLAYHDR) {}

// Serves both the start and the continuation of tracking, so the tracker is called alike for both
// and has only the position to go by.
WORD vec_track(LPDEDISPLAYHDR h, DWORD pos, LPVOID track) {
    VecDisplay* d = display_of(h);
    if (!d || !d->tracker) return 0;
    return d->tracker(pos, (BYTE*)track);
}

WORD vec_end_track(LPDEDISPLAYHDR) {
    return 0;
}

WORD vec_base(LPDEDISPLAYHDR, LPDWORD out) {
    if (out) *out = 0;
    return 1;
}

// mf_text prints these names, and mf_shape takes a named function as a shape unless it excludes
// it. A state record added here must therefore also be excluded there.
const char* mf_name(WORD f) {
    switch (f) {
    case META_ARC: return "ARC";
    case META_CHORD: return "CHORD";
    case META_ELLIPSE: return "ELLIPSE";
    case META_EXTTEXTOUT: return "EXTTEXTOUT";
    case META_FLOODFILL: return "FLOODFILL";
    case META_LINETO: return "LINETO";
    case META_MOVETO: return "MOVETO";
    case META_PIE: return "PIE";
    case META_POLYGON: return "POLYGON";
    case META_POLYLINE: return "POLYLINE";
    case META_POLYPOLYGON: return "POLYPOLYGON";
    case META_RECTANGLE: return "RECTANGLE";
    case META_ROUNDRECT: return "ROUNDRECT";
    case META_SETPIXEL: return "SETPIXEL";
    case META_TEXTOUT: return "TEXTOUT";
    case META_PATBLT: return "PATBLT";
    case META_CREATEPENINDIRECT: return "CREATEPENINDIRECT";
    case META_CREATEBRUSHINDIRECT: return "CREATEBRUSHINDIRECT";
    case META_CREATEFONTINDIRECT: return "CREATEFONTINDIRECT";
    case META_SELECTOBJECT: return "SELECTOBJECT";
    default: return nullptr;
    }
}

} // namespace

const DECHUNKS vec_chunks = {vec_get_chunk, vec_section_info, vec_total_chunks, nullptr};

// Writes the id, the length of the data and the data. The length field has 16 bits, so one item
// can carry at most 65,535 bytes.
VecItems& VecItems::item(WORD id, const std::vector<BYTE>& data) {
    kvblock_put16(b, id);
    kvblock_put16(b, (WORD)data.size());
    b.insert(b.end(), data.begin(), data.end());
    return *this;
}

// The length counts bytes, not values: a rectangle's four values give a length of 8 and an item of
// 12 bytes.
VecItems& VecItems::words(WORD id, std::initializer_list<int> values) {
    std::vector<BYTE> d;
    for (int v : values) kvblock_put16(d, v);
    return item(id, d);
}

VecItems& VecItems::pen(WORD style, SHORT width, COLORREF colour) {
    std::vector<BYTE> d;
    kvblock_put16(d, style), kvblock_put16(d, width), kvblock_put16(d, 0), kvblock_put32(d, colour);
    return item(SOVA_PEN, d);
}

VecItems& VecItems::brush(WORD style, COLORREF colour, SHORT hatch) {
    std::vector<BYTE> d;
    kvblock_put16(d, style), kvblock_put32(d, colour), kvblock_put16(d, hatch);
    return item(SOVA_BRUSH, d);
}

VecItems& VecItems::colour(WORD id, COLORREF c) {
    std::vector<BYTE> d;
    kvblock_put32(d, c);
    return item(id, d);
}

// Writes three items in a fixed order. A triangle takes 8 bytes for the begin, 4 + 12 for the
// points and 4 for the empty end, 28 in all. At 4 bytes a point, the item length allows 16,383
// points.
VecItems& VecItems::poly(WORD type, const std::vector<POINT>& pts) {
    words(SOVO_BEGINPOLY, {type, (int)pts.size()});
    std::vector<BYTE> d;
    for (const POINT& p : pts) kvblock_put16(d, p.x), kvblock_put16(d, p.y);
    item(SOVO_POLYPOINTS, d);
    return item(SOVO_ENDPOLY, {});
}

// The string follows its count without a closing zero or padding, so "abc" makes 8 + 3 = 11 data
// bytes.
VecItems& VecItems::text(int x, int y, WORD align, const std::string& s) {
    std::vector<BYTE> d;
    kvblock_put16(d, x), kvblock_put16(d, y), kvblock_put16(d, align), kvblock_put16(d, (int)s.size());
    d.insert(d.end(), s.begin(), s.end());
    return item(SOVO_TEXT, d);
}

VecItems& VecItems::font(SHORT height, const char* face, SHORT escapement, SHORT weight) {
    std::vector<BYTE> d(SOVLOGFONT_SIZE, 0);
    // The casts keep the bit pattern of negative values: a height of -12 is stored as FFF4.
    kv_put16(&d[0], (WORD)height);
    kv_put16(&d[SOVLF_ESCAPEMENT], (WORD)escapement);
    kv_put16(&d[SOVLF_WEIGHT], (WORD)weight);
    // strncpy adds no closing zero when it cuts a name at 31 characters; the zeros the record was
    // filled with take its place.
    strncpy((char*)&d[SOVLF_FACE], face, 31);
    return item(SOVA_FONT, d);
}

std::vector<BYTE> VecItems::transform(BYTE flags, SHORT px, SHORT py, SHORT tx, SHORT ty,
                                      std::initializer_list<SHORT> factors, SHORT angle) {
    std::vector<BYTE> d;
    d.push_back(flags), d.push_back(0);
    kvblock_put16(d, px), kvblock_put16(d, py), kvblock_put16(d, tx), kvblock_put16(d, ty);
    std::vector<SHORT> f(factors);
    // Always eight factors: missing ones become 0 and extra ones are dropped. This keeps the
    // record at 2 + 8 + 16 + 2 = 28 bytes, which matters because group and object_transform write
    // only the number of records before joining them.
    f.resize(8, 0);
    for (SHORT v : f) kvblock_put16(d, v);
    kvblock_put16(d, angle);
    return d;
}

VecItems& VecItems::group(int l, int t, int r, int bt, const std::vector<std::vector<BYTE>>& xf) {
    std::vector<BYTE> d;
    // A zero word, the box and the number of transforms take 12 bytes, so a group with one
    // transform has 40 data bytes.
    kvblock_put16(d, 0), kvblock_put16(d, l), kvblock_put16(d, t), kvblock_put16(d, r), kvblock_put16(d, bt), kvblock_put16(d, (int)xf.size());
    for (auto& x : xf) d.insert(d.end(), x.begin(), x.end());
    return item(SOVO_BEGINGROUP, d);
}

VecItems& VecItems::object_transform(const std::vector<std::vector<BYTE>>& xf) {
    std::vector<BYTE> d;
    kvblock_put16(d, (int)xf.size());
    for (auto& x : xf) d.insert(d.end(), x.begin(), x.end());
    return item(SOVA_OBJECTTRANSFORM, d);
}

// The end mark is a bare id with no length word, so it cannot go through item. Calling this is
// optional, since VecDoc::build adds the mark to a chunk that lacks it.
VecItems& VecItems::end() {
    kvblock_put16(b, CHVEC_END);
    return *this;
}

void VecDoc::build() {
    // Drops the blocks of an earlier build, so a document can be changed and built again without
    // mixing old and new handles.
    free();
    g_doc = this;
    std::vector<BYTE> table;
    DWORD before = 0;
    for (auto& c : chunks) {
        // Works on a copy, so an end mark added here does not get into the document's own chunks.
        std::vector<BYTE> bytes = c;
        if (bytes.size() < 2 || kv_get16(&bytes[bytes.size() - 2]) != CHVEC_END)
            kvblock_put16(bytes, CHVEC_END);
        // Rounds up to whole steps of CHVEC_STEP; a size already on a step stays as it is. The
        // same figure goes into the block and into its table entry.
        DWORD size = ((DWORD)bytes.size() + CHVEC_STEP - 1) / CHVEC_STEP * CHVEC_STEP;
        h_chunk.push_back(kvblock_of(bytes, size));
        std::vector<BYTE> e(sizeof(CHCHUNKENTRY), 0);
        kv_put32(&e[CHCE_VEC_SIZE], size);
        e[8] = CHCE_COMPLETE;
        // The length leaves out the two bytes of the end mark and the rounding.
        kv_put16(&e[CHCE_VEC_LENGTH], (WORD)(bytes.size() - 2));
        // The value is the number of chunks before this one, so the entries get 0, 1, 2 and so on,
        // however many items each chunk holds.
        kv_put32(&e[CHCE_VEC_ITEMS], before);
        table.insert(table.end(), e.begin(), e.end());
        ++before;
    }
    h_table = kvblock_of(table, (DWORD)table.size());
    if (!palette.empty()) {
        std::vector<BYTE> p;
        // Entries are held as red, green, blue but written as blue, green, red and a zero: 11 22
        // 33 becomes 33 22 11 00.
        for (auto& e : palette) p.insert(p.end(), {e[2], e[1], e[0], 0});
        h_palette = kvblock_of(p, (DWORD)p.size());
    }
}

// Clears each handle it frees, so the destructor can run after an explicit call without freeing a
// block twice.
void VecDoc::free() {
    for (HGLOBAL h : h_chunk) GlobalFree(h);
    h_chunk.clear();
    for (HGLOBAL* h : {&h_table, &h_palette}) {
        if (*h) GlobalFree(*h);
        *h = 0;
    }
    // Only the current document clears the pointer; freeing an older one leaves a newer one on
    // show.
    if (g_doc == this) g_doc = nullptr;
}

// The block points at this object's draw record and g_displays holds its address, so a VecDisplay
// must stay where it was made and not be copied.
VecDisplay::VecDisplay(VecDoc* doc, int width, int height, WORD type_id) : w(width), h(height) {
    if (doc) doc->build();
    HDC screen = GetDC(0);
    dc = CreateCompatibleDC(screen);
    bm = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    old_bm = SelectObject(dc, bm);
    RECT r = {0, 0, w, h};
    FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    draw.screen_res = draw.layout_res = 96;
    draw.out_kind = VWOUT_SCREEN;
    draw.format_kind = VWFMT_SCREEN;
    draw.out_dc = dc;
    draw.display_ic = draw.layout_ic = dc;
    // GHND zeroes the block, so header fields not set below start as 0. It stays locked until the
    // destructor, which keeps b valid.
    h_block = GlobalAlloc(GHND, sizeof(DEVECBLOCK));
    b = (DEVECBLOCK*)GlobalLock(h_block);
    DEDISPLAYHDR* hd = &b->hdr;
    hd->type_id = type_id;
    hd->one = 1;
    hd->section_type = SOSECT_VECTOR;
    hd->file_class = VWCLASS_FILTER;
    hd->deproc = de_deproc;
    hd->begin_draw = vec_draw;
    hd->end_draw = vec_draw;
    hd->get_option = vec_get_option;
    hd->set_option = vec_set_option;
    hd->start_anno_track = vec_track;
    hd->track_anno = vec_track;
    hd->end_anno_track = vec_end_track;
    hd->get_base_position = vec_base;
    hd->draw = &draw;
    b->ch = &vec_chunks;
    g_displays[hd] = this;
    // Stored without a message, because the engine has not been opened yet.
    preset(VWOPT_DRWSIZEMODE, 1);
}

VecDisplay::~VecDisplay() {
    // The close comes first, while the block, the DC and the entry in g_displays that the
    // callbacks need still exist.
    send(DEM_CLOSEDISPLAY);
    g_displays.erase(&b->hdr);
    GlobalUnlock(h_block);
    GlobalFree(h_block);
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(dc, old_bm);
    DeleteObject(bm);
    DeleteDC(dc);
}

// Only the output changes. The reference DCs, pixel, count and save_png stay with the memory DC,
// so what is drawn on the other DC does not show there.
void VecDisplay::use_dc(HDC other, WORD out_kind) {
    draw.out_dc = other;
    draw.out_kind = out_kind;
}

LONG_PTR VecDisplay::send(WORD msg, WORD wp, LPARAM lp) {
    return de_deproc(msg, wp, lp, b);
}

void VecDisplay::open() {
    send(DEM_OPENDISPLAY);
    RECT r = {0, 0, w, h};
    send(DEM_SIZE, 0, (LPARAM)&r);
}

// Does not clear the bitmap first: whatever the engine does not paint over stays from before.
void VecDisplay::paint() {
    RECT r = {0, 0, w, h};
    b->hdr.update_rgn = 0;
    send(DEM_PAINT, 0, (LPARAM)&r);
}

void VecDisplay::set_option(WORD id, DWORD value) {
    vec_set_option(&b->hdr, VWOPTID(id), 0, &value);
}

void VecDisplay::preset(WORD id, DWORD value) {
    options[id].assign((const BYTE*)&value, (const BYTE*)&value + 4);
}

// Answers 0 both for an option stored as 0 and for one never stored.
DWORD VecDisplay::option(WORD id) {
    DWORD v = 0;
    vec_get_option(&b->hdr, VWOPTID(id), 0, &v);
    return v;
}

COLORREF VecDisplay::pixel(int x, int y) {
    // The engine may leave its own mapping on the DC. It is saved and put back, so reading pixels
    // between two paints does not change what the second one starts from.
    int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetWindowOrg(dc, 0, 0);
    SetViewportOrg(dc, 0, 0);
    COLORREF c = GetPixel(dc, x, y);
    RestoreDC(dc, saved);
    return c;
}

// The right and bottom edges are not included. Only the low 24 bits are compared, so flag bits in
// the top byte of a COLORREF do not matter.
int VecDisplay::count(COLORREF c, int l, int t, int r, int bt) {
    int n = 0;
    for (int y = t; y < bt; ++y)
        for (int x = l; x < r; ++x) n += (pixel(x, y) & 0xFFFFFF) == (c & 0xFFFFFF);
    return n;
}

std::string VecDisplay::save_png(const char* name) {
    std::string path = w16test_root() + "/" + name;
    w16_save_png_dc(dc, nullptr, path.c_str());
    return path;
}

std::vector<MfRecord> mf_records(HMETAFILE mf) {
    std::vector<MfRecord> out;
    size_t n = 0;
    const uint8_t* p = w16_metafile_bytes(mf, &n);
    if (!p || n < 18) return out;
    // The word at offset 2 gives the header size in 16-bit words: 9 means that the records start
    // at byte 18.
    size_t at = (size_t)kv_get16(p + 2) * 2;
    while (at + 6 <= n) {
        DWORD words = kv_get32(p + at);
        WORD f = kv_get16(p + at + 4);
        // A record needs at least 3 words, 2 for its size and 1 for its function. Function 0 ends
        // the metafile. Stopping at a smaller size also keeps the loop from standing still on a
        // size of 0.
        if (words < 3 || f == 0 || at + words * 2 > n) break;
        MfRecord r{f, {}};
        // Parameters start at word 3 and are kept in file order, which for a metafile is last
        // argument first: LineTo to x 10, y 20 has 5 words and gives 20, 10.
        for (DWORD i = 3; i < words; ++i) r.params.push_back(kv_get16(p + at + 2 * i));
        out.push_back(r);
        at += words * 2;
    }
    return out;
}

bool mf_shape(const MfRecord& r) {
    return mf_name(r.function) && r.function != META_CREATEPENINDIRECT &&
           r.function != META_CREATEBRUSHINDIRECT && r.function != META_CREATEFONTINDIRECT &&
           r.function != META_SELECTOBJECT;
}

std::string mf_text(const MfRecord& r) {
    const char* name = mf_name(r.function);
    char buf[16];
    snprintf(buf, sizeof buf, "%04X", r.function);
    std::string s = name ? name : buf;
    // Parameters print as signed values, so FFF6 reads -10; a LineTo to x 10, y 20 reads "LINETO
    // 20 10".
    for (WORD w : r.params) s += " " + std::to_string((SHORT)w);
    return s;
}
