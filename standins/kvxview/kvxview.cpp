// kvxview: a command-line host of the view window, in place of the product's main program. It
// starts a w16 session with a screen that holds the window, makes a top-level window with a view
// window child, has it view a host file (handed over as an I/O object, so any host name works),
// runs idle until the file is read, and then writes its text, finds or selects text, presses
// keys, saves the view as PNG and prints the file and display information, as asked. When the
// view window shows an error screen the localized text goes to standard error and the exit
// status is 3.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>
#include <w16/w16.h>
#include <w16/dos.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/screen.h>
#include <w16/impl/testapi.h>
#include <kvchunk.h>
#include <kvview.h>
#include "kvhostio.h"
#include "kvxcopy.h"
#include "kvxhost.h"
#include "kvxmenu.h"
#include "kvxprint.h"
#include "kvxsearch.h"
#include "toolcli.h"

namespace {

// Real time the file may take to be read as far as the options need: far beyond any file's need
// (the largest section is read ahead in seconds), so that only a read-ahead that never ends
// reaches it.
constexpr DWORD k_read_bound_ms = 600000;
// Session time read ahead before a picture of the first screen, as the viewer has a second after
// the file is opened (a dozen idle steps): a file's second section, found by then, has its tab.
constexpr DWORD k_first_screen_ms = 1000;

// The largest window side: the session's screen is made as large as the window, and a screen of
// 4096 x 4096 holds 64 MB of pixels.
constexpr long k_most_pixels = 4096;

// The temporary file of a member viewed with --member, deleted when kvxview ends.
std::string g_member_file;

struct Options {
    std::string file;
    std::string png;
    bool info = false;
    int type = 0;
    int section = 0;
    int width = 640;
    int height = 480;
    std::vector<std::string> keys;
    KvxCopyOptions out;
    std::string print;
    int page = 0;
    int from = 0, to = 0;
    int dpi = 96;
    // Options sent to the view window after the file is read and before the keys are pressed, in
    // the order given: the size mode and the turn of --fit and --rotate, each --zoom, each
    // --option. --fit and --zoom are held as the bitmap options and sent as the drawing ones when
    // the file is shown as a drawing.
    std::vector<std::pair<DWORD, DWORD>> settings;
    bool text = false;
    std::string find;
    bool match_case = false, backward = false, find_all = false;
    std::string select;
    long member = 0;  // member to view, from 1
    long extract = 0; // member to save, from 1; -1 for all
    std::string extract_to;
    bool overwrite = false;
    bool first_screen = false; // save once the shown section is read, without the read-ahead
    KvxMenuOptions menus;
};

const char k_usage[] =
    "usage: kvxview [options] FILE\n"
    "Views FILE in a view window of the Lumivex viewer and shows the result.\n"
    "  --png OUT       save the view window as a PNG image\n"
    "  --first-screen  read only the shown section before saving, not a second of read-ahead\n"
    "  --info          print the file information, the display information and the sections\n"
    "  --type ID       view the file as file-type id ID, 1 to 32767 (4001 gives the hex view)\n"
    "  --section N     show section N of the file (0 is the first)\n"
    "  --size WxH      size of the view window in pixels (default 640x480, at most 4096x4096)\n"
    "  --key NAME      press a key in the view before saving (repeatable): PageDown, PageUp,\n"
    "                  Home, End, Up, Down, Left, Right, Tab, with Ctrl+ or Shift+ before it\n"
    "  --fit MODE      fit a picture or drawing: original, window, height or width, and for\n"
    "                  drawings stretch\n"
    "  --rotate N      turn a picture by N degrees: 90, 180 or 270\n"
    "  --zoom STEP     zoom a picture or drawing (repeatable): in, out or reset\n"
    "  --option ID=N   set option ID (category 5) of this view window to the number N after the\n"
    "                  open (repeatable), e.g. 10902=2 sorts an archive's members by name\n"
    "  --text          write the file's whole text to standard output as UTF-8\n"
    "  --find TEXT     find TEXT (any case unless --match-case): a line POSITION<tab>LINE for\n"
    "                  the first hit (--find-all: every hit), POSITION its character index in\n"
    "                  the --text output; --backward finds from the end. The hit stays selected\n"
    "  --select SPEC   select 'all' or the characters from A up to B ('A-B', as in --text)\n"
    "  --member N      view the N-th member of an archive as listed (from 1; past the last,\n"
    "                  the last) in its place\n"
    "  --extract N|all save the N-th member of an archive as listed (from 1), or all of them\n"
    "  --to DIR        the directory --extract saves into (made when missing)\n"
    "  --overwrite     answer Yes when --extract asks to overwrite a file (else No)\n"
    "  --help          show this text\n"
    "Exit status: 0 done, 1 other failure, 2 bad arguments, 3 the view window showed an error,\n"
    "4 nothing found (no text, no hit, nothing to copy, no such page) or --info found a section\n"
    "cut at the most chunks a section holds, 5 the view window refused (its answer on stderr).\n";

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

// A word of a list, as its value; false when the word is not in it.
struct NamedValue {
    const char* name;
    DWORD value;
};
template <size_t N> bool named_value(const NamedValue (&list)[N], const std::string& v, DWORD* out) {
    for (const NamedValue& e : list)
        if (v == e.name) {
            *out = e.value;
            return true;
        }
    return false;
}

// The values of --fit (the size modes; stretch for drawings), --rotate and --zoom (the zoom
// commands).
const NamedValue k_fits[] = {
    {"original", 1}, {"window", 2}, {"height", 3}, {"width", 4}, {"stretch", 5}};
const NamedValue k_turns[] = {{"90", 90}, {"180", 180}, {"270", 270}};
const NamedValue k_zooms[] = {{"in", 1}, {"out", 2}, {"reset", 4}};

// Reads ID=N: an option id from 1 and a number that fits 32 bits.
bool parse_option(const std::string& v, std::pair<DWORD, DWORD>* out) {
    size_t eq = v.find('=');
    long id = 0, n = 0;
    if (eq == std::string::npos || !tool_number(v.substr(0, eq).c_str(), 1, LONG_MAX, &id) ||
        !tool_number(v.substr(eq + 1).c_str(), 0, 0xFFFFFFFFL, &n))
        return false;
    *out = {(DWORD)id, (DWORD)n};
    return true;
}

// Parses the command line; answers 0, or the exit status after naming what is wrong (2) or
// for the help (0, with *help set).
int parse(int argc, char** argv, Options* o, bool* help) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool valued = a == "--png" || a == "--type" || a == "--section" || a == "--size" ||
                      a == "--key" || a == "--print" || a == "--page" || a == "--dpi" ||
                      a == "--pages" || a == "--fit" || a == "--rotate" || a == "--zoom" ||
                      a == "--option" || a == "--find" || a == "--select" || a == "--extract" ||
                      a == "--to" || a == "--member" || kvxcopy_valued(a) ||
                      kvxmenu_valued(a);
        std::string v = valued && i + 1 < argc ? argv[++i] : "";
        // What an option with a bad value says: what it needs, and what it got.
        auto bad = [&](const std::string& needs) {
            return tool_bad_usage("kvxview",
                                  a + " needs " + needs + (v.empty() ? "" : ", not '" + v + "'"));
        };
        long n = 0;
        DWORD named = 0;
        std::pair<DWORD, DWORD> setting;
        std::vector<UINT> held;
        if (int taken = kvxcopy_parse(a, v, &o->out); taken >= 0) {
            if (taken) return taken;
        } else if (int printed = kvxprint_parse(a, v, &o->print); printed >= 0) {
            if (printed) return printed;
        } else if (int m = kvxmenu_parse(a, v, &o->menus); m >= 0) {
            if (m) return m;
        } else if (a == "--pages") {
            if (int bad_pages = kvxprint_pages(v, &o->from, &o->to)) return bad_pages;
        } else if (a == "--page") {
            if (!tool_number(v.c_str(), 1, 0xFFFF, &n)) return bad("a page number from 1");
            o->page = (int)n;
        } else if (a == "--dpi") {
            if (!tool_number(v.c_str(), 24, 600, &n)) return bad("a resolution from 24 to 600");
            o->dpi = (int)n;
        } else if (a == "--extract") {
            if (v == "all")
                o->extract = -1;
            else if (!tool_number(v.c_str(), 1, 0x7FFF, &n))
                return bad("a member from 1 to 32767, or all");
            else
                o->extract = n;
        } else if (a == "--member") {
            if (!tool_number(v.c_str(), 1, 0x7FFF, &n)) return bad("a member from 1 to 32767");
            o->member = n;
        } else if (a == "--to") {
            if (v.empty()) return bad("a directory");
            o->extract_to = v;
        } else if (a == "--overwrite") {
            o->overwrite = true;
        } else if (a == "--help" || a == "-h") {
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
            if (!named_value(k_fits, v, &named))
                return bad("original, window, height, width or stretch");
            o->settings.push_back({VWOPT_BMPSIZEMODE, named});
        } else if (a == "--rotate") {
            if (!named_value(k_turns, v, &named)) return bad("90, 180 or 270");
            o->settings.push_back({VWOPT_BMPROTATION, named});
        } else if (a == "--zoom") {
            if (!named_value(k_zooms, v, &named)) return bad("in, out or reset");
            o->settings.push_back({VWOPT_BMPZOOM, named});
        } else if (a == "--option") {
            if (!parse_option(v, &setting)) return bad("ID=N, both numbers");
            o->settings.push_back(setting);
        } else if (a == "--first-screen") {
            o->first_screen = true;
        } else if (a == "--text") {
            o->text = true;
        } else if (a == "--find") {
            std::string ansi;
            if (v.empty() || !w16_utf8_to_ansi(v, &ansi) || ansi.size() > 80)
                return bad("a text of 1 to 80 characters of the Windows ANSI set");
            o->find = v;
        } else if (a == "--match-case") {
            o->match_case = true;
        } else if (a == "--backward") {
            o->backward = true;
        } else if (a == "--find-all") {
            o->find_all = true;
        } else if (a == "--select") {
            if (!kvxsearch_select_ok(v)) return bad("'all' or A-B with A not above B");
            o->select = v;
        } else if (a.size() > 1 && a[0] == '-') {
            return tool_bad_usage("kvxview", "unknown option " + a);
        } else if (!o->file.empty()) {
            return tool_bad_usage("kvxview", "one file only");
        } else {
            o->file = a;
        }
    }
    if (o->page && o->png.empty()) return tool_bad_usage("kvxview", "--page needs --png OUT");
    if ((o->match_case || o->backward || o->find_all) && o->find.empty())
        return tool_bad_usage("kvxview", "--match-case, --backward and --find-all need --find");
    if (!o->extract != o->extract_to.empty())
        return tool_bad_usage("kvxview", "--extract and --to go together");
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

// The size line of the file information: the host file's size, and for a file larger than any
// file the viewer reads, the part of it that is shown.
std::string size_line(const std::string& file) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) return "unknown";
    std::string line = std::to_string((long long)st.st_size) + " bytes";
    if (st.st_size > (off_t)W16_FILE_MAX)
        line += ", of which the first " + std::to_string(W16_FILE_MAX) +
                " are shown (the most a file can show)";
    return line;
}

// Prints the file information and display information records, their names as UTF-8.
void print_info(HWND view, const std::string& file) {
    VWFILEINFO fi;
    memset(&fi, 0, sizeof fi);
    fi.size = sizeof fi;
    LRESULT r = SendMessage(view, VWM_GETFILEINFO, 0, (LPARAM)&fi);
    printf("File information%s\n", r == VWMERR_NOFILE ? " (no file open)" : "");
    printf("  display name:   %s\n", tool_user_text(fi.name).c_str());
    printf("  file-type id:   %u\n", (unsigned)fi.type_id);
    printf("  file-type name: %s\n", tool_user_text(fi.type_name).c_str());
    printf("  full path:      %s\n", tool_user_text(fi.path).c_str());
    printf("  size:           %s\n", size_line(file).c_str());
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

// Prints the sections of a filtered file as the view window found them; true when a section
// stopped at the most chunks a section holds.
bool print_sections(KvxHost* h) {
    VWTOOLDOC d = kvxhost_doc(h);
    if (!h->section_info || !h->doc_info) return false;
    if (d.sections == 0) {
        printf("Sections: none (the file is not shown through a filter)\n");
        return false;
    }
    bool cut = false;
    printf("Sections: %u%s\n", (unsigned)d.sections, d.read_done ? "" : " so far");
    for (WORD i = 0; i < d.sections; ++i) {
        VWTOOLSECTION s;
        memset(&s, 0, sizeof s);
        if (!h->section_info(h->view, i, &s)) continue;
        printf("  %u: type %u, %u chunk%s%s, \"%s\"%s\n", (unsigned)i, (unsigned)s.type,
               (unsigned)s.chunks, s.chunks == 1 ? "" : "s", (s.flags & 1) ? "" : " (incomplete)",
               tool_user_text(s.name).c_str(), i == d.current ? " (shown)" : "");
        cut |= (s.flags & CHSF_CUT) != 0;
        if (s.flags & CHSF_CUT)
            printf("     cut: the section stops at the most chunks a section holds; the file was "
                   "read to byte %lu of it\n",
                   (unsigned long)s.cut_at);
    }
    return cut;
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

// Views the member --member names in place of the archive: selected as a user would (Home and
// Down) and opened with Enter, the archive engine writes it into a temporary file that the view
// window hands here (VWN_TEMPFILE, kept); the view window then views that file, which is deleted
// when kvxview ends.
int view_member(KvxHost* host, const Options& o) {
    std::string temp;
    host->notify = [&](UINT msg, WPARAM, LPARAM lp) -> LRESULT {
        if (msg != VWN_TEMPFILE || !lp) return 0;
        temp = (const char*)((LPVWTEMPFILEREC)lp)->file.spec;
        return VWN_PARENTHANDLES;
    };
    w16_test_on_message_box([&](const W16MSGBOXRECORD& r) {
        fprintf(stderr, "kvxview: %s\n", r.text.c_str());
        return IDOK;
    });
    press("Home");
    for (long i = 1; i < o.member; ++i) press("Down");
    w16_test_key(VK_RETURN, TRUE);
    w16_test_key(VK_RETURN, FALSE);
    kvxhost_pump();
    w16_test_on_message_box(nullptr);
    host->notify = nullptr;
    if (temp.empty()) {
        fprintf(stderr, "kvxview: member %ld was not viewed\n", o.member);
        return 1;
    }
    g_member_file = temp;
    bool open = false;
    LRESULT r = kvxhost_view(host, temp, 0, &open);
    if (!open) {
        fprintf(stderr, "%s\n", kvxhost_open_failure(host, r).c_str());
        return 3;
    }
    kvxhost_read_until(host, k_read_bound_ms, nullptr);
    kvxhost_pump();
    // The view window is sized again, so that the member's engine lays out for the window (the
    // file came while the archive's engine ran).
    RECT rc;
    GetClientRect(host->view, &rc);
    SendMessage(host->view, WM_SIZE, 0, MAKELONG(rc.right, rc.bottom));
    InvalidateRect(host->view, nullptr, TRUE);
    kvxhost_pump();
    return 0;
}

// Saves the member --extract names (selected as a user would, with Home and Down), or all of
// them, through the archive engine's save command: the directory dialog is answered with the
// --to directory, an overwrite question with No (Yes with --overwrite); any other message the
// engine shows goes to standard error and makes the exit status 1.
int extract(HWND view, const Options& o) {
    std::error_code ec;
    std::filesystem::create_directories(o.extract_to, ec);
    std::string dos = w16_host_to_dos(std::filesystem::absolute(o.extract_to).string());
    if (dos.empty()) {
        fprintf(stderr, "kvxview: --to %s is outside the session's drives\n", o.extract_to.c_str());
        return 1;
    }
    if (o.extract > 0) {
        press("Home");
        for (long i = 1; i < o.extract; ++i) press("Down");
    }
    bool failed = false;
    w16_test_on_message_box([&](const W16MSGBOXRECORD& r) {
        if ((r.type & 0x0F) == MB_YESNOCANCEL) return o.overwrite ? IDYES : IDNO;
        fprintf(stderr, "kvxview: %s\n", r.text.c_str());
        failed = true;
        return IDOK;
    });
    w16_test_answer_save_file(dos + (dos.back() == '\\' ? "" : "\\") + "MEMBERS");
    DWORD command = o.extract > 0 ? 1 : 2;
    VWOPTIONREC rec = {sizeof rec, 0, VWOPTID(VWOPT_ARCCOMMAND), VWOPTREC_WINDOW, &command};
    SendMessage(view, VWM_SETOPTION, 0, (LPARAM)&rec);
    w16_test_on_message_box(nullptr);
    return failed ? 1 : 0;
}

// Whether section n of the file is read to its end (a section that stopped at the most chunks a
// section holds counts as read, as the file is read no further).
bool section_read(KvxHost* host, WORD n) {
    VWTOOLSECTION s;
    memset(&s, 0, sizeof s);
    return host->section_info && host->section_info(host->view, n, &s) &&
           (s.flags & (CHSF_COMPLETE | CHSF_CUT)) != 0;
}

// Reads on until the shown section is read to its end: a bitmap shows its tiles only as their
// chunks arrive, and the part of the image in view (all of it when fitted) needs every one.
bool read_shown_section(KvxHost* host) {
    return kvxhost_read_until(host, k_read_bound_ms,
                              [&] { return section_read(host, kvxhost_doc(host).current); });
}

// Reads the file ahead as far as the options need: to its end for the sections of --info and for
// keys (End goes to the end of the document), for the text of --text and for what is copied,
// saved, printed or drawn as a page (the whole document) and for the members of --extract and
// --member, up to the section --section shows (with --first-screen: to that section's end and no
// further), and otherwise the first second of reading, so that a picture of the first screen is
// had at once whatever the file's size (a search reads on only as far as it looks). False when
// the file was not read so far in the time allowed.
bool read_as_needed(KvxHost* host, const Options& o) {
    if (o.info || !o.keys.empty() || o.text || kvxcopy_wanted(o.out) || !o.print.empty() ||
        o.page || o.extract || o.member)
        return kvxhost_read_until(host, k_read_bound_ms, nullptr);
    if (o.first_screen)
        return kvxhost_read_until(host, k_read_bound_ms, [&] {
            return kvxhost_doc(host).sections > o.section && section_read(host, (WORD)o.section);
        });
    if (o.section > 0)
        return kvxhost_read_until(host, k_read_bound_ms,
                                  [&] { return kvxhost_doc(host).sections > o.section; });
    kvxhost_read_ahead(host, k_first_screen_ms); // a file still being read shows as it stands
    return true;
}

// Says that the file was not read as far as needed in the time allowed; the exit status.
int not_read() {
    fprintf(stderr, "kvxview: the file was not read as far as needed in %u seconds\n",
            (unsigned)(k_read_bound_ms / 1000));
    return 1;
}

// Sets one option of the view window as a host does; false when the window refuses it. The
// window answers an error for a value the option already holds, which is no refusal. A zoom
// command is a value the engine acts on when it changes: the option goes to 0 (no command) first,
// so that the same command given twice zooms twice.
bool set_option(HWND view, DWORD id, DWORD value) {
    auto send = [view](UINT msg, DWORD id, DWORD* value) {
        VWOPTIONREC rec{sizeof(VWOPTIONREC), 0, VWOPTID(id), VWOPTREC_WINDOW, value};
        LRESULT r = SendMessage(view, msg, 0, (LPARAM)&rec);
        kvxhost_pump();
        return r;
    };
    DWORD none = 0, held = 0;
    if (id == VWOPT_BMPZOOM || id == VWOPT_DRWZOOM) send(VWM_SETOPTION, id, &none);
    if (send(VWM_SETOPTION, id, &value) == 0) return true;
    return send(VWM_GETOPTION, id, &held) == 0 && held == value;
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
    KvxLentPrinter lent(o.menus);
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
    // shared defaults when it closes (unless --text asks for the window's text, which takes the
    // same option).
    if (!o.settings.empty() && !o.text) {
        DWORD keep = VWVIEW_KEEPOPTIONS;
        VWOPTIONREC rec{sizeof(VWOPTIONREC), 0, VWOPTID(VWOPT_VIEWFLAGS), VWOPTREC_WINDOW, &keep};
        SendMessage(host.view, VWM_SETOPTION, 0, (LPARAM)&rec);
    }
    KvxTextOut text;
    text.out = stdout;
    if (o.text && !kvxtext_begin(&host, &text)) {
        fprintf(stderr, "kvxview: the view window refused to hand over its text\n");
        io->Close(io);
        kvxhost_destroy(&host);
        kvxhost_unload(&host);
        return 1;
    }
    bool open = false;
    LRESULT r = kvxhost_view_object(&host, io, (WORD)o.type, &open);
    int status = 0;
    if (r != 0 || !open) {
        fprintf(stderr, "%s\n", kvxhost_open_failure(&host, r).c_str());
        status = 3;
    }
    if (status == 0) {
        if (!read_as_needed(&host, o)) status = not_read();
        fflush(stdout);
        if (status == 0 && o.text && text.chars == 0) status = 4;
        SetFocus(host.view);
        kvxhost_pump();
        if (!show_section(&host, o.section)) {
            kvxhost_destroy(&host);
            kvxhost_unload(&host);
            return 2;
        }
        // A drawing takes the size mode and zoom of --fit and --zoom as its own options.
        VWDISPLAYINFO di;
        memset(&di, 0, sizeof di);
        di.size = sizeof di;
        SendMessage(host.view, VWM_GETDISPLAYINFO, 0, (LPARAM)&di);
        bool drawing = di.display_type == VWDT_DRAWING;
        if (di.display_type == VWDT_BITMAP && status == 0 && !read_shown_section(&host))
            status = not_read();
        for (auto [id, value] : o.settings) {
            if (drawing && id == VWOPT_BMPSIZEMODE) id = VWOPT_DRWSIZEMODE;
            if (drawing && id == VWOPT_BMPZOOM) id = VWOPT_DRWZOOM;
            if (!set_option(host.view, id, value))
                fprintf(stderr, "kvxview: the view window refused option %u = %u\n", (unsigned)id,
                        (unsigned)value);
        }
        if (o.member) status = view_member(&host, o);
        for (const std::string& k : o.keys) press(k);
        if (!o.select.empty()) {
            int s = kvxsearch_select(&host, o.select);
            if (s && status == 0) status = s;
            kvxhost_pump();
        }
        if (!o.find.empty()) {
            int s = kvxsearch_find(&host, o.find, o.match_case, o.backward, o.find_all);
            if (s && status == 0) status = s;
            kvxhost_pump();
        }
    }
    // The error screen may come after the open: a filter that fails while the file is read.
    std::string screen = status == 0 ? kvxhost_screen(&host) : std::string();
    if (!screen.empty()) {
        fprintf(stderr, "%s\n", screen.c_str());
        status = 3;
    }
    // A dialog opened takes the picture in place of the view.
    bool dialog = false;
    if (status == 0 && kvxmenu_wanted(o.menus))
        status = kvxmenu_run(host.view, o.menus, o.png, &dialog);
    if (!o.menus.dialog.empty()) dialog = true;
    if (o.page) {
        if (status == 0) status = kvxprint_page(host.view, o.page, o.dpi, o.png);
    } else if (!dialog && !o.png.empty() && kvxhost_save_png(&host, o.png) != 0) {
        fprintf(stderr, "kvxview: cannot write %s\n", o.png.c_str());
        if (status == 0) status = 1;
    }
    if (o.info) {
        print_info(host.view, o.file);
        if (print_sections(&host) && status == 0) status = 4;
    }
    if (status == 0 && o.extract) status = extract(host.view, o);
    if (status == 0 && kvxcopy_wanted(o.out))
        status = kvxcopy_run(host.view, host.top, o.out, !o.select.empty());
    if (status == 0 && !o.print.empty()) status = kvxprint_run(host.view, o.print, o.from, o.to);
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
        fputs(kvxcopy_usage, stdout);
        fputs(kvxprint_usage, stdout);
        fputs(kvxmenu_usage, stdout);
        return 0;
    }
    fit_screen(o);
    if (w16_session_begin(nullptr) != 0) {
        fprintf(stderr, "kvxview: cannot start a w16 session\n");
        return 1;
    }
    int status = run(o);
    if (!g_member_file.empty()) DosDelete(g_member_file.c_str());
    fflush(stdout);
    w16_session_end();
    return status;
}
