// The popup menu of the view window: built by engine kind from the localized item strings, a
// chosen command turned into an option change or a request, and the check marks and greyed
// items kept in step with the options. Item k of the menus is string 16000 + k and command
// base + k.
#include <kvview.h>
#include "lo_private.h"

namespace {

// VWOPT_UIFLAGS bits that leave items out.
constexpr DWORD k_ui_nooptions = 0x08;
// This bit and the next two each drop one entry of the Options popup. With all three set and the
// popup itself allowed, LOGETMENU still appends it, empty.
constexpr DWORD k_ui_nodisplay = 0x10;
constexpr DWORD k_ui_noprintopt = 0x20;
constexpr DWORD k_ui_noclipopt = 0x40;
constexpr DWORD k_ui_noprint = 0x80;
constexpr DWORD k_ui_nocopy = 0x100;

// The engine kinds that have menus (the kind names of the engines), and the general menu.
enum : WORD {
    MK_SPREADSHEET = 1,
    MK_DATABASE = 2,
    MK_DOCUMENT = 3,
    MK_BITMAP = 4,
    MK_ARCHIVE = 5,
    MK_DRAWING = 7,
    MK_GENERAL = 9
};

// Item offsets.
enum : WORD {
    // An offset picks both the item's text and its command, so changing one moves both. The
    // offsets inside the popups have no names here: 34 to 42 for drawings, 66 to 73 and 82 to 85
    // for bitmaps. They appear as plain numbers in the item lists below, in LODOMENUITEM and in
    // LOFIXUPMENU, which must agree.
    K_DRAFT = 1,
    K_DRWFULL = 32,
    K_DRWSIZE = 33,
    K_DRWZOOM = 43,
    K_BMPFULL = 64,
    K_BMPSIZE = 65,
    K_BMPZOOM = 74,
    K_BMPROTATION = 81,
    K_DITHER = 86,
    K_SAVESEL = 96,
    K_SAVEALL = 97,
    K_SSGRID = 112,
    K_DBGRID = 113,
    K_OPTIONS = 128,
    K_DISPLAY = 129,
    K_PRINTOPT = 130,
    K_CLIPOPT = 131,
    K_NOMENU = 144,
    K_COPY = 145,
    K_PRINT = 146
};

// Appends item k (string 16000 + k) with command base + k; a popup item takes its submenu.
bool lo_append(HMENU menu, WORD base, WORD k, UINT flags = MF_STRING, HMENU sub = 0) {
    char text[80];
    LOGETSTRING(LOSTRING(LOTABLE_OWN, 16000 + k), text, sizeof text, 0);
    // For a popup AppendMenu takes the submenu handle in place of a command, so a popup title's
    // offset only picks its text and never arrives as a command.
    UINT id = sub ? (UINT)sub : (UINT)(WORD)(base + k);
    return AppendMenu(menu, flags | (sub ? MF_POPUP : 0), id, text) != FALSE;
}

// Appends a popup of string 16000 + title holding the items of the list in order.
void lo_append_popup(HMENU menu, WORD base, WORD title, const WORD* items, int n) {
    HMENU sub = CreatePopupMenu();
    if (!sub) return;
    for (int i = 0; i < n; ++i) lo_append(sub, base, items[i]);
    // Once attached, the submenu belongs to the menu and is destroyed with it; only one that could
    // not be attached has to be destroyed here.
    if (!lo_append(menu, base, title, MF_STRING, sub)) DestroyMenu(sub);
}

// The sum is cut to a WORD just as in lo_append, so both name the same command. MF_BYCOMMAND also
// searches the submenus, so the top menu is enough to reach an item in a popup, and a command the
// menu lacks changes nothing.
void lo_check(HMENU menu, WORD base, WORD k, bool on) {
    CheckMenuItem(menu, (UINT)(WORD)(base + k), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void lo_enable(HMENU menu, WORD base, WORD k, bool on) {
    EnableMenuItem(menu, (UINT)(WORD)(base + k), MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

// Checks the one item of a group whose value the option holds; values[i] belongs to items[i].
void lo_check_group(HMENU menu, WORD base, DWORD value, const WORD* items, const DWORD* values,
                    int n) {
    // Each item is set or cleared, so the old mark goes without being remembered; a value outside
    // the group leaves no item checked.
    for (int i = 0; i < n; ++i) lo_check(menu, base, items[i], value == values[i]);
}

// Listed in menu order, with 37 ahead of 36. LOFIXUPMENU pairs the values 1 to 5 with these
// places, so 37 stands for 3 and 36 for 4; k_drw_sizes in LODOMENUITEM goes by offset and must
// give the same pairs. The bitmap sizes swap 69 and 68 in the same way.
const WORD k_drw_size[] = {34, 35, 37, 36, 38};
const WORD k_drw_zoom[] = {39, 40, 41, 42};
const WORD k_bmp_size[] = {66, 67, 69, 68};
const WORD k_bmp_rotation[] = {82, 83, 84, 85};
const WORD k_bmp_zoom[] = {70, 71, 72, 73};

} // namespace

W16EXPORT WORD LOADDOPTIONSTOMENU(HMENU menu, DWORD_PTR context, DWORD, WORD base) {
    DWORD ui = lo_get(context, VWOPT_UIFLAGS);
    if (!(ui & k_ui_nodisplay)) lo_append(menu, base, K_DISPLAY);
    if (!(ui & k_ui_noprintopt)) lo_append(menu, base, K_PRINTOPT);
    if (!(ui & k_ui_noclipopt)) lo_append(menu, base, K_CLIPOPT);
    return 0;
}

// The high word of kind must be 1 and the low word an engine kind with a menu. On success the menu
// is handed over through out; on failure *out stays 0, as it is cleared first.
W16EXPORT WORD LOGETMENU(DWORD kind, HMENU* out, DWORD_PTR context, DWORD reserved, WORD base) {
    if (out) *out = 0;
    HMENU menu = CreatePopupMenu();
    if (!menu) return LOMENU_NOMENUWINDOW;
    DWORD ui = lo_get(context, VWOPT_UIFLAGS);
    bool any = false;
    if (!(ui & k_ui_nocopy)) any = lo_append(menu, base, K_COPY) || any;
    // The append stands left of the || so that it runs even when Copy has already set any; the
    // other way round, Print would be left out.
    if (!(ui & k_ui_noprint)) any = lo_append(menu, base, K_PRINT) || any;
    if (any) AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    WORD engine = LOWORD(kind);
    bool known = engine == MK_SPREADSHEET || engine == MK_DATABASE || engine == MK_DOCUMENT ||
                 engine == MK_BITMAP || engine == MK_ARCHIVE || engine == MK_DRAWING ||
                 engine == MK_GENERAL;
    if (HIWORD(kind) != 1 || !known) {
        DestroyMenu(menu);
        return LOMENU_NONE;
    }
    // Marks and greying are found by command, so an option is fixed up only after its items have
    // been appended.
    auto fix = [&](WORD id) { LOFIXUPMENU(VWOPTID(id), menu, context, base); };
    switch (engine) {
    case MK_SPREADSHEET:
        lo_append(menu, base, K_SSGRID);
        fix(VWOPT_SSGRIDLINES);
        break;
    case MK_DATABASE:
        lo_append(menu, base, K_DBGRID);
        fix(VWOPT_DBGRIDLINES);
        break;
    case MK_DOCUMENT:
        for (WORD k = K_DRAFT; k < K_DRAFT + 3; ++k) lo_append(menu, base, k);
        fix(VWOPT_WPDISPLAYMODE);
        break;
    case MK_BITMAP:
        lo_append(menu, base, K_BMPFULL);
        lo_append_popup(menu, base, K_BMPSIZE, k_bmp_size, 4);
        lo_append_popup(menu, base, K_BMPROTATION, k_bmp_rotation, 4);
        lo_append_popup(menu, base, K_BMPZOOM, k_bmp_zoom, 4);
        lo_append(menu, base, K_DITHER);
        fix(VWOPT_BMPDITHER);
        fix(VWOPT_BMPROTATION);
        fix(VWOPT_BMPSIZEMODE);
        fix(VWOPT_BMPZOOM);
        break;
    case MK_ARCHIVE:
        lo_append(menu, base, K_SAVESEL);
        lo_append(menu, base, K_SAVEALL);
        fix(VWOPT_ARCCOMMAND);
        break;
    case MK_DRAWING:
        lo_append(menu, base, K_DRWFULL);
        lo_append_popup(menu, base, K_DRWSIZE, k_drw_size, 5);
        lo_append_popup(menu, base, K_DRWZOOM, k_drw_zoom, 4);
        fix(VWOPT_DRWSIZEMODE);
        fix(VWOPT_DRWZOOM);
        break;
    default: // the general menu
        lo_append(menu, base, K_NOMENU, MF_STRING | MF_GRAYED);
        break;
    }
    // Greys Copy and the items that need a selection. The general menu skips this, so its Copy
    // stays enabled as appended.
    if (engine != MK_GENERAL) fix(VWOPT_HASSELECTION);
    if (!(ui & k_ui_nooptions)) {
        AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        HMENU options = CreatePopupMenu();
        if (options) {
            LOADDOPTIONSTOMENU(options, context, reserved, base);
            if (!lo_append(menu, base, K_OPTIONS, MF_STRING, options)) DestroyMenu(options);
        }
    }
    if (out) *out = menu;
    return LOMENU_BUILT;
}

W16EXPORT WORD LODOMENUITEM(DWORD command, DWORD_PTR context, DWORD* request, WORD base) {
    // A command below base wraps round to a huge number, whose high word is not zero: base 1000
    // and command 999 give 0xFFFFFFFF, which is turned away as not ours.
    DWORD k32 = command - (DWORD)base;
    if (HIWORD(k32)) return LOMENU_NOTOURS;
    WORD k = LOWORD(k32);
    // Values written by the commands of one group, item by item from its first offset.
    static const DWORD k_drw_sizes[] = {1, 2, 4, 3, 5}; // 34 to 38
    // Indexed by offset, not by menu place: 68 is entry 2 and writes 4, 69 is entry 3 and writes
    // 3.
    static const DWORD k_bmp_sizes[] = {1, 2, 4, 3};    // 66 to 69
    if (k >= 1 && k <= 3) {
        lo_put32(context, VWOPT_WPDISPLAYMODE, k);
    } else if (k == K_DRWFULL) {
        lo_put16(context, VWOPT_DRWFULLSCREEN, 1);
    } else if (k >= 34 && k <= 38) {
        lo_put32(context, VWOPT_DRWSIZEMODE, k_drw_sizes[k - 34]);
    } else if (k >= 39 && k <= 42) {
        // 39 to 42 write 1 to 4; the bitmap zooms 70 to 73 do the same with 69 taken off.
        lo_put32(context, VWOPT_DRWZOOM, (DWORD)(k - 38));
    } else if (k == K_BMPFULL) {
        lo_put16(context, VWOPT_BMPFULLSCREEN, 1);
    } else if (k >= 66 && k <= 69) {
        lo_put32(context, VWOPT_BMPSIZEMODE, k_bmp_sizes[k - 66]);
    } else if (k >= 70 && k <= 73) {
        lo_put32(context, VWOPT_BMPZOOM, (DWORD)(k - 69));
    } else if (k >= 82 && k <= 85) {
        // A quarter turn per item: 84 gives 2 * 90 = 180.
        lo_put32(context, VWOPT_BMPROTATION, (DWORD)(k - 82) * 90);
    } else if (k == K_DITHER || k == K_SSGRID || k == K_DBGRID) {
        WORD id = k == K_DITHER ? VWOPT_BMPDITHER : k == K_SSGRID ? VWOPT_SSGRIDLINES
                                                                  : VWOPT_DBGRIDLINES;
        // A switch is flipped from its present value, any nonzero value counting as on.
        lo_put16(context, id, lo_get(context, id) == 0 ? 1 : 0);
    } else if (k == K_SAVESEL || k == K_SAVEALL) {
        lo_put32(context, VWOPT_ARCCOMMAND, (DWORD)(k - K_SAVESEL + 1));
    } else if (k >= K_DISPLAY && k <= K_CLIPOPT) {
        static const WORD k_dialogs[] = {LODLG_DISPLAYOPTIONS, LODLG_PRINTOPTIONS,
                                         LODLG_CLIPBOARDOPTIONS};
        // The low word is the dialog and the high word the sort of request; nothing is opened
        // here. The table relies on the offsets 129 to 131 staying in this order.
        if (request) *request = MAKELONG(k_dialogs[k - K_DISPLAY], LOREQ_DIALOG);
        return LOMENU_DIALOG;
    } else if (k == K_COPY || k == K_PRINT) {
        if (request) *request = MAKELONG(k == K_COPY ? LOREQ_COPY : LOREQ_PRINT, LOREQ_ACT);
        return LOMENU_ACT;
    } else {
        return LOMENU_NOTOURS;
    }
    // Only the option has changed; the marks in the menu follow when LOFIXUPMENU is called for it.
    return LOMENU_CHANGED;
}

// Reads the options afresh on each call and keeps no state. An option whose items are not in this
// menu has no effect.
W16EXPORT WORD LOFIXUPMENU(DWORD option, HMENU menu, DWORD_PTR context, WORD base) {
    if (!menu || HIWORD(option) != VWOPT_CATEGORY) return 0;
    bool selection = lo_get(context, VWOPT_HASSELECTION) != 0;
    switch (LOWORD(option)) {
    // The selection governs items of several engines, so their cases are run in turn; none of them
    // calls back here, so the recursion ends after one level.
    case VWOPT_HASSELECTION:
        LOFIXUPMENU(VWOPTID(VWOPT_BMPZOOM), menu, context, base);
        LOFIXUPMENU(VWOPTID(VWOPT_DRWZOOM), menu, context, base);
        LOFIXUPMENU(VWOPTID(VWOPT_ARCCOMMAND), menu, context, base);
        lo_enable(menu, base, K_COPY, selection);
        break;
    case VWOPT_WPDISPLAYMODE: {
        static const WORD items[] = {1, 2, 3};
        static const DWORD values[] = {1, 2, 3};
        lo_check_group(menu, base, lo_get(context, VWOPT_WPDISPLAYMODE), items, values, 3);
        break;
    }
    case VWOPT_BMPROTATION: {
        static const DWORD values[] = {0, 90, 180, 270};
        lo_check_group(menu, base, lo_get(context, VWOPT_BMPROTATION), k_bmp_rotation, values,
                       4);
        break;
    }
    // Either option refreshes both states, since the item is greyed by one and checked by the
    // other.
    case VWOPT_BMPDITHER:
    case VWOPT_BMPDITHERAVAIL:
        lo_enable(menu, base, K_DITHER, lo_get(context, VWOPT_BMPDITHERAVAIL) != 0);
        lo_check(menu, base, K_DITHER, lo_get(context, VWOPT_BMPDITHER) != 0);
        break;
    case VWOPT_BMPSIZEMODE: {
        static const DWORD values[] = {1, 2, 3, 4};
        lo_check_group(menu, base, lo_get(context, VWOPT_BMPSIZEMODE), k_bmp_size, values, 4);
        break;
    }
    // 72 is the command that writes zoom 3, the one bitmap zoom that needs a selection. Zoom items
    // carry no check mark; 41 is its counterpart for drawings.
    case VWOPT_BMPZOOM: lo_enable(menu, base, 72, selection); break;
    case VWOPT_DRWSIZEMODE: {
        static const DWORD values[] = {1, 2, 3, 4, 5};
        lo_check_group(menu, base, lo_get(context, VWOPT_DRWSIZEMODE), k_drw_size, values, 5);
        break;
    }
    case VWOPT_DRWZOOM: lo_enable(menu, base, 41, selection); break;
    case VWOPT_SSGRIDLINES:
        lo_check(menu, base, K_SSGRID, lo_get(context, VWOPT_SSGRIDLINES) != 0);
        break;
    case VWOPT_DBGRIDLINES:
        lo_check(menu, base, K_DBGRID, lo_get(context, VWOPT_DBGRIDLINES) != 0);
        break;
    // Only the first archive command depends on the selection; K_SAVEALL stays enabled.
    case VWOPT_ARCCOMMAND: lo_enable(menu, base, K_SAVESEL, selection); break;
    default: break;
    }
    return 0;
}
