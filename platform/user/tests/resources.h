// The resources of the USER tests' own module: menus and dialog templates as C++ tables.
#pragma once

#include <w16/w16.h>

extern const W16MENUITEMDEF k_test_menu[]; // File (Open..., separator, Exit), Help (About)
