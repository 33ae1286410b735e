// Reading the presentation of an OLE object without its server: the OLE 2 presentation stream
// and the OLE 1 object block with its standard presentation. Every length read is checked
// against the bytes that remain before it is used.
#include <kvbytes.h>
#include <kvolepres.h>

namespace {

// Clipboard formats a presentation names.
#define OLEPRES_CF_METAFILEPICT 3
#define OLEPRES_CF_DIB 8
// Markers of a clipboard format given by number rather than by name.
#define OLEPRES_MARKER_STD 0xFFFFFFFFu
#define OLEPRES_MARKER_MAC 0xFFFFFFFEu
// OLE 1 object kinds and presentation kinds.
#define OLE1_LINKED 1
#define OLE1_EMBEDDED 2
#define OLE1_PRES_STANDARD 5
// The longest class, topic, item or network name an OLE 1 block may give.
#define OLE1_NAME_MAX 0x10000u

// A cursor over the bytes parsed.
struct PresCursor {
    OLEPRESREAD read;
    void* ctx;
    DWORD total;
    DWORD pos;
};

// The double word at the cursor, moving past it.
bool pres_dword(PresCursor* c, DWORD* v) {
    BYTE b[4];
    if (c->total - c->pos < 4 || !c->read(c->ctx, c->pos, b, 4)) return false;
    *v = kv_get32(b);
    c->pos += 4;
    return true;
}

// Moves past n bytes, which must lie within the bytes parsed.
bool pres_skip(PresCursor* c, DWORD n) {
    if (c->total - c->pos < n) return false;
    c->pos += n;
    return true;
}

// Moves past a length-prefixed name (its length counts the closing zero); its first bytes go
// into name (size bytes, zero-terminated) when asked.
bool pres_name(PresCursor* c, char* name, DWORD size) {
    DWORD len = 0;
    if (!pres_dword(c, &len) || len > OLE1_NAME_MAX || c->total - c->pos < len) return false;
    if (name && size) {
        DWORD n = len < size ? len : size - 1;
        if (n && !c->read(c->ctx, c->pos, (LPBYTE)name, n)) return false;
        name[n] = 0;
    }
    c->pos += len;
    return true;
}

// The picture of total bytes that lies at the cursor, when its length fits.
bool pres_data(PresCursor* c, DWORD length, WORD form, OLEPRESINFO* out) {
    if (length == 0 || c->total - c->pos < length) return false;
    out->offset = c->pos;
    out->length = length;
    out->form = form;
    return true;
}

bool pres_same(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = *a >= 'a' && *a <= 'z' ? (char)(*a - 32) : *a;
        if (x != *b) return false;
    }
    return *a == *b;
}

} // namespace

// The presentation stream:
//   offset size meaning
//   0      4    clipboard format marker: 0xFFFFFFFF or 0xFFFFFFFE, a number follows; 0 none;
//               otherwise the length of a format name that follows
//   4      4    the clipboard format (with a marker)
//   8      4    size of the target device record, this word included (4: none)
//   ...         the target device record
//          4    aspect, 4 index, 4 advise flags, 4 reserved
//          4    width, 4 height (hundredths of a millimetre)
//          4    length of the data, then the data: a metafile (format 3) or a DIB (format 8)
BOOL ole_pres_stream(OLEPRESREAD read, void* ctx, DWORD total, OLEPRESINFO* out) {
    PresCursor c{read, ctx, total, 0};
    DWORD marker = 0, format = 0, device = 0, v = 0, w = 0, h = 0, length = 0;
    if (!out || !pres_dword(&c, &marker)) return FALSE;
    if (marker != OLEPRES_MARKER_STD && marker != OLEPRES_MARKER_MAC) return FALSE;
    if (!pres_dword(&c, &format) || !pres_dword(&c, &device) || device < 4 ||
        !pres_skip(&c, device - 4))
        return FALSE;
    for (int i = 0; i < 4; ++i)
        if (!pres_dword(&c, &v)) return FALSE;
    if (!pres_dword(&c, &w) || !pres_dword(&c, &h) || !pres_dword(&c, &length)) return FALSE;
    WORD form = format == OLEPRES_CF_METAFILEPICT ? OLEPRES_METAFILE
                : format == OLEPRES_CF_DIB        ? OLEPRES_DIB
                                                  : 0;
    if (!form || !pres_data(&c, length, form, out)) return FALSE;
    out->width = (LONG)w;
    out->height = (LONG)h;
    return TRUE;
}

// The OLE 1 object block:
//   offset size meaning
//   0      4    OLE version
//   4      4    kind: 1 linked, 2 embedded
//   8      ...  class name (4-byte length, then the name and its zero)
//   embedded:   topic name, item name, 4-byte native data length and the native data
//   linked:     topic name, item name, network name, 4 reserved, 4 update option
//   then the presentation: 4 OLE version, 4 kind (5 standard, 0 none), its class name
//   ("METAFILEPICT" or "DIB"), 4 width, 4 height (hundredths of a millimetre, the height often
//   negative), 4 data length; a metafile's length counts 8 bytes of picture header in front of
//   the metafile, a DIB's is the bitmap's own.
BOOL ole1_pres_block(OLEPRESREAD read, void* ctx, DWORD total, OLEPRESINFO* out) {
    PresCursor c{read, ctx, total, 0};
    DWORD v = 0, kind = 0;
    if (!out || !pres_dword(&c, &v) || !pres_dword(&c, &kind) || !pres_name(&c, nullptr, 0))
        return FALSE;
    if (kind == OLE1_EMBEDDED) {
        DWORD native = 0;
        if (!pres_name(&c, nullptr, 0) || !pres_name(&c, nullptr, 0) || !pres_dword(&c, &native) ||
            !pres_skip(&c, native))
            return FALSE;
    } else if (kind == OLE1_LINKED) {
        for (int i = 0; i < 3; ++i)
            if (!pres_name(&c, nullptr, 0)) return FALSE;
        if (!pres_skip(&c, 8)) return FALSE;
    } else {
        return FALSE;
    }
    DWORD pkind = 0, w = 0, h = 0, length = 0;
    char cls[16];
    if (!pres_dword(&c, &v) || !pres_dword(&c, &pkind) || pkind != OLE1_PRES_STANDARD ||
        !pres_name(&c, cls, sizeof cls) || !pres_dword(&c, &w) || !pres_dword(&c, &h) ||
        !pres_dword(&c, &length))
        return FALSE;
    BOOL ok = FALSE;
    if (pres_same(cls, "METAFILEPICT"))
        ok = length > 8 && pres_skip(&c, 8) && pres_data(&c, length - 8, OLEPRES_METAFILE, out);
    else if (pres_same(cls, "DIB"))
        ok = pres_data(&c, length, OLEPRES_DIB, out);
    if (!ok) return FALSE;
    out->width = (LONG)w;
    out->height = (LONG)h;
    return TRUE;
}
