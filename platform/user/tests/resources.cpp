// The module definition of the USER tests, with the menus and dialog templates the tests load
// as resources; "BROKEN" is a menu table cut short before its MF_END items.
#include "resources.h"

const W16MENUITEMDEF k_test_menu[] = {
    {MF_POPUP, 0, "&File"},          {MF_STRING, 10, "&Open..."},
    {MF_SEPARATOR, 0, nullptr},      {MF_STRING | MF_END, 11, "E&xit"},
    {MF_POPUP | MF_END, 0, "&Help"}, {MF_STRING | MF_END, 20, "&About"},
};

namespace {

const W16MENUITEMDEF k_broken[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, 10, "&Open..."},
};

const W16RESOURCE k_resources[] = {
    {RT_MENU, "MAIN", k_test_menu, 6 * sizeof(W16MENUITEMDEF)},
    {RT_MENU, "BROKEN", k_broken, sizeof k_broken},
    {nullptr, nullptr, nullptr, 0},
};

} // namespace

W16_MODULE_DEF = {"USERTEST", nullptr, nullptr, k_resources, nullptr, nullptr, nullptr, 0};
