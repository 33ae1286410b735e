// The Access filter's catalog: the object catalog's rows name the user tables (the system tables
// passed over, and tables without rows), the column catalog's rows give each table's columns with
// their properties: decimal places, display width and format, a named format or the letters of a
// format text turned into display format, element order and flags.
#include "acs_private.h"

namespace {

const char* const k_system[] = {"MSysMacros",  "MSysDb",      "MSysQueries", "MSysACEs",
                                "MSysIndexes", "MSysColumns", "MSysObjects", "MSysToolbars"};

// A named format: its display format (numbers) or element order (dates and times), its flags,
// and whether it is one of dates and times.
struct AcsNamed {
    const char* name;
    WORD format;
    DWORD flags;
    bool date;
};
const AcsNamed k_named[] = {
    {"General Number", SODISP_GENERAL, 0x8, false},
    {"Currency", SODISP_CURRENCY, 0xA8, false},
    {"Fixed", SODISP_FIXED, 0x8, false},
    {"Standard", SODISP_GENERAL, 0x8, false},
    {"Percent", SODISP_PERCENT, 0, false},
    {"Scientific", SODISP_SCIENTIFIC, 0, false},
    {"General Date", 1672, 0x214100, true},
    {"Long Date", 1672, 0x209800, true},
    {"Medium Date", 1616, 0x212200, true},
    {"Short Date", 1672, 0x214100, true},
    {"Long Time", 4096, 0xC0000, true},
    {"Medium Time", 4096, 0xA0000, true},
    {"Short Time", 4096, 0x20000, true},
};

// The flags a format text's letters add: d, m, w and y the date elements, h, n, s and t the
// time elements.
#define ACS_LETTER_DATE 0x214100u
#define ACS_LETTER_TIME 0xC0000u
#define ACS_TIMEGROUP 0xC0000u
#define ACS_DATEBIT 0x10000u
#define ACS_ORDER_BOTH 0x4688
#define ACS_ORDER_TIME 0x1000
#define ACS_ORDER_DATE 0x0688
#define ACS_NOLETTER_FLAGS 0x2B4100u
// The scale index of a count of ten-thousandths (x 0.0001).
#define ACS_SCALE_CURRENCY 0xA0u

// The display width a column of each type gets before its name and its width property.
WORD acs_default_width(BYTE type, BYTE size) {
    switch (type) {
    case ACS_YESNO: return 5;
    case ACS_BYTE: return 4;
    case ACS_INTEGER: return 7;
    case ACS_LONG: return 12;
    case ACS_CURRENCY:
    case ACS_SINGLE:
    case ACS_DOUBLE:
    case ACS_DATETIME: return 12;
    case ACS_TEXT: return size ? size : 1;
    case ACS_MEMO: return 30;
    default: return 1;
    }
}

const AcsNamed* acs_named(const char* text, bool date) {
    for (const AcsNamed& n : k_named)
        if (n.date == date && strcmp(n.name, text) == 0) return &n;
    return nullptr;
}

// The element order and flags of a date column's format text: a named one, else its letters
// outside quoted text.
void acs_date_format(const char* text, ACSCOLUMN* c) {
    if (const AcsNamed* n = acs_named(text, true)) {
        c->format = n->format;
        c->flags = n->flags;
        return;
    }
    DWORD flags = 0;
    bool quoted = false;
    for (const char* p = text; *p; ++p) {
        char ch = (char)(*p | 0x20);
        if (*p == '"') quoted = !quoted;
        if (quoted) continue;
        if (ch == 'd' || ch == 'm' || ch == 'w' || ch == 'y') flags |= ACS_LETTER_DATE;
        if (ch == 'h' || ch == 'n' || ch == 's' || ch == 't') flags |= ACS_LETTER_TIME;
    }
    if (flags == 0) {
        c->flags = ACS_NOLETTER_FLAGS;
        c->format = ACS_ORDER_BOTH;
    } else if ((flags & ACS_TIMEGROUP) && (flags & ACS_DATEBIT)) {
        c->format = ACS_ORDER_BOTH;
    } else if ((flags & ACS_TIMEGROUP) && !(flags & ACS_LETTER_DATE)) {
        c->format = ACS_ORDER_TIME;
    } else {
        c->format = ACS_ORDER_DATE;
    }
    if (flags) c->flags = flags;
}

// A column's display format and flags from its type and format text.
void acs_column_format(ACSCOLUMN* c, const char* text) {
    const AcsNamed* n = acs_named(text, false);
    c->format = SODISP_GENERAL;
    c->flags = 0;
    switch (c->type) {
    case ACS_BYTE:
    case ACS_INTEGER:
    case ACS_LONG:
        if (n) c->format = n->format, c->flags = n->flags;
        break;
    case ACS_CURRENCY:
        // The value is a count of ten-thousandths: whatever the format, its scale divides it.
        c->format = n ? n->format : SODISP_CURRENCY;
        c->flags = ((n ? n->flags : 0xA8) & ~(DWORD)SOFMT_SCALEMASK) | ACS_SCALE_CURRENCY;
        break;
    case ACS_SINGLE:
    case ACS_DOUBLE:
        c->format = n ? n->format : SODISP_FIXED;
        c->flags = n ? n->flags : SOFMT_THOUSANDS;
        break;
    case ACS_DATETIME: acs_date_format(text, c); break;
    default: break;
    }
}

// The properties behind a column-catalog row: decimal places, display width, the format text.
void acs_properties(const ACSSTATE* st, const ACSROW& row, ACSCOLUMN* c, char* format) {
    DWORD at = row.end, stop = row.end + ACS_PROP_SPAN;
    if (stop > ACS_PAGE) stop = ACS_PAGE;
    while (at + 2 <= stop) {
        BYTE code = st->page[at], len = st->page[at + 1];
        if (code == ACS_PROP_END || at + 2 + len > stop) break;
        const BYTE* v = st->page + at + 2;
        if (code == ACS_PROP_DECIMALS && len >= 1) c->decimals = v[0];
        if (code == ACS_PROP_WIDTH && len >= 2 && kv_get16(v)) c->width = kv_get16(v);
        if (code == ACS_PROP_FORMAT) {
            WORD n = len > ACS_FORMATMAX ? (WORD)ACS_FORMATMAX : len;
            memcpy(format, v, n);
            format[n] = 0;
        }
        at += 2u + len;
    }
}

// Whether a name is one of the system tables'.
bool acs_system(const char* name) {
    for (const char* s : k_system)
        if (strcmp(s, name) == 0) return true;
    return false;
}

// Whether a catalog row names a user table with rows; the section data then describes it.
BOOL acs_table_row(VWBUFREADER* r, ACSSTATE* st, const ACSROW& row) {
    if (acs_row_u8(st, row, ACS_OBJ_KIND) != ACS_KIND_OBJECT ||
        acs_row_u8(st, row, ACS_OBJ_FLAG) != 0 ||
        acs_row_u8(st, row, ACS_OBJ_TYPE) != ACS_TYPE_TABLE)
        return FALSE;
    WORD def = acs_row_u16(st, row, ACS_OBJ_DEF);
    WORD s, e;
    if (def < ACS_DEFMIN || !acs_row_var(st, row, 1, 0, &s, &e)) return FALSE;
    char name[ACS_TABLENAME + 1];
    WORD n = (WORD)(e - s > ACS_TABLENAME ? ACS_TABLENAME : e - s);
    memcpy(name, st->page + row.start + s, n);
    name[n] = 0;
    if (acs_system(name)) return FALSE;
    WORD back = st->held;
    if (!acs_load(r, st, def)) {
        acs_load(r, st, back);
        return FALSE;
    }
    DWORD rows = kv_get32(st->page + ACS_ROWCOUNT);
    WORD first = kv_get16(st->page + ACS_FIRSTROW);
    acs_load(r, st, back);
    if (rows == 0) return FALSE;
    ACSSECTION* t = &st->sect;
    memcpy(t->name, name, (size_t)n + 1);
    t->def_page = def;
    t->first_row = first;
    t->rows = rows;
    return TRUE;
}

} // namespace

BOOL acs_next_table(VWBUFREADER* r, ACSSTATE* st) {
    ACSWALK* w = &st->sect.catalog;
    ACSROW row;
    while (acs_walk_find(r, st, w, &row)) {
        ++w->slot;
        if (acs_table_row(r, st, row)) return TRUE;
    }
    return FALSE;
}

void acs_fields(VWBUFREADER* r, ACSSTATE* st, const VWSOBLOCK* so) {
    ACSSECTION* t = &st->sect;
    WORD back = st->held;
    memset(t->column, 0, sizeof t->column);
    char names[ACS_MAXCOLUMNS + 1][SO_NAMEMAX + 1];
    char formats[ACS_FORMATMAX + 1];

    // The column catalog's chain, as far as it reads: the rows of this table's columns.
    BYTE first[2] = {};
    if (acs_load(r, st, ACS_COLUMNS)) memcpy(first, st->page + ACS_NEXT, 2);
    ACSWALK w;
    acs_walk_start(&w, kv_get16(first));
    ACSROW row;
    WORD highest = 0;
    for (; acs_walk_find(r, st, &w, &row); ++w.slot) {
        if (acs_row_u16(st, row, ACS_COL_TABLE) != t->def_page) continue;
        WORD num = acs_row_u8(st, row, ACS_COL_NUMBER);
        if (num == 0 || t->column[num].type) continue; // numbered 0, or a number already taken
        ACSCOLUMN* c = &t->column[num];
        c->type = acs_row_u8(st, row, ACS_COL_TYPE);
        c->size = acs_row_u8(st, row, ACS_COL_SIZE);
        if (c->type == 0) c->type = 0xFF; // a column none the less, shown empty
        LONG len = (LONG)(row.end - row.start) - ACS_COL_NAMEEXTRA;
        WORD n = len <= 0 ? 0 : len > SO_NAMEMAX ? (WORD)SO_NAMEMAX : (WORD)len;
        memcpy(names[num], st->page + row.start + ACS_COL_NAME, n);
        names[num][n] = 0;
        c->decimals = 0xFF;
        c->width = 0;
        formats[0] = 0;
        acs_properties(st, row, c, formats);
        acs_column_format(c, formats);
        if (num > highest) highest = num;
    }

    // The row layout: fixed columns by number from offset 2, then the variable ones.
    t->columns = highest;
    t->bitbytes = (WORD)(highest / 8 + 1);
    WORD at = ACS_ROWFIXED, vars = 0;
    so_call<SO_STARTFIELDINFO>(so);
    for (WORD num = 1; num <= highest; ++num) {
        ACSCOLUMN* c = &t->column[num];
        if (!c->type) continue;
        if (c->type >= ACS_BYTE && c->type <= ACS_DATETIME) {
            c->offset = at;
            at = (WORD)(at + c->size);
        } else if (c->type == ACS_TEXT || c->type == ACS_MEMO) {
            c->var = (BYTE)vars++;
        }
        SOFIELDREC f = {};
        f.wSize = SOFIELD_SIZE;
        strcpy(f.szName, names[num]);
        WORD name = (WORD)strlen(f.szName);
        if (!c->width) c->width = acs_default_width(c->type, c->size);
        if (c->width < name && c->type != ACS_MEMO) c->width = name;
        f.dwWidth = c->width;
        BOOL numeric = c->type >= ACS_BYTE && c->type <= ACS_DATETIME;
        BOOL real = c->type == ACS_SINGLE || c->type == ACS_DOUBLE;
        WORD decimals = c->decimals == 0xFF ? (real ? 2 : 0) : c->decimals;
        f.wAlign = numeric || c->type == ACS_YESNO ? SOCALIGN_RIGHT : SOCALIGN_LEFT;
        f.wDisplay = c->format;
        f.dwFlags = c->flags;
        switch (c->type) {
        case ACS_YESNO:
            f.wStorage = SOSTORE_LONG;
            f.wDisplay = SODISP_BOOL;
            f.dwFlags = 0;
            break;
        case ACS_BYTE:
        case ACS_INTEGER:
        case ACS_LONG:
            f.wStorage = SOSTORE_LONG;
            f.wPrecision = decimals;
            break;
        case ACS_CURRENCY:
            f.wStorage = c->size == 8 ? SOSTORE_DOUBLE : SOSTORE_LONG;
            f.wPrecision = c->decimals == 0xFF ? 2 : decimals;
            break;
        case ACS_SINGLE:
            f.wStorage = SOSTORE_FLOAT;
            f.wPrecision = decimals;
            break;
        case ACS_DOUBLE:
            f.wStorage = SOSTORE_DOUBLE;
            f.wPrecision = decimals;
            break;
        case ACS_DATETIME:
            f.wStorage = SOSTORE_DOUBLE;
            f.wDisplay = SODISP_DATETIME;
            f.wPrecision = c->format;
            break;
        case ACS_TEXT:
            f.wStorage = SOSTORE_TEXT;
            f.wDisplay = SODISP_GENERAL;
            f.dwFlags = 0;
            f.wPrecision = c->size ? c->size : 1;
            break;
        case ACS_MEMO:
            f.wStorage = SOSTORE_VARTEXT;
            f.wDisplay = SODISP_GENERAL;
            f.dwFlags = 0;
            break;
        default:
            f.wStorage = SOSTORE_EMPTY;
            f.wDisplay = SODISP_GENERAL;
            f.dwFlags = 0;
            f.wAlign = SOCALIGN_LEFT;
            break;
        }
        so_call<SO_PUTFIELDINFO>(so, &f);
    }
    t->vars = vars;
    so_call<SO_ENDFIELDINFO>(so);
    acs_load(r, st, back);
}
