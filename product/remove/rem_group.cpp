// The product's Program Manager group removed: its group shown first, so that the DeleteItem
// commands act on it and not on whichever group the user has active; each item deleted until
// acknowledged (a few tries), then the group itself. Without the group nothing is deleted.
#include "rem_private.h"

namespace {

void delete_item(HWND client, UINT title_id, int tries) {
    char title[64];
    LoadString(g_rem.inst, title_id, title, sizeof title);
    for (int i = 0; i < tries; ++i)
        if (ddec_delete_item(client, title)) return;
}

} // namespace

BOOL rem_remove_group(void) {
    HWND client = ddec_open(g_rem.inst);
    if (!client) return FALSE;
    char group[64], text[128];
    LoadString(g_rem.inst, IDS_GROUP, group, sizeof group);
    wsprintf(text, "[ShowGroup(%s,%d)]", group, 1);
    BOOL result = FALSE;
    if (ddec_execute(client, text)) {
        delete_item(client, IDS_ITEM_MAIN, 10);
        delete_item(client, IDS_ITEM_HELP, 5);
        delete_item(client, IDS_ITEM_QUELVAR, 5);
        delete_item(client, IDS_ITEM_README, 5);
        delete_item(client, IDS_ITEM_REMOVE, 5);
        wsprintf(text, "[DeleteGroup(%s)]", group);
        result = ddec_execute(client, text);
    }
    DestroyWindow(client);
    return result;
}
