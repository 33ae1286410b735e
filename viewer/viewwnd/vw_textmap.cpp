// The chunk-text map of a view window: one entry for each chunk of every section, in reading
// order, with the text it gives; the text of an entry through a two-entry cache; the tag
// annotations of document text; text and display positions and their conversion, the text
// requests of hosts, going to a position, and the base position of a section for its engine.
#include <cstring>
#include <kvchcell.h>
#include "vw_private.h"

namespace {

#define VW_MAPSTEP 32    // entries the map grows by
#define VW_MAPMAX 0xFFFF // entries a display position's high word can name
#define VW_NOPOS VWMERR_NOPOSITION

// The tag types of document text that become annotations, with what the annotation gets: the
// high word of its id, its event mask, its display value and whether its user value is the tag's
// id.
struct VwTag {
    DWORD type;
    WORD id_high;
    DWORD mask;
    DWORD display;
    BOOL user;
};
const VwTag k_tags[3] = {
    {4096, 0x8100, 0, MAKELONG(4096, VWANNODISP_STYLE), FALSE},
    {4097, 0x8200, VWANNOEV_ENTER | VWANNOEV_LEAVE, MAKELONG(0, 0x3000), FALSE},
    {CHLIST_TAGITEMS, VWTAGANNO_LISTITEM,
     VWANNOEV_CLICK | VWANNOEV_DOUBLECLICK | VWANNOEV_ENTER | VWANNOEV_LEAVE,
     MAKELONG(4097, VWANNODISP_STYLE), TRUE},
};

// The map's entries, locked; null without a map.
VWTEXTMAPENTRY* vw_map_lock(LPVWINSTANCE vi) {
    return vi->map ? (VWTEXTMAPENTRY*)GlobalLock(vi->map) : nullptr;
}

// An entry of the map by value.
VWTEXTMAPENTRY vw_entry(LPVWINSTANCE vi, WORD i) {
    VWTEXTMAPENTRY e = {0, 0, 0};
    if (VWTEXTMAPENTRY* m = vw_map_lock(vi)) {
        if (i < vi->map_count) e = m[i];
        GlobalUnlock(vi->map);
    }
    return e;
}

// The text position at which an entry's text begins.
DWORD vw_entry_first(LPVWINSTANCE vi, WORD i) {
    return i ? vw_entry(vi, (WORD)(i - 1)).end : 0;
}

// Gives a chunk text record's blocks back.
void vw_text_free(VWCHUNKTEXT* t) {
    if (t->text) GlobalFree(t->text);
    if (t->offsets) GlobalFree(t->offsets);
    memset(t, 0, sizeof *t);
}

// What the tag marks of one chunk are met in while mapping.
struct VwTagCtx {
    LPVWINSTANCE vi;
    WORD index;
};

// A tag mark of document text: a begin of a typed tag notes its start, the end of one begun
// before adds its annotation from there to here.
void vw_tag_mark(void* ctx, BOOL end, DWORD type, DWORD id, WORD offset) {
    VwTagCtx* c = (VwTagCtx*)ctx;
    LPVWINSTANCE vi = c->vi;
    for (int k = 0; k < 3; ++k) {
        if (k_tags[k].type != type) continue;
        DWORD pos = MAKELONG(offset, c->index);
        WORD bit = (WORD)(1 << k);
        if (!end) {
            vi->tag_start[k] = pos;
            vi->tag_pending |= bit;
            vi->tag_id = id;
        } else if (vi->tag_pending & bit) {
            vi->tag_pending &= (WORD)~bit;
            VWANNOREC r = {VWANNO_LONG1,
                           0,
                           (DWORD)MAKELONG(0, k_tags[k].id_high),
                           vi->tag_start[k],
                           pos,
                           k_tags[k].mask,
                           k_tags[k].user ? vi->tag_id : 0,
                           k_tags[k].display};
            vw_anno_add(vi, VWANNO_HIGHLIGHT, (LPCBYTE)&r);
        }
        return;
    }
}

// A copy of a chunk-table entry of a section; FALSE when the table does not hold it.
BOOL vw_chunk_entry(const CHSECTION* s, WORD chunk, BYTE* out) {
    if (!s->hChunks || (DWORD)(chunk + 1) * sizeof(CHCHUNKENTRY) > GlobalSize(s->hChunks))
        return FALSE;
    LPCBYTE p = (LPCBYTE)GlobalLock(s->hChunks);
    if (!p) return FALSE;
    memcpy(out, p + (DWORD)chunk * sizeof(CHCHUNKENTRY), sizeof(CHCHUNKENTRY));
    GlobalUnlock(s->hChunks);
    return TRUE;
}

// The cells or records a cell or field chunk holds by its entry: from the first to the last.
DWORD vw_entry_span(const BYTE* e, DWORD first_at, DWORD last_at) {
    DWORD first = kv_get32(e + first_at), last = kv_get32(e + last_at);
    return last >= first ? last - first + 1 : 0;
}

// The field table of a database section and its number of fields. The chunker keeps no field
// table for its sections yet, so database chunks give no text until it does.
HGLOBAL vw_field_table(LPVWINSTANCE, WORD, WORD* count) {
    *count = 0;
    return 0;
}

// Builds the text of map entry i into out; with tags, its tag marks become annotations. A chunk
// of a section without text (or an empty one) has none. 0, or 13 when memory runs out.
LRESULT vw_chunk_text(LPVWINSTANCE vi, WORD i, VWCHUNKTEXT* out, BOOL tags) {
    memset(out, 0, sizeof *out);
    out->size = sizeof *out;
    out->index = i;
    VWTEXTMAPENTRY me = vw_entry(vi, i);
    const CHSECTION* s = _CHLOCKSECTIONINFO(vi->filter, me.section);
    WORD type = s ? s->wType : 0xFFFF;
    BOOL text = s && !(s->wFlags & CHSF_EMPTY) &&
                (type == SOSECT_TEXT || type == SOSECT_SPREADSHEET || type == SOSECT_DATABASE ||
                 type == SOSECT_VECTOR);
    BYTE e[sizeof(CHCHUNKENTRY)] = {};
    if (text) text = vw_chunk_entry(s, me.chunk, e);
    _CHUNLOCKSECTIONINFO(vi->filter, me.section);
    if (!text) return 0;
    HGLOBAL h = _CHGETCHUNK(me.section, me.chunk, vi->filter);
    if (!h) return 0;
    DWORD size = GlobalSize(h);
    if (size > 0xFFFC) size = 0xFFFC;
    out->text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + 2);
    out->offsets = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (size + 2) * 2);
    LPBYTE t = out->text ? (LPBYTE)GlobalLock(out->text) : nullptr;
    LPWORD o = out->offsets ? (LPWORD)GlobalLock(out->offsets) : nullptr;
    LPCBYTE c = (LPCBYTE)GlobalLock(h);
    if (!t || !o || !c) {
        if (c) GlobalUnlock(h);
        if (t) GlobalUnlock(out->text);
        if (o) GlobalUnlock(out->offsets);
        vw_text_free(out);
        out->size = sizeof *out;
        out->index = i;
        return VWMERR_NOMEMORY;
    }
    VwTagCtx ctx = {vi, i};
    VWEXTRACT x = {t, o, size, 0, tags ? vw_tag_mark : nullptr, &ctx};
    WORD closing = 0xFFFF;
    switch (type) {
    case SOSECT_TEXT:
        vw_extract_document(c, size, &x);
        closing = x.count ? (WORD)(o[x.count - 1] + 1) : 0;
        break;
    case SOSECT_SPREADSHEET:
        vw_extract_cells(c, size, vw_entry_span(e, CHCE_CELL_FIRST, CHCE_CELL_LAST), &x);
        break;
    case SOSECT_DATABASE: {
        WORD nfields = 0;
        HGLOBAL fields = vw_field_table(vi, me.section, &nfields);
        LPCBYTE f = fields ? (LPCBYTE)GlobalLock(fields) : nullptr;
        if (f && (DWORD)nfields * CHFLD_SIZE > GlobalSize(fields))
            nfields = (WORD)(GlobalSize(fields) / CHFLD_SIZE);
        vw_extract_fields(c, size, vw_entry_span(e, CHCE_REC_FIRST, CHCE_REC_LAST), f, nfields, &x);
        if (f) GlobalUnlock(fields);
        break;
    }
    default: vw_extract_drawing(c, size, &x); break;
    }
    GlobalUnlock(h);
    t[x.count] = t[x.count + 1] = 0;
    o[x.count] = o[x.count + 1] = closing;
    out->count = (WORD)x.count;
    GlobalUnlock(out->text);
    GlobalUnlock(out->offsets);
    HGLOBAL st = GlobalReAlloc(out->text, x.count + 2, GMEM_MOVEABLE);
    if (st) out->text = st;
    HGLOBAL so = GlobalReAlloc(out->offsets, (x.count + 2) * 2, GMEM_MOVEABLE);
    if (so) out->offsets = so;
    return 0;
}

// The text of map entry i through the cache: the chunk used last, the one before, or built in
// place of the older. Null when memory runs out.
const VWCHUNKTEXT* vw_text_of(LPVWINSTANCE vi, WORD i) {
    VWCHUNKTEXT* c = vi->texts;
    if (c[0].size && c[0].index == i) return &c[0];
    if (c[1].size && c[1].index == i) {
        VWCHUNKTEXT t = c[0];
        c[0] = c[1];
        c[1] = t;
        return &c[0];
    }
    vw_text_free(&c[1]);
    c[1] = c[0];
    if (vw_chunk_text(vi, i, &c[0], FALSE) != 0) {
        memset(&c[0], 0, sizeof c[0]);
        return nullptr;
    }
    return &c[0];
}

// The map entry holding a text position, from the lookup hint back to the nearest entry not
// ending above it and on to the first ending above it; -1 beyond the mapped text.
LONG vw_entry_of(LPVWINSTANCE vi, DWORD pos) {
    if (pos >= vi->text_total || !vi->map_count) return -1;
    VWTEXTMAPENTRY* m = vw_map_lock(vi);
    if (!m) return -1;
    WORD i = vi->map_hint < vi->map_count ? vi->map_hint : 0;
    while (i > 0 && m[i].end > pos) --i;
    while (i + 1 < vi->map_count && m[i].end <= pos) ++i;
    GlobalUnlock(vi->map);
    vi->map_hint = i;
    return i;
}

// Appends an entry for a chunk, growing the map by 32 entries when it is full; FALSE when it
// cannot grow.
BOOL vw_map_append(LPVWINSTANCE vi, WORD section, WORD chunk) {
    if (vi->map_count >= VW_MAPMAX) return FALSE;
    if (vi->map_count >= vi->map_cap) {
        DWORD cap = (DWORD)vi->map_cap + VW_MAPSTEP;
        if (cap > VW_MAPMAX) cap = VW_MAPMAX;
        DWORD bytes = cap * sizeof(VWTEXTMAPENTRY);
        HGLOBAL m = vi->map ? GlobalReAlloc(vi->map, bytes, GMEM_MOVEABLE)
                            : GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (!m) return FALSE;
        vi->map = m;
        vi->map_cap = (WORD)cap;
    }
    VWTEXTMAPENTRY* e = vw_map_lock(vi);
    if (!e) return FALSE;
    e[vi->map_count++] = VWTEXTMAPENTRY{vi->text_total, section, chunk};
    GlobalUnlock(vi->map);
    return TRUE;
}

} // namespace

// Clears the map, the text cache and the pending tags for a file being opened.
void vw_map_reset(LPVWINSTANCE vi) {
    vw_map_free(vi);
    vi->move_element = -1;
    vi->move_pos = 0xFFFFFFFF;
}

// Frees the map, the text cache and the annotations of the file.
void vw_map_free(LPVWINSTANCE vi) {
    if (vi->map) GlobalFree(vi->map);
    vi->map = 0;
    vi->map_count = vi->map_cap = vi->map_hint = 0;
    vi->text_total = 0;
    vi->map_section = vi->map_chunk = 0;
    vi->map_told_end = FALSE;
    vw_text_free(&vi->texts[0]);
    vw_text_free(&vi->texts[1]);
    vi->tag_pending = 0;
    vi->tag_id = 0;
    vw_annos_free(vi);
}

// Maps the chunks read since the last call, section after section, each with its text; with
// VWOPT_VIEWFLAGS value 1 each non-empty text goes to the parent, and once the file is read and
// mapped the parent hears so. A chunk whose text cannot be had for lack of memory is left for
// the next call.
void vw_map_extend(LPVWINSTANCE vi) {
    if (!(vi->flags & VWF_CHUNKER)) return;
    DWORD view = 0;
    VWGETOPTION(vi->options, VWOPTID(VWOPT_VIEWFLAGS), 0, &view);
    BOOL hand_over = (view & VWVIEW_TEXTAVAILABLE) != 0;
    BOOL caught_up = FALSE;
    for (DWORD guard = 0; guard < 0x20000; ++guard) {
        WORD sec = vi->map_section;
        if (sec > vi->sections_known) break;
        WORD n = _CHTOTALCHUNKS(sec, vi->filter);
        if (vi->map_chunk >= n) {
            const CHSECTION* s = _CHLOCKSECTIONINFO(vi->filter, sec);
            BOOL complete = s && (s->wFlags & CHSF_COMPLETE);
            _CHUNLOCKSECTIONINFO(vi->filter, sec);
            if (complete && sec < vi->sections_known) {
                ++vi->map_section;
                vi->map_chunk = 0;
                continue;
            }
            caught_up = complete;
            break;
        }
        WORD index = vi->map_count;
        if (!vw_map_append(vi, sec, vi->map_chunk)) break;
        VWCHUNKTEXT t;
        if (vw_chunk_text(vi, index, &t, TRUE) != 0) {
            --vi->map_count;
            break;
        }
        vi->text_total += t.count;
        if (VWTEXTMAPENTRY* m = vw_map_lock(vi)) {
            m[index].end = vi->text_total;
            GlobalUnlock(vi->map);
        }
        ++vi->map_chunk;
        if (hand_over && t.count)
            vw_notify(vi, VWN_TEXTAVAILABLE, (LPARAM)&t);
        else
            vw_text_free(&t);
    }
    if (hand_over && caught_up && (vi->flags & VWF_READDONE) && !vi->map_told_end) {
        vi->map_told_end = TRUE;
        vw_notify(vi, VWN_TEXTAVAILABLE, 0);
    }
}

// The section and chunk of a display position: its high word names a map entry. FALSE beyond
// the map.
BOOL vw_map_place(LPVWINSTANCE vi, DWORD display, WORD* section, WORD* chunk) {
    WORD i = HIWORD(display);
    if (i >= vi->map_count) return FALSE;
    VWTEXTMAPENTRY e = vw_entry(vi, i);
    *section = e.section;
    *chunk = e.chunk;
    return TRUE;
}

// VWM_GETTEXT: a copy of the text of the chunk that holds a text position (the caller frees it),
// its character count and first text position.
LRESULT vw_get_text(LPVWINSTANCE vi, LPVWGETTEXTREC rec) {
    if (!rec) return VWMERR_BADARG;
    rec->text = 0;
    LONG i = vw_entry_of(vi, rec->pos);
    if (i < 0) return VW_NOPOS;
    const VWCHUNKTEXT* t = vw_text_of(vi, (WORD)i);
    if (!t) return VWMERR_NOMEMORY;
    rec->count = t->count;
    rec->first = vw_entry_first(vi, (WORD)i);
    if (!t->count) return 0;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, (DWORD)t->count + 1);
    LPBYTE d = copy ? (LPBYTE)GlobalLock(copy) : nullptr;
    LPCBYTE s = (LPCBYTE)GlobalLock(t->text);
    if (!d || !s) {
        if (s) GlobalUnlock(t->text);
        if (copy) GlobalFree(copy);
        return VWMERR_NOMEMORY;
    }
    memcpy(d, s, t->count);
    d[t->count] = 0;
    GlobalUnlock(t->text);
    GlobalUnlock(copy);
    rec->text = copy;
    return 0;
}

// VWM_CONVERTPOSITION: a text position to the display position of its character, or a display
// position to the text position of the last character at or before its offset (the first when
// it precedes them all).
LRESULT vw_convert_position(LPVWINSTANCE vi, LPVWCONVERTREC rec) {
    if (!rec || (rec->direction != VWCONV_TODISPLAY && rec->direction != VWCONV_TOTEXT))
        return VWMERR_BADARG;
    LONG i = rec->direction == VWCONV_TODISPLAY ? vw_entry_of(vi, rec->text)
                                                : (LONG)HIWORD(rec->display);
    if (i < 0 || i >= vi->map_count) return VW_NOPOS;
    const VWCHUNKTEXT* t = vw_text_of(vi, (WORD)i);
    if (!t) return VWMERR_NOMEMORY;
    DWORD first = vw_entry_first(vi, (WORD)i);
    const WORD* o = t->offsets ? (const WORD*)GlobalLock(t->offsets) : nullptr;
    if (rec->direction == VWCONV_TODISPLAY) {
        WORD k = (WORD)(rec->text - first);
        rec->display = MAKELONG(o && k < t->count ? o[k] : 0, i);
    } else {
        WORD want = LOWORD(rec->display), lo = 0, hi = t->count;
        while (o && lo < hi) {
            WORD mid = (WORD)((lo + hi) / 2);
            if (o[mid] <= want)
                lo = (WORD)(mid + 1);
            else
                hi = mid;
        }
        rec->text = first + (lo ? lo - 1 : 0);
    }
    if (o) GlobalUnlock(t->offsets);
    return 0;
}

// VWM_GOTOPOSITION: the section of the position shown first when it is another, then the engine
// brings the position into view.
LRESULT vw_goto_position(LPVWINSTANCE vi, LPVWGOTOPOS rec) {
    if (!vi->active || !vw_record_ok((LPARAM)rec, sizeof *rec)) return VWMERR_BADARG;
    WORD section, chunk;
    if (vw_map_place(vi, rec->pos, &section, &chunk) && section != vi->section)
        vw_change_section(vi, section);
    if (!vi->active) return VWMERR_BADARG;
    return SendMessage(vi->display, DEM_GOTOPOSITION, 0, (LPARAM)rec);
}

// The section's base position for its engine: the map index of the section's first chunk in the
// high word; the index the next entry takes when mapping stands at the section's start; else 0.
W16EXPORT WORD _VWGETBASEPOSITION(LPDEDISPLAYHDR block, LPDWORD out) {
    if (!out) return 1;
    *out = 0;
    LPVWINSTANCE vi = block ? (LPVWINSTANCE)block->instance : nullptr;
    if (!vi) return 1;
    WORD section = block->section;
    if (VWTEXTMAPENTRY* m = vw_map_lock(vi)) {
        for (WORD i = 0; i < vi->map_count; ++i)
            if (m[i].section == section) {
                *out = MAKELONG(0, i);
                GlobalUnlock(vi->map);
                return 1;
            }
        GlobalUnlock(vi->map);
    }
    if (vi->map_section == section && vi->map_chunk == 0) *out = MAKELONG(0, vi->map_count);
    return 1;
}
