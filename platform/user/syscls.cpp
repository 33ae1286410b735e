// The classes every session has besides the applications' own: the dialog class and the
// controls, registered at session start.
#include "user_private.h"

void user_controls_session_begin() {
    user_dialogs_register();
    user_button_register();
    user_static_register();
    user_edit_register();
    user_listbox_register();
    user_combo_register();
    user_scrollbar_register();
    user_mdi_register();
    user_menutrack_register();
}

// A combo box's list and edit notify the combo box (the "W16Notify" property) rather than the
// window they are children of.
void user_notify(HWND ctl, UINT code) {
    HWND target = GetProp(ctl, "W16Notify");
    if (!target) target = GetParent(ctl);
    if (target) SendMessage(target, WM_COMMAND, GetDlgCtrlID(ctl), MAKELPARAM(ctl, code));
}
