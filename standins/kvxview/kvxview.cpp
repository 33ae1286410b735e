// kvxview: a command-line host of the view window, in place of the product's main program. It
// starts a w16 session with a screen that holds the window, makes a top-level window with a view
// window child, has it view a host file (handed over as an I/O object, so any host name works),
// runs idle until the file is read, and then saves the view as PNG, prints the file and display
// information, or both. When the view window shows an error screen the localized text goes to
// standard error and the exit status is 3.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <unistd.h>
#include <w16/w16.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/screen.h>
#include <w16/impl/testapi.h>
#include <kvview.h>
#include "kvhostio.h"
#include "kvxhost.h"
#include "toolcli.h"

namespace {

// Session time the file may take to be read ahead: far beyond any file's need, so that only a
// read-ahead that never ends reaches it.
constexpr DWORD k_read_bound_ms = 600000;

// The largest window side: the session's screen is made as large as the window, and a screen of
// 4096 x 4096 holds 64 MB of pixels.
constexpr long k_most_pixels = 4096;

struct Options {
    std::string file;
    std::string png;
    bool info = false;
    int type = 0;
    int section = 0;
    int width = 640;
    int height = 480;
    std::vector<std::string> keys;
    std::vector<std::pair<DWORD, DWORD>> options; // option id and value, set before viewing
    std::vector<DWORD> zooms;                     // drawing zoom commands, given after reading
};

// The drawing size modes of --fit and the zoom commands of --zoom, by name.
struct NamedValue {
    const char* name;
    DWORD value;
};
const NamedValue k_fits[] = {
    {"original", 1}, {"window", 2}, {"height", 3}, {"width", 4}, {"stretch", 5}};
const NamedValue k_zooms[] = {{"in", 1}, {"out", 2}, {"reset", 4}};

bool named_value(const NamedValue* table, size_t n, const std::string& v, DWORD* out) {
    for (size_t i = 0; i < n; ++i)
        if (v == table[i].name) {
            *out = table[i].value;
            return true;
        }
    return false;
}

const char k_usage[] =
    "usage: kvxview [options] FILE\n"
    "Views FILE in a view window of the Lumivex viewer and shows the result.\n"
    "  --png OUT       save the view window as a PNG image\n"
    "  --info          print the file information, the display information and the sections\n"
    "  --type ID       view the file as file-type id ID, 1 to 32767 (4001 gives the hex view)\n"
    "  --section N     show section N of the file (0 is the first)\n"
    "  --size WxH      size of the view window in pixels (default 640x480, at most 4096x4096)\n"
    "  --key NAME      press a key in the view before saving (repeatable): PageDown, PageUp,\n"
    "                  Home, End, Up, Down, Left, Right, Tab, with Ctrl+ or Shift+ before it\n"
    "  --fit MODE      drawings: original, window, height, width or stretch\n"
    "  --zoom CMD      drawings: in, out or reset, after the file is read (repeatable)\n"
    "  --option ID=V   set view option ID (10100 to 10999) to the number V before viewing\n"
    "                  (repeatable)\n"
    "  --help          show this text\n"
    "Exit status: 0 viewed, 2 bad arguments, 3 the view window showed an error, 1 other failure.\n";

struct KeyName {
    const char* name;
    UINT vk;
};
const KeyName k_keys[] = {{"PageDown", VK_NEXT}, {"PageUp", VK_PRIOR}, {"Home", VK_HOME},
                          {"End", VK_END},       {"Up", VK_UP},        {"Down", VK_DOWN},
                          {"Left", VK_LEFT},     {"Right", VK_RIGHT},  {"Tab", VK_TAB}};

// The virtual key of a key name with its Ctrl+ and Shift+ prefixes, the held keys in *held; 0 for
// an unknown name.
UINT key_of(const std::string& spec, std::vector<UINT>* held) {
    std::string name = spec;
    for (;;) {
        if (name.rfind("Ctrl+", 0) == 0) {
            held->push_back(VK_CONTROL);
            name = name.substr(5);
        } else if (name.rfind("Shift+", 0) == 0) {
            held->push_back(VK_SHIFT);
            name = name.substr(6);
        } else {
            break;
        }
    }
    for (const KeyName& k : k_keys)
        if (name == k.name) return k.vk;
    return 0;
}

// Reads WxH with both sides from 1 to the largest side.
bool parse_size(const std::string& v, Options* o) {
    size_t x = v.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !tool_number(v.substr(0, x).c_str(), 1, k_most_pixels, &w) ||
        !tool_number(v.substr(x + 1).c_str(), 1, k_most_pixels, &h))
        return false;
    o->width = (int)w;
    o->height = (int)h;
    return true;
}

// Parses the command line; answers 0, or the exit status after naming what is wrong (2) or
// for the help (0, with *help set).
int parse(int argc, char** argv, Options* o, bool* help) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool valued =
            a == "--png" || a == "--type" || a == "--section" || a == "--size" || a == "--key" ||
            a == "--fit" || a == "--zoom" || a == "--option";
        std::string v = valued && i + 1 < argc ? argv[++i] : "";
        // What an option with a bad value says: what it needs, and what it got.
        auto bad = [&](const std::string& needs) {
            return tool_bad_usage("kvxview",
                                  a + " needs " + needs + (v.empty() ? "" : ", not '" + v + "'"));
        };
        long n = 0;
        std::vector<UINT> held;
        if (a == "--help" || a == "-h") {
            *help = true;
            return 0;
        } else if (a == "--info") {
            o->info = true;
        } else if (a == "--png") {
            if (v.empty()) return bad("a file name");
            o->png = v;
        } else if (a == "--type") {
            if (!tool_number(v.c_str(), 1, 0x7FFF, &n))
                return bad("a file-type id from 1 to 32767");
            o->type = (int)n;
        } else if (a == "--section") {
            if (!tool_number(v.c_str(), 0, 0xFFFF, &n)) return bad("a section number from 0");
            o->section = (int)n;
        } else if (a == "--size") {
            if (!parse_size(v, o))
                return bad("WxH, each side 1 to " + std::to_string(k_most_pixels));
        } else if (a == "--key") {
            if (!key_of(v, &held)) return bad("a key name (see --help)");
            o->keys.push_back(v);
        } else if (a == "--fit") {
            DWORD mode = 0;
            if (!named_value(k_fits, std::size(k_fits), v, &mode))
                return bad("original, window, height, width or stretch");
            o->options.push_back({VWOPT_DRWSIZEMODE, mode});
        } else if (a == "--zoom") {
            DWORD cmd = 0;
            if (!named_value(k_zooms, std::size(k_zooms), v, &cmd)) return bad("in, out or reset");
            o->zooms.push_back(cmd);
        } else if (a == "--option") {
            size_t eq = v.find('=');
            long id = 0, value = 0;
            if (eq == std::string::npos || !tool_number(v.substr(0, eq).c_str(), 10100, 10999, &id) ||
                !tool_number(v.substr(eq + 1).c_str(), 0, 0x7FFFFFFF, &value))
                return bad("ID=VALUE, ID from 10100 to 10999 and VALUE a number from 0");
            o->options.push_back({(DWORD)id, (DWORD)value});
        } else if (a.size() > 1 && a[0] == '-') {
            return tool_bad_usage("kvxview", "unknown option " + a);
        } else if (!o->file.empty()) {
            return tool_bad_usage("kvxview", "one file only");
        } else {
            o->file = a;
        }
    }
    return o->file.empty() ? tool_bad_usage("kvxview", "no file given") : 0;
}

// Presses one named key (known to be valid), with Ctrl+ and Shift+ held as given.
void press(const std::string& spec) {
    std::vector<UINT> held;
    UINT vk = key_of(spec, &held);
    for (UINT h : held) w16_test_key(h, TRUE);
    w16_test_key(vk, TRUE);
    w16_test_key(vk, FALSE);
    for (auto it = held.rbegin(); it != held.rend(); ++it) w16_test_key(*it, FALSE);
    kvxhost_pump();
}

const char* display_type_name(DWORD t) {
    static const char* k_names[] = {"?",        "none", "other",  "document", "spreadsheet",
                                    "database", "hex",  "bitmap", "archive",  "drawing"};
    return t < 10 ? k_names[t] : "?";
}

// Prints the file information and display information records, their names as UTF-8.
void print_info(HWND view) {
    VWFILEINFO fi;
    memset(&fi, 0, sizeof fi);
    fi.size = sizeof fi;
    LRESULT r = SendMessage(view, VWM_GETFILEINFO, 0, (LPARAM)&fi);
    printf("File information%s\n", r == VWMERR_NOFILE ? " (no file open)" : "");
    printf("  display name:   %s\n", tool_user_text(fi.name).c_str());
    printf("  file-type id:   %u\n", (unsigned)fi.type_id);
    printf("  file-type name: %s\n", tool_user_text(fi.type_name).c_str());
    printf("  full path:      %s\n", tool_user_text(fi.path).c_str());
    VWDISPLAYINFO di;
    memset(&di, 0, sizeof di);
    di.size = sizeof di;
    SendMessage(view, VWM_GETDISPLAYINFO, 0, (LPARAM)&di);
    printf("Display information\n");
    printf("  engine kind:    %s\n", tool_user_text(di.kind_name).c_str());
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
               tool_user_text(s.name).c_str(), i == d.current ? " (shown)" : "");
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

// Makes the session's screen at least as large as the window, keeping a larger screen that the
// W16_SCREEN setting asks for. Called before the session starts, which reads the setting.
void fit_screen(const Options& o) {
    int w = 1024, h = 768;
    const char* set = getenv("W16_SCREEN");
    if (set) sscanf(set, "%dx%d", &w, &h);
    std::string size =
        std::to_string(std::max(w, o.width)) + "x" + std::to_string(std::max(h, o.height));
    setenv("W16_SCREEN", size.c_str(), 1);
}

// Shows the section asked for; false (with the reason told) when the file has no such section.
bool show_section(KvxHost* host, int section) {
    if (section == 0) return true;
    WORD have = kvxhost_doc(host).sections;
    if (section >= have) {
        tool_bad_usage("kvxview", "--section " + std::to_string(section) + ": the file has " +
                                      (have ? std::to_string(have) : "no") + " section" +
                                      (have == 1 ? "" : "s"));
        return false;
    }
    for (int i = 0; i < section; ++i) press("Ctrl+PageDown");
    return true;
}

// Sets a view option of this window only (the shared defaults, which later runs read, stay as
// they are); false when the view window does not know it.
bool set_option(KvxHost* host, DWORD id, DWORD value) {
    VWOPTIONREC rec = {sizeof rec, 0, VWOPTID((WORD)id), VWOPTREC_WINDOW, &value};
    return SendMessage(host->view, VWM_SETOPTION, 0, (LPARAM)&rec) == 0;
}

// Views the file and does what the options ask; answers the exit status.
int run(const Options& o) {
    if (w16_screen_width() < o.width || w16_screen_height() < o.height) {
        fprintf(stderr, "kvxview: no screen of %dx%d could be made\n", o.width, o.height);
        return 1;
    }
    std::string why;
    IOOBJ io = kvhostio_new(o.file.c_str(), &why);
    if (!io) {
        fprintf(stderr, "kvxview: %s: %s\n", o.file.c_str(), why.c_str());
        return 1;
    }
    KvxHost host;
    if (!kvxhost_load(&host, w16_self_instance(), w16_host_to_dos(own_dir()), &why) ||
        !kvxhost_create(&host, o.width, o.height)) {
        fprintf(stderr, "kvxview: %s\n",
                host.library ? "cannot create the view window" : why.c_str());
        io->Close(io);
        kvxhost_unload(&host);
        return 1;
    }
    // Options of the command line hold for this run: the window does not hand them on to the
    // shared defaults when it closes.
    if (!o.options.empty() || !o.zooms.empty())
        set_option(&host, VWOPT_VIEWFLAGS, VWVIEW_KEEPOPTIONS);
    for (auto [id, value] : o.options)
        if (!set_option(&host, id, value)) {
            tool_bad_usage("kvxview", "--option " + std::to_string(id) + ": no such view option");
            io->Close(io);
            kvxhost_destroy(&host);
            kvxhost_unload(&host);
            return 2;
        }
    bool open = false;
    LRESULT r = kvxhost_view_object(&host, io, (WORD)o.type, &open);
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
        if (!show_section(&host, o.section)) {
            kvxhost_destroy(&host);
            kvxhost_unload(&host);
            return 2;
        }
        // A zoom command is followed when its option changes: each goes through 0 first.
        for (DWORD z : o.zooms) {
            set_option(&host, VWOPT_DRWZOOM, 0);
            set_option(&host, VWOPT_DRWZOOM, z);
            kvxhost_pump();
        }
        for (const std::string& k : o.keys) press(k);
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
    if (int bad = parse(argc, argv, &o, &help)) return bad;
    if (help) {
        fputs(k_usage, stdout);
        return 0;
    }
    fit_screen(o);
    if (w16_session_begin(nullptr) != 0) {
        fprintf(stderr, "kvxview: cannot start a w16 session\n");
        return 1;
    }
    int status = run(o);
    fflush(stdout);
    w16_session_end();
    return status;
}
