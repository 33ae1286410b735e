// The archive engine's reading of members: the entry of a member found through the chunk table,
// its fields copied out of the chunk, and the texts of the list's columns.
#include "arc_private.h"

namespace {

// Copies a text field, at most SOARC_MAXTEXT bytes, zero-terminated.
void arc_copy_text(const CHARCFIELD& f, char* out) {
    // A longer field is cut, not refused, so out needs room for SOARC_MAXTEXT + 1 bytes.
    WORD n = f.length > SOARC_MAXTEXT ? SOARC_MAXTEXT : f.length;
    memcpy(out, f.data, n);
    out[n] = 0;
}

// The chunk holding entry n among the complete chunks the list has taken in, with the entries
// it covers; false when no listed chunk covers it.
BOOL arc_find_chunk(LPDEARCBLOCK b, DWORD n, WORD* chunk, CHARCRANGE* range) {
    DEARCSTATE* st = &b->st;
    // any_listed is tested on its own because last_listed is 0 both before any chunk is listed and
    // when only chunk 0 is.
    if (!st->chunk_table || !st->any_listed) return FALSE;
    DWORD entries = (DWORD)(GlobalSize(st->chunk_table) / sizeof(CHCHUNKENTRY));
    const CHCHUNKENTRY* t = (const CHCHUNKENTRY*)GlobalLock(st->chunk_table);
    if (!t) return FALSE;
    BOOL found = FALSE;
    for (DWORD c = st->first_chunk; c <= st->last_listed && c < entries; ++c) {
        CHARCRANGE r = ch_arc_range(&t[c]);
        if (r.count && n >= r.first && n < (DWORD)r.first + r.count) {
            *chunk = (WORD)c;
            *range = r;
            found = TRUE;
            break;
        }
    }
    GlobalUnlock(st->chunk_table);
    return found;
}

} // namespace

// Clears e before anything can fail, so a caller that ignores FALSE, as arc_compare does, still
// gets empty texts and zeros.
BOOL arc_read_entry(LPDEARCBLOCK b, DWORD n, ARCENTRY* e) {
    DEARCSTATE* st = &b->st;
    memset(e, 0, sizeof *e);
    WORD chunk = 0;
    CHARCRANGE range{};
    if (!arc_find_chunk(b, n, &chunk, &range)) {
        // While the section is still growing this asks for more reading, but it does not look
        // again: the call fails all the same.
        if (!(st->flags & ARCS_COMPLETE) && b->hdr.read_me_ahead) b->hdr.read_me_ahead(&b->hdr);
        return FALSE;
    }
    HGLOBAL h = st->ch->get_chunk(b->hdr.section, chunk, b->hdr.filter);
    if (!h) return FALSE;
    // ch_arc_entry and ch_arc_field are given no chunk length, so a block shorter than a whole
    // chunk is turned down here.
    if (GlobalSize(h) < CHARC_CHUNKSIZE) return FALSE;
    const BYTE* c = (const BYTE*)GlobalLock(h);
    if (!c) return FALSE;
    WORD start = 0, end = 0;
    BOOL ok = ch_arc_entry(c, range.count, (WORD)(n - range.first), &start, &end);
    if (ok) {
        CHARCFIELD f;
        if (ch_arc_field(c, start, end, SOARC_NAME, &f)) arc_copy_text(f, e->name);
        if (ch_arc_field(c, start, end, SOARC_PATH, &f)) arc_copy_text(f, e->path);
        if (ch_arc_field(c, start, end, SOARC_COMMENT, &f)) arc_copy_text(f, e->comment);
        // A number's length is checked before its bytes are read. A missing method becomes
        // SOARCM_UNKNOWN, since 0 is itself a method with a text of its own.
        if (ch_arc_field(c, start, end, SOARC_METHOD, &f) && f.length >= 2)
            e->method = kv_get16(f.data);
        else
            e->method = SOARCM_UNKNOWN;
        if (ch_arc_field(c, start, end, SOARC_DATE, &f) && f.length >= 2)
            e->date = kv_get16(f.data);
        if (ch_arc_field(c, start, end, SOARC_TIME, &f) && f.length >= 2)
            e->time = kv_get16(f.data);
        if (ch_arc_field(c, start, end, SOARC_SIZE, &f) && f.length >= 4)
            e->size = kv_get32(f.data);
        if (ch_arc_field(c, start, end, SOARC_FLAGS, &f) && f.length >= SOARC_FLAGCOUNT) {
            memcpy(e->flags, f.data, SOARC_FLAGCOUNT);
            e->has_flags = TRUE;
        }
    }
    GlobalUnlock(h);
    return ok;
}

WORD arc_local_string(WORD id, LPSTR buf, WORD size) {
    buf[0] = 0;
    LOGETSTRING(LOSTRING(LOTABLE_OWN, id), buf, size, 0);
    buf[size - 1] = 0;
    return (WORD)strlen(buf);
}

// Unpacks a DOS date: day in the low 5 bits, month in the next 4, years since 1980 above. 0x3CB1
// is 17 May 2010: with '/' as separator it gives 05/17/10, or 17/05/10 for order 1 and 10/05/17
// for order 2.
void arc_date_text(const BYTE* intl, WORD date, char* out) {
    unsigned day = date & 0x1F, month = (date >> 5) & 0x0F, year = (1980 + (date >> 9)) % 100;
    char sep = (char)intl[2];
    unsigned a = month, m = day, z = year;
    switch (kv_get16(intl + 30)) {
    case 1: a = day, m = month, z = year; break;
    case 2: a = year, m = month, z = day; break;
    default: break;
    }
    wsprintf(out, "%02u%c%02u%c%02u", a, sep, m, sep, z);
}

// Unpacks a DOS time, whose seconds are stored halved. 0x68AF is 13:05:30; with "PM" as the
// afternoon text it becomes "01:05:30 PM", and with both texts empty the hour stays 13.
void arc_time_text(const BYTE* intl, WORD time, char* out) {
    unsigned hour = time >> 11, minute = (time >> 5) & 0x3F, second = 2 * (time & 0x1F);
    char am[9] = {}, pm[9] = {};
    memcpy(am, intl + 12, 8);
    memcpy(pm, intl + 20, 8);
    char sep = (char)intl[3];
    const char* suffix = am;
    if (pm[0] && hour >= 12 && hour <= 23) {
        hour -= 12;
        if (hour == 0) hour = 12;
        suffix = pm;
    } else if (pm[0] && hour == 24) {
        hour = 12;
    } else if (am[0] && hour == 0) {
        hour = 12;
    }
    wsprintf(out, "%02u%c%02u%c%02u %s", hour, sep, minute, sep, second, suffix);
}

void arc_size_text(DWORD size, char* out) {
    char bytes[32];
    arc_local_string(ARCSTR_BYTES, bytes, sizeof bytes);
    wsprintf(out, "%lu%s", (unsigned long)size, bytes);
}

void arc_method_text(WORD method, char* out, WORD size) {
    // Methods above SOARCM_DEFLATED share the one text at ARCSTR_METHOD0 + 6.
    WORD id =
        method <= SOARCM_DEFLATED ? (WORD)(ARCSTR_METHOD0 + method) : (WORD)(ARCSTR_METHOD0 + 6);
    arc_local_string(id, out, size);
}

void arc_path_text(const char* path, char* out) {
    size_t i = 0;
    for (; path[i]; ++i) out[i] = path[i] == '/' ? '\\' : path[i];
    out[i] = 0;
}

int arc_compare(LPDEARCBLOCK b, DWORD a, DWORD c) {
    DWORD sort = b->st.sort;
    if (sort == ARCSORT_ARCHIVE) return a < c ? -1 : a > c ? 1 : 0;
    if (sort != ARCSORT_NAME && sort != ARCSORT_SIZE && sort != ARCSORT_DATE) return 0;
    // The results are not tested: an entry that cannot be read sorts as one with an empty name,
    // size 0 and no date.
    ARCENTRY x, y;
    arc_read_entry(b, a, &x);
    arc_read_entry(b, c, &y);
    long long d = 0;
    switch (sort) {
    case ARCSORT_NAME: d = lstrcmp(x.name, y.name); break;
    // The difference is taken in 64 bits; in 32 bits 0 minus 4294967295 would wrap to 1 and sort
    // the wrong way.
    case ARCSORT_SIZE: d = (long long)x.size - (long long)y.size; break;
    case ARCSORT_DATE:
        d = x.date != y.date ? (long long)x.date - y.date : (long long)x.time - y.time;
        break;
    }
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}
