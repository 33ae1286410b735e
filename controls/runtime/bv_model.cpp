// The host's standard properties and events (BVSTDTABLES), reading a control's model with every
// read bounded by its segment, and what is built on them: the standard property exports, the
// property walks for Index and TabStop, and design-time help for a property, event or control.
#include <cstring>
#include "bv_private.h"

namespace {

typedef struct tagBVSTDPROP {
    LPCSTR name;
    DWORD type; // low byte: the host's data type; higher bits: flags
    LONG def;
    const LPCSTR* enums; // null-ended, or nullptr
} BVSTDPROP;

typedef struct tagBVSTDEVENT {
    LPCSTR name;
    WORD params;
    LPCSTR profile; // "" for none
} BVSTDEVENT;

const LPCSTR k_pointer_enums[] = {
    "0 - Default",   "1 - Arrow",      "2 - Cross",    "3 - I-Beam",     "4 - Icon",
    "5 - Size",      "6 - Size NE SW", "7 - Size N S", "8 - Size NW SE", "9 - Size W E",
    "10 - Up Arrow", "11 - Hourglass", "12 - No Drop", nullptr};
const LPCSTR k_drag_enums[] = {"0 - Manual", "1 - Automatic", nullptr};
const LPCSTR k_border_enums[] = {"0 - None", "1 - Fixed Single", nullptr};
const LPCSTR k_link_enums[] = {"0 - None", "1 - Hot", "2 - Cold", "3 - Notify", nullptr};
const LPCSTR k_align_enums[] = {"0 - None", "1 - Top", "2 - Bottom", nullptr};

// The standard properties, by standard index.
const BVSTDPROP k_std_props[] = {
    {"CtlName", 0x1, 0, nullptr},
    {"Index", 0x2, 0, nullptr},
    {"Hwnd", 0x802, 0, nullptr},
    {"BackColor", 0x5, 0, nullptr},
    {"ForeColor", 0x5, 0, nullptr},
    {"Left", 0x7, 0, nullptr},
    {"Top", 0x7, 0, nullptr},
    {"Width", 0x7, 0, nullptr},
    {"Height", 0x7, 0, nullptr},
    {"Enabled", 0x4, -1, nullptr},
    {"Visible", 0x4, -1, nullptr},
    {"MousePointer", 0x6, 0, k_pointer_enums},
    {"Caption", 0x1, 0, nullptr},
    {"FontName", 0x1, 0, nullptr},
    {"FontBold", 0x4, -1, nullptr},
    {"FontItalic", 0x4, 0, nullptr},
    {"FontStrikethru", 0x4, 0, nullptr},
    {"FontUnderline", 0x4, 0, nullptr},
    {"FontSize", 0x7, 0, nullptr},
    {"TabIndex", 0x2, 0, nullptr},
    {"Parent", 0x802, 0, nullptr},
    {"DragMode", 0x6, 0, k_drag_enums},
    {"DragIcon", 0x40002, 0, nullptr},
    {"BorderStyle", 0x6, 0, k_border_enums},
    {"TabStop", 0x4, -1, nullptr},
    {"Tag", 0x1, 0, nullptr},
    {"FormName", 0x1, 0, nullptr},
    {"Text", 0x1, 0, nullptr},
    {"BorderStyle", 0x6, 0, k_border_enums},
    {"ClipChildren", 0x4, 0, nullptr},
    {"None", 0x4, 0, nullptr},
    {"HelpContextID", 0x3, 0, nullptr},
    {"LinkMode", 0x2, 0, k_link_enums},
    {"LinkItem", 0x3, 0, nullptr},
    {"LinkTopic", 0x1, 0, nullptr},
    {"LinkTimeout", 0x2, 0, nullptr},
    {"Left", 0x7, 0, nullptr},
    {"Top", 0x7, 0, nullptr},
    {"Align", 0x1, 0, k_align_enums},
    {"ImeMode", 0x4, 0, nullptr},
    {"DataSource", 0x1, 0, nullptr},
    {"DataField", 0x1, 0, nullptr},
    {"DataChanged", 0x4, 0, nullptr},
};
const int k_std_prop_count = sizeof k_std_props / sizeof *k_std_props;
static_assert(sizeof k_std_props / sizeof *k_std_props == 43, "43 standard properties");

// The standard events, by standard index.
const BVSTDEVENT k_std_events[] = {
    {"Click", 0, ""},
    {"DblClick", 0, ""},
    {"DragDrop", 3, "Source As Control,X As Single,Y As Single"},
    {"DragOver", 4, "Source As Control,X As Single,Y As Single,State As Integer"},
    {"GotFocus", 0, ""},
    {"KeyDown", 2, "KeyCode As Integer,Shift As Integer"},
    {"KeyPress", 1, "KeyAscii As Integer"},
    {"KeyUp", 2, "KeyCode As Integer,Shift As Integer"},
    {"LostFocus", 0, ""},
    {"MouseDown", 4, "Button As Integer,Shift As Integer,X As Single,Y As Single"},
    {"MouseMove", 4, "Button As Integer,Shift As Integer,X As Single,Y As Single"},
    {"MouseUp", 4, "Button As Integer,Shift As Integer,X As Single,Y As Single"},
    {"LinkError", 1, "LinkErr As Integer"},
    {"LinkOpen", 1, "Cancel As Integer"},
    {"LinkClose", 0, ""},
    {"LinkNotify", 0, ""},
};
const int k_std_event_count = sizeof k_std_events / sizeof *k_std_events;
static_assert(sizeof k_std_events / sizeof *k_std_events == 16, "16 standard events");

// The standard index of a list entry, -1 for an own entry.
int std_index(WORD entry) {
    return entry >= BVMODEL_STDFIRST ? 0xFF - LOBYTE(entry) : -1;
}

const BYTE* model_of(HCTL ctl) {
    auto model = bv_service<BVHSCTLMODELPROC>(BVHS_CTLMODEL);
    return model && ctl ? model(ctl) : nullptr;
}

// The position of the first standard property of the index in the control's property list, or
// -1 (no model, no such entry).
int find_std_prop(HCTL ctl, int index) {
    BVMODELSEG seg;
    if (!bv_model_segment(model_of(ctl), &seg)) return -1;
    WORD entry;
    for (WORD pos = 0; bv_model_entry(seg, BVMODEL_PROPLIST, pos, &entry); ++pos)
        if (std_index(entry) == index) return pos;
    return -1;
}

// Finds what a help request names: kind 1 a property and kind 2 an event by their list position
// (high byte), kind 3 the control by its class name. False for another kind or a request that
// names nothing (a position past the list, a class name the segment does not hold).
bool help_subject(WORD request, const BYTE* model, LPSTR name, LPSTR cls) {
    BVMODELSEG seg;
    name[0] = cls[0] = 0;
    if (!bv_model_segment(model, &seg)) return false;
    WORD at;
    if (bv_model_word(seg, BVMODEL_CLASSNAME, &at)) bv_model_string(seg, at, cls, BV_NAMEMAX);
    int kind = LOBYTE(request);
    if (kind == 3) {
        lstrcpy(name, cls);
        return cls[0] != 0;
    }
    if (kind != 1 && kind != 2) return false;
    WORD list = kind == 1 ? BVMODEL_PROPLIST : BVMODEL_EVENTLIST, entry;
    if (!bv_model_entry(seg, list, HIBYTE(request), &entry)) return false;
    bv_model_entry_name(seg, list, entry, name, BV_NAMEMAX);
    return true;
}

} // namespace

bool bv_model_segment(const BYTE* model, BVMODELSEG* seg) {
    if (!model) return false;
    HGLOBAL h = GlobalPtrHandle(model);
    const BYTE* base = h ? (const BYTE*)GlobalLock(h) : nullptr;
    if (!base) return false;
    GlobalUnlock(h);
    seg->base = base;
    seg->size = GlobalSize(h);
    return true;
}

bool bv_model_word(const BVMODELSEG& seg, DWORD at, WORD* out) {
    if (at + 2 > seg.size) return false;
    *out = (WORD)(seg.base[at] | seg.base[at + 1] << 8);
    return true;
}

void bv_model_string(const BVMODELSEG& seg, DWORD at, LPSTR out, int size) {
    out[0] = 0;
    if (at >= seg.size || size < 1) return;
    const BYTE* p = seg.base + at;
    const BYTE* end = (const BYTE*)memchr(p, 0, seg.size - at);
    if (!end) return;
    size_t n = (size_t)(end - p) < (size_t)size - 1 ? (size_t)(end - p) : (size_t)size - 1;
    memcpy(out, p, n);
    out[n] = 0;
}

bool bv_model_entry(const BVMODELSEG& seg, WORD list, WORD position, WORD* entry) {
    WORD start;
    if (!bv_model_word(seg, list, &start)) return false;
    // Every entry before the position must be read: a list ends at its first 0.
    for (DWORD i = 0; i <= position; ++i) {
        if (!bv_model_word(seg, start + 2 * i, entry) || *entry == 0) return false;
    }
    return true;
}

void bv_model_entry_name(const BVMODELSEG& seg, WORD list, WORD entry, LPSTR out, int size) {
    int index = std_index(entry);
    out[0] = 0;
    if (index >= 0) {
        bool prop = list == BVMODEL_PROPLIST;
        if (index < (prop ? k_std_prop_count : k_std_event_count))
            lstrcpyn(out, prop ? k_std_props[index].name : k_std_events[index].name, size);
        return;
    }
    WORD name;
    if (bv_model_word(seg, entry, &name)) bv_model_string(seg, name, out, size);
}

// The name of the standard property of the low byte's index; "" past the table.
BVEXPORT LPCSTR BVSTDPROPNAME(WORD index, WORD) {
    BYTE i = LOBYTE(index);
    return i < k_std_prop_count ? k_std_props[i].name : "";
}

// The type value of the standard property; 0 past the table.
BVEXPORT DWORD BVSTDPROPTYPE(WORD index, WORD) {
    BYTE i = LOBYTE(index);
    return i < k_std_prop_count ? k_std_props[i].type : 0;
}

// The position of the standard property named "Index" in the control's property list, or -1.
BVEXPORT SHORT BVCONTROLINDEX(HCTL ctl) {
    BVMODELSEG seg;
    if (!bv_model_segment(model_of(ctl), &seg)) return -1;
    WORD entry;
    for (WORD pos = 0; bv_model_entry(seg, BVMODEL_PROPLIST, pos, &entry); ++pos) {
        int index = std_index(entry);
        if (index >= 0 && index < k_std_prop_count && !strcmp(k_std_props[index].name, "Index"))
            return (SHORT)pos;
    }
    return -1;
}

// The control's standard TabStop value (service 5); 0 when it has none.
BVEXPORT SHORT BVGETTABSTOP(HCTL ctl) {
    int pos = find_std_prop(ctl, 24);
    auto get = bv_service<BVHSGETPROPPROC>(BVHS_GETPROP);
    LONG_PTR value = 0;
    if (pos < 0 || !get || get(ctl, (WORD)pos, &value) != 0) return 0;
    return (SHORT)value;
}

// Sets TabStop (service 4) and answers the host's error code; 1 when the control has none.
BVEXPORT WORD BVSETTABSTOP(HCTL ctl, SHORT value) {
    int pos = find_std_prop(ctl, 24);
    auto set = bv_service<BVHSSETPROPPROC>(BVHS_SETPROP);
    if (pos < 0 || !set) return 1;
    return set(ctl, (WORD)pos, (LONG_PTR)value);
}

// WinHelp on the key of what the request names; the kind itself for another kind.
BVEXPORT int BVCALLPXMHELP(WORD request, LPBYTE model, LPCSTR helpfile) {
    char name[BV_NAMEMAX], cls[BV_NAMEMAX];
    if (!help_subject(request, model, name, cls)) return LOBYTE(request);
    return WinHelp(GetActiveWindow(), helpfile, HELP_KEY, (DWORD_PTR)name);
}

// A box with OK and Cancel naming what the request names; 0 for OK, 1 for Cancel, the kind
// itself for another kind.
BVEXPORT int BVGRIDHELP(WORD request, LPBYTE model) {
    char name[BV_NAMEMAX], cls[BV_NAMEMAX];
    if (!help_subject(request, model, name, cls)) return LOBYTE(request);
    bool control = LOBYTE(request) == 3;
    return MessageBox(0, control ? cls : name, control ? "Control Help" : cls, MB_OKCANCEL) - 1;
}
