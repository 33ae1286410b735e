// KS89SCR, the scripted test filter: its "file" is a script of one command a line, and it emits
// exactly the stream-output calls the script names, so the chunker's tests can drive every
// routine, break and section kind. The save data is the script position (the buffered shell's
// generic Tell and Seek).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <so_bitmap.h>
#include <so_cell.h>
#include <so_text.h>
#include <so_vector.h>
#include <vwshell.h>

namespace {

constexpr int k_line = 8192;

typedef struct tagSCRSTATE {
    DWORD position; // save data: the reader position of the next line
    VWBUFREADER* reader;
} SCRSTATE;

// The script ids; the builds of the filter-access library's tests also claim two ids another
// filter claims, so that those tests can pin how an id two filters claim is bound.
const VWIDENTRY k_ids[] = {
    {4900, VWCLASS_DOCUMENT, "Test script"},
    {4901, VWCLASS_DOCUMENT, "Test script, PC"},
#ifdef SCR_CLAIM_NOTEBOOKS
    {1420, VWCLASS_DOCUMENT, "Test script as a notebook"},
    {1429, VWCLASS_DOCUMENT, "Test script as a notebook chart"},
#endif
};

// The build stamp, which the builds of the filter-access library's tests set.
#ifndef SCR_BUILD_DATE
#define SCR_BUILD_DATE "Jan  1 2000"
#define SCR_BUILD_TIME "00:00:00"
#endif

// Reads one line (without its end) into buf; false at the end of the script.
bool scr_line(VWBUFREADER* r, char* buf) {
    int n = 0, c = VWIOGETC(r);
    if (c < 0) return false;
    for (; c >= 0 && c != '\n'; c = VWIOGETC(r))
        if (n < k_line - 1 && c != '\r') buf[n++] = (char)c;
    buf[n] = 0;
    return true;
}

// The next blank-separated word of a line, or "".
const char* scr_word(char** p) {
    while (**p == ' ') ++*p;
    char* w = *p;
    while (**p && **p != ' ') ++*p;
    if (**p) *(*p)++ = 0;
    return w;
}

DWORD scr_num(char** p) {
    return (DWORD)strtoul(scr_word(p), nullptr, 0);
}

// The text after the command word.
const char* scr_rest(char* p) {
    return *p == ' ' ? p + 1 : p;
}

// Bytes given as hex digit pairs separated by blanks; answers their count.
WORD scr_hex(char** p, BYTE* out, WORD most) {
    WORD n = 0;
    while (**p && n < most) out[n++] = (BYTE)strtoul(scr_word(p), nullptr, 16);
    return n;
}

// The records of the cell and field routines.
struct ScrCellRecords {
    SOCOLUMNREC col;
    SOFIELDREC fld;
    SOLAYOUTREC lay;
    SODATACELL dc;
    SOTEXTATTR attr;
    BYTE bytes[k_line];
};
ScrCellRecords g_cells;

// Runs one announcement command of a cell or database section (its word, the rest of its line);
// false when the line is none.
bool scr_announce_cells(VWSOBLOCK* so, const char* cmd, char* p) {
    ScrCellRecords* r = &g_cells;
    if (!strcmp(cmd, "cellinfo")) {
        so_call<SO_STARTCELLINFO>(so);
    } else if (!strcmp(cmd, "col")) {
        memset(&r->col, 0, sizeof r->col);
        r->col.wSize = SOCOLUMN_SIZE;
        r->col.dwWidth = scr_num(&p);
        strncpy(r->col.szName, scr_rest(p), sizeof r->col.szName - 1);
        so_call<SO_PUTCOLUMNINFO>(so, &r->col);
    } else if (!strcmp(cmd, "layout")) {
        memset(&r->lay, 0, sizeof r->lay);
        r->lay.wSize = SOLAYOUT_SIZE;
        r->lay.wOptions = (WORD)scr_num(&p);
        r->lay.dwCount = scr_num(&p);
        so_call<SO_CELLLAYOUTINFO>(so, &r->lay);
    } else if (!strcmp(cmd, "fieldinfo")) {
        so_call<SO_STARTFIELDINFO>(so);
    } else if (!strcmp(cmd, "fld")) {
        // fld STORAGE DISPLAY LENGTH WIDTH NAME
        memset(&r->fld, 0, sizeof r->fld);
        r->fld.wSize = SOFIELD_SIZE;
        r->fld.wStorage = (WORD)scr_num(&p);
        r->fld.wDisplay = (WORD)scr_num(&p);
        r->fld.wPrecision = (WORD)scr_num(&p);
        r->fld.dwWidth = scr_num(&p);
        strncpy(r->fld.szName, scr_rest(p), sizeof r->fld.szName - 1);
        so_call<SO_PUTFIELDINFO>(so, &r->fld);
    } else if (!strcmp(cmd, "endcells")) {
        so_call<SO_ENDCOLUMNINFO>(so);
    } else {
        return false;
    }
    return true;
}

// Runs one content command of a cell or database section; answers as scr_content, or -1 when
// the line is none.
int scr_cells(VWSOBLOCK* so, char* line) {
    char* p = line;
    const char* cmd = scr_word(&p);
    ScrCellRecords* r = &g_cells;
    WORD more = 0;
    if (!strcmp(cmd, "tc") || !strcmp(cmd, "tcm")) {
        // tc ALIGN ATTR TEXT: a text cell; tcm the same with more pieces to come
        r->attr = {SOTEXTATTR_SIZE, (WORD)scr_num(&p), (WORD)scr_num(&p)};
        const char* t = scr_rest(p);
        so_call<SO_PUTTEXTCELL>(so, &r->attr, (WORD)strlen(t), t, (WORD)(cmd[2] == 'm'));
    } else if (!strcmp(cmd, "mt") || !strcmp(cmd, "mtm")) {
        const char* t = scr_rest(p);
        so_call<SO_PUTMORETEXT>(so, (WORD)strlen(t), t, (WORD)(cmd[2] == 'm'));
    } else if (!strcmp(cmd, "trep")) {
        // trep N TEXT: a text cell of N characters repeating TEXT
        DWORD n = scr_num(&p);
        const char* t = scr_rest(p);
        size_t len = strlen(t);
        if (n > sizeof r->bytes) n = sizeof r->bytes;
        for (DWORD i = 0; len && i < n; ++i) r->bytes[i] = (BYTE)t[i % len];
        r->attr = {SOTEXTATTR_SIZE, 0, 0};
        so_call<SO_PUTTEXTCELL>(so, &r->attr, (WORD)n, (LPCSTR)r->bytes, 0);
    } else if (!strcmp(cmd, "dc")) {
        // dc STORAGE DISPLAY FLAGS PRECISION ALIGN ATTR VALUE-HEX...
        memset(&r->dc, 0, sizeof r->dc);
        r->dc.wSize = SODATACELL_SIZE;
        r->dc.wStorage = (WORD)scr_num(&p);
        r->dc.wDisplay = (WORD)scr_num(&p);
        r->dc.dwFlags = scr_num(&p);
        r->dc.wPrecision = (WORD)scr_num(&p);
        r->dc.wAlign = (WORD)scr_num(&p);
        r->dc.wAttr = (WORD)scr_num(&p);
        scr_hex(&p, r->dc.value, sizeof r->dc.value);
        so_call<SO_PUTDATACELL>(so, &r->dc);
    } else if (!strcmp(cmd, "nulldc")) {
        so_call<SO_PUTDATACELL>(so, nullptr);
    } else if (!strcmp(cmd, "nc")) {
        return so_call<SO_PUTBREAK>(so, SOBRK_CELL, 0) == 1 ? 1 : 0;
    } else if (!strcmp(cmd, "nr")) {
        return so_call<SO_PUTBREAK>(so, SOBRK_RECORD, 0) == 1 ? 1 : 0;
    } else if (!strcmp(cmd, "range")) {
        // a text cell holding the column range _SOGETINFO answers
        SOCOLRANGE range = {0xEEEE, 0xEEEE};
        so_call<SO_GETINFO>(so, SOINFO_COLUMNS, &range);
        char t[32];
        int n = snprintf(t, sizeof t, "%u-%u", range.wFirst, range.wLast);
        r->attr = {SOTEXTATTR_SIZE, 0, 0};
        so_call<SO_PUTTEXTCELL>(so, &r->attr, (WORD)n, t, 0);
    } else if (!strcmp(cmd, "f") || !strcmp(cmd, "fx")) {
        // f TEXT: a field of text bytes (zero-filled to the line's end); fx HEX...: raw bytes
        memset(r->bytes, 0, sizeof r->bytes);
        if (cmd[1] == 'x')
            scr_hex(&p, r->bytes, sizeof r->bytes);
        else
            strncpy((char*)r->bytes, scr_rest(p), sizeof r->bytes - 1);
        so_call<SO_PUTFIELD>(so, r->bytes);
    } else if (!strcmp(cmd, "nullf")) {
        so_call<SO_PUTFIELD>(so, nullptr);
    } else if (!strcmp(cmd, "vf") || !strcmp(cmd, "vfm") || !strcmp(cmd, "mvf") ||
               !strcmp(cmd, "mvfm")) {
        // vf HEX...: a variable field; vfm with more to come; mvf, mvfm the more pieces
        more = cmd[strlen(cmd) - 1] == 'm';
        WORD n = scr_hex(&p, r->bytes, sizeof r->bytes);
        if (cmd[0] == 'v')
            so_call<SO_PUTVARFIELD>(so, r->bytes, n, more);
        else
            so_call<SO_PUTMOREVARFIELD>(so, r->bytes, n, more);
    } else if (!strcmp(cmd, "vrep")) {
        // vrep N TEXT: a variable field of N characters
        DWORD n = scr_num(&p);
        const char* t = scr_rest(p);
        size_t len = strlen(t);
        if (n > sizeof r->bytes) n = sizeof r->bytes;
        for (DWORD i = 0; len && i < n; ++i) r->bytes[i] = (BYTE)t[i % len];
        so_call<SO_PUTVARFIELD>(so, r->bytes, (WORD)n, 0);
    } else {
        return -1;
    }
    return 0;
}

// Runs one announcement command; false when the line is no announcement.
bool scr_announce(VWSOBLOCK* so, char* line) {
    char* p = line;
    const char* cmd = scr_word(&p);
    if (!strcmp(cmd, "type"))
        so_call<SO_PUTSECTIONTYPE>(so, (WORD)scr_num(&p));
    else if (!strcmp(cmd, "name"))
        so_call<SO_PUTSECTIONNAME>(so, scr_rest(p));
    else if (!strcmp(cmd, "fonts"))
        so_call<SO_STARTFONTTABLE>(so);
    else if (!strcmp(cmd, "font")) {
        DWORD id = scr_num(&p);
        WORD fam = (WORD)scr_num(&p);
        so_call<SO_PUTFONTTABLEENTRY>(so, id, fam, scr_rest(p));
    } else if (!strcmp(cmd, "endfonts"))
        so_call<SO_ENDFONTTABLE>(so);
    else if (!strcmp(cmd, "hdr"))
        so_call<SO_STARTHDRINFO>(so);
    else if (!strcmp(cmd, "hdrentry")) {
        WORD id = (WORD)scr_num(&p);
        const char* n = scr_word(&p);
        so_call<SO_PUTHDRENTRY>(so, n, scr_rest(p), id);
    } else if (!strcmp(cmd, "endhdr"))
        so_call<SO_ENDHDRINFO>(so);
    else if (!strcmp(cmd, "vhdr")) {
        SOVECTORHEADER h = {SOVECTORHEADER_SIZE};
        h.left = (SHORT)scr_num(&p), h.top = (SHORT)scr_num(&p);
        h.right = (SHORT)scr_num(&p), h.bottom = (SHORT)scr_num(&p);
        h.wUnitsX = (WORD)scr_num(&p), h.wUnitsY = (WORD)scr_num(&p);
        h.wFlags = (WORD)scr_num(&p), h.dwBkColor = scr_num(&p);
        so_call<SO_PUTVECTORHEADER>(so, &h);
    } else if (!strcmp(cmd, "bmp")) {
        // bmp FLAGS WIDTH HEIGHT TILEWIDTH TILEHEIGHT BITS [SIZE]
        static BYTE rec[SOBITMAPHEADER_SIZE + 4];
        SOBITMAPHEADER h{};
        h.flags = (WORD)scr_num(&p);
        h.width = (WORD)scr_num(&p);
        h.height = (WORD)scr_num(&p);
        h.tile_width = (WORD)scr_num(&p);
        h.tile_height = (WORD)scr_num(&p);
        h.bits = (WORD)scr_num(&p);
        h.size = *p ? (WORD)scr_num(&p) : (WORD)SOBITMAPHEADER_SIZE;
        h.one = 1;
        so_put_bitmap_header(rec, h);
        kv_put16(rec + SOBITMAPHEADER_SIZE, 0xBEEF);
        so_call<SO_PUTBITMAPHEADER>(so, rec);
    } else if (!strcmp(cmd, "pal"))
        so_call<SO_STARTPALETTE>(so);
    else if (!strcmp(cmd, "palent")) {
        WORD r = (WORD)scr_num(&p), g = (WORD)scr_num(&p);
        so_call<SO_PUTPALETTEENTRY>(so, r, g, (WORD)scr_num(&p));
    } else if (!strcmp(cmd, "endpal"))
        so_call<SO_ENDPALETTE>(so);
    else if (!strcmp(cmd, "datebase")) {
        DWORD d = scr_num(&p);
        so_call<SO_SETDATEBASE>(so, d, (WORD)scr_num(&p));
    } else if (!strcmp(cmd, "user")) {
        // user N: stores N user blocks, each holding its number, and names the section after
        // what the last index answered reads back: "user INDEX VALUE".
        DWORD n = scr_num(&p), value = 0;
        WORD index = 0;
        for (DWORD i = 0; i < n; ++i) index = so_call<SO_USERSAVEDATA>(so, &i);
        so_call<SO_USERRETRIEVEDATA>(so, index, &value);
        char name[40];
        snprintf(name, sizeof name, "user %u %lu", (unsigned)index, (unsigned long)value);
        so_call<SO_PUTSECTIONNAME>(so, name);
    } else
        return scr_announce_cells(so, cmd, p);
    return true;
}

// The records a command sends: a cell, a graphic object, a position, a tab stop, tag data.
struct ScrRecords {
    BYTE cell[SOCELL_SIZE];
    BYTE obj[SOOBJ_SIZE];
    BYTE pos[SOPOSREC_SIZE];
    BYTE tab[SOTABSTOP_SIZE];
    DWORD data[16];
};

// Builds a graphic-object record from the rest of an obj line (see obj).
void scr_object(char** pp, BYTE* obj) {
    char* p = *pp;
    SOGRAPHICOBJ o{};
    o.kind = scr_num(&p) & 0xFFFF;
    o.width = scr_num(&p);
    o.height = scr_num(&p);
    so_put_object(obj, o);
    for (const char* w = scr_word(&p); *w; w = scr_word(&p)) {
        const char* eq = strchr(w, '=');
        if (!eq) continue;
        std::string key(w, (size_t)(eq - w));
        const char* v = eq + 1;
        DWORD n = (DWORD)strtoul(v, nullptr, 0);
        if (key == "flags")
            kv_put16(obj + SOOBJ_FLAGS, (WORD)n);
        else if (key == "type")
            kv_put16(obj + SOOBJ_FILETYPE, (WORD)n);
        else if (key == "src")
            kv_put32(obj + SOOBJ_DATAKIND, n);
        else if (key == "off")
            kv_put32(obj + SOOBJ_DATAOFFSET, n);
        else if (key == "len")
            kv_put32(obj + SOOBJ_DATALENGTH, n);
        else if (key == "ownw")
            kv_put32(obj + SOOBJ_OWNWIDTH, n);
        else if (key == "ownh")
            kv_put32(obj + SOOBJ_OWNHEIGHT, n);
        else if (key.size() == 5 && key.compare(0, 4, "crop") == 0 && key[4] >= '0' &&
                 key[4] <= '3')
            kv_put32(obj + SOOBJ_CROPS + 4 * (key[4] - '0'), n);
        else if (key == "link")
            strncpy((char*)obj + SOOBJ_LINKNAME, v, SOOBJ_NAMESIZE - 1);
        else if (key == "stg")
            strncpy((char*)obj + SOOBJ_STREAMPATH, v, SOOBJ_NAMESIZE - 1);
        else if (key == "ole")
            kv_put16(obj + SOOBJ_OLE, (WORD)n);
        else if (key == "src2")
            kv_put32(obj + SOOBJ_SOURCE2, n);
        else if (key == "off2")
            kv_put32(obj + SOOBJ_SOURCE2 + (SOOBJ_DATAOFFSET - SOOBJ_DATAKIND), n);
        else if (key == "len2")
            kv_put32(obj + SOOBJ_SOURCE2 + (SOOBJ_DATALENGTH - SOOBJ_DATAKIND), n);
        else if (key == "link2")
            strncpy((char*)obj + SOOBJ_SOURCE2 + (SOOBJ_LINKNAME - SOOBJ_DATAKIND), v,
                    SOOBJ_NAMESIZE - 1);
        else if (key == "stg2")
            strncpy((char*)obj + SOOBJ_SOURCE2 + (SOOBJ_STREAMPATH - SOOBJ_DATAKIND), v,
                    SOOBJ_NAMESIZE - 1);
    }
    *pp = p;
}

// Runs one content command; answers 1 when the filter must return (a break said stop, or the
// script ends), 2 to return at once without a break, 3 to return and read the line again, 4 to
// return -1 after a section or file break (as the Excel filter does), 0 to go on.
int scr_content(VWSOBLOCK* so, char* line, ScrRecords* r) {
    static char copy[k_line];
    strcpy(copy, line);
    int cells = scr_cells(so, copy);
    if (cells >= 0) return cells;
    char* p = line;
    const char* cmd = scr_word(&p);
    auto brk = [&](WORD kind) { return so_call<SO_PUTBREAK>(so, kind, 0) == 1 ? 1 : 0; };
    if (!strcmp(cmd, "c")) {
        for (const char* t = scr_rest(p); *t; ++t) so_call<SO_PUTCHAR>(so, (BYTE)*t);
    } else if (!strcmp(cmd, "hx")) {
        while (*p) so_call<SO_PUTCHAR>(so, (WORD)strtoul(scr_word(&p), nullptr, 16));
    } else if (!strcmp(cmd, "rep")) {
        DWORD n = scr_num(&p);
        const char* t = scr_rest(p);
        size_t len = strlen(t);
        for (DWORD i = 0; len && i < n; ++i) so_call<SO_PUTCHAR>(so, (BYTE)t[i % len]);
    } else if (!strcmp(cmd, "x")) {
        WORD ch = (WORD)strtoul(scr_word(&p), nullptr, 16);
        so_call<SO_PUTCHARX>(so, ch, (WORD)scr_num(&p));
    } else if (!strcmp(cmd, "sp")) {
        WORD t = (WORD)scr_num(&p);
        so_call<SO_PUTSPECIALCHARX>(so, t, (WORD)scr_num(&p));
    } else if (!strcmp(cmd, "attr")) {
        WORD a = (WORD)scr_num(&p);
        so_call<SO_PUTCHARATTR>(so, a, (WORD)scr_num(&p));
    } else if (!strcmp(cmd, "h"))
        so_call<SO_PUTCHARHEIGHT>(so, (WORD)scr_num(&p));
    else if (!strcmp(cmd, "align"))
        so_call<SO_PUTPARAALIGN>(so, (WORD)scr_num(&p));
    else if (!strcmp(cmd, "ind")) {
        LONG a = (LONG)scr_num(&p), b = (LONG)scr_num(&p);
        so_call<SO_PUTPARAINDENTS>(so, a, b, (LONG)scr_num(&p));
    } else if (!strcmp(cmd, "marg")) {
        LONG a = (LONG)scr_num(&p);
        so_call<SO_PUTMARGINS>(so, a, (LONG)scr_num(&p));
    } else if (!strcmp(cmd, "spc")) {
        WORD m = (WORD)scr_num(&p);
        LONG a = (LONG)scr_num(&p), b = (LONG)scr_num(&p);
        so_call<SO_PUTPARASPACING>(so, m, a, b, (LONG)scr_num(&p));
    } else if (!strcmp(cmd, "tabs"))
        so_call<SO_STARTTABSTOPS>(so);
    else if (!strcmp(cmd, "endtabs"))
        so_call<SO_ENDTABSTOPS>(so);
    else if (!strcmp(cmd, "tab")) {
        SOTABSTOP t;
        t.kind = (WORD)scr_num(&p);
        t.decimal = (WORD)scr_num(&p);
        t.leader = (WORD)scr_num(&p);
        t.pos = (LONG)scr_num(&p);
        so_put_tabstop(r->tab, t);
        so_call<SO_PUTTABSTOP>(so, r->tab);
    } else if (!strcmp(cmd, "p"))
        return brk(SOBRK_PARA);
    else if (!strcmp(cmd, "brk"))
        return brk((WORD)scr_num(&p));
    else if (!strcmp(cmd, "sec"))
        return brk(SOBRK_SECTION) ? 4 : 4;
    else if (!strcmp(cmd, "eof"))
        return brk(SOBRK_EOF) ? 4 : 4;
    else if (!strcmp(cmd, "sub"))
        return brk(SOBRK_SUBDOCBEGIN);
    else if (!strcmp(cmd, "endsub"))
        return brk(SOBRK_SUBDOCEND);
    else if (!strcmp(cmd, "row"))
        return brk(SOBRK_TABLEROW);
    else if (!strcmp(cmd, "cell"))
        return brk(SOBRK_TABLECELL);
    else if (!strcmp(cmd, "s")) {
        const char* t = scr_rest(p);
        so_call<SO_PUTSTRING>(so, t, (WORD)strlen(t));
    } else if (!strcmp(cmd, "srep")) {
        static char big[k_line];
        DWORD n = scr_num(&p);
        const char* t = scr_rest(p);
        size_t len = strlen(t);
        if (n > sizeof big) n = sizeof big;
        for (DWORD i = 0; len && i < n; ++i) big[i] = t[i % len];
        so_call<SO_PUTSTRING>(so, big, (WORD)n);
    } else if (!strcmp(cmd, "scan")) {
        // scan LENGTH SEED: a row of a bitmap whose byte i is SEED + 7 i
        static BYTE row[70000];
        DWORD n = scr_num(&p), seed = scr_num(&p);
        if (n > sizeof row) n = sizeof row;
        for (DWORD i = 0; i < n; ++i) row[i] = (BYTE)(seed + 7 * i);
        so_call<SO_PUTSCANLINEDATA>(so, row);
    } else if (!strcmp(cmd, "scanhex")) {
        static BYTE row[k_line / 2];
        DWORD n = 0;
        while (*p && n < sizeof row) row[n++] = (BYTE)strtoul(scr_word(&p), nullptr, 16);
        so_call<SO_PUTSCANLINEDATA>(so, row);
    } else if (!strcmp(cmd, "fid"))
        so_call<SO_PUTCHARFONTBYID>(so, scr_num(&p));
    else if (!strcmp(cmd, "fname")) {
        WORD fam = (WORD)scr_num(&p);
        so_call<SO_PUTCHARFONTBYNAME>(so, fam, scr_rest(p));
    } else if (!strcmp(cmd, "tb"))
        so_call<SO_TAGBEGIN>(so, scr_num(&p));
    else if (!strcmp(cmd, "te"))
        so_call<SO_TAGEND>(so);
    else if (!strcmp(cmd, "table"))
        so_call<SO_BEGINTABLE>(so);
    else if (!strcmp(cmd, "endtable"))
        so_call<SO_ENDTABLE>(so);
    else if (!strcmp(cmd, "rowfmt")) {
        DWORD l = scr_num(&p);
        WORD h = (WORD)scr_num(&p), k = (WORD)scr_num(&p), g = (WORD)scr_num(&p);
        WORD a = (WORD)scr_num(&p);
        so_call<SO_PUTTABLEROWFORMAT>(so, l, h, k, g, a, (WORD)scr_num(&p));
    } else if (!strcmp(cmd, "cellinfo")) {
        SOCELL cell{};
        cell.width = (WORD)scr_num(&p);
        so_put_cell(r->cell, cell);
        so_call<SO_PUTTABLECELLINFO>(so, r->cell);
    } else if (!strcmp(cmd, "obj")) {
        // obj KIND [WIDTH HEIGHT [FIELD=VALUE ...]]: the displayed size in twips, 0 when left
        // out, then fields of the record: flags, type, src, off, len, ownw, ownh, crop0 to
        // crop3, ole (the word at 2), src2, off2, len2 (the second source record; numbers),
        // link, stg, link2 and stg2 (a name without blanks).
        scr_object(&p, r->obj);
        so_call<SO_PUTGRAPHICOBJECT>(so, r->obj);
    } else if (!strcmp(cmd, "tagobj")) {
        // tagobj ID KIND [WIDTH HEIGHT [FIELD=VALUE ...]]: a list tag (4098) whose item is the
        // graphic-object record the rest builds, as obj builds it.
        DWORD id = scr_num(&p);
        scr_object(&p, r->obj);
        so_call<SO_BEGINTAG>(so, (DWORD)SOTAG_LISTITEM, id, r->obj);
    } else if (!strcmp(cmd, "goto") || !strcmp(cmd, "line")) {
        WORD k = (WORD)scr_num(&p);
        DWORD x = scr_num(&p), y = scr_num(&p);
        so_put_position(r->pos, k, x, y);
        if (cmd[0] == 'g') {
            so_call<SO_GOTOPOSITION>(so, r->pos);
        } else {
            WORD s = (WORD)scr_num(&p);
            DWORD w = scr_num(&p);
            so_call<SO_DRAWLINE>(so, r->pos, (DWORD)0, s, w, scr_num(&p));
        }
    } else if (!strcmp(cmd, "tag")) {
        DWORD type = scr_num(&p), id = scr_num(&p);
        int n = 0;
        while (*p && n < 16) r->data[n++] = scr_num(&p);
        so_call<SO_BEGINTAG>(so, type, id, n ? r->data : nullptr);
    } else if (!strcmp(cmd, "endtag")) {
        DWORD type = scr_num(&p);
        so_call<SO_ENDTAG>(so, type, scr_num(&p));
    } else if (!strcmp(cmd, "af")) {
        WORD id = (WORD)scr_num(&p);
        const char* t = scr_rest(p);
        so_call<SO_PUTARCHIVEFIELD>(so, id, (WORD)strlen(t), t);
    } else if (!strcmp(cmd, "afrep")) {
        static char big[k_line];
        WORD id = (WORD)scr_num(&p);
        DWORD n = scr_num(&p);
        const char* t = scr_rest(p);
        size_t len = strlen(t);
        if (n > sizeof big) n = sizeof big;
        for (DWORD i = 0; len && i < n; ++i) big[i] = t[i % len];
        so_call<SO_PUTARCHIVEFIELD>(so, id, (WORD)n, big);
    } else if (!strcmp(cmd, "afw")) {
        WORD id = (WORD)scr_num(&p);
        BYTE w[2];
        kv_put16(w, (WORD)scr_num(&p));
        so_call<SO_PUTARCHIVEFIELD>(so, id, 2, w);
    } else if (!strcmp(cmd, "loc"))
        so_call<SO_PUTLOCALSTRING>(so, scr_num(&p));
    else if (!strcmp(cmd, "vo") || !strcmp(cmd, "va")) {
        // An item of a length, its bytes counting up from its id.
        static BYTE data[0x10000];
        WORD id = (WORD)scr_num(&p), len = (WORD)scr_num(&p);
        for (DWORD i = 0; i < len; ++i) data[i] = (BYTE)(i + id);
        if (cmd[1] == 'o')
            so_call<SO_VECTOROBJECT>(so, id, len, data);
        else
            so_call<SO_VECTORATTR>(so, id, len, data);
    } else if (!strcmp(cmd, "vd")) {
        // An item of the bytes given in hexadecimal.
        WORD id = (WORD)scr_num(&p), len = 0;
        static BYTE data[k_line];
        while (*p && len < k_line) data[len++] = (BYTE)strtoul(scr_word(&p), nullptr, 16);
        so_call<SO_VECTOROBJECT>(so, id, len, data);
    } else if (!strcmp(cmd, "vdrift")) {
        // An item whose length changes at every reading: a filter that gives other items when a
        // chunk is read again.
        static WORD drift = 0;
        static BYTE data[64];
        WORD id = (WORD)scr_num(&p);
        drift = (WORD)((drift + 4) % 64);
        so_call<SO_VECTOROBJECT>(so, id, drift, data);
    } else if (!strcmp(cmd, "bail"))
        so_call<SO_BAILOUT>(so, 0);
    else if (!strcmp(cmd, "ret"))
        return 2;
    else if (!strcmp(cmd, "stuck"))
        return 3;
    return 0;
}

// Opens the script; a first line "refuse N" refuses the file with the stream-open code -N.
SHORT scr_open(VWHFILE hFile, WORD id, LPCSTR, VWFILTERINFO* info, void*) {
    if (!hFile) return VWERR_FAIL;
    if (info) info->wCharset = id == 4901 ? VWCHARSET_PC : VWCHARSET_ANSI;
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    static char line[k_line];
    if (VWIOBUFSEEK(r, 0, IOSEEK_SET) != 0) return VWERR_FAIL;
    if (scr_line(r, line) && !strncmp(line, "refuse ", 7)) return (SHORT)-atoi(line + 7);
    return VWIOBUFSEEK(r, 0, IOSEEK_SET) == 0 ? VWERR_OK : VWERR_FAIL;
}

// Announces the section from the announcement lines at the current position.
SHORT scr_section(VWHFILE hFile, void* state) {
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    static char line[k_line];
    for (;;) {
        DWORD at = VWIOBUFTELL(r);
        if (!scr_line(r, line)) break;
        if (!strncmp(line, "failsection", 11)) return -1;
        if (!scr_announce(vw_so(state), line)) {
            VWIOBUFSEEK(r, (LONG)at, IOSEEK_SET);
            break;
        }
    }
    return 0;
}

// Runs content lines until a break says stop or the script ends (end of file).
SHORT scr_read(VWHFILE hFile, void* state) {
    VWBUFREADER* r = (VWBUFREADER*)hFile;
    static char line[k_line];
    static ScrRecords recs;
    VWSOBLOCK* so = vw_so(state);
    for (;;) {
        DWORD at = VWIOBUFTELL(r);
        if (!scr_line(r, line)) {
            so_call<SO_PUTBREAK>(so, SOBRK_EOF, 0);
            break;
        }
        int a = scr_content(so, line, &recs);
        if (a == 3) VWIOBUFSEEK(r, (LONG)at, IOSEEK_SET);
        if (a == 4) return -1;
        if (a) break;
    }
    return 0;
}

// A graphic object's stream, opened for the view window: the script's own bytes from the stream
// id's offset to the end; an offset past them, or another request, opens nothing.
SHORT scr_special(VWHFILE hFile, DWORD_PTR a1, DWORD_PTR a2, DWORD_PTR a3, DWORD_PTR a4, DWORD_PTR,
                  void*) {
    if (a1 != SOSPECIAL_OBJSTREAM || !a3 || !a4) return 0;
    IOOBJ base = ((VWBUFREADER*)hFile)->io;
    DWORD end = 0;
    if (base->Seek(base, IOSEEK_END, 0) != IOERR_OK || base->Tell(base, &end) != IOERR_OK ||
        a2 >= end)
        return 0;
    IOSPECRANGE range{base, (DWORD)a2, end - 1};
    IOOBJ io = nullptr;
    // Through the object's own open routine: the filter links no I/O library.
    if (base->Open(&io, IOSPEC_RANGE, &range, IOFLAG_READ) != IOERR_OK) return 0;
    *(IOOBJ*)a3 = io;
    *(LPWORD)a4 = 0;
    return 0;
}

} // namespace

// The buffered shell with the generic Tell and Seek.
extern "C" const VWFILTERDEF vw_filter_def = {
    .wShell = VWSHELL_BUFFERED,
    .wSaveSize = 4,
    .wStateSize = sizeof(SCRSTATE),
    .wUserSaveSize = 4,
    .pIds = k_ids,
    .wIdCount = sizeof k_ids / sizeof k_ids[0],
    .pBuildDate = SCR_BUILD_DATE,
    .pBuildTime = SCR_BUILD_TIME,
    .Open = scr_open,
    .Section = scr_section,
    .Read = scr_read,
    .DoSpecial = scr_special,
};

W16_MODULE_DEF = {.name = "KS89SCR", .ordinals = vw_shell_ordinals};
