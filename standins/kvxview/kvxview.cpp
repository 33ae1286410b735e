// kvxview: a command-line host of the view window, in place of the product's main program. It
// starts a w16 session, makes a top-level window with a view window child, has it view a file,
// runs idle until the file is read, and then saves the view as PNG, prints the file and display
// information, or both. When the view window shows an error screen the localized text goes to
// standard error and the exit status is 3.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>
#include <w16/w16.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/testapi.h>
#include <kvview.h>
#include "kvxhost.h"

namespace {

// Session time the file may take to be read ahead: far beyond any file's need, so that only a
// read-ahead that never ends reaches it.
constexpr DWORD k_read_bound_ms = 600000;

struct Options {
    std::string file;
    std::string png;
    bool info = false;
    int type = 0;
    int section = 0;
    int width = 640;
    int height = 480;
    std::vector<std::string> keys;
};

const char k_usage[] =
    "usage: kvxview [options] FILE\n"
    "Views FILE in a view window of the Lumivex viewer and shows the result.\n"
    "  --png OUT       save the view window as a PNG image\n"
    "  --info          print the file information, the display information and the sections\n"
    "  --type ID       view the file as file-type id ID (4001 gives the hex view)\n"
    "  --section N     show section N of the file\n"
    "  --size WxH      size of the view window in pixels (default 640x480)\n"
    "  --key NAME      press a key in the view before saving (repeatable): PageDown, PageUp,\n"
    "                  Home, End, Up, Down, Left, Right, Tab, with Ctrl+ or Shift+ before it\n"
    "  --help          show this text\n"
    "Exit status: 0 viewed, 2 bad arguments, 3 the view window showed an error, 1 other failure.\n";

struct KeyName {
    const char* name;
    UINT vk;
};
const KeyName k_keys[] = {{"PageDown", VK_NEXT}, {"PageUp", VK_PRIOR}, {"Home", VK_HOME},
                          {"End", VK_END},       {"Up", VK_UP},        {"Down", VK_DOWN},
                          {"Left", VK_LEFT},     {"Right", VK_RIGHT},  {"Tab", VK_TAB}};

// Parses the command line; answers false (with a message) for a bad one.
bool parse(int argc, char** argv, Options* o, bool* help) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            *help = true;
            return true;
        } else if (a == "--png") {
            if (!value(&o->png)) return false;
        } else if (a == "--info") {
            o->info = true;
        } else if (a == "--type") {
            if (!value(&v)) return false;
            o->type = atoi(v.c_str());
            if (o->type <= 0 || o->type > 0x7FFF) return false;
        } else if (a == "--section") {
            if (!value(&v)) return false;
            o->section = atoi(v.c_str());
        } else if (a == "--size") {
            if (!value(&v) || sscanf(v.c_str(), "%dx%d", &o->width, &o->height) != 2 ||
                o->width < 1 || o->height < 1 || o->width > 4096 || o->height > 4096)
                return false;
        } else if (a == "--key") {
            if (!value(&v)) return false;
            o->keys.push_back(v);
        } else if (!a.empty() && a[0] == '-') {
            return false;
        } else if (o->file.empty()) {
            o->file = a;
        } else {
            return false;
        }
    }
    return !o->file.empty();
}

// Presses one named key, with Ctrl+ and Shift+ held as given; false for an unknown name.
bool press(const std::string& spec) {
    std::string name = spec;
    std::vector<UINT> held;
    for (;;) {
        if (name.rfind("Ctrl+", 0) == 0) {
            held.push_back(VK_CONTROL);
            name = name.substr(5);
        } else if (name.rfind("Shift+", 0) == 0) {
            held.push_back(VK_SHIFT);
            name = name.substr(6);
        } else {
            break;
        }
    }
    UINT vk = 0;
    for (const KeyName& k : k_keys)
        if (name == k.name) vk = k.vk;
    if (!vk) return false;
    for (UINT h : held) w16_test_key(h, TRUE);
    w16_test_key(vk, TRUE);
    w16_test_key(vk, FALSE);
    for (auto it = held.rbegin(); it != held.rend(); ++it) w16_test_key(*it, FALSE);
    kvxhost_pump();
    return true;
}

const char* display_type_name(DWORD t) {
    static const char* k_names[] = {"?",        "none", "other",  "document", "spreadsheet",
                                    "database", "hex",  "bitmap", "archive",  "drawing"};
    return t < 10 ? k_names[t] : "?";
}

// Prints the file information and display information records.
void print_info(HWND view) {
    VWFILEINFO fi;
    memset(&fi, 0, sizeof fi);
    fi.size = sizeof fi;
    LRESULT r = SendMessage(view, VWM_GETFILEINFO, 0, (LPARAM)&fi);
    printf("File information%s\n", r == VWMERR_NOFILE ? " (no file open)" : "");
    printf("  display name:   %s\n", fi.name);
    printf("  file-type id:   %u\n", (unsigned)fi.type_id);
    printf("  file-type name: %s\n", fi.type_name);
    printf("  full path:      %s\n", fi.path);
    VWDISPLAYINFO di;
    memset(&di, 0, sizeof di);
    di.size = sizeof di;
    SendMessage(view, VWM_GETDISPLAYINFO, 0, (LPARAM)&di);
    printf("Display information\n");
    printf("  engine kind:    %s\n", di.kind_name);
    printf("  display type:   %u (%s)\n", (unsigned)di.display_type,
           display_type_name(di.display_type));
    printf("  capabilities:   %u%s%s\n", (unsigned)di.caps, (di.caps & 1) ? " copy" : "",
           (di.caps & 2) ? " print" : "");
    printf("  popup menu:     %s\n", di.popup ? "yes" : "no");
}

// Prints the sections of a filtered file as the view window found them.
void print_sections(KvxHost* h) {
    VWTOOLDOC d = kvxhost_doc(h);
    if (!h->section_info || !h->doc_info) return;
    if (d.sections == 0) {
        printf("Sections: none (the file is not shown through a filter)\n");
        return;
    }
    printf("Sections: %u%s\n", (unsigned)d.sections, d.read_done ? "" : " so far");
    for (WORD i = 0; i < d.sections; ++i) {
        VWTOOLSECTION s;
        memset(&s, 0, sizeof s);
        if (!h->section_info(h->view, i, &s)) continue;
        printf("  %u: type %u, %u chunk%s%s, \"%s\"%s\n", (unsigned)i, (unsigned)s.type,
               (unsigned)s.chunks, s.chunks == 1 ? "" : "s", (s.flags & 1) ? "" : " (incomplete)",
               s.name, i == d.current ? " (shown)" : "");
    }
}

// The directory of this program, where the viewer's libraries lie.
std::string own_dir() {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return ".";
    exe[n] = 0;
    std::string s = exe;
    return s.substr(0, s.rfind('/'));
}

// Views the file and does what the options ask; answers the exit status.
int run(const Options& o) {
    char resolved[PATH_MAX];
    if (!realpath(o.file.c_str(), resolved)) {
        fprintf(stderr, "kvxview: %s: no such file\n", o.file.c_str());
        return 1;
    }
    KvxHost host;
    std::string why;
    if (!kvxhost_load(&host, w16_self_instance(), w16_host_to_dos(own_dir()), &why)) {
        fprintf(stderr, "kvxview: %s\n", why.c_str());
        return 1;
    }
    if (!kvxhost_create(&host, o.width, o.height)) {
        fprintf(stderr, "kvxview: cannot create the view window\n");
        kvxhost_unload(&host);
        return 1;
    }
    bool open = false;
    LRESULT r = kvxhost_view(&host, w16_host_to_dos(resolved), (WORD)o.type, &open);
    int status = 0;
    if (r != 0 || !open) {
        fprintf(stderr, "%s\n", kvxhost_result_text(r).c_str());
        status = 3;
    }
    if (status == 0) {
        if (!kvxhost_read_ahead(&host, k_read_bound_ms)) {
            fprintf(stderr, "kvxview: the file was not read to its end in %u seconds\n",
                    (unsigned)(k_read_bound_ms / 1000));
            status = 1;
        }
        SetFocus(host.view);
        kvxhost_pump();
        for (int i = 0; i < o.section; ++i) press("Ctrl+PageDown");
        for (const std::string& k : o.keys)
            if (!press(k)) {
                fprintf(stderr, "kvxview: unknown key %s\n", k.c_str());
                status = 2;
            }
    }
    // The error screen may come after the open: a filter that fails while the file is read.
    std::string screen = status == 0 ? kvxhost_screen(&host) : std::string();
    if (!screen.empty()) {
        fprintf(stderr, "%s\n", screen.c_str());
        status = 3;
    }
    if (!o.png.empty() && kvxhost_save_png(&host, o.png) != 0) {
        fprintf(stderr, "kvxview: cannot write %s\n", o.png.c_str());
        if (status == 0) status = 1;
    }
    if (o.info) {
        print_info(host.view);
        print_sections(&host);
    }
    kvxhost_destroy(&host);
    kvxhost_unload(&host);
    return status;
}

} // namespace

W16_MODULE_DEF = {"KVXVIEW", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0};

int main(int argc, char** argv) {
    Options o;
    bool help = false;
    if (!parse(argc, argv, &o, &help)) {
        fprintf(stderr, "%s", k_usage);
        return 2;
    }
    if (help) {
        printf("%s", k_usage);
        return 0;
    }
    if (w16_session_begin(nullptr) != 0) {
        fprintf(stderr, "kvxview: cannot start a w16 session\n");
        return 1;
    }
    int status = run(o);
    fflush(stdout);
    w16_session_end();
    return status;
}
