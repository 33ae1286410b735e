// The Program Manager stand-in: a system task with a window of class "Progman" that answers DDE
// conversations on PROGMAN|PROGMAN and carries out CreateGroup, ShowGroup, AddItem, ReplaceItem,
// DeleteItem and DeleteGroup against the active group. Groups live in the Windows directory:
// PROGMAN.INI [Groups] names one group file each, an INI text of our own:
//   [Group] Name=, Items=     [ItemN] Name=, Command=, IconPath=, IconIndex=, Directory=
// WinExec("PROGMAN") starts it, WM_CLOSE ends it. The setting W16_PROGMAN lists test switches,
// separated by commas: noanswer (no initiate is answered), nack (every command is refused),
// second (a second server answers every initiate too), noterminate (a terminate gets no reply),
// refuseclose (WM_CLOSE is ignored).
#include <cstdlib>
#include <string>
#include <vector>
#include <w16/dde.h>
#include <w16/kernel.h>
#include <w16/user.h>
#include <w16/impl/kernel_impl.h>
#include <w16/impl/task.h>

namespace {

struct PmItem {
    std::string name, command, icon_path, directory;
    int icon_index = 0;
};

struct PmGroup {
    std::string name;
    std::string file; // DOS path
    std::vector<PmItem> items;
};

struct PmState {
    std::vector<PmGroup> groups;
    int active = -1;
    HWND hwnd = 0;
    bool noanswer = false, nack = false, second = false, noterminate = false, refuseclose = false;
};

PmState& pm() {
    static PmState* s = new PmState;
    return *s;
}

const char k_ini[] = "PROGMAN.INI";

std::string profile(const std::string& file, const char* section, const char* key) {
    char buf[512];
    GetPrivateProfileString(section, key, "", buf, sizeof buf, file.c_str());
    return buf;
}

void load_groups() {
    PmState& s = pm();
    s.groups.clear();
    s.active = -1;
    for (int i = 1; i < 100; ++i) {
        std::string key = "Group" + std::to_string(i);
        std::string file = profile(k_ini, "Groups", key.c_str());
        if (file.empty()) continue;
        PmGroup g;
        g.file = file;
        g.name = profile(file, "Group", "Name");
        if (g.name.empty()) continue;
        int n = GetPrivateProfileInt("Group", "Items", 0, file.c_str());
        for (int k = 1; k <= n && k < 1000; ++k) {
            std::string sec = "Item" + std::to_string(k);
            PmItem it;
            it.name = profile(file, sec.c_str(), "Name");
            it.command = profile(file, sec.c_str(), "Command");
            it.icon_path = profile(file, sec.c_str(), "IconPath");
            it.directory = profile(file, sec.c_str(), "Directory");
            it.icon_index = (int)GetPrivateProfileInt(sec.c_str(), "IconIndex", 0, file.c_str());
            g.items.push_back(it);
        }
        s.groups.push_back(g);
    }
    // The group listed last is the one in front, the active group, as the user left it.
    s.active = s.groups.empty() ? -1 : (int)s.groups.size() - 1;
}

// Deletes a group file as any program would, so that the rules on read-only paths hold for it.
void remove_file(const std::string& dos) {
    OFSTRUCT of;
    OpenFile(dos.c_str(), &of, OF_DELETE);
}

// Writes the group file whole, in one go, as any program would, so that the rules on read-only
// paths hold for it.
void write_group(const PmGroup& g) {
    std::string text =
        "[Group]\r\nName=" + g.name + "\r\nItems=" + std::to_string(g.items.size()) + "\r\n";
    for (size_t i = 0; i < g.items.size(); ++i) {
        const PmItem& it = g.items[i];
        text += "\r\n[Item" + std::to_string(i + 1) + "]\r\nName=" + it.name +
                "\r\nCommand=" + it.command + "\r\nIconPath=" + it.icon_path +
                "\r\nIconIndex=" + std::to_string(it.icon_index) + "\r\nDirectory=" + it.directory +
                "\r\n";
    }
    HFILE f = _lcreat(g.file.c_str(), 0);
    if (f == HFILE_ERROR) return;
    _lwrite(f, text.data(), (UINT)text.size());
    _lclose(f);
}

void write_index() {
    WritePrivateProfileString("Groups", nullptr, nullptr, k_ini);
    int n = 1;
    for (const PmGroup& g : pm().groups)
        WritePrivateProfileString("Groups", ("Group" + std::to_string(n++)).c_str(), g.file.c_str(),
                                  k_ini);
}

int find_group(const std::string& name) {
    for (size_t i = 0; i < pm().groups.size(); ++i)
        if (lstrcmpi(pm().groups[i].name.c_str(), name.c_str()) == 0) return (int)i;
    return -1;
}

// A file name for a new group: the letters and digits of its name, at most 8, plus ".GRP".
std::string group_file_for(const std::string& name) {
    std::string base;
    for (char c : name)
        if (IsCharAlphaNumeric(c) && base.size() < 8) {
            char u = c;
            AnsiUpperBuff(&u, 1);
            base += u;
        }
    if (base.empty()) base = "GROUP";
    char dir[144];
    GetWindowsDirectory(dir, sizeof dir);
    for (int n = 0; n < 1000; ++n) {
        std::string b = n ? base.substr(0, 5) + std::to_string(n) : base;
        std::string file = std::string(dir) + "\\" + b + ".GRP";
        bool used = false;
        for (const PmGroup& g : pm().groups) used |= lstrcmpi(g.file.c_str(), file.c_str()) == 0;
        if (!used) return file;
    }
    return std::string(dir) + "\\GROUP.GRP";
}

// A group file named without a directory lies in the Windows directory.
std::string in_windows_dir(const std::string& file) {
    if (file.find_first_of("\\:") != std::string::npos) return file;
    char dir[144];
    GetWindowsDirectory(dir, sizeof dir);
    return std::string(dir) + "\\" + file;
}

// Splits "a,"b,c",d" into its arguments, quotes removed.
std::vector<std::string> split_args(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : s) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ',' && !quoted) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
            any = true;
        }
    }
    if (any || !out.empty()) out.push_back(cur);
    for (auto& a : out) {
        size_t b = a.find_first_not_of(' '), e = a.find_last_not_of(' ');
        a = b == std::string::npos ? "" : a.substr(b, e - b + 1);
    }
    return out;
}

// Carries out one command; answers whether it succeeded.
bool run_command(const std::string& cmd, const std::vector<std::string>& args) {
    PmState& s = pm();
    auto is = [&](const char* n) { return lstrcmpi(cmd.c_str(), n) == 0; };
    if (is("CreateGroup")) {
        if (args.empty() || args[0].empty()) return false;
        int g = find_group(args[0]);
        if (g < 0) {
            PmGroup ng;
            ng.name = args[0];
            ng.file = args.size() > 1 && !args[1].empty() ? in_windows_dir(args[1])
                                                          : group_file_for(args[0]);
            s.groups.push_back(ng);
            g = (int)s.groups.size() - 1;
            write_group(s.groups[(size_t)g]);
            write_index();
        }
        s.active = g;
        return true;
    }
    if (is("ShowGroup")) {
        int g = args.empty() ? -1 : find_group(args[0]);
        if (g < 0) return false;
        s.active = g;
        return true;
    }
    if (is("DeleteGroup")) {
        int g = args.empty() ? -1 : find_group(args[0]);
        if (g < 0) return false;
        remove_file(s.groups[(size_t)g].file);
        s.groups.erase(s.groups.begin() + g);
        s.active = -1;
        write_index();
        return true;
    }
    if (s.active < 0 || (size_t)s.active >= s.groups.size()) return false;
    PmGroup& grp = s.groups[(size_t)s.active];
    if (is("AddItem")) {
        if (args.empty() || args[0].empty()) return false;
        PmItem it;
        it.command = args[0];
        it.name = args.size() > 1 && !args[1].empty() ? args[1] : args[0];
        if (args.size() > 2) it.icon_path = args[2];
        if (args.size() > 3) it.icon_index = atoi(args[3].c_str());
        if (args.size() > 6) it.directory = args[6];
        grp.items.push_back(it);
        write_group(grp);
        return true;
    }
    if (is("DeleteItem") || is("ReplaceItem")) {
        if (args.empty()) return false;
        for (size_t i = 0; i < grp.items.size(); ++i)
            if (lstrcmpi(grp.items[i].name.c_str(), args[0].c_str()) == 0) {
                grp.items.erase(grp.items.begin() + (long)i);
                write_group(grp);
                return true;
            }
        return false;
    }
    return is("ExitProgman") || is("Reload");
}

// Runs "[Cmd(args)][Cmd(args)]..." in order; answers false at the first command that fails.
bool execute(const char* text, size_t size) {
    std::string s(text, size);
    size_t p = 0;
    bool any = false;
    while ((p = s.find('[', p)) != std::string::npos) {
        size_t open = s.find('(', p), close = s.find(")]", p);
        if (open == std::string::npos || close == std::string::npos || open > close) return false;
        std::string cmd = s.substr(p + 1, open - p - 1);
        while (!cmd.empty() && cmd.back() == ' ') cmd.pop_back();
        if (!run_command(cmd, split_args(s.substr(open + 1, close - open - 1)))) return false;
        any = true;
        p = close + 2;
    }
    return any;
}

// Reads the test switches of W16_PROGMAN.
void read_switches() {
    PmState& s = pm();
    std::string v = "," + w16_setting("W16_PROGMAN", "") + ",";
    for (char& c : v)
        if (c == ' ') c = ',';
    AnsiLowerBuff(&v[0], (UINT)v.size());
    auto has = [&](const char* name) {
        return v.find("," + std::string(name) + ",") != std::string::npos;
    };
    s.noanswer = has("noanswer");
    s.nack = has("nack");
    s.second = has("second");
    s.noterminate = has("noterminate");
    s.refuseclose = has("refuseclose");
}

// Whether an initiate names PROGMAN|PROGMAN (or leaves either open), from another window.
bool initiate_for_us(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    char app[64] = "", topic[64] = "";
    if (LOWORD(lParam)) GlobalGetAtomName(LOWORD(lParam), app, sizeof app);
    if (HIWORD(lParam)) GlobalGetAtomName(HIWORD(lParam), topic, sizeof topic);
    bool app_ok = !LOWORD(lParam) || lstrcmpi(app, "PROGMAN") == 0;
    bool topic_ok = !HIWORD(lParam) || lstrcmpi(topic, "PROGMAN") == 0;
    return app_ok && topic_ok && (HWND)wParam != hwnd;
}

// The second server of the "second" switch: it answers initiates, refuses every command, and
// reports each terminate it is sent.
LRESULT second_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_DDE_INITIATE:
        if (initiate_for_us(hwnd, wParam, lParam))
            SendMessage((HWND)wParam, WM_DDE_ACK, hwnd,
                        MAKELPARAM(GlobalAddAtom("PROGMAN"), GlobalAddAtom("PROGMAN")));
        return 0;
    case WM_DDE_EXECUTE:
        w16_event("dde", "second server: execute -> NACK");
        if (!PostMessage((HWND)wParam, WM_DDE_ACK, hwnd, MAKELPARAM(0, HIWORD(lParam))))
            GlobalFree(HIWORD(lParam));
        return 0;
    case WM_DDE_TERMINATE:
        w16_event("dde", "second server: terminate");
        PostMessage((HWND)wParam, WM_DDE_TERMINATE, hwnd, 0);
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

LRESULT progman_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CLOSE:
        if (pm().refuseclose) return 0;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_DESTROY:
        if (hwnd == pm().hwnd) {
            w16_event("progman", "closed");
            pm().hwnd = 0;
            PostQuitMessage(0);
        }
        return 0;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED) w16_event("progman", "minimized");
        if (wParam == SIZE_RESTORED && hwnd == pm().hwnd) w16_event("progman", "restored");
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_DDE_INITIATE: {
        if (pm().noanswer || !initiate_for_us(hwnd, wParam, lParam)) return 0;
        SendMessage((HWND)wParam, WM_DDE_ACK, hwnd,
                    MAKELPARAM(GlobalAddAtom("PROGMAN"), GlobalAddAtom("PROGMAN")));
        return 0;
    }
    case WM_DDE_EXECUTE: {
        HGLOBAL cmds = HIWORD(lParam);
        const char* text = (const char*)GlobalLock(cmds);
        DWORD size = GlobalSize(cmds);
        size_t len = 0;
        while (text && len < size && text[len]) ++len;
        bool ok = text && !pm().nack && execute(text, len);
        w16_event("dde", std::string(text ? text : "", len) + (ok ? " -> ACK" : " -> NACK"));
        GlobalUnlock(cmds);
        if (!PostMessage((HWND)wParam, WM_DDE_ACK, hwnd, MAKELPARAM(ok ? DDE_FACK : 0, cmds)))
            GlobalFree(cmds);
        return 0;
    }
    case WM_DDE_TERMINATE:
        if (!pm().noterminate) PostMessage((HWND)wParam, WM_DDE_TERMINATE, hwnd, 0);
        return 0;
    case WM_DDE_REQUEST:
    case WM_DDE_ADVISE:
    case WM_DDE_POKE:
        PostMessage((HWND)wParam, WM_DDE_ACK, hwnd, MAKELPARAM(0, HIWORD(lParam)));
        return 0;
    case WM_DDE_ACK: return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Runs one Program Manager: its window shown as the starter asked, the second server beside it
// when the switch asks for one, until WM_CLOSE ends it.
int progman_main(HINSTANCE, HINSTANCE, LPSTR, int show) {
    if (FindWindow("Progman", nullptr)) return 0;
    read_switches();
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = progman_proc;
    wc.lpszClassName = "Progman";
    wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
    RegisterClass(&wc);
    load_groups();
    // The second server lies below the Program Manager, which thus answers a broadcast first.
    HWND second = 0;
    if (pm().second) {
        WNDCLASS sc{};
        sc.lpfnWndProc = second_proc;
        sc.lpszClassName = "ProgmanSecond";
        RegisterClass(&sc);
        second = CreateWindow("ProgmanSecond", "", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
    }
    pm().hwnd = CreateWindow("Progman", "Program Manager", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                             CW_USEDEFAULT, 0, 0, 0, 0, nullptr);
    if (!pm().hwnd) {
        if (second) DestroyWindow(second);
        return 0;
    }
    w16_event("progman", show == SW_HIDE ? "started hidden" : "started");
    ShowWindow(pm().hwnd, show);
    MSG m;
    while (GetMessage(&m, 0, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    if (second) DestroyWindow(second);
    return 0;
}

} // namespace

// Starts the shell of SYSTEM.INI [boot] shell= when it is the Program Manager, and runs it until
// it waits for its first message, so DDE clients find its window at once. WinExec("PROGMAN")
// starts it later in any session.
W16API void w16_shell_start(void) {
    w16_task_builtin("PROGMAN.EXE", progman_main);
    char shell[64];
    GetPrivateProfileString("boot", "shell", "progman.exe", shell, sizeof shell, "SYSTEM.INI");
    if (lstrcmpi(shell, "progman.exe") != 0 && lstrcmpi(shell, "progman") != 0) return;
    HTASK t = w16_task_create_proc(progman_main, "PROGMAN", "", true);
    if (t) w16_task_run_first(t);
}
