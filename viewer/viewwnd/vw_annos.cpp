// Annotations of the open file: the list in start order with its free chain, adding (with the
// normalised record), removing, finding and going to annotations, the style records of
// VWM_ADDOBJECT, the tracking callbacks that tell an engine which highlights, markers and regions
// apply as it draws, and the pointer events that reach the host.
#include <cstring>
#include "vw_objects.h"
#include "vw_private.h"

namespace {

#define VW_ANNOSTEP 10     // elements the list grows by
#define VW_ANNOLIMIT 65535 // bytes the list's block stays below
#define VW_STYLESTEP 10    // style records the style list grows by
#define VW_NONE (-1)
#define VW_NOCHANGE 0xFFFFFFFF // a next change that never comes

// The list block: a 14-byte header and 34-byte elements.
//   header: 0 count, 2 capacity, 4 head, 6 tail, 8 free head, 10 free tail, 12 full
//   element: 0 next, 2 previous (in start order, -1 none), 4 type, 6 the 28-byte record
#pragma pack(push, 1)
typedef struct tagVWANNOLIST {
    WORD count;
    WORD capacity;
    SHORT head, tail;
    SHORT free_head, free_tail;
    WORD full;
} VWANNOLIST;
typedef struct tagVWANNOENTRY {
    SHORT next, prev;
    WORD type;
    VWANNOREC rec;
} VWANNOENTRY;
#pragma pack(pop)
static_assert(sizeof(VWANNOLIST) == 14 && sizeof(VWANNOENTRY) == 34,
              "the list header is 14 bytes and an element 34");

// The 16 colours of a highlight's display value.
const COLORREF k_colours[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

VWANNOLIST* vw_list(HGLOBAL h) {
    return h ? (VWANNOLIST*)GlobalLock(h) : nullptr;
}

VWANNOENTRY* vw_elems(VWANNOLIST* l) {
    return (VWANNOENTRY*)(l + 1);
}

// Bytes of a list block of a capacity.
DWORD vw_list_bytes(DWORD capacity) {
    return sizeof(VWANNOLIST) + capacity * sizeof(VWANNOENTRY);
}

// Chains elements from first to the capacity onto the free chain's end.
void vw_chain_free(VWANNOLIST* l, WORD first) {
    VWANNOENTRY* e = vw_elems(l);
    for (WORD i = first; i < l->capacity; ++i) {
        e[i].next = VW_NONE;
        e[i].prev = l->free_tail;
        if (l->free_tail >= 0)
            e[l->free_tail].next = (SHORT)i;
        else
            l->free_head = (SHORT)i;
        l->free_tail = (SHORT)i;
    }
}

// Whether an annotation covers a position: from its start up to, not including, its end.
BOOL vw_covers(const VWANNOREC* r, DWORD pos) {
    return r->start <= pos && pos < r->end;
}

// Whether an element's id matches the find flags and value: all the value's bits, or equal.
BOOL vw_id_matches(DWORD id, DWORD flags, DWORD value) {
    if (flags & VWANNOSEL_EXACT) return id == value;
    if (flags & VWANNOSEL_BYMASK) return (id & value) == value;
    return FALSE;
}

// Normalises a host's annotation record of a type into the long form; FALSE for a wrong type,
// size or second word.
BOOL vw_normalise(WORD type, LPCBYTE r, VWANNOREC* n) {
    if (!r || kv_get16(r + 2) != 0) return FALSE;
    WORD size = kv_get16(r);
    memset(n, 0, sizeof *n);
    n->id = kv_get32(r + 4);
    n->start = kv_get32(r + 8);
    switch (type) {
    case VWANNO_HIGHLIGHT:
        if (size != VWANNO_SHORT1 && size != VWANNO_LONG1) return FALSE;
        n->size = VWANNO_LONG1;
        n->end = kv_get32(r + 12);
        n->mask = kv_get32(r + 16);
        n->user = size == VWANNO_LONG1 ? kv_get32(r + 20) : 0;
        n->display = kv_get32(r + (size == VWANNO_LONG1 ? 24 : 20));
        break;
    case VWANNO_MARKER:
        if (size != VWANNO_SHORT2 && size != VWANNO_LONG2) return FALSE;
        n->size = VWANNO_LONG2;
        n->end = n->start + 1;
        n->mask = kv_get32(r + 16);
        n->user = size == VWANNO_LONG2 ? kv_get32(r + 20) : 0;
        n->display = kv_get16(r + (size == VWANNO_LONG2 ? 24 : 20));
        break;
    case VWANNO_REGION:
        if (size != VWANNO_SHORT3 && size != VWANNO_LONG3) return FALSE;
        n->size = VWANNO_LONG3;
        n->end = kv_get32(r + 12);
        n->mask = size == VWANNO_LONG3 ? kv_get32(r + 16) : 0;
        n->user = size == VWANNO_LONG3 ? kv_get32(r + 20) : 0;
        break;
    default: return FALSE;
    }
    if (n->end < n->start) {
        DWORD t = n->end;
        n->end = n->start;
        n->start = t;
    }
    return TRUE;
}

// Makes an empty list of 10 elements, all free.
HGLOBAL vw_list_new() {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, vw_list_bytes(VW_ANNOSTEP));
    VWANNOLIST* l = vw_list(h);
    if (!l) {
        if (h) GlobalFree(h);
        return 0;
    }
    l->capacity = VW_ANNOSTEP;
    l->head = l->tail = l->free_head = l->free_tail = VW_NONE;
    vw_chain_free(l, 0);
    GlobalUnlock(h);
    return h;
}

// Whether the engine shows the section a display position lies in.
BOOL vw_in_current(LPVWINSTANCE vi, DWORD pos) {
    WORD section, chunk;
    return vi->active && vi->block && vw_map_place(vi, pos, &section, &chunk) &&
           section == vi->section;
}

// The first element at or after e (in start order) that covers pos or starts after it.
SHORT vw_first_from(VWANNOLIST* l, SHORT e, DWORD pos) {
    VWANNOENTRY* el = vw_elems(l);
    for (; e >= 0; e = el[e].next)
        if (vw_covers(&el[e].rec, pos) || el[e].rec.start > pos) return e;
    return VW_NONE;
}

// The colours and third attribute a highlight's display value gives the tracking record: from
// the style record it names, or from the 16-colour table.
void vw_apply_style(LPVWINSTANCE vi, DWORD display, LPVWANNOTRACKREC t) {
    t->text_valid = t->back_valid = t->third_valid = 0;
    if (HIWORD(display) & VWANNODISP_STYLE) {
        const VWOBJECTREC* s = vi->styles ? (const VWOBJECTREC*)GlobalLock(vi->styles) : nullptr;
        for (WORD i = 0; s && i < vi->style_count; ++i) {
            if (s[i].key != LOWORD(display)) continue;
            if (s[i].flags & VWSTYLE_TEXT) t->text_valid = 1, t->text = s[i].text;
            if (s[i].flags & VWSTYLE_BACK) t->back_valid = 1, t->back = s[i].back;
            if (s[i].flags & VWSTYLE_THIRD) t->third_valid = 1, t->third = s[i].third;
            break;
        }
        if (s) GlobalUnlock(vi->styles);
        return;
    }
    if (!(HIWORD(display) & VWANNODISP_NOTEXT)) {
        t->text_valid = 1;
        t->text = k_colours[(display >> 4) & 0x0F];
    }
    if (!(HIWORD(display) & VWANNODISP_NOBACK)) {
        t->back_valid = 1;
        t->back = k_colours[display & 0x0F];
    }
}

// The instance a display block belongs to, with its list locked; null without annotations.
VWANNOLIST* vw_block_list(LPDEDISPLAYHDR block, LPVWINSTANCE* vi) {
    *vi = block ? (LPVWINSTANCE)block->instance : nullptr;
    return *vi ? vw_list((*vi)->annos) : nullptr;
}

} // namespace

// VWM_ADDANNO: a checked and normalised annotation put in start order after those starting at
// the same place; the engine hears of it when it shows the annotation's section. 15 for a bad
// record or a start outside the text map, 13 when memory runs out or the list is full.
LRESULT vw_anno_add(LPVWINSTANCE vi, WORD type, LPCBYTE rec) {
    VWANNOREC n;
    if (!vw_normalise(type, rec, &n)) return VWMERR_BADARG;
    WORD section, chunk;
    if (!vw_map_place(vi, n.start, &section, &chunk)) return VWMERR_BADARG;
    if (!vi->annos && !(vi->annos = vw_list_new())) return VWMERR_NOMEMORY;
    VWANNOLIST* l = vw_list(vi->annos);
    if (!l) return VWMERR_NOMEMORY;
    if (l->full || l->free_head < 0) {
        GlobalUnlock(vi->annos);
        return VWMERR_NOMEMORY;
    }
    VWANNOENTRY* el = vw_elems(l);
    SHORT slot = l->free_head;
    l->free_head = el[slot].next;
    if (l->free_head >= 0)
        el[l->free_head].prev = VW_NONE;
    else
        l->free_tail = VW_NONE;
    SHORT after = l->tail;
    while (after >= 0 && el[after].rec.start > n.start) after = el[after].prev;
    el[slot].type = type;
    el[slot].rec = n;
    el[slot].prev = after;
    el[slot].next = after >= 0 ? el[after].next : l->head;
    if (el[slot].next >= 0)
        el[el[slot].next].prev = slot;
    else
        l->tail = slot;
    if (after >= 0)
        el[after].next = slot;
    else
        l->head = slot;
    ++l->count;
    LRESULT result = 0;
    if (l->count >= l->capacity) {
        DWORD cap = (DWORD)l->capacity + VW_ANNOSTEP;
        if (vw_list_bytes(cap) >= VW_ANNOLIMIT) {
            l->full = 1;
        } else {
            GlobalUnlock(vi->annos);
            HGLOBAL h = GlobalReAlloc(vi->annos, vw_list_bytes(cap), GMEM_MOVEABLE | GMEM_ZEROINIT);
            if (h) vi->annos = h;
            l = vw_list(vi->annos);
            if (h) {
                WORD first = l->capacity;
                l->capacity = (WORD)cap;
                vw_chain_free(l, first);
            } else {
                l->full = 1;
                result = VWMERR_NOMEMORY;
            }
        }
    }
    GlobalUnlock(vi->annos);
    if (vw_in_current(vi, n.start)) {
        LRESULT r = vi->active(DEM_ANNOADDED, type, (LPARAM)&n, vi->block);
        if (!result) result = r;
    }
    return result;
}

// VWM_REMOVEANNO: removes the annotations a selector picks (0 every one whose id has bit 31
// clear, keeping the tags of the document; 0x2000 ids equal to the value; 0x1000 ids holding its
// bits); the engine hears of each one in the section it shows. The list goes with the last one.
LRESULT vw_anno_remove(LPVWINSTANCE vi, WORD selector, DWORD value) {
    if (selector != VWANNOSEL_OWNED && selector != VWANNOSEL_EXACT && selector != VWANNOSEL_BYMASK)
        return 0;
    LRESULT result = 0;
    SHORT e = VW_NONE;
    VWANNOLIST* l = vw_list(vi->annos);
    if (l) e = l->head;
    while (l && e >= 0) {
        VWANNOENTRY* el = vw_elems(l);
        SHORT next = el[e].next;
        DWORD id = el[e].rec.id;
        BOOL pick =
            selector == VWANNOSEL_OWNED ? !(id & 0x80000000) : vw_id_matches(id, selector, value);
        if (pick) {
            if (el[e].prev >= 0)
                el[el[e].prev].next = el[e].next;
            else
                l->head = el[e].next;
            if (el[e].next >= 0)
                el[el[e].next].prev = el[e].prev;
            else
                l->tail = el[e].prev;
            el[e].prev = VW_NONE;
            el[e].next = l->free_head;
            if (l->free_head >= 0)
                el[l->free_head].prev = e;
            else
                l->free_tail = e;
            l->free_head = e;
            l->full = 0;
            --l->count;
            if (vi->move_element == e) {
                vi->move_element = VW_NONE;
                vi->move_pos = VW_NOCHANGE;
            }
            VWANNOREC gone = el[e].rec;
            WORD type = el[e].type;
            GlobalUnlock(vi->annos);
            if (vw_in_current(vi, gone.start))
                result = vi->active(DEM_ANNOREMOVED, type, (LPARAM)&gone, vi->block);
            l = vw_list(vi->annos);
        }
        e = next;
    }
    if (l) {
        BOOL empty = l->count == 0;
        GlobalUnlock(vi->annos);
        if (empty) vw_annos_free(vi);
    }
    return result;
}

// VWM_FINDANNO: the annotation a search kind and the id flags find, its id, range and user value
// written into the record; 25 when none is found.
LRESULT vw_anno_find(LPVWINSTANCE vi, LPVWANNOFINDREC rec) {
    if (!vw_record_ok((LPARAM)rec, sizeof *rec)) return VWMERR_BADARG;
    VWANNOLIST* l = vw_list(vi->annos);
    if (!l) return VWMERR_NOPOSITION;
    VWANNOENTRY* el = vw_elems(l);
    BYTE kind = (BYTE)rec->flags;
    BOOL back = kind == VWANNOFIND_LAST || kind == VWANNOFIND_BEFORE;
    SHORT e = VW_NONE;
    switch (kind) {
    case VWANNOFIND_FIRST: e = l->head; break;
    case VWANNOFIND_LAST: e = l->tail; break;
    case VWANNOFIND_BEFORE:
        for (e = l->tail; e >= 0 && el[e].rec.end > rec->pos; e = el[e].prev) {
        }
        break;
    case VWANNOFIND_AFTER:
        for (e = l->head; e >= 0 && el[e].rec.start <= rec->pos; e = el[e].next) {
        }
        break;
    case VWANNOFIND_FROM:
        for (e = l->head; e >= 0 && el[e].rec.start < rec->pos; e = el[e].next) {
        }
        break;
    default: break;
    }
    for (; e >= 0; e = back ? el[e].prev : el[e].next) {
        if (!vw_id_matches(el[e].rec.id, rec->flags, rec->value)) continue;
        rec->id = el[e].rec.id;
        rec->start = el[e].rec.start;
        rec->end = el[e].rec.end;
        rec->user = el[e].rec.user;
        GlobalUnlock(vi->annos);
        return 0;
    }
    GlobalUnlock(vi->annos);
    return VWMERR_NOPOSITION;
}

// VWM_GOTOANNO: finds an annotation (kinds 3 and 4 from the engine's current position), shows its
// start, with its section, and puts the caret there; the first failure or the engine's answer.
LRESULT vw_anno_goto(LPVWINSTANCE vi, WORD flags, DWORD value) {
    DWORD pos = 0;
    BYTE kind = (BYTE)(flags & 0x0F);
    if (kind == VWANNOFIND_BEFORE || kind == VWANNOFIND_AFTER) {
        if (!vi->active) return VWMERR_BADARG;
        VWQUERYPOS q = {sizeof q, 0, VWQP_ANCHOR, 0, 0};
        LRESULT r = SendMessage(vi->display, DEM_QUERYPOSITION, 0, (LPARAM)&q);
        if (r) return r;
        pos = q.result;
    }
    VWANNOFINDREC f = {sizeof f, 0, flags, value, pos, 0, 0, 0, 0};
    LRESULT r = vw_anno_find(vi, &f);
    if (r) return r;
    VWGOTOPOS g = {sizeof g, 0, 0, f.start};
    r = vw_goto_position(vi, &g);
    if (r) return r;
    VWSELECTREC s = {sizeof s, 0, f.start, f.start};
    return SendMessage(vi->display, DEM_SETSELECTION, 0, (LPARAM)&s);
}

// VWM_ADDOBJECT: keeps a style record; 15 for a bad record or a key already kept, 13 when the
// style list cannot grow.
LRESULT vw_style_add(LPVWINSTANCE vi, LPCBYTE rec) {
    if (!vw_record_ok((LPARAM)rec, sizeof(VWOBJECTREC))) return VWMERR_BADARG;
    VWOBJECTREC r;
    memcpy(&r, rec, sizeof r);
    VWOBJECTREC* s = vi->styles ? (VWOBJECTREC*)GlobalLock(vi->styles) : nullptr;
    for (WORD i = 0; s && i < vi->style_count; ++i)
        if (s[i].key == r.key) {
            GlobalUnlock(vi->styles);
            return VWMERR_BADARG;
        }
    if (s) GlobalUnlock(vi->styles);
    if (vi->style_count >= vi->style_cap) {
        DWORD cap = (DWORD)vi->style_cap + VW_STYLESTEP, bytes = cap * sizeof(VWOBJECTREC);
        if (bytes >= VW_ANNOLIMIT) return VWMERR_NOMEMORY;
        HGLOBAL h = vi->styles ? GlobalReAlloc(vi->styles, bytes, GMEM_MOVEABLE)
                               : GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (!h) return VWMERR_NOMEMORY;
        vi->styles = h;
        vi->style_cap = (WORD)cap;
    }
    s = (VWOBJECTREC*)GlobalLock(vi->styles);
    if (!s) return VWMERR_NOMEMORY;
    s[vi->style_count++] = r;
    GlobalUnlock(vi->styles);
    return 0;
}

// Frees the annotation list of the file.
void vw_annos_free(LPVWINSTANCE vi) {
    if (vi->annos) GlobalFree(vi->annos);
    vi->annos = 0;
    vi->move_element = VW_NONE;
    vi->move_pos = VW_NOCHANGE;
}

// Frees the style records with the window.
void vw_styles_free(LPVWINSTANCE vi) {
    if (vi->styles) GlobalFree(vi->styles);
    vi->styles = 0;
    vi->style_count = vi->style_cap = 0;
}

// Starts tracking at a display position: the cursor on the first annotation that covers it or
// starts after it, the next change at that annotation's start (or here). 0 without annotations,
// 1 when none lies ahead, 2 otherwise.
W16EXPORT WORD _VWSTARTANNOTRACK(LPDEDISPLAYHDR block, DWORD pos, LPVOID track) {
    LPVWANNOTRACKREC t = (LPVWANNOTRACKREC)track;
    if (!t) return 0;
    memset(t, 0, 8);
    t->cursor = t->applied = VW_NONE;
    t->next = VW_NOCHANGE;
    LPVWINSTANCE vi;
    VWANNOLIST* l = vw_block_list(block, &vi);
    if (!l) return 0;
    WORD answer = 0;
    if (l->count) {
        t->cursor = vw_first_from(l, l->head, pos);
        if (t->cursor < 0) {
            answer = 1;
        } else {
            DWORD start = vw_elems(l)[t->cursor].rec.start;
            t->next = start < pos ? pos : start;
            answer = 2;
        }
    }
    GlobalUnlock(vi->annos);
    return answer;
}

// Tracks on at a display position that reached the next change: regions and styles of before
// withdrawn, the cursor moved past annotations that ended, the next change found, and what
// covers the position applied (the later highlight in start order, unless it ends after the
// earlier one and was stored in a lower slot; markers; regions). Bits of VWTRACK_ answer it.
W16EXPORT WORD _VWTRACKANNO(LPDEDISPLAYHDR block, DWORD pos, LPVOID track) {
    LPVWANNOTRACKREC t = (LPVWANNOTRACKREC)track;
    LPVWINSTANCE vi;
    VWANNOLIST* l = t ? vw_block_list(block, &vi) : nullptr;
    if (!l) return 0;
    WORD answer = 0;
    if (pos >= t->next) {
        VWANNOENTRY* el = vw_elems(l);
        if (t->region) {
            t->region = 0;
            answer |= VWTRACK_REGION;
        }
        if (t->applied >= 0) {
            t->text_valid = t->back_valid = t->third_valid = 0;
            t->applied = VW_NONE;
            answer |= VWTRACK_STYLE;
        }
        if (t->cursor < 0 || el[t->cursor].rec.end <= pos)
            t->cursor = t->cursor < 0 ? VW_NONE : vw_first_from(l, el[t->cursor].next, pos);
        if (t->cursor < 0) {
            t->next = VW_NOCHANGE;
        } else if (el[t->cursor].rec.start > pos) {
            t->next = el[t->cursor].rec.start;
        } else {
            t->next = el[t->cursor].rec.end;
            for (SHORT e = el[t->cursor].next; e >= 0 && el[e].rec.start < t->next;
                 e = el[e].next) {
                if (el[e].rec.start > pos) t->next = el[e].rec.start;
                if (el[e].rec.end > pos && el[e].rec.end < t->next) t->next = el[e].rec.end;
            }
        }
        for (SHORT e = t->cursor; e >= 0 && el[e].rec.start <= pos; e = el[e].next) {
            if (!vw_covers(&el[e].rec, pos)) continue;
            switch (el[e].type) {
            case VWANNO_HIGHLIGHT: {
                SHORT a = t->applied;
                if (a >= 0 &&
                    ((el[a].rec.start == el[e].rec.start && el[a].rec.end == el[e].rec.end) ||
                     (el[e].rec.end > el[a].rec.end && e < a)))
                    break;
                vw_apply_style(vi, el[e].rec.display, t);
                t->applied = e;
                answer |= VWTRACK_STYLE;
                break;
            }
            case VWANNO_MARKER:
                t->marker = LOWORD(el[e].rec.display);
                answer |= VWTRACK_MARKER;
                break;
            default:
                t->region = 1;
                answer |= VWTRACK_REGION;
                break;
            }
        }
    }
    GlobalUnlock(vi->annos);
    return answer;
}

// Ends tracking.
W16EXPORT WORD _VWENDANNOTRACK(LPDEDISPLAYHDR) {
    return 0;
}

// Shows the object that item n of the list-tag list describes (a graphic-object record) as a
// file of its own; an item that is no such record, or none, shows nothing.
void vw_anno_show_item(LPVWINSTANCE vi, DWORD n) {
    if (!vi->filter) return;
    HGLOBAL h = GlobalAlloc(GHND, CHLIST_ITEMMAX);
    LPBYTE item = h ? (LPBYTE)GlobalLock(h) : nullptr;
    if (item && _CHGETLISTITEM(vi->filter, CHLIST_TAGITEMS, n, item) == 0 &&
        kv_get16(item + SOOBJ_RECSIZE) == SOOBJ_SIZE)
        vw_obj_show_file(vi, item);
    if (item) GlobalUnlock(h);
    if (h) GlobalFree(h);
}

// A pointer event of the engine at a display position: clicks and double-clicks reach the host
// for every annotation from the engine's element on that covers the position and asks for them;
// a move sends leave for those the pointer left and enter for those it entered. The events go out
// once the list is let go, since a host may change the list while it hears of one.
W16EXPORT WORD _VWANNOEVENT(LPDEDISPLAYHDR block, DWORD event, WORD element, LPDWORD posp) {
    LPVWINSTANCE vi;
    VWANNOLIST* l = posp ? vw_block_list(block, &vi) : nullptr;
    if (!l) return 0;
    DWORD pos = *posp;
    SHORT from = (SHORT)element;
    HGLOBAL out = GlobalAlloc(GMEM_MOVEABLE, (2 * (DWORD)l->count + 1) * sizeof(VWANNOEVENTREC));
    VWANNOEVENTREC* ev = out ? (VWANNOEVENTREC*)GlobalLock(out) : nullptr;
    DWORD n = 0;
    VWANNOENTRY* el = vw_elems(l);
    BOOL click = event == VWANNOEVENT_CLICK || event == VWANNOEVENT_DOUBLECLICK;
    // A double-click on a tag annotation of a list tag shows the object its list item describes.
    bool show = false;
    DWORD item = 0;
    if (ev && click) {
        DWORD bit = event == VWANNOEVENT_CLICK ? VWANNOEV_CLICK : VWANNOEV_DOUBLECLICK;
        for (SHORT e = from >= 0 && from < (SHORT)l->capacity ? from : VW_NONE;
             e >= 0 && el[e].rec.start <= pos; e = el[e].next)
            if (vw_covers(&el[e].rec, pos) && (el[e].rec.mask & bit)) {
                ev[n++] = VWANNOEVENTREC{sizeof *ev, 0, event, el[e].rec.id, el[e].rec.user};
                if (!show && event == VWANNOEVENT_DOUBLECLICK &&
                    el[e].rec.id == MAKELONG(0, VWTAGANNO_LISTITEM)) {
                    show = true;
                    item = el[e].rec.user;
                }
            }
    } else if (ev && event == VWANNOEVENT_MOVED && (from >= 0 || vi->move_element >= 0)) {
        DWORD old = vi->move_pos;
        for (int pass = 0; pass < 2; ++pass)
            for (SHORT e = l->head; e >= 0; e = el[e].next) {
                const VWANNOREC& r = el[e].rec;
                BOOL was = old != VW_NOCHANGE && vw_covers(&r, old), is = vw_covers(&r, pos);
                if (pass == 0 && was && !is && (r.mask & VWANNOEV_LEAVE))
                    ev[n++] = VWANNOEVENTREC{sizeof *ev, 0, VWANNOEV_LEAVE, r.id, r.user};
                if (pass == 1 && is && !was && (r.mask & VWANNOEV_ENTER))
                    ev[n++] = VWANNOEVENTREC{sizeof *ev, 0, VWANNOEV_ENTER, r.id, r.user};
            }
        vi->move_element = from;
        vi->move_pos = pos;
    }
    GlobalUnlock(vi->annos);
    for (DWORD i = 0; i < n; ++i) vw_notify(vi, VWN_ANNOEVENT, (LPARAM)&ev[i]);
    if (out) {
        GlobalUnlock(out);
        GlobalFree(out);
    }
    if (show) vw_anno_show_item(vi, item);
    return 0;
}
