// The engine shell's dispatch: the registry queries answered from the engine's definition table,
// the load notes and fixed answers, the chunk access put into each display block, and the notes
// and scroll-bar changes every engine sends the view window.
#include <cstring>
#include <kvview.h>
#include <deshell.h>

namespace {

// The type entry a registry query asks about: the word the block argument points at, or entry 0
// without one. An index past the entries the engine serves answers its last entry.
const DETYPEDEF* de_type(const DEENGINEDEF* def, LPVOID block) {
    WORD entries = def->type_count > 1 ? def->type_count : 1;
    if (entries > DE_MAXTYPES) entries = DE_MAXTYPES;
    WORD index = block ? *(const WORD*)block : 0;
    return &def->types[index < entries ? index : entries - 1];
}

// The answer to one DEM_GETINFO query; 0 for a query the protocol does not define.
LONG_PTR de_query(const DEENGINEDEF* def, WORD query, LPVOID block) {
    switch (query) {
    case DEINFO_LEVEL: return DE_PROTOCOL_LEVEL;
    case DEINFO_HEADERSIZE: return DE_HEADER_SIZE;
    case DEINFO_BLOCKSIZE: return (LONG_PTR)def->block_size;
    case DEINFO_TYPEKEY: {
        const DETYPEDEF* t = de_type(def, block);
        return (LONG_PTR)MAKELONG(t->section_type, t->file_class);
    }
    case DEINFO_CAPS: return (LONG_PTR)de_type(def, block)->caps;
    case DEINFO_7: return (LONG_PTR)de_type(def, block)->info7;
    case DEINFO_KINDNAME: return (LONG_PTR)MAKELONG(de_type(def, block)->kind, DEKIND_TABLE);
    case DEINFO_TYPECOUNT: return def->type_count;
    case DEINFO_PAGESTATESIZE: return (LONG_PTR)def->page_state_size;
    default: return 0;
    }
}

// Whether a message's block argument is something other than a display block: the registry
// queries pass a type-entry index, the load notes nothing.
bool de_no_display(WORD msg) {
    return msg == DEM_GETINFO || msg == DEM_ENGINELOADED || msg == DEM_ENGINEUNLOADED;
}

// The note of one scroll bar and change: [vertical][what].
const UINT k_scroll_notes[2][3] = {
    {VWN_HSCROLLENABLE, VWN_HSCROLLPOS, VWN_HSCROLLRANGE},
    {VWN_VSCROLLENABLE, VWN_VSCROLLPOS, VWN_VSCROLLRANGE},
};

} // namespace

LONG_PTR de_dispatch(const DEENGINEDEF* def, WORD msg, WORD wparam, LPARAM lparam, LPVOID block) {
    if (msg == DEM_GETINFO) return de_query(def, wparam, block);
    if (de_no_display(msg)) return 0;
    for (const DEANSWER* a = def->answers; a && a->msg; ++a)
        if (a->msg == msg) return a->answer;
    if (!block || !def->proc) return 0;
    return def->proc(msg, wparam, lparam, block);
}

LONG_PTR de_deproc(WORD msg, WORD wparam, LPARAM lparam, LPVOID block) {
    return de_dispatch(&de_engine_def, msg, wparam, lparam, block);
}

void de_attach_chunks(const DEENGINEDEF* def, WORD msg, LPVOID block) {
    if (!def->chunks || !block || de_no_display(msg)) return;
    const DECHUNKS* ch = def->chunks;
    memcpy((LPBYTE)block + offsetof(DECHUNKBLOCK, ch), &ch, sizeof ch);
}

LRESULT de_tell(const DEDISPLAYHDR* h, UINT msg, WPARAM wparam, LPARAM lparam) {
    HWND view = h->display ? GetParent(h->display) : 0;
    return view ? SendMessage(view, msg, wparam, lparam) : 0;
}

void de_set_scroll(const DEDISPLAYHDR* h, BOOL vertical, WORD what, LPARAM value) {
    if (what > DESCROLL_RANGE) return;
    de_tell(h, k_scroll_notes[vertical ? 1 : 0][what], 0, value);
    HWND bar = vertical ? h->vscroll : h->hscroll;
    if (!bar) return;
    switch (what) {
    case DESCROLL_ENABLE: EnableWindow(bar, value == DESCROLL_ON); break;
    case DESCROLL_POS: SetScrollPos(bar, SB_CTL, (int)value, TRUE); break;
    case DESCROLL_RANGE:
        SetScrollRange(bar, SB_CTL, (SHORT)LOWORD(value), (SHORT)HIWORD(value), TRUE);
        break;
    }
}

LONG_PTR de_default(const DEDISPLAYHDR* h, WORD msg, WORD wparam, LPARAM lparam) {
    return h->display ? DefWindowProc(h->display, msg, wparam, lparam) : 0;
}
