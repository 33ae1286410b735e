// The Program Manager group of the product: created (or shown) with its items through the DDE
// client; the first item's path is the one the user typed, the others use the install path.
#include "setup_private.h"

namespace {

void load_title(UINT id, char* out) {
    LoadString(g_setup.inst, id, out, 64);
}

} // namespace

BOOL setup_create_group(void) {
    HWND client = ddec_open(g_setup.inst);
    if (!client) return FALSE;
    char group[64], title[64], command[SETUP_PATH * 2], icon[SETUP_PATH], text[SETUP_PATH * 2];
    load_title(IDS_GROUP, group);
    const char file[] = "ORVANEL3.GRP";
    wsprintf(text, "[CreateGroup(%s%s%s)]", group, file[0] ? "," : "", file);
    ddec_execute(client, text);
    wsprintf(text, "[ShowGroup(%s,%d)]", group, 1);
    BOOL shown = ddec_execute(client, text);

    load_title(IDS_GROUP, title);
    setup_join(command, g_setup.typed_path, "BVSPLAT.EXE");
    ddec_replace_item(client, command, title, command);

    char windows[SETUP_PATH], file_path[SETUP_PATH];
    GetWindowsDirectory(windows, sizeof windows);
    load_title(IDS_ITEM_REMOVE, title);
    setup_join(file_path, windows, "REMORV.EXE");
    wsprintf(command, "REMORV.EXE %s", file_path);
    ddec_replace_item(client, command, title, "REMORV.EXE");

    load_title(IDS_ITEM_HELP, title);
    setup_join(file_path, g_setup.install_path, "ORVANEL.HLP");
    wsprintf(command, "WINHELP.EXE %s", file_path);
    ddec_replace_item(client, command, title, "WINHELP.EXE");

    load_title(IDS_ITEM_README, title);
    setup_join(file_path, g_setup.install_path, "BVREADME.WRI");
    wsprintf(command, "WRITE.EXE %s", file_path);
    ddec_replace_item(client, command, title, "WRITE.EXE");

    if (g_setup.quelvar) {
        load_title(IDS_ITEM_QUELVAR, title);
        setup_join(icon, g_setup.install_path, "QUELVAR.EXE");
        ddec_replace_item(client, icon, title, icon);
    }
    DestroyWindow(client);
    return shown;
}
