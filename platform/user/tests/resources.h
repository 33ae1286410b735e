// The resources of the USER tests' own module: menus and dialog templates as C++ tables.
#pragma once

#include <w16/w16.h>

extern const W16MENUITEMDEF k_test_menu[]; // File (Open..., separator, Exit), Help (About)

// "SMALL": a name edit, a Bold check box, a Size group of two auto radio buttons, a list, OK and
// Cancel. "BADCTL": a dialog with a control of a class nobody registered.
enum {
    ID_NAME = 101,
    ID_BOLD = 102,
    ID_SMALL = 103,
    ID_LARGE = 104,
    ID_LIST = 105,
};
extern const W16DLGTEMPLATE k_small_dialog;
