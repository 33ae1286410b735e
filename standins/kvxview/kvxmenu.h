// kvxview's menu and dialog options: the view's popup menu printed (--menu) or one of its
// commands chosen by path (--menu-command), and a dialog of the view window opened as a user
// opens it (--dialog), its picture saved when it first waits for input, then scripted steps
// (--dialog-do) run on it in order.
#pragma once

#include <string>
#include <vector>
#include <w16/w16.h>

struct KvxMenuOptions {
    bool menu = false;
    std::string command;              // "Options>Display..."
    std::string dialog;               // one of the names of the usage text
    std::vector<std::string> actions; // check:ID, uncheck:ID, text:ID=TEXT, select:ID=ITEM, press:ID
};

extern const char kvxmenu_usage[];
// Whether the option takes a value.
bool kvxmenu_valued(const std::string& option);
// Takes an option with its value: -1 not this one, 0 taken, 2 a bad value (said).
int kvxmenu_parse(const std::string& option, const std::string& value, KvxMenuOptions* o);
bool kvxmenu_wanted(const KvxMenuOptions& o);
// Runs what was asked on the view window; the picture of a dialog that was opened goes to png
// (*pictured set).
// Answers the exit status: 0 done, 1 the picture not written, 2 an unknown item or control,
// 4 no menu for this view, 5 refused (a greyed item, a disabled control, or the view window's
// answer, said on standard error).
int kvxmenu_run(HWND view, const KvxMenuOptions& o, const std::string& png, bool* pictured);

// The print dialogs run only for a known printer: while it lives, a session whose WIN.INI names
// no default printer has w16's page printer as its default, taken away again at the end.
struct KvxLentPrinter {
    explicit KvxLentPrinter(const KvxMenuOptions& o);
    ~KvxLentPrinter();
    bool lent = false;
};
