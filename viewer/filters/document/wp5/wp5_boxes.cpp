// Graphic boxes and lines of the WordPerfect 5 reader: the prefix tables the boxes draw on (the
// places of the graphics the document holds, the box-name table), a figure or user box as a
// graphic object, a line as a rule, and the closing that frees the tables.
#include <cstring>
#include "wp5_private.h"

namespace {

// The file's size, or the largest offset when the object does not tell.
DWORD wp5_file_end(VWBUFREADER* r) {
    DWORD size = vw_file_size(r);
    return size == VWREC_NONE ? 0xFFFFFFFF : size;
}

// The number a name holds: its first decimal digit within the first 20 characters starts it, a
// non-digit or the 20th character ends it. WP5_NONUMBER when it holds none.
WORD wp5_name_number(const BYTE* name, WORD len) {
    WORD i = 0;
    while (i < len && i < WP5_NAMEDIGITS && !(name[i] >= '0' && name[i] <= '9')) ++i;
    if (i >= len || i >= WP5_NAMEDIGITS) return WP5_NONUMBER;
    DWORD n = 0;
    for (; i < len && i < WP5_NAMEDIGITS && name[i] >= '0' && name[i] <= '9'; ++i) {
        n = n * 10 + (DWORD)(name[i] - '0');
        if (n >= WP5_NONUMBER) n = WP5_NONUMBER - 1;
    }
    return (WORD)n;
}

// Per cent of a size; a percentage of 0 leaves it whole.
LONG wp5_scaled(LONG twips, BYTE percent) {
    return percent ? twips * percent / 100 : twips;
}

// Whether a box-name entry carries the number.
BOOL wp5_named(const WP5STATE* st, WORD number) {
    if (number == WP5_NONUMBER || !st->box_names) return FALSE;
    for (WORD i = 0; i < st->box_name_count; ++i)
        if (st->box_names[i].number == number) return TRUE;
    return FALSE;
}

} // namespace

// The graphics packet: a word count n, n dword sizes, then the graphics one after the other, as
// n + 1 file offsets (graphic i from entry i to entry i + 1). The count is held to the sizes the
// file can hold, each offset to the file's end; a failed allocation leaves no graphics.
void wp5_read_graphics(WP5STATE* st) {
    VWBUFREADER* r = st->reader;
    DWORD end = wp5_file_end(r);
    VWIOBUFSEEK(r, (LONG)st->graphics_offset, IOSEEK_SET);
    DWORD n = vw_get16(r);
    if (vw_ended(r)) return;
    DWORD list = st->graphics_offset + 2;
    DWORD room = end > list ? (end - list) / 4 : 0;
    if (n > room) n = room;
    if (VWGLOBALALLOCLOCK((n + 1) * 4, &st->graphics_h, (LPVOID*)&st->graphics,
                          &st->graphics_alloc)) {
        st->graphics = nullptr;
        return;
    }
    DWORD sizes = list + n * 4;
    // The sizes go into the entries after the first, then each becomes the place its graphic ends.
    for (DWORD i = 0; i < n; ++i) st->graphics[i + 1] = vw_get32(r);
    st->graphics[0] = sizes > end ? end : sizes;
    for (DWORD i = 0; i < n; ++i) {
        unsigned long long next = (unsigned long long)st->graphics[i] + st->graphics[i + 1];
        st->graphics[i + 1] = next > end ? end : (DWORD)next;
    }
    st->graphic_count = (WORD)n;
}

// The box-name packet: at its offset + 2 a word skipped, a word count, then per record a word
// name length, the name, a dword data length and the data. Each entry keeps where the data lie
// and the number in the name; a record cut by the file's end ends the table.
void wp5_read_box_names(WP5STATE* st) {
    VWBUFREADER* r = st->reader;
    DWORD end = wp5_file_end(r);
    if (end < 2 || st->box_names_offset > end - 2) return;
    VWIOBUFSEEK(r, (LONG)(st->box_names_offset + 2), IOSEEK_SET);
    vw_get16(r);
    DWORD m = vw_get16(r);
    if (vw_ended(r) || !m) return;
    DWORD at = VWIOBUFTELL(r);
    DWORD room = end > at ? (end - at) / 6 : 0; // a record is 6 bytes at least
    if (m > room) m = room;
    if (!m || VWGLOBALALLOCLOCK(m * sizeof(WP5BOXNAME), &st->box_names_h, (LPVOID*)&st->box_names,
                                &st->box_names_alloc)) {
        st->box_names = nullptr;
        return;
    }
    WORD count = 0;
    for (DWORD i = 0; i < m; ++i) {
        WORD k = vw_get16(r);
        BYTE name[WP5_BOXNAME];
        WORD kept = k < WP5_BOXNAME ? k : (WORD)WP5_BOXNAME;
        if (vw_read_block(r, name, kept) != kept) break;
        if (k > kept) VWIOBUFSEEK(r, (LONG)(VWIOBUFTELL(r) + (k - kept)), IOSEEK_SET);
        DWORD l = vw_get32(r);
        if (vw_ended(r)) break;
        DWORD data = VWIOBUFTELL(r);
        if (data > end || l > end - data) break;
        WP5BOXNAME* e = &st->box_names[count++];
        e->offset = data;
        e->length = l;
        e->number = wp5_name_number(name, kept);
        VWIOBUFSEEK(r, (LONG)(data + l), IOSEEK_SET);
    }
    st->box_name_count = count;
}

// A figure box (0xDA 0) or a user box (0xDA 3) as a graphic object: its sizes scaled, its borders
// from the options code of its kind, its graphic by its place in the document or, for a text box
// or a graphic the document does not hold, by the box's name.
//   offset size meaning
//   0      14   the box's number and options (not used)
//   14     1    content: 0 empty, 1 a graphic, 2 text, 3 an equation
//   15     21   the box's name, zero-padded
//   36     2    horizontal position, 38 2 vertical position (WordPerfect units; not shown)
//   40     2    width, 42 2 height (WordPerfect units)
//   44     1    horizontal scale, 45 1 vertical scale (per cent; 0 leaves the size)
//   46     2    the graphic's index in the graphics packet
void wp5_box(WP5STATE* st, VWSOBLOCK* so, int sub) {
    BYTE content = wp5_b(st, 14);
    BYTE name[22] = {};
    for (WORD i = 0; i < 21; ++i) name[i] = wp5_b(st, (WORD)(15 + i));
    WORD name_len = (WORD)strnlen((const char*)name, 21);
    LONG w = wp5_twips(wp5_w(st, 40)), h = wp5_twips(wp5_w(st, 42));
    WORD graphic = wp5_w(st, 46);
    static BYTE rec[SOOBJ_SIZE];
    SOGRAPHICOBJ o{};
    o.kind = wp5_named(st, wp5_name_number(name, name_len)) ? SOOBJK_NAMEDBOX : SOOBJK_PICTURE;
    o.own_height = (DWORD)h;
    o.own_width = (DWORD)w;
    o.height = (DWORD)wp5_scaled(h, wp5_b(st, 45));
    o.width = (DWORD)wp5_scaled(w, wp5_b(st, 44));
    // Four bits a side: left, right, top, bottom from the low bits up.
    WORD styles = st->save.box_border[sub == 3];
    static const BYTE k_sides[4] = {SOOBJSIDE_LEFT, SOOBJSIDE_RIGHT, SOOBJSIDE_TOP,
                                    SOOBJSIDE_BOTTOM};
    for (int i = 0; i < 4; ++i) o.borders[k_sides[i]] = wp5_border_rec((WORD)(styles >> (4 * i)));
    so_put_object(rec, o);
    if (content == 2 || !st->graphics || graphic >= st->graphic_count) {
        kv_put32(rec + SOOBJ_DATAKIND, SOOBJD_FILENAME);
        memcpy(rec + SOOBJ_LINKNAME, name, name_len);
    } else {
        kv_put16(rec + SOOBJ_FILETYPE, SOOBJT_WPG);
        kv_put32(rec + SOOBJ_DATAKIND, SOOBJD_BYTES);
        kv_put32(rec + SOOBJ_DATAOFFSET, st->graphics[graphic]);
        kv_put32(rec + SOOBJ_DATALENGTH, st->graphics[graphic + 1] - st->graphics[graphic]);
    }
    so_call<SO_PUTGRAPHICOBJECT>(so, (LPCVOID)rec);
}

// A horizontal or vertical line (0xDA 5) as a rule at its place on the page.
//   offset size meaning
//   0      1    flags: bit 0 a vertical line, else horizontal
//   1      2    horizontal position, 3 2 vertical position (WordPerfect units from the page's
//               edges)
//   5      2    length, 7 2 thickness (WordPerfect units)
//   9      1    shading, per cent (above 100 as 100)
void wp5_line(WP5STATE* st, VWSOBLOCK* so) {
    BOOL vertical = wp5_b(st, 0) & 1;
    LONG length = wp5_twips(wp5_w(st, 5)), thick = wp5_twips(wp5_w(st, 7));
    BYTE percent = wp5_b(st, 9) > 100 ? (BYTE)100 : wp5_b(st, 9);
    BYTE rec[SOPOSREC_SIZE];
    so_put_position(rec, SOPOS_RULE, (DWORD)wp5_twips(wp5_w(st, 1)),
                    (DWORD)wp5_twips(wp5_w(st, 3)));
    so_call<SO_DRAWLINE>(so, (LPCVOID)rec, (DWORD)0, (WORD)(percent * 255 / 100),
                         (DWORD)(vertical ? thick : length), (DWORD)(vertical ? length : thick));
}

// Frees the graphics and box-name tables.
SHORT wp5_close(VWHFILE, void* state) {
    WP5STATE* st = (WP5STATE*)state;
    vw_global_release(st->graphics_h, &st->graphics_alloc);
    vw_global_release(st->box_names_h, &st->box_names_alloc);
    st->graphics = nullptr;
    st->box_names = nullptr;
    return 0;
}
