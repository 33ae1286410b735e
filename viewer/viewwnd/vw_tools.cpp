// What tools and tests can ask a view window beyond the host messages: the reading state of the
// open document and the sections found so far, read from the instance and the chunker.
#include <cstring>
#include "vw_private.h"

namespace {

// The locked instance of a view window, or null.
LPVWINSTANCE vw_tool_instance(HWND view, HGLOBAL* mem) {
    *mem = (view && IsWindow(view)) ? GetWindowWord(view, VWW_INSTANCE) : 0;
    return *mem ? (LPVWINSTANCE)GlobalLock(*mem) : nullptr;
}

} // namespace

// The document of a view window.
W16EXPORT BOOL VWTOOLDOCINFO(HWND view, VWTOOLDOC* out) {
    HGLOBAL mem = 0;
    LPVWINSTANCE vi = out ? vw_tool_instance(view, &mem) : nullptr;
    if (!vi) return FALSE;
    memset(out, 0, sizeof *out);
    if (vi->flags & VWF_FILEOPEN) out->file_class = vi->file_class;
    if (vi->flags & VWF_CHUNKER) out->sections = (WORD)(vi->sections_known + 1);
    out->current = vi->section;
    out->read_done = (vi->flags & VWF_READDONE) ? 1 : 0;
    if (vi->screen_title != VWSCREEN_NONE) {
        out->screen_title = vi->screen_title;
        out->screen_text = vi->screen_text;
    }
    GlobalUnlock(mem);
    return TRUE;
}

// A section of the filtered file a view window shows.
W16EXPORT BOOL VWTOOLSECTIONINFO(HWND view, WORD section, VWTOOLSECTION* out) {
    HGLOBAL mem = 0;
    LPVWINSTANCE vi = out ? vw_tool_instance(view, &mem) : nullptr;
    if (!vi) return FALSE;
    BOOL ok = FALSE;
    if ((vi->flags & VWF_CHUNKER) && section <= vi->sections_known) {
        if (const CHSECTION* s = _CHLOCKSECTIONINFO(vi->filter, section)) {
            memset(out, 0, sizeof *out);
            out->type = s->wType;
            out->flags = s->wFlags;
            out->cut_at = s->dwCutAt;
            lstrcpyn(out->name, s->szName, sizeof out->name);
            ok = TRUE;
        }
        _CHUNLOCKSECTIONINFO(vi->filter, section);
        if (ok) out->chunks = _CHTOTALCHUNKS(section, vi->filter);
    }
    GlobalUnlock(mem);
    return ok;
}
