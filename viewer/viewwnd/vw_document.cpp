// The open document of a view window: opening a file (I/O object, identification, file class,
// filter, display engine), closing it, changing sections, the idle step that reads ahead, and
// the error screen after a bail-out.
#include <cstring>
#include "vw_objects.h"

namespace {

// Internal codes of a failed open.
enum OpenCode {
    OPEN_OK = 0,
    OPEN_NOFILE = 1,
    OPEN_FILTER = 2,
    OPEN_CHUNKER = 3,
    OPEN_FA_MEMORY = 7,
    OPEN_FA_NOFILTER = 8,
    OPEN_FA_OTHER = 9,
    OPEN_NOENGINE = 10,
    OPEN_IDENTIFY = 11,
    OPEN_BLOCK = 12,
    OPEN_EMPTY = 13,
    OPEN_NOTYPE = 14,
};

// The screen pair (strings of table 1) and the host's result of a code: an internal code of a
// failed open, or a filter's stream-open code.
struct OpenAnswer {
    SHORT code;
    BYTE title;
    BYTE text;
    BYTE result;
};

// The screen pair and result of an internal code.
const OpenAnswer k_open_answers[] = {
    {OPEN_NOFILE, 17, 34, 7},      {OPEN_CHUNKER, 17, 32, 6},  {OPEN_FA_MEMORY, 17, 32, 3},
    {OPEN_FA_NOFILTER, 20, 42, 4}, {OPEN_FA_OTHER, 17, 35, 2}, {OPEN_NOENGINE, 17, 49, 19},
    {OPEN_IDENTIFY, 17, 39, 8},    {OPEN_BLOCK, 17, 39, 8},    {OPEN_EMPTY, 18, 40, 10},
    {OPEN_NOTYPE, 20, 50, 0},
};

// The error screen of a bail-out code.
struct BailAnswer {
    SHORT code;
    BYTE title;
    BYTE text;
};
const BailAnswer k_bail_answers[] = {
    {UTBAIL_NOMEMORY, 21, 32},
    {UTBAIL_FILTER, 21, 33},
    {UTBAIL_STOREIO, 21, 43},
    {4, 21, 44},
    {8, 21, 51},
    {UTBAIL_GPFAULT, 22, 45},
    {UTBAIL_DIVZERO, 22, 46},
    {102, 22, 48},
};

// The file class of a file-type id.
WORD vw_file_class(WORD id) {
    if (id == 0) return VWCLASS_NONE;
    if (id == 1700 || id == 1701) return VWCLASS_MEDIA;
    if (id == FIT_VIEWAS_HEX) return VWCLASS_HEX;
    return VWCLASS_FILTER;
}

// Shows a screen message pair of table 1 in the display window.
void vw_set_screen(LPVWINSTANCE vi, WORD title, WORD text) {
    vi->screen_title = LOSTRING(LOTABLE_OWN, title);
    vi->screen_text = text ? LOSTRING(LOTABLE_OWN, text) : 0;
}

// The internal code of a filter-access error word.
int vw_fa_code(WORD err) {
    switch (err) {
    case FAERR_NOMEMORY: return OPEN_FA_MEMORY;
    case FAERR_NOFILTER: return OPEN_FA_NOFILTER;
    case FAERR_REFUSED: return OPEN_FILTER;
    default: return OPEN_FA_OTHER;
    }
}

// Opens the filter of a class-1 file and starts the chunker on it; the first read-ahead finds
// section 0. The chunker flag is raised before the start, so that a bail-out inside it still
// has the chunker's parts freed when the document closes.
int vw_open_filter(LPVWINSTANCE vi, WORD id, WORD* filter_result) {
    WORD err = 0;
    HGLOBAL record = vw_fa_open(vi->file, id, filter_result, &err);
    if (!record) return vw_fa_code(err);
    vi->filter = record;
    vi->flags |= VWF_FILTER;
    vi->section = 0;
    vi->flags |= VWF_CHUNKER;
    if (!_CHINIT(record)) {
        vi->flags &= ~VWF_CHUNKER;
        return OPEN_CHUNKER;
    }
    if (const FAFILE* fa = (const FAFILE*)GlobalLock(record)) {
        vi->charset = fa->wCharset;
        GlobalUnlock(record);
    }
    WORD section = 0, first = 0;
    if (!_CHREADAHEAD(record, &section, &first)) vi->flags |= VWF_READDONE;
    vi->sections_known = section;
    vw_map_extend(vi);
    return OPEN_OK;
}

// The section type of a section of the open filter, or code 13 when nothing was written to the
// section (whether or not it is complete yet) or it is not there at all.
int vw_section_type(LPVWINSTANCE vi, WORD section, WORD* type) {
    const CHSECTION* s = _CHLOCKSECTIONINFO(vi->filter, section);
    int code = OPEN_OK;
    if (!s || (s->wFlags & CHSF_EMPTY))
        code = OPEN_EMPTY;
    else
        *type = s->wType;
    _CHUNLOCKSECTIONINFO(vi->filter, section);
    return code;
}

// Opens the display of a section: the engine for its type and class, the display block, and
// the engine's open message.
int vw_open_display(LPVWINSTANCE vi, WORD section, WORD file_class) {
    vw_display_close(vi, false);
    vi->section = section;
    WORD section_type = 0;
    int code = OPEN_OK;
    if (file_class == VWCLASS_FILTER) code = vw_section_type(vi, section, &section_type);
    DEPROCFN proc = nullptr;
    if (code == OPEN_OK && file_class != VWCLASS_NONE) {
        proc = vw_slot_choose(&vi->slot, section_type, file_class, nullptr, nullptr);
        if (!proc) code = OPEN_NOENGINE;
    }
    if (proc) {
        vi->flags |= VWF_BOUND;
        DWORD size = (DWORD)proc(DEM_GETINFO, DEINFO_BLOCKSIZE, 0, nullptr);
        HGLOBAL mem = size >= sizeof(DEDISPLAYHDR) ? GlobalAlloc(GHND, size) : 0;
        if (!mem) {
            code = OPEN_BLOCK;
        } else {
            vi->block_mem = mem;
            vi->block = (LPDEDISPLAYHDR)GlobalLock(mem);
            vi->flags |= VWF_BLOCK;
            vi->section_type = section_type;
            vi->file_class = file_class;
            vw_fill_header(vi, vi->block, proc);
            SetWindowWord(vi->display, VWD_BLOCK, mem);
            SetWindowLong(vi->display, VWD_PROC, (LONG_PTR)proc);
            SetWindowLong(vi->display, GWL_WNDPROC, (LONG_PTR)KVXVWDISPLAYWNDPROC);
            vi->active = proc;
            proc(DEM_OPENDISPLAY, 0, 0, vi->block);
            vi->flags |= VWF_ENGINEOPEN;
        }
    }
    InvalidateRect(vi->display, nullptr, TRUE);
    UpdateWindow(vi->display);
    vw_notify(vi, VWN_DISPLAYCHANGED, 0);
    return code;
}

// The screen pair and result of a filter that refused the file, by its stream-open code.
const OpenAnswer k_refusals[] = {
    {VWERR_BADFORMAT, 17, 36, 9},
    {VWERR_NODATA, 18, 40, 10},
    {VWERR_PROTECTED, 19, 37, 11},
    {VWERR_NOSTREAM, 18, 38, 12},
    {VWERR_NOMEMORY, 17, 32, 13},
    {VWERR_VERSION, 17, 47, 14},
    {-9, 17, 51, 2},
};

// Shows the screen pair of the table's row for code and answers its result; a code without a
// row shows no message and answers missing.
LRESULT vw_answer(LPVWINSTANCE vi, const OpenAnswer* table, size_t rows, int code,
                  LRESULT missing) {
    for (size_t i = 0; i < rows; ++i)
        if (table[i].code == code) {
            vw_set_screen(vi, table[i].title, table[i].text);
            InvalidateRect(vi->display, nullptr, TRUE);
            return table[i].result;
        }
    return missing;
}

// The screen pair and result of a finished open. Code 2: the answer follows the filter's own
// code; an unknown one shows no message.
LRESULT vw_open_result(LPVWINSTANCE vi, int code, SHORT filter_code) {
    if (code == OPEN_FILTER)
        return vw_answer(vi, k_refusals, sizeof k_refusals / sizeof k_refusals[0], filter_code, 2);
    return vw_answer(vi, k_open_answers, sizeof k_open_answers / sizeof k_open_answers[0], code, 0);
}

// The read-ahead of one more chunk for the idle step: the sections known follow it, and the
// engine hears of growth of its own section.
void vw_read_ahead(LPVWINSTANCE vi) {
    WORD section = 0, first = 0;
    if (!_CHREADAHEAD(vi->filter, &section, &first)) {
        vi->flags |= VWF_READDONE;
        return;
    }
    if (section > vi->sections_known) vi->sections_known = section;
    if (section == vi->section && vi->active && vi->block)
        vi->active(DEM_SECTIONGREW, 0, 0, vi->block);
}

} // namespace

// The tab strip follows the sections found: it appears once the file has a second section, with
// a tab for the first, and gets a tab named after each section found, whichever read-ahead found
// it; the shown section's tab is the current one.
void vw_tabs_follow(LPVWINSTANCE vi) {
    if (!(vi->flags & VWF_CHUNKER) || vi->sections_known < 1) return;
    if (!(vi->flags & VWF_TABS)) {
        if (!vi->tabs) {
            char cls[40];
            LOGETSTRING(LOSTRING(LOTABLE_OWN, VWSTR_TABCLASS), cls, sizeof cls, 0);
            vi->tabs = CreateWindow(cls, "", WS_CHILD, 0, 0, 0, 0, vi->hwnd, (HMENU)VWID_TABS,
                                    vw_state.module, nullptr);
        }
        if (!vi->tabs) return;
        vi->flags |= VWF_TABS;
        vi->tabs_added = 0;
        vw_layout(vi);
    }
    BOOL added = FALSE;
    for (; vi->tabs_added <= vi->sections_known; ++vi->tabs_added) {
        VWADDTABREC t;
        memset(&t, 0, sizeof t);
        if (const CHSECTION* s = _CHLOCKSECTIONINFO(vi->filter, vi->tabs_added))
            lstrcpyn(t.name, s->szName, sizeof t.name);
        _CHUNLOCKSECTIONINFO(vi->filter, vi->tabs_added);
        t.value = vi->tabs_added;
        SendMessage(vi->tabs, VWTM_ADDTAB, 0, (LPARAM)&t);
        added = TRUE;
    }
    if (added) SendMessage(vi->tabs, VWTM_SELECT, 0, vi->section);
}

// Hides the tab strip: the window laid out without it, the strip destroyed.
void vw_tabs_hide(LPVWINSTANCE vi) {
    if (!(vi->flags & VWF_TABS) && !vi->tabs) return;
    vi->flags &= ~VWF_TABS;
    vw_layout(vi);
    if (vi->tabs) DestroyWindow(vi->tabs);
    vi->tabs = 0;
    vi->tabs_added = 0;
    InvalidateRect(vi->hwnd, nullptr, TRUE);
}

// VWM_VIEWFILE, and the reopen with another id that keeps the file object (keep).
LRESULT vw_view_file(LPVWINSTANCE vi, const VWVIEWFILE* rec, bool keep, WORD keep_id) {
    vw_close_file(vi, keep);
    vi->screen_title = VWSCREEN_NONE;
    vi->screen_text = 0;
    vi->section = 0;
    vi->sections_known = 0;
    vw_map_reset(vi);
    vw_timer_start(vi);
    WORD id = keep ? keep_id : rec->type_id;
    if (!keep) {
        vi->fallback = (id & VWVIEW_FALLBACK) ? (WORD)(id & 0x7FFF) : 0;
        if (id & VWVIEW_FALLBACK) id = 0;
    }
    int code = OPEN_OK;
    WORD filter_code = 0;
    if (!keep) {
        IOOBJ io = nullptr;
        DWORD flags = IOFLAG_READ | (rec->delete_on_close ? IOFLAG_DELETEONCLOSE : 0);
        if (IOOPEN(&io, rec->spec_type, rec->spec, flags) != IOERR_OK || !io) {
            code = OPEN_NOFILE;
        } else {
            vi->file = io;
            vi->flags |= VWF_FILEOPEN;
            if (rec->has_name) {
                lstrcpyn(vi->name, rec->name, sizeof vi->name);
            } else {
                char name[IOSPEC_MAXPATH] = {};
                io->GetInfo(io, 0, IOINFO_FILENAME, name);
                lstrcpyn(vi->name, name, sizeof vi->name);
            }
            if (id == 0) {
                FITYPEID found = 0;
                if (_FIIDHANDLE(io, &found) == -1)
                    code = OPEN_IDENTIFY;
                else
                    id = found;
                io->Seek(io, IOSEEK_SET, 0);
            }
        }
    }
    if (code == OPEN_OK && id == FIT_UNKNOWN) {
        if (vi->fallback) {
            id = vi->fallback;
        } else {
            DWORD unknown = 0;
            VWGETOPTION(vi->options, VWOPTID(VWOPT_UNKNOWNTYPE), 0, &unknown);
            id = (WORD)unknown;
        }
        vi->flags2 |= VWF2_FALLBACK;
    }
    if (code == OPEN_OK && id == 0) code = OPEN_NOTYPE;
    WORD cls = vw_file_class(id);
    if (code == OPEN_OK && cls == VWCLASS_FILTER) {
        code = vw_open_filter(vi, id, &filter_code);
        if (code == OPEN_FA_NOFILTER && vi->fallback) {
            id = vi->fallback;
            vi->flags2 |= VWF2_FALLBACK;
            code = OPEN_OK;
            cls = vw_file_class(id);
            if (cls == VWCLASS_FILTER) code = vw_open_filter(vi, id, &filter_code);
        }
    }
    vi->type_id = id;
    if (code == OPEN_OK) code = vw_open_display(vi, 0, cls);
    if (code != OPEN_OK) {
        vw_close_file(vi, false);
        vi->section_type = 0;
        vi->file_class = 0;
    } else {
        vi->file_class = cls;
        vw_notify(vi, VWN_FILECHANGED, 0);
    }
    return vw_open_result(vi, code, (SHORT)filter_code);
}

// Closes the document; keep leaves the file object open for a reopen.
void vw_close_file(LPVWINSTANCE vi, bool keep) {
    vw_timer_stop(vi);
    vw_pages_end(vi);
    vw_map_free(vi);
    vw_objects_free(vi);
    bool had_engine = vi->flags & VWF_ENGINEOPEN;
    vw_display_close(vi, false);
    if (had_engine) vw_notify(vi, VWN_DISPLAYCHANGED, 0);
    HGLOBAL record = vi->filter;
    bool chunker = vi->flags & VWF_CHUNKER, filter = vi->flags & VWF_FILTER;
    vi->flags &= ~(VWF_CHUNKER | VWF_FILTER);
    vi->filter = 0;
    if (chunker) _CHDEINIT(record);
    if (filter) vw_fa_close(record);
    if ((vi->flags & VWF_FILEOPEN) && !keep) {
        IOOBJ io = vi->file;
        vi->file = nullptr;
        vi->flags &= ~VWF_FILEOPEN;
        if (io) io->Close(io);
        vw_notify(vi, VWN_FILECHANGED, 0);
    }
    vw_tabs_hide(vi);
    if (vi->screen_title != VWSCREEN_NONE) {
        vi->screen_title = VWSCREEN_NONE;
        vi->screen_text = 0;
        InvalidateRect(vi->display, nullptr, TRUE);
    }
    vi->flags &= ~VWF_READDONE;
    if (!keep) vi->flags2 &= ~VWF2_FALLBACK;
}

// Changes to section n: 0 for the current section, 15 beyond the sections known. A section
// that cannot be shown (empty, or no engine for its type) leaves its screen message in the
// display while the file stays open; the next section shown clears it.
LRESULT vw_change_section(LPVWINSTANCE vi, WORD section) {
    if (section == vi->section) return 0;
    if (vw_printing(vi)) return VWPRINT_BUSY;
    if (section > vi->sections_known || !(vi->flags & VWF_CHUNKER)) return VWMERR_BADARG;
    vi->screen_title = VWSCREEN_NONE;
    vi->screen_text = 0;
    int code = vw_open_display(vi, section, VWCLASS_FILTER);
    if (code != OPEN_OK) vw_open_result(vi, code, 0);
    if (vi->tabs) SendMessage(vi->tabs, VWTM_SELECT, 0, section);
    return 0;
}

// The answer of a VWM_VIEWFILE that a bail-out ended: the file was not viewed, so the host is
// told so (out of memory, or the general failure) rather than success.
LRESULT vw_bail_result(int code) {
    return code == UTBAIL_NOMEMORY ? 6 : 2;
}

// The idle step: one more chunk read ahead while the file is not read to its end (with the view
// flag that reads only the current section, only while it is the last one known and the display
// is not a document's), then the engine's idle call.
void vw_idle(LPVWINSTANCE vi) {
    if (!(vi->flags & VWF_ENGINEOPEN) || !vi->active || !vi->block) return;
    if (vi->file_class != VWCLASS_FILTER) vi->flags |= VWF_READDONE;
    if (!(vi->flags & VWF_READDONE)) {
        DWORD view = 0;
        VWGETOPTION(vi->options, VWOPTID(VWOPT_VIEWFLAGS), 0, &view);
        if (view != VWVIEW_READCURRENT ||
            (vi->section == vi->sections_known && vi->section_type != SOSECT_TEXT))
            vw_read_ahead(vi);
    }
    vw_map_extend(vi);
    vw_tabs_follow(vi);
    if ((vi->flags & VWF_ENGINEOPEN) && vi->active && vi->block)
        vi->active(DEM_IDLE, 0, 0, vi->block);
}

// Reads on for an engine until its section grows: a chunk of its own section is told to it
// with DEM_SECTIONGREW; the end of the file, or a chunk of another section, ends its
// read-ahead. The view window's sections known, end of reading and text map follow what was
// read, so a section found here can be changed to.
W16EXPORT void _VWREADMEAHEAD(LPDEDISPLAYHDR block) {
    if (!block || block->read_ended || block->file_class != VWCLASS_FILTER) return;
    WORD section = 0, first = 0;
    WORD built = _CHREADAHEAD(block->filter, &section, &first);
    LPVWINSTANCE vi = (LPVWINSTANCE)block->instance;
    BOOL current = vi && vi->block == block && vi->filter == block->filter;
    if (current) {
        if (!built)
            vi->flags |= VWF_READDONE;
        else if (section > vi->sections_known)
            vi->sections_known = section;
    }
    if (!built || section != block->section)
        block->read_ended = 1;
    else
        block->deproc(DEM_SECTIONGREW, 0, 0, block);
    // The engine knows of the new chunk before the map (and the annotations of its tags) do.
    if (current && vi->block == block) {
        vw_map_extend(vi);
        vw_tabs_follow(vi);
    }
}

// The error screen after a bail-out: the engine closes after the error, the file is closed and
// the screen pair of the code is shown.
void vw_error_screen(LPVWINSTANCE vi, int code) {
    if (vi->flags & VWF_ENGINEOPEN) vw_display_close(vi, true);
    vw_close_file(vi, false);
    vw_notify(vi, VWN_DISPLAYCHANGED, 0);
    WORD title = 21, text = 39;
    for (const BailAnswer& a : k_bail_answers)
        if (a.code == code) {
            title = a.title;
            text = a.text;
        }
    vw_set_screen(vi, title, text);
    InvalidateRect(vi->display, nullptr, TRUE);
    UpdateWindow(vi->display);
}
