// W16TASKP.EXE: a program module for the task tests. Its command line is a tag and a list of
// steps (yield, spin, exec, loadlib, terminate, exitexec, box, dialog, tag, ret:N ...); it logs
// each step as "tag step" to C:\TASKS.LOG so the tests can read what the task did and in which
// order.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <w16/w16.h>
#include <w16/dde.h>
#include <w16/impl/kernel_impl.h>

namespace {

// Instances of a program share its module's data here, so the tag travels as an argument.
void note(const std::string& tag, const std::string& what) {
    std::string path = w16_drive_root('C') + "/TASKS.LOG";
    FILE* f = fopen(path.c_str(), "a");
    if (!f) return;
    fprintf(f, "%s %s\n", tag.c_str(), what.c_str());
    fclose(f);
}

LRESULT client_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DDE_ACK && !GetProp(hwnd, "Server")) {
        // The answer to WM_DDE_INITIATE comes as a sent message: keep the first server.
        SetProp(hwnd, "Server", (HANDLE)wParam);
        GlobalDeleteAtom(LOWORD(lParam));
        GlobalDeleteAtom(HIWORD(lParam));
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A window of the task that answers WM_USER with the task it runs in and WM_USER + 1 with
// InSendMessage; it ends the task's message loop when it is destroyed.
LRESULT owner_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER) return GetCurrentTask();
    if (msg == WM_USER + 1) return InSendMessage();
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND make_window(HINSTANCE self, const std::string& tag) {
    WNDCLASS wc{};
    wc.lpfnWndProc = owner_proc;
    wc.hInstance = self;
    wc.lpszClassName = "TaskWindow";
    RegisterClass(&wc);
    return CreateWindow("TaskWindow", tag.c_str(), WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, self,
                        nullptr);
}

// One DDE conversation with the Program Manager: initiate, execute the commands, terminate.
// Answers the ACK status of the execute, or -1 when no server answered.
int dde_execute(HINSTANCE self, const char* commands) {
    WNDCLASS wc{};
    wc.lpfnWndProc = client_proc;
    wc.hInstance = self;
    wc.lpszClassName = "DdeClient";
    RegisterClass(&wc);
    HWND me = CreateWindow("DdeClient", "", WS_POPUP, 0, 0, 1, 1, 0, 0, self, nullptr);
    ATOM app = GlobalAddAtom("PROGMAN"), topic = GlobalAddAtom("PROGMAN");
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, me, MAKELPARAM(app, topic));
    GlobalDeleteAtom(app);
    GlobalDeleteAtom(topic);
    HWND server = GetProp(me, "Server");
    if (!server) {
        DestroyWindow(me);
        return -1;
    }
    HGLOBAL cmd = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (DWORD)strlen(commands) + 1);
    strcpy((char*)GlobalLock(cmd), commands);
    GlobalUnlock(cmd);
    PostMessage(server, WM_DDE_EXECUTE, me, MAKELPARAM(0, cmd));
    MSG m;
    int status = -1;
    while (GetMessage(&m, 0, 0, 0)) {
        if (m.message == WM_DDE_ACK && m.hwnd == me) {
            status = LOWORD(m.lParam);
            GlobalFree(HIWORD(m.lParam));
            break;
        }
        DispatchMessage(&m);
    }
    PostMessage(server, WM_DDE_TERMINATE, me, 0);
    while (GetMessage(&m, 0, 0, 0))
        if (m.message == WM_DDE_TERMINATE && m.hwnd == me) break;
    RemoveProp(me, "Server");
    DestroyWindow(me);
    return status;
}

// Dialog 99: an edit 203, a check box 1000 (checked at start) and OK; OK keeps what they hold.
std::string g_dialog_result;

BOOL dialog_proc(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        CheckDlgButton(hdlg, 1000, 1);
        return TRUE;
    }
    if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        char text[64];
        GetDlgItemText(hdlg, 203, text, sizeof text);
        g_dialog_result = std::string(text) + " " + std::to_string(IsDlgButtonChecked(hdlg, 1000));
        EndDialog(hdlg, (int)wParam);
        return TRUE;
    }
    return FALSE;
}

// The first line of A:\TAG.TXT, "" when there is none.
std::string disk_tag() {
    HFILE h = _lopen("A:\\TAG.TXT", READ);
    if (h == HFILE_ERROR) return "";
    char buf[64] = "";
    UINT n = _lread(h, buf, sizeof buf - 1);
    _lclose(h);
    std::string t(buf, n == (UINT)HFILE_ERROR ? 0 : n);
    return t.substr(0, t.find_first_of("\r\n"));
}

// Runs one step; answers false to end WinMain with *rc.
bool step(HINSTANCE self, const std::string& tag, const std::string& w, int* rc) {
    if (w == "yield") {
        Yield();
    } else if (w == "spin") {
        for (;;) Yield();
    } else if (w == "exec") {
        char path[128];
        GetModuleFileName(self, path, sizeof path);
        HINSTANCE h = WinExec((std::string(path) + " child yield yield").c_str(), 1);
        note(tag, h > 32 ? "exec ok" : "exec failed");
    } else if (w == "loadlib") {
        note(tag, LoadLibrary("W16TEST.DLL") > 32 ? "loaded" : "load failed");
    } else if (w == "terminate") {
        TerminateApp(0, NO_UAE_BOX);
        note(tag, "still here");
    } else if (w == "exitexec") {
        std::string native = w16_host_to_dos(std::string(getenv("W16_TEST_BIN")) + "/W16NATIV.EXE");
        ExitWindowsExec(native.c_str(), "ONE TWO");
        note(tag, "still here");
    } else if (w == "box") {
        int r = MessageBox(0, "Please insert disk 2", "Disk", MB_OKCANCEL | MB_ICONASTERISK);
        note(tag, "box " + std::to_string(r));
    } else if (w == "dialog") {
        int r = DialogBox(self, MAKEINTRESOURCE(99), 0, dialog_proc);
        note(tag, "dialog " + std::to_string(r) + " " + g_dialog_result);
    } else if (w == "tag") {
        note(tag, "tag " + disk_tag());
    } else if (w == "exit") {
        ExitWindows(EW_REBOOTSYSTEM, 0);
        note(tag, "still here");
    } else if (w == "window" || w == "loop") {
        make_window(self, tag);
        if (w == "loop") {
            MSG m;
            while (GetMessage(&m, 0, 0, 0)) DispatchMessage(&m);
        }
    } else if (w == "peekspin") {
        MSG m;
        for (;;) PeekMessage(&m, 0, 0, 0, PM_REMOVE | PM_NOYIELD);
    } else if (w == "ddegroup" || w == "ddeitem" || w == "ddebad" || w == "ddeshow") {
        const char* cmds =
            w == "ddegroup"  ? "[CreateGroup(Orvanel 3)][AddItem(C:\\ORV\\ORV.EXE,Orvanel,"
                               "C:\\ORV\\ORV.EXE,0)][AddItem(C:\\ORV\\README.TXT,\"Read Me\")]"
            : w == "ddeitem" ? "[ShowGroup(Orvanel 3,1)][AddItem(C:\\ORV\\VWPREP.EXE,Prepare)]"
                               "[DeleteItem(Read Me)]"
            : w == "ddeshow" ? "[ShowGroup(Orvanel 3,1)]"
                             : "[ShowGroup(No Such Group,1)]";
        int status = dde_execute(self, cmds);
        note(tag, status < 0 ? "no server" : (status & DDE_FACK) ? "dde ack" : "dde nack");
    } else if (w.compare(0, 4, "ret:") == 0) {
        *rc = atoi(w.c_str() + 4);
        return false;
    } else {
        note(tag, "unknown step " + w);
    }
    return true;
}

int taskprog_main(HINSTANCE self, HINSTANCE prev, LPSTR cmdline, int) {
    std::string line = cmdline;
    size_t p = line.find(' ');
    std::string tag = line.empty() ? "noargs" : line.substr(0, p);
    note(tag, prev ? "start (second instance)" : "start");
    int rc = 0;
    while (p != std::string::npos) {
        size_t q = line.find(' ', p + 1);
        std::string w = line.substr(p + 1, q == std::string::npos ? q : q - p - 1);
        p = q;
        if (w.empty()) continue;
        if (!step(self, tag, w, &rc)) break;
        note(tag, w);
    }
    note(tag, "end");
    return rc;
}

} // namespace

namespace {
const W16DLGITEMDEF k_items[] = {
    {"EDIT", "", 203, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 8, 8, 100, 12},
    {"BUTTON", "&Check", 1000, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 8, 24, 60, 10},
    {"BUTTON", "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 8, 40, 40, 14},
};
const W16DLGTEMPLATE k_dialog = {DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                 0,
                                 0,
                                 120,
                                 60,
                                 "Task dialog",
                                 nullptr,
                                 nullptr,
                                 0,
                                 nullptr,
                                 k_items,
                                 3};
const W16RESOURCE k_resources[] = {
    {RT_DIALOG, MAKEINTRESOURCE(99), &k_dialog, sizeof k_dialog},
    {nullptr, nullptr, nullptr, 0},
};
} // namespace

W16_MODULE_DEF = {"TASKPROG", nullptr, nullptr, k_resources, nullptr, nullptr, taskprog_main, 0};
