// Options of the view window: the table of option ids with their places in the 1,276-byte option
// block, reading and writing one option, the pending change notes, the defaults, the WIN.INI
// [intl] settings, and KV89PRF.BIN, whose whole content is the shared default block.
#include <cstring>
#include "vw_private.h"

// The block, little-endian:
//   offset  size    content
//   0       4       block size, 1276
//   4       4       number of pending change notes (at most 20)
//   8       20 x 4  change notes, MAKELONG(option id, 5), oldest first
//   88      1188    option values, at the offsets of the table below
#define OPT_SIZE_AT 0
#define OPT_COUNT_AT 4
#define OPT_NOTES_AT 8

namespace {

enum OptKind : BYTE { OPT_W16, OPT_W32, OPT_BYTES, OPT_NOTE };

struct OptDef {
    WORD id;
    WORD offset;
    OptKind kind;
    WORD bytes; // for OPT_BYTES
};

const OptDef k_options[] = {
    {VWOPT_DISPLAYFONT, 344, OPT_BYTES, 46},  {VWOPT_PRINTHEADER, 104, OPT_W16, 0},
    {VWOPT_PRINTMARGINS, 88, OPT_BYTES, 16},  {VWOPT_PRINTFONT, 152, OPT_BYTES, 46},
    {VWOPT_HEADERFONT, 106, OPT_BYTES, 46},   {VWOPT_UNKNOWNTYPE, 390, OPT_W32, 0},
    {VWOPT_PRINTERCHANGED, 0, OPT_NOTE, 0},   {VWOPT_JOBNAME, 216, OPT_BYTES, 128},
    {VWOPT_PRINTRANGE, 198, OPT_W32, 0},      {VWOPT_PRINTFROM, 202, OPT_W32, 0},
    {VWOPT_PRINTTO, 206, OPT_W32, 0},         {VWOPT_COLLATE, 210, OPT_W16, 0},
    {VWOPT_COPIES, 212, OPT_W32, 0},          {VWOPT_HASSELECTION, 394, OPT_W16, 0},
    {VWOPT_WPDISPLAYMODE, 418, OPT_W32, 0},   {VWOPT_BMPROTATION, 456, OPT_W32, 0},
    {VWOPT_BMPPRINTSIZE, 464, OPT_W32, 0},    {VWOPT_BMPPRINTBORDER, 468, OPT_W16, 0},
    {VWOPT_BMPDITHER, 460, OPT_W16, 0},       {VWOPT_BMPSIZEMODE, 436, OPT_W32, 0},
    {VWOPT_BMPZOOMRECT, 440, OPT_BYTES, 16},  {VWOPT_BMPFULLSCREEN, 470, OPT_W16, 0},
    {VWOPT_BMPZOOM, 472, OPT_W32, 0},         {VWOPT_BMPDITHERAVAIL, 462, OPT_W16, 0},
    {VWOPT_DRWPRINTSIZE, 496, OPT_W32, 0},    {VWOPT_DRWPRINTBORDER, 500, OPT_W16, 0},
    {VWOPT_DRWSIZEMODE, 476, OPT_W32, 0},     {VWOPT_DRWZOOMRECT, 480, OPT_BYTES, 16},
    {VWOPT_DRWFULLSCREEN, 502, OPT_W16, 0},   {VWOPT_DRWZOOM, 504, OPT_W32, 0},
    {VWOPT_SSGRIDLINES, 426, OPT_W16, 0},     {VWOPT_SSPRINTGRID, 428, OPT_W16, 0},
    {VWOPT_SSPRINTHEADINGS, 432, OPT_W16, 0}, {VWOPT_SSCLIPMODE, 422, OPT_W32, 0},
    {VWOPT_DBGRIDLINES, 512, OPT_W16, 0},     {VWOPT_DBPRINTGRID, 514, OPT_W16, 0},
    {VWOPT_DBPRINTNAMES, 518, OPT_W16, 0},    {VWOPT_DBCLIPMODE, 508, OPT_W32, 0},
    {VWOPT_DBCLIPNAMES, 520, OPT_W16, 0},     {VWOPT_CLIPFORMATS, 530, OPT_W32, 0},
    {VWOPT_CLIPFONT, 534, OPT_BYTES, 46},     {VWOPT_UIFLAGS, 580, OPT_W32, 0},
    {VWOPT_VIEWFLAGS, 584, OPT_W32, 0},       {VWOPT_UNITS, 588, OPT_W32, 0},
    {VWOPT_LAYOUTFLAGS, 592, OPT_W32, 0},     {VWOPT_ARCCOMMAND, 522, OPT_W32, 0},
    {VWOPT_ARCSORT, 526, OPT_W32, 0},         {VWOPT_INTL, 604, OPT_BYTES, 32},
    {VWOPT_DAYNAMES, 636, OPT_BYTES, 224},    {VWOPT_MONTHNAMES, 860, OPT_BYTES, 416},
};

// Scalar defaults that are not 0, by option id.
struct OptDefault {
    WORD id;
    DWORD value;
};
const OptDefault k_defaults[] = {
    {VWOPT_PRINTHEADER, 1},    {VWOPT_UNKNOWNTYPE, VWOPT_UNKNOWNTYPE_DEFAULT},
    {VWOPT_PRINTRANGE, 1},     {VWOPT_COPIES, 1},
    {VWOPT_WPDISPLAYMODE, 2},  {VWOPT_BMPPRINTSIZE, 1},
    {VWOPT_BMPSIZEMODE, 2},    {VWOPT_DRWPRINTSIZE, 1},
    {VWOPT_DRWSIZEMODE, 2},    {VWOPT_SSGRIDLINES, 1},
    {VWOPT_SSPRINTGRID, 1},    {VWOPT_SSPRINTHEADINGS, 1},
    {VWOPT_DBGRIDLINES, 1},    {VWOPT_DBPRINTGRID, 1},
    {VWOPT_DBPRINTNAMES, 1},   {VWOPT_DBCLIPNAMES, 1},
    {VWOPT_CLIPFORMATS, 1923}, {VWOPT_LAYOUTFLAGS, 18},
    {VWOPT_ARCSORT, 1},
};

// Two words that the defaults set to 1 and that belong to no option.
const WORD k_spare_ones[] = {430, 516};
const WORD k_font_options[] = {VWOPT_DISPLAYFONT, VWOPT_PRINTFONT, VWOPT_HEADERFONT,
                               VWOPT_CLIPFONT};

// The definition of an option id of category 5, or null.
const OptDef* opt_find(DWORD id) {
    if (HIWORD(id) != VWOPT_CATEGORY) return nullptr;
    for (const OptDef& d : k_options)
        if (d.id == LOWORD(id)) return &d;
    return nullptr;
}

// Writes one scalar option into the block by its definition.
void opt_put(LPBYTE block, const OptDef* d, DWORD value) {
    if (d->kind == OPT_W16)
        kv_put16(block + d->offset, (WORD)value);
    else if (d->kind == OPT_W32)
        kv_put32(block + d->offset, value);
}

// Notes one change, unless the same note is pending; a full block gives up its oldest note, so
// the notes never reach the option values that follow them.
void opt_note(LPBYTE block, DWORD note) {
    DWORD count = vw_option_note_count(block);
    for (DWORD i = count; i-- > 0;)
        if (kv_get32(block + OPT_NOTES_AT + 4 * i) == note) return;
    if (count == VWOPTION_MAXNOTES) {
        memmove(block + OPT_NOTES_AT, block + OPT_NOTES_AT + 4, 4 * (VWOPTION_MAXNOTES - 1));
        --count;
    }
    kv_put32(block + OPT_NOTES_AT + 4 * count, note);
    kv_put32(block + OPT_COUNT_AT, count + 1);
}

// The measurement setting of WIN.INI: 0 metric, 1 inches.
int opt_measure() {
    return GetProfileInt("intl", "iMeasure", 1);
}

// A character setting of [intl] into one byte: the first character of the value.
void opt_intl_char(LPBYTE out, LPCSTR key, LPCSTR def) {
    char buf[2];
    GetProfileString("intl", key, def, buf, sizeof buf);
    *out = (BYTE)buf[0];
}

} // namespace

// Number of pending change notes, never more than the block holds.
DWORD vw_option_note_count(LPCBYTE block) {
    DWORD n = kv_get32(block + OPT_COUNT_AT);
    return n > VWOPTION_MAXNOTES ? VWOPTION_MAXNOTES : n;
}

// The newest note, removed from the block; false when none is pending.
bool vw_option_pop_note(LPBYTE block, DWORD* note) {
    DWORD count = vw_option_note_count(block);
    if (count == 0) return false;
    *note = kv_get32(block + OPT_NOTES_AT + 4 * (count - 1));
    kv_put32(block + OPT_NOTES_AT + 4 * (count - 1), 0);
    kv_put32(block + OPT_COUNT_AT, count - 1);
    return true;
}

// Drops every pending note (the shared defaults' notes are never applied).
void vw_option_clear_notes(LPBYTE block) {
    memset(block + OPT_NOTES_AT, 0, 4 * VWOPTION_MAXNOTES);
    kv_put32(block + OPT_COUNT_AT, 0);
}

// Copies one option out of a block: 1 copied, 0 for an unknown id or category.
W16EXPORT LONG VWGETOPTION(LPBYTE block, DWORD id, DWORD, LPVOID value) {
    const OptDef* d = opt_find(id);
    if (!d || !block || !value || d->kind == OPT_NOTE) return 0;
    if (d->kind == OPT_W16)
        *(WORD*)value = kv_get16(block + d->offset);
    else if (d->kind == OPT_W32)
        *(DWORD*)value = kv_get32(block + d->offset);
    else
        memcpy(value, block + d->offset, d->bytes);
    return 1;
}

// Stores one option in a block and notes the change: 1 stored, 0 for an unknown id, or for an
// unknown-type id equal to the one held.
W16EXPORT LONG VWSETOPTION(LPBYTE block, DWORD id, DWORD, LPVOID value) {
    const OptDef* d = opt_find(id);
    if (!d || !block) return 0;
    if (d->kind != OPT_NOTE) {
        if (!value) return 0;
        if (d->kind == OPT_W16)
            kv_put16(block + d->offset, *(const WORD*)value);
        else if (d->kind == OPT_W32) {
            DWORD v = *(const DWORD*)value;
            if (d->id == VWOPT_UNKNOWNTYPE && v == kv_get32(block + d->offset)) return 0;
            kv_put32(block + d->offset, v);
        } else {
            memcpy(block + d->offset, value, d->bytes);
        }
    }
    if (d->id == VWOPT_PRINTHEADER || d->id == VWOPT_PRINTMARGINS || d->id == VWOPT_HEADERFONT)
        opt_note(block, VWOPTID(VWOPT_PRINTERCHANGED));
    opt_note(block, VWOPTID(d->id));
    return 1;
}

// The units and international settings from WIN.INI [intl]; they replace what a block holds.
//   VWOPT_INTL, 32 bytes:
//   offset  size  content
//   0       1     decimal character (sDecimal)
//   1       1     thousands character (sThousand)
//   2       1     date separator (sDate, "/")
//   3       1     time separator (sTime)
//   4       8     currency string (sCurrency)
//   12      8     morning string (s1159, "AM")
//   20      8     afternoon string (s2359, "PM")
//   28      2     currency placement: 1 symbol first, 2 a blank between (from iCurrency)
//   30      2     date order (iDate)
void vw_option_fill_intl(LPBYTE block) {
    DWORD units = 0;
    if (opt_measure() == 1) units |= 1;
    if (GetProfileInt("intl", "iTime", 0) == 0) units |= 2;
    kv_put32(block + 588, units);

    LPBYTE intl = block + 604;
    memset(intl, 0, 32);
    opt_intl_char(intl + 0, "sDecimal", ".");
    opt_intl_char(intl + 1, "sThousand", ",");
    opt_intl_char(intl + 2, "sDate", "/");
    opt_intl_char(intl + 3, "sTime", ":");
    GetProfileString("intl", "sCurrency", "$", (LPSTR)intl + 4, 8);
    GetProfileString("intl", "s1159", "AM", (LPSTR)intl + 12, 8);
    GetProfileString("intl", "s2359", "PM", (LPSTR)intl + 20, 8);
    static const WORD k_placement[4] = {1, 0, 3, 2};
    UINT cur = GetProfileInt("intl", "iCurrency", 0);
    kv_put16(intl + 28, cur < 4 ? k_placement[cur] : 1);
    kv_put16(intl + 30, (WORD)GetProfileInt("intl", "iDate", 0));
}

// The default margin in twips: an inch, or 2.5 cm with metric measurement.
static DWORD opt_default_margin() {
    return (opt_measure() & 1) ? 1440 : 1418;
}

// Builds the default block: the values of the option table, no pending notes, day and month
// names from the localization table, and the WIN.INI settings.
void vw_option_defaults(LPBYTE block) {
    memset(block, 0, VWOPTIONBLOCK_SIZE);
    kv_put32(block + OPT_SIZE_AT, VWOPTIONBLOCK_SIZE);
    for (const OptDefault& d : k_defaults) opt_put(block, opt_find(VWOPTID(d.id)), d.value);
    for (WORD at : k_spare_ones) kv_put16(block + at, 1);
    for (WORD id : k_font_options) {
        LPBYTE req = block + opt_find(VWOPTID(id))->offset;
        lstrcpy((LPSTR)req, "Arial");
        kv_put16(req + 40, 20);
    }
    DWORD margin = opt_default_margin();
    for (int i = 0; i < 4; ++i) kv_put32(block + 88 + 4 * i, margin);
    for (int i = 0; i < 4; ++i) {
        kv_put32(block + 440 + 4 * i, 1);
        kv_put32(block + 480 + 4 * i, 1);
    }
    lstrcpy((LPSTR)block + 216, "%F");
    for (int i = 0; i < 14; ++i)
        LOGETSTRING(LOSTRING(LOTABLE_OWN, 200 + i), (LPSTR)block + 636 + 16 * i, 15, 0);
    for (int i = 0; i < 26; ++i) {
        WORD n = (WORD)(i < 13 ? 220 + i : 240 + (i - 13));
        LOGETSTRING(LOSTRING(LOTABLE_OWN, n), (LPSTR)block + 860 + 16 * i, 15, 0);
    }
    vw_option_fill_intl(block);
}

// Loads the shared defaults from KV89PRF.BIN: a file of the block's size is taken as it is
// (its margins included), anything else gives the defaults; the WIN.INI settings are always
// taken afresh and stale notes dropped.
void vw_options_load(LPBYTE shared) {
    IOOBJ io = nullptr;
    bool loaded = false;
    if (UTOPENSTORAGE(&io, LOTABLE_OWN, VWSTR_OPTIONFILE) == IOERR_OK && io) {
        BYTE head[4];
        DWORD done = 0;
        if (io->Seek(io, IOSEEK_SET, 0) == IOERR_OK && io->Read(io, head, 4, &done) == IOERR_OK &&
            done == 4 && kv_get32(head) == VWOPTIONBLOCK_SIZE &&
            io->Seek(io, IOSEEK_SET, 0) == IOERR_OK) {
            BYTE buf[VWOPTIONBLOCK_SIZE];
            if (io->Read(io, buf, sizeof buf, &done) == IOERR_OK && done == sizeof buf) {
                memcpy(shared, buf, sizeof buf);
                loaded = true;
            }
        }
        io->Close(io);
    }
    if (!loaded) {
        vw_option_defaults(shared);
        return;
    }
    vw_option_clear_notes(shared);
    vw_option_fill_intl(shared);
}

// Writes the shared defaults to KV89PRF.BIN, without notes; a failure leaves the old file.
void vw_options_save(LPBYTE shared) {
    vw_option_clear_notes(shared);
    IOOBJ io = nullptr;
    if (UTCREATESTORAGE(&io, LOSTRING(LOTABLE_OWN, VWSTR_OPTIONFILE)) != IOERR_OK || !io) return;
    DWORD done = 0;
    if (io->Seek(io, IOSEEK_SET, 0) == IOERR_OK) io->Write(io, shared, VWOPTIONBLOCK_SIZE, &done);
    io->Close(io);
}
