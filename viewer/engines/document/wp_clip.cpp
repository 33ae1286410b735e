// The clipboard messages of the document engine: the selection rendered in one clipboard format,
// a range of positions rendered for a host, and the selection saved as an RTF file. Each picks
// its writer by the format bit and turns the writer's status into a warning.
#include <cstring>
#include <kvlocal.h>
#include "wp_writers.h"

namespace {

#define WP_SAVE_PIECE 10240

// The writer of each format bit, its sub-format, and the first size and growth of its block.
struct WpFormat {
    DWORD bit;
    const WPWRITERPROCS* procs;
    WORD format;
    DWORD size, step;
};
const WpFormat k_formats[] = {
    {VWCF_TEXT, &wp_text_writer, 0, 8192, 8192},
    {VWCF_RTF, &wp_rtf_writer, 0, 8192, 8192},
    {VWCF_AMI2, &wp_ami_writer, WPAMI_AMI2, 1024, 8192},
    {VWCF_AMI12, &wp_ami_writer, WPAMI_AMI12, 1024, 8192},
    {VWCF_PROWRITE, &wp_ami_writer, WPAMI_PROWRITE, 1024, 8192},
    {VWCF_WSWIN, &wp_tag_writer, WPTAG_WSWIN, 1024, 8192},
    {VWCF_LEGACY, &wp_tag_writer, WPTAG_LEGACY, 1024, 8192},
};

const WpFormat* wp_format_of(DWORD bit) {
    for (const WpFormat& f : k_formats)
        if (f.bit == bit) return &f;
    return nullptr;
}

// The warning of a writer status, 0 for none: of no memory, graphic objects and tables, the later
// of these wins.
DWORD wp_warning_of(WORD status) {
    if (status == WPW_WRITING) return 0;
    if (status & WPW_TABLES) return LOSTRING(LOTABLE_OWN, VWCLIPWARN_TABLES);
    if (status & WPW_OBJECTS) return LOSTRING(LOTABLE_OWN, VWCLIPWARN_OBJECTS);
    if (status & WPW_NOMEMORY) return LOSTRING(LOTABLE_OWN, VWCLIPWARN_MEMORY);
    return 0;
}

// Renders a range, its ends in either order, in a format; answers the writer status.
WORD wp_render(LPDEWPBLOCK b, const WpFormat* f, DEWPPOS a, DEWPPOS c, HGLOBAL* handle,
               DWORD* bytes) {
    if (wp_compare(&a, &c) > 0) {
        DEWPPOS t = a;
        a = c;
        c = t;
    }
    WPWALK w;
    wp_walk_init(&w, b, f->procs, f->format, &a, &c);
    if (!wp_out_open(&w, f->size, f->step)) {
        *handle = 0;
        *bytes = 0;
        return w.status;
    }
    return wp_range_walk(&w, handle, bytes);
}

// A display position of the section as a chunk and offset, held to the section's chunks.
DEWPPOS wp_range_end(LPDEWPBLOCK b, DWORD pos) {
    DEWPPOS p;
    memset(&p, 0, sizeof p);
    DWORD rel = pos >= b->st.base_position ? pos - b->st.base_position : 0;
    p.chunk = HIWORD(rel);
    p.offset = LOWORD(rel);
    if (p.chunk > b->st.last_chunk) {
        p.chunk = b->st.last_chunk;
        p.offset = CH_CHUNKSIZE;
    }
    if (p.offset > CH_CHUNKSIZE) p.offset = CH_CHUNKSIZE;
    return p;
}

// Writes a block to a new file in pieces; FALSE (the file removed) when any piece fell short.
BOOL wp_write_file(LPCSTR path, LPCBYTE data, DWORD n) {
    HFILE h = _lcreat(path, 0);
    if (h == HFILE_ERROR) return FALSE;
    BOOL ok = TRUE;
    for (DWORD at = 0; ok && at < n;) {
        UINT piece = (UINT)(n - at < WP_SAVE_PIECE ? n - at : WP_SAVE_PIECE);
        ok = _lwrite(h, data + at, piece) == piece;
        at += piece;
    }
    if (_lclose(h) == HFILE_ERROR) ok = FALSE;
    if (!ok) {
        OFSTRUCT of;
        OpenFile(path, &of, OF_DELETE);
    }
    return ok;
}

} // namespace

// DEM_RENDERCLIP: the selection in the request's format. 0 without a selection or for a format
// of no writer, the request left as it was; else 1, or 0 when memory ran out. A warning goes to
// the request; without one its warning field is left alone.
LONG_PTR wp_render_clip(LPDEWPBLOCK b, LPVWCLIPREQ req) {
    DEWPSTATE* st = &b->st;
    if (!req || !(st->state_flags & WPS_SELECTION) || !(st->state_flags & WPS_OPEN)) return 0;
    const WpFormat* f = wp_format_of(req->format);
    if (!f) return 0;
    HGLOBAL h = 0;
    DWORD n = 0;
    WORD status = wp_render(b, f, st->anchor, st->caret, &h, &n);
    req->handle = h;
    req->bytes = n;
    if (DWORD warn = wp_warning_of(status)) req->warning = warn;
    return (status & WPW_NOMEMORY) ? 0 : 1;
}

// DEM_RENDERRANGE: a range of display positions in the request's format. 0 done; 15 for a
// format of no writer and 13 when memory ran out, both with no text in the result fields.
LONG_PTR wp_render_range(LPDEWPBLOCK b, LPBYTE req) {
    if (!req) return VWMERR_BADARG;
    kv_put16(req + VWRR_HANDLE, 0);
    kv_put16(req + VWRR_HANDLE + 2, 0);
    kv_put32(req + VWRR_BYTES, 0);
    kv_put32(req + VWRR_WARNING, 0);
    const WpFormat* f = wp_format_of(kv_get32(req + VWRR_FORMAT));
    if (!f) return VWMERR_BADARG;
    if (!(b->st.state_flags & WPS_OPEN)) return 0;
    HGLOBAL h = 0;
    DWORD n = 0;
    WORD status = wp_render(b, f, wp_range_end(b, kv_get32(req + VWRR_START)),
                            wp_range_end(b, kv_get32(req + VWRR_END)), &h, &n);
    kv_put16(req + VWRR_HANDLE, h);
    kv_put32(req + VWRR_BYTES, n);
    kv_put32(req + VWRR_WARNING, wp_warning_of(status));
    return (status & WPW_NOMEMORY) ? VWMERR_NOMEMORY : 0;
}

// DEM_SAVERTF: the selection written to a new file as RTF. 0 when every byte was written; 13
// when rendering ran out of memory; 1 without a selection, or when the file could not be made
// or written whole (what was written is removed).
LONG_PTR wp_save_rtf(LPDEWPBLOCK b, LPCSTR path) {
    DEWPSTATE* st = &b->st;
    if (st->capture & WPCAP_HELD) {
        ReleaseCapture();
        st->capture = 0;
        st->mouse_flags = 0;
    }
    if (!path || !(st->state_flags & WPS_SELECTION) || !(st->state_flags & WPS_OPEN)) return 1;
    HGLOBAL h = 0;
    DWORD n = 0;
    WORD status = wp_render(b, wp_format_of(VWCF_RTF), st->anchor, st->caret, &h, &n);
    if (!h) return (status & WPW_NOMEMORY) ? VWMERR_NOMEMORY : 1;
    LPCBYTE data = (LPCBYTE)GlobalLock(h);
    BOOL ok = data && wp_write_file(path, data, n);
    if (data) GlobalUnlock(h);
    GlobalFree(h);
    return ok ? 0 : 1;
}
