// Strings by number and the start-up pair of KV89LO: LOINIT takes the view window's option
// routines on first use and loads CTL3DV2 when it is installed, LODEINIT lets it go with the last.
#include <kvview.h>
#include "lo_private.h"

LOSTATE lo_state;

namespace {

// Control kinds handed to Ctl3dSubclassDlgEx: every kind.
constexpr DWORD k_ctl3d_all = 0xFFFF;

// Loads CTL3DV2 and takes its three entry points; any part missing leaves the plain look.
void lo_ctl3d_load() {
    OFSTRUCT of;
    if (OpenFile("CTL3DV2.DLL", &of, OF_EXIST) == HFILE_ERROR) return;
    HINSTANCE lib = LoadLibrary("CTL3DV2.DLL");
    if (lib <= 32) return;
    auto reg = reinterpret_cast<LOCTL3DREGPROC>(GetProcAddress(lib, "Ctl3dRegister"));
    auto unreg = reinterpret_cast<LOCTL3DREGPROC>(GetProcAddress(lib, "Ctl3dUnregister"));
    auto sub = reinterpret_cast<LOCTL3DSUBCLASSPROC>(GetProcAddress(lib, "Ctl3dSubclassDlgEx"));
    if (!reg || !unreg || !sub) {
        FreeLibrary(lib);
        return;
    }
    lo_state.ctl3d = lib;
    lo_state.ctl3d_register = reg;
    lo_state.ctl3d_unregister = unreg;
    lo_state.ctl3d_subclass = sub;
    reg(w16_self_instance());
}

} // namespace

// Copies string n of the table named by the id's table bits; a missing string or table gives the
// marker string, so that a caller always has a text to show.
W16EXPORT WORD LOGETSTRING(LOSTRINGID id, LPSTR buf, DWORD size, DWORD) {
    int n = LOWORD(size);
    HINSTANCE self = w16_self_instance();
    if (!(HIWORD(id) & LOTABLE_OWN)) {
        LoadString(self, LOSTR_MARKER, buf, n);
        return LOERR_NOTABLE;
    }
    if (LoadString(self, LOWORD(id), buf, n) > 0) return LOERR_OK;
    LoadString(self, LOSTR_MARKER, buf, n);
    return LOERR_NOSTRING;
}

// First use: keeps the option routines and loads CTL3DV2; every use is counted.
W16EXPORT WORD LOINIT(const LOOPTIONCALLBACKS* callbacks) {
    if (lo_state.init_count == 0) {
        if (callbacks) lo_state.options = *callbacks;
        lo_spin_register();
        lo_ctl3d_load();
    }
    ++lo_state.init_count;
    return 0;
}

// Last use: unregisters from CTL3DV2 and frees it; the option routines stay stored.
W16EXPORT WORD LODEINIT(void) {
    if (lo_state.init_count == 0) return 0;
    if (--lo_state.init_count == 0 && lo_state.ctl3d) {
        lo_state.ctl3d_unregister(w16_self_instance());
        FreeLibrary(lo_state.ctl3d);
        lo_state.ctl3d = 0;
        lo_state.ctl3d_register = nullptr;
        lo_state.ctl3d_unregister = nullptr;
        lo_state.ctl3d_subclass = nullptr;
    }
    return 0;
}

void lo_ctl3d_subclass_dialog(HWND dlg) {
    if (lo_state.ctl3d_subclass) lo_state.ctl3d_subclass(dlg, k_ctl3d_all);
}

DWORD lo_get(DWORD_PTR context, WORD id) {
    DWORD v = 0;
    if (lo_state.options.get) lo_state.options.get(context, VWOPTID(id), 0, &v);
    return v;
}

void lo_put32(DWORD_PTR context, WORD id, DWORD value) {
    if (lo_state.options.set) lo_state.options.set(context, VWOPTID(id), 0, &value);
}

void lo_put16(DWORD_PTR context, WORD id, WORD value) {
    if (lo_state.options.set) lo_state.options.set(context, VWOPTID(id), 0, &value);
}
