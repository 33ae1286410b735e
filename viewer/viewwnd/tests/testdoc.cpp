// A display engine for the tests of the filter path: it serves document sections (type 0) of
// filtered files and records in C:\TESTDOC\EVENTS.TXT, one line each, what the view window tells
// it; on every paint it fetches each complete chunk of its section from the chunker and writes
// its bytes to C:\TESTDOC\S<section>C<chunk>.BIN. The End key makes it read ahead through the
// display-block callback until that says its section stopped growing. While C:\TESTDOC\BAILPAINT
// exists, every paint bails out as an engine whose memory ran out.
#include <w16/w16.h>
#include <kvdeproto.h>
#include <kvchunk.h>
#include <kvutil.h>

namespace {

const char k_events[] = "C:\\TESTDOC\\EVENTS.TXT";

// Appends one line to the event file.
void log_line(LPCSTR text) {
    OFSTRUCT of;
    HFILE h = OpenFile(k_events, &of, OF_READWRITE);
    if (h == HFILE_ERROR) h = _lcreat(k_events, 0);
    if (h == HFILE_ERROR) return;
    _llseek(h, 0, 2);
    _lwrite(h, text, (UINT)lstrlen(text));
    _lwrite(h, "\n", 1);
    _lclose(h);
}

// Writes the complete chunks of the block's section to their files and logs each.
void show_chunks(LPDEDISPLAYHDR h) {
    WORD total = _CHTOTALCHUNKS(h->section, h->filter);
    for (WORD c = 0; c < total; ++c) {
        HGLOBAL chunk = _CHGETCHUNK(h->section, c, h->filter);
        LPBYTE p = chunk ? (LPBYTE)GlobalLock(chunk) : nullptr;
        if (!p) continue;
        char name[40];
        wsprintf(name, "C:\\TESTDOC\\S%uC%u.BIN", (unsigned)h->section, (unsigned)c);
        HFILE f = _lcreat(name, 0);
        if (f != HFILE_ERROR) {
            _lwrite(f, (LPCSTR)p, CH_CHUNKSIZE);
            _lclose(f);
        }
        GlobalUnlock(chunk);
        char line[40];
        wsprintf(line, "show %u %u", (unsigned)h->section, (unsigned)c);
        log_line(line);
    }
}

// Bails out of a paint when the test asks for it.
void paint_bail_asked() {
    OFSTRUCT of;
    if (OpenFile("C:\\TESTDOC\\BAILPAINT", &of, OF_EXIST) != HFILE_ERROR)
        _UTBAILOUT(UTBAIL_NOMEMORY);
}

// The End key: reads ahead through the view window until the read-ahead of this section ended.
void read_to_end(LPDEDISPLAYHDR h) {
    for (int guard = 0; guard < 100000 && !h->read_ended; ++guard) {
        h->read_me_ahead(h);
        char line[40];
        wsprintf(line, "readme %u %u", (unsigned)h->section,
                 (unsigned)_CHTOTALCHUNKS(h->section, h->filter));
        log_line(line);
    }
}

// Logs a message with the block's section and one more number.
void log_event(LPCSTR what, LPDEDISPLAYHDR h, unsigned n) {
    char line[60];
    wsprintf(line, "%s %u %u", what, (unsigned)h->section, n);
    log_line(line);
}

// The answers to the registry and open queries.
LONG_PTR query(WORD q) {
    switch (q) {
    case DEINFO_LEVEL: return DE_PROTOCOL_LEVEL;
    case DEINFO_HEADERSIZE: return 220;
    case DEINFO_BLOCKSIZE: return sizeof(DEDISPLAYHDR) + 16;
    case DEINFO_TYPECOUNT: return 1;
    case DEINFO_TYPEKEY: return MAKELONG(0, VWCLASS_FILTER);
    case DEINFO_CAPS: return 0;
    case DEINFO_KINDNAME: return MAKELONG(DEKIND_DOCUMENT, 1);
    default: return 0;
    }
}

} // namespace

W16EXPORT LONG_PTR DEPROC(WORD msg, WORD wparam, LPARAM lparam, LPVOID block) {
    if (msg == DEM_GETINFO) return query(wparam);
    LPDEDISPLAYHDR h = (LPDEDISPLAYHDR)block;
    if (!h) return 0;
    switch (msg) {
    case DEM_OPENDISPLAY:
        log_event("open", h, h->section_type);
        log_event("class", h, h->file_class);
        return 0;
    case DEM_SECTIONGREW: log_event("grew", h, _CHTOTALCHUNKS(h->section, h->filter)); return 0;
    case DEM_CLOSEDISPLAY: log_event("close", h, 0); return 0;
    case DEM_CLOSEAFTERERROR: log_event("closeerror", h, 0); return 0;
    case DEM_PAINT:
        paint_bail_asked();
        show_chunks(h);
        return 0;
    case DEM_IDLE: return 0;
    case WM_KEYDOWN:
        if (wparam == VK_END) read_to_end(h);
        return 0;
    default: return msg < WM_USER ? DefWindowProc(h->display, msg, wparam, lparam) : 0;
    }
}

namespace {
const W16ORDINAL k_ordinals[] = {
    {DEPROC_ORDINAL, "DEPROC", W16_PROC(DEPROC)},
    {0, nullptr, nullptr},
};
} // namespace

W16_MODULE_DEF = {"TESTDOC", k_ordinals, nullptr, nullptr, nullptr, nullptr, nullptr, 0};
