// kvxview's menu and dialog options. A dialog is opened as a user opens it: the view window's
// message for it, then the buttons that lead to a nested one (More..., Change, Setup...), each
// dialog answered by a script of the w16 test API when it waits for input. The last one is
// pictured and given the steps of --dialog-do; when they close it with OK, the dialogs that led
// to it are closed with OK too, so what was chosen is kept; otherwise every one is cancelled.
#include "kvxmenu.h"
#include <cstdio>
#include <cstring>
#include <w16/commdlg.h>
#include <w16/impl/gdi_impl.h>
#include <w16/impl/testapi.h>
#include <kvview.h>
#include "kvxhost.h"
#include "toolcli.h"

const char kvxmenu_usage[] =
    "Menus and dialogs:\n"
    "  --menu          print the view's popup menu: items with their command ids, [x] checked,\n"
    "                  [-] greyed, the items of a sub-menu indented below it\n"
    "  --menu-command PATH  choose a popup menu item by its texts, e.g. Preview or\n"
    "                  \"Options>Display...\"\n"
    "  --dialog NAME   open a dialog as a user does: display, display-more, clipboard,\n"
    "                  clipboard-more, font, find, print, print-setup, print-options or\n"
    "                  print-more, or filter-list (as Control+Shift+right click shows it); the\n"
    "                  print ones on w16's page printer when WIN.INI has none;\n"
    "                  with --png the picture is the dialog's when it first waits for input\n"
    "  --dialog-do STEP  a step on that dialog after its picture (repeatable, in order):\n"
    "                  check:ID, uncheck:ID, text:ID=TEXT, select:ID=ITEM or press:ID;\n"
    "                  without steps the dialog is cancelled\n";

namespace {

// How a dialog is reached: the view window's message and request, then the buttons that open
// the nested dialogs on the way.
struct DialogRoute {
    const char* name;
    UINT msg;
    LPARAM request;
    std::vector<int> buttons;
    WPARAM keys = 0; // the keys held with the message (a right click's)
};

const DialogRoute k_routes[] = {
    {"display", VWM_DODIALOG, MAKELONG(LODLG_DISPLAYOPTIONS, VWDLG_CATEGORY), {}},
    {"display-more", VWM_DODIALOG, MAKELONG(LODLG_DISPLAYOPTIONS, VWDLG_CATEGORY), {103}},
    {"font", VWM_DODIALOG, MAKELONG(LODLG_DISPLAYOPTIONS, VWDLG_CATEGORY), {104}},
    {"clipboard", VWM_DODIALOG, MAKELONG(LODLG_CLIPBOARDOPTIONS, VWDLG_CATEGORY), {}},
    {"clipboard-more", VWM_DODIALOG, MAKELONG(LODLG_CLIPBOARDOPTIONS, VWDLG_CATEGORY), {103}},
    {"print-options", VWM_DODIALOG, MAKELONG(LODLG_PRINTOPTIONS, VWDLG_CATEGORY), {}},
    {"find", VWM_FINDDIALOG, 0, {}},
    {"print-setup", VWM_PRINTSETUP, 0, {}},
    {"print", VWM_PRINT, 0, {}},
    {"print-more", VWM_DODIALOG, MAKELONG(LODLG_PRINTOPTIONS, VWDLG_CATEGORY), {103}},
    // Control+Shift+right click in the view.
    {"filter-list", VWN_CONTEXTMENU, MAKELPARAM(2, 2), {}, MK_SHIFT | MK_CONTROL},
};

const DialogRoute* route_of(const std::string& name) {
    for (const DialogRoute& r : k_routes)
        if (name == r.name) return &r;
    return nullptr;
}

// A step of --dialog-do: its verb, control and value.
struct Step {
    std::string verb;
    int id = 0;
    std::string value;
};

bool parse_step(const std::string& s, Step* out) {
    size_t colon = s.find(':');
    if (colon == std::string::npos) return false;
    out->verb = s.substr(0, colon);
    std::string rest = s.substr(colon + 1);
    bool valued = out->verb == "text" || out->verb == "select";
    if (!valued && out->verb != "check" && out->verb != "uncheck" && out->verb != "press")
        return false;
    size_t eq = rest.find('=');
    if (valued != (eq != std::string::npos)) return false;
    long id = 0;
    if (!tool_number(rest.substr(0, valued ? eq : std::string::npos).c_str(), 0, 65535, &id))
        return false;
    out->id = (int)id;
    if (valued) out->value = rest.substr(eq + 1);
    return true;
}

// A user's click on a control: the button down and up in it, so the control itself notifies.
void click(HWND control) {
    SendMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessage(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// What a scripted dialog did: its answer to the run (0, or the exit status), whether its steps
// closed it with OK.
struct DialogRun {
    int status = 0;
    bool ok = false;
    bool ended = false; // the steps pressed OK or Cancel
    bool pictured = false;
};

// Closes a dialog still open, with OK or Cancel; one that Cancel does not end (the filter
// information dialog ends only by Done) is ended with its OK button.
void close_dialog(HWND dlg, bool ok) {
    if (IsWindow(dlg)) SendMessage(dlg, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
    if (!ok && IsWindow(dlg) && !w16_test_dialog_ended(dlg)) SendMessage(dlg, WM_COMMAND, IDOK, 0);
}

// Runs the steps on the dialog; answers the exit status.
int run_steps(HWND dlg, const std::vector<Step>& steps, DialogRun* run) {
    for (const Step& s : steps) {
        if (!IsWindow(dlg)) break;
        HWND c = GetDlgItem(dlg, s.id);
        if (!c) {
            fprintf(stderr, "kvxview: the dialog has no control %d\n", s.id);
            return 2;
        }
        if (!IsWindowEnabled(c) || !IsWindowVisible(c)) {
            fprintf(stderr, "kvxview: control %d is %s\n", s.id,
                    IsWindowVisible(c) ? "disabled" : "hidden");
            return 5;
        }
        if (s.verb == "check" || s.verb == "uncheck") {
            bool on = SendMessage(c, BM_GETCHECK, 0, 0) != 0;
            if (on != (s.verb == "check")) click(c);
        } else if (s.verb == "text") {
            SetWindowText(c, s.value.c_str());
        } else if (s.verb == "select") {
            char cls[16] = "";
            GetClassName(c, cls, sizeof cls);
            bool combo = strcasecmp(cls, "COMBOBOX") == 0;
            LRESULT at = SendMessage(c, combo ? CB_SELECTSTRING : LB_SELECTSTRING, (WPARAM)-1,
                                     (LPARAM)s.value.c_str());
            if (at < 0) {
                fprintf(stderr, "kvxview: control %d has no item %s\n", s.id, s.value.c_str());
                return 2;
            }
            SendMessage(dlg, WM_COMMAND, (WPARAM)s.id,
                        MAKELPARAM(c, combo ? CBN_SELCHANGE : LBN_SELCHANGE));
        } else if (s.id == IDOK || s.id == IDCANCEL) {
            // Both end the dialog: the steps after them have no dialog left.
            click(c);
            run->ended = true;
            run->ok = s.id == IDOK;
            break;
        } else {
            // A button that opens a dialog of its own gets it cancelled, as no step is for it.
            w16_test_on_modal([](HWND nested) { close_dialog(nested, false); });
            click(c);
        }
    }
    return 0;
}

// Queues the scripts of the dialogs on the route: each leading one presses its button, which
// runs the next dialog inside it; the last one is pictured and given the steps.
void queue_scripts(const DialogRoute& r, size_t level, const std::vector<Step>& steps,
                   const std::string& png, DialogRun* run) {
    if (level < r.buttons.size()) {
        int button = r.buttons[level];
        w16_test_on_modal([&r, level, &steps, &png, run, button](HWND dlg) {
            queue_scripts(r, level + 1, steps, png, run);
            HWND c = GetDlgItem(dlg, button);
            if (!c || !IsWindowEnabled(c) || !IsWindowVisible(c)) {
                fprintf(stderr, "kvxview: the dialog's button %d cannot be pressed\n", button);
                run->status = 5;
                close_dialog(dlg, false);
                return;
            }
            click(c);
            close_dialog(dlg, run->ok);
        });
        return;
    }
    w16_test_on_modal([&steps, &png, run](HWND dlg) {
        run->pictured = true;
        if (!png.empty() && w16_save_png_window(dlg, FALSE, png.c_str()) != 0) {
            fprintf(stderr, "kvxview: cannot write %s\n", png.c_str());
            run->status = 1;
        }
        int s = run_steps(dlg, steps, run);
        if (s && !run->status) run->status = s;
        if (!run->ended) close_dialog(dlg, false);
    });
}

// The text of a menu item without its '&' marks.
std::string item_text(HMENU m, int i) {
    char t[128] = "";
    GetMenuString(m, (UINT)i, t, sizeof t, MF_BYPOSITION);
    std::string s;
    for (const char* p = t; *p; ++p)
        if (*p != '&') s += *p;
    return s;
}

void print_menu(HMENU m, int depth) {
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
        UINT state = GetMenuState(m, (UINT)i, MF_BYPOSITION);
        std::string pad((size_t)depth * 2, ' ');
        if (state & MF_SEPARATOR) {
            printf("%s--\n", pad.c_str());
            continue;
        }
        std::string text = tool_user_text(item_text(m, i).c_str());
        if (HMENU sub = GetSubMenu(m, i)) {
            printf("%s%s>\n", pad.c_str(), text.c_str());
            print_menu(sub, depth + 1);
            continue;
        }
        printf("%s%s\t%u%s%s\n", pad.c_str(), text.c_str(), GetMenuItemID(m, i),
               (state & MF_CHECKED) ? " [x]" : "", (state & MF_GRAYED) ? " [-]" : "");
    }
}

// Finds the item of a path of texts separated by '>': its command, 0 when there is none.
UINT find_item(HMENU m, const std::string& path, bool* greyed) {
    size_t gt = path.find('>');
    std::string head = path.substr(0, gt);
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
        UINT state = GetMenuState(m, (UINT)i, MF_BYPOSITION);
        if ((state & MF_SEPARATOR) || tool_user_text(item_text(m, i).c_str()) != head) continue;
        HMENU sub = GetSubMenu(m, i);
        if (gt == std::string::npos) {
            if (sub) continue;
            *greyed = (state & (MF_GRAYED | MF_DISABLED)) != 0;
            return GetMenuItemID(m, i);
        }
        if (sub) return find_item(sub, path.substr(gt + 1), greyed);
    }
    return 0;
}

HMENU popup_of(HWND view) {
    VWDISPLAYINFO di;
    memset(&di, 0, sizeof di);
    di.size = sizeof di;
    SendMessage(view, VWM_GETDISPLAYINFO, 0, (LPARAM)&di);
    return di.popup;
}

} // namespace

bool kvxmenu_valued(const std::string& option) {
    return option == "--menu-command" || option == "--dialog" || option == "--dialog-do";
}

int kvxmenu_parse(const std::string& option, const std::string& value, KvxMenuOptions* o) {
    if (option == "--menu") {
        o->menu = true;
    } else if (option == "--menu-command") {
        if (value.empty()) return tool_bad_usage("kvxview", "--menu-command needs a path");
        o->command = value;
    } else if (option == "--dialog") {
        if (!route_of(value)) return tool_bad_usage("kvxview", "--dialog " + value + ": unknown");
        o->dialog = value;
    } else if (option == "--dialog-do") {
        Step s;
        if (!parse_step(value, &s))
            return tool_bad_usage("kvxview", "--dialog-do " + value + ": unknown step");
        o->actions.push_back(value);
    } else {
        return -1;
    }
    return 0;
}

bool kvxmenu_wanted(const KvxMenuOptions& o) {
    return o.menu || !o.command.empty() || !o.dialog.empty();
}

int kvxmenu_run(HWND view, const KvxMenuOptions& o, const std::string& png, bool* pictured) {
    *pictured = false;
    std::vector<Step> steps;
    for (const std::string& a : o.actions) {
        Step s;
        parse_step(a, &s);
        steps.push_back(s);
    }
    HMENU popup = popup_of(view);
    DialogRun run;
    if (!o.command.empty()) {
        bool greyed = false;
        UINT id = popup ? find_item(popup, o.command, &greyed) : 0;
        if (!id) {
            fprintf(stderr, "kvxview: the popup menu has no item %s\n", o.command.c_str());
            return 2;
        }
        if (greyed) {
            fprintf(stderr, "kvxview: the menu item %s is greyed\n", o.command.c_str());
            return 5;
        }
        // A command that opens a dialog gets it pictured and stepped like --dialog.
        DialogRoute any = {"", 0, 0, {}};
        queue_scripts(any, 0, steps, png, &run);
        SendMessage(view, WM_COMMAND, id, 0);
        kvxhost_pump();
        *pictured = run.pictured;
        if (run.status) return run.status;
    }
    if (!o.dialog.empty()) {
        const DialogRoute* r = route_of(o.dialog);
        queue_scripts(*r, 0, steps, png, &run);
        LRESULT answer = SendMessage(view, r->msg, r->keys, r->request);
        kvxhost_pump();
        *pictured = run.pictured;
        if (run.status) return run.status;
        if (!run.pictured) {
            fprintf(stderr, "kvxview: the view window answered %ld and showed no dialog\n",
                    (long)answer);
            return 5;
        }
    }
    // The menu as it is after the command or dialog.
    if (o.menu) {
        popup = popup_of(view);
        if (!popup) {
            fprintf(stderr, "kvxview: this view has no popup menu\n");
            return 4;
        }
        print_menu(popup, 0);
    }
    return 0;
}

namespace {
const char k_lent_device[] = "W16 Page Printer";
} // namespace

KvxLentPrinter::KvxLentPrinter(const KvxMenuOptions& o) {
    if (o.dialog.compare(0, 5, "print") != 0) return;
    char have[128] = "";
    GetProfileString("windows", "device", "", have, sizeof have);
    if (have[0]) return;
    std::string port = std::string(W16_PRINTER_DRIVER) + ",C:\\KVXPAGE.PDF";
    WriteProfileString("windows", "device", (std::string(k_lent_device) + "," + port).c_str());
    WriteProfileString("devices", k_lent_device, port.c_str());
    lent = true;
}

KvxLentPrinter::~KvxLentPrinter() {
    if (!lent) return;
    WriteProfileString("windows", "device", nullptr);
    WriteProfileString("devices", k_lent_device, nullptr);
}
