// Clipboard copy: the formats of VWOPT_CLIPFORMATS asked of the engine one by one in ascending
// bit order and placed under their clipboard formats, the engine's warnings shown after the
// clipboard is closed, the later first; and whether a copy is possible at all.
#include <cstring>
#include "vw_private.h"

namespace {

#define VW_CLIPBITS 11
#define VW_WARNTEXT 256
#define VW_WARNTITLE 40

// The clipboard format of each format bit: a standard one, or the name to register. The Ami 1.2
// name carries byte 0xED (an i with acute accent in the Windows ANSI code page).
const struct {
    DWORD bit;
    UINT standard;
    const char* name;
} k_clip_formats[VW_CLIPBITS] = {
    {VWCF_TEXT, CF_TEXT, nullptr},
    {VWCF_RTF, 0, "Rich Text Format"},
    {VWCF_AMI2, 0, "Ami Text Format"},
    {VWCF_AMI12, 0, "Am\xED Text Format"},
    {VWCF_PROWRITE, 0, "ProWrite Plus Text Format"},
    {VWCF_WSWIN, 0, "WSWin Text"},
    {VWCF_LEGACY, 0, "Legacy Text"},
    {VWCF_BITMAP, CF_BITMAP, nullptr},
    {VWCF_DIB, CF_DIB, nullptr},
    {VWCF_PALETTE, CF_PALETTE, nullptr},
    {VWCF_METAFILE, CF_METAFILEPICT, nullptr},
};

// The clipboard is closed however the copy ends, a bail-out in the engine's rendering included.
struct VwClipboardHold {
    BOOL open = FALSE;
    ~VwClipboardHold() {
        if (open) CloseClipboard();
    }
};

// Shows the collected warnings, the last collected first; one whose text or title is missing
// shows nothing.
void vw_show_warnings(LPVWINSTANCE vi, const DWORD* warnings, int count) {
    char title[VW_WARNTITLE];
    if (LOGETSTRING(LOSTRING(LOTABLE_OWN, VWCLIPWARN_TITLE), title, sizeof title, 0) != LOERR_OK)
        return;
    for (int i = count - 1; i >= 0; --i) {
        char text[VW_WARNTEXT];
        if (LOGETSTRING((LOSTRINGID)warnings[i], text, sizeof text, 0) != LOERR_OK) continue;
        MessageBox(vi->hwnd, text, title, MB_ICONINFORMATION | MB_OK);
    }
}

} // namespace

// The clipboard format a format bit is placed under; 0 for any value that is not one of the
// eleven bits.
UINT vw_clip_format(DWORD bit) {
    for (const auto& f : k_clip_formats)
        if (f.bit == bit) return f.name ? RegisterClipboardFormat(f.name) : f.standard;
    return 0;
}

// VWM_COPY: 1 when at least one format was placed on the clipboard; 0 without an engine, with
// no format enabled, when the clipboard cannot be opened, or when nothing was rendered.
LRESULT vw_copy(LPVWINSTANCE vi) {
    if (!vi->active || !vi->block) return 0;
    DWORD formats = 0;
    VWGETOPTION(vi->options, VWOPTID(VWOPT_CLIPFORMATS), 0, &formats);
    if (!formats) return 0;
    DWORD warnings[VW_CLIPBITS];
    int count = 0;
    LRESULT placed = 0;
    {
        VwClipboardHold hold;
        if (!OpenClipboard(vi->hwnd)) return 0;
        hold.open = TRUE;
        EmptyClipboard();
        for (const auto& f : k_clip_formats) {
            if (!(formats & f.bit)) continue;
            VWCLIPREQ req = {sizeof req, f.bit, 0, 0, VWCLIP_NOWARNING};
            LONG_PTR r = vi->active(DEM_RENDERCLIP, 0, (LPARAM)&req, vi->block);
            if (r && req.handle) {
                if (SetClipboardData(vw_clip_format(f.bit), req.handle))
                    placed = 1;
                else if (f.bit == VWCF_BITMAP || f.bit == VWCF_PALETTE)
                    DeleteObject(req.handle);
                else
                    GlobalFree(req.handle);
            }
            if (req.warning == VWCLIP_NOWARNING) continue;
            bool seen = false;
            for (int i = 0; i < count; ++i) seen = seen || warnings[i] == req.warning;
            if (!seen && count < VW_CLIPBITS) warnings[count++] = req.warning;
        }
    }
    vw_show_warnings(vi, warnings, count);
    return placed;
}

// VWM_CANCOPY: an engine open whose type entry can copy, and a selection reported.
LRESULT vw_can_copy(LPVWINSTANCE vi) {
    VWENGINEENTRY e;
    if (!vi->active || vi->slot.engine < 0 || !vw_engine_entry((DWORD)vi->slot.engine, &e) ||
        vi->slot.type < 0 || vi->slot.type >= e.type_count)
        return 0;
    if (!(e.types[vi->slot.type].caps & DECAPS_COPY)) return 0;
    return (vi->flags3 & VWF3_SELECTION) ? 1 : 0;
}
