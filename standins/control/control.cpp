// CONTROL.EXE, the Control Panel as a stand-in: it loads each applet library that CONTROL.INI
// [MMCPL] names, takes its CPLAPPLET, asks it for its applets (CPL_INIT, CPL_GETCOUNT,
// CPL_INQUIRE), double-clicks the applet the command line names ("/dblclk NAME", by its name or
// its [MMCPL] key), ends it (CPL_STOP, CPL_EXIT) and frees it. Each step is reported on standard
// output and in C:\STANDINS.LOG.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <w16/cpl.h>
#include <w16/w16.h>
#include <w16/impl/kernel_impl.h>

namespace {

// Standard output is written and flushed first, so a line is seen even when the log cannot be
// opened. The log is opened and closed for each line, which lets other programs append between two
// reports.
void report(const std::string& line) {
    printf("CONTROL.EXE %s\n", line.c_str());
    fflush(stdout);
    std::string host;
    if (w16_dos_to_host("C:\\STANDINS.LOG", &host) != 0) return;
    if (FILE* f = fopen(host.c_str(), "a")) {
        fprintf(f, "CONTROL.EXE %s\n", line.c_str());
        fclose(f);
    }
}

// Drives one applet library from CPL_INIT to CPL_EXIT.
void run_applet(HWND panel, const std::string& key, const std::string& path,
                const std::string& dblclk) {
    // Values up to 32 are error codes and not handles, so this path has nothing to free.
    HINSTANCE lib = LoadLibrary(path.c_str());
    if (lib <= 32) {
        report(key + ": cannot load " + path + " (" + std::to_string(lib) + ")");
        return;
    }
    auto applet = (APPLET_PROC)GetProcAddress(lib, "CPLAPPLET");
    if (!applet) {
        report(key + ": no CPLAPPLET in " + path);
        FreeLibrary(lib);
        return;
    }
    LONG init = applet(panel, CPL_INIT, 0, 0);
    report(key + ": init " + std::to_string(init));
    // An applet library that answers zero to CPL_INIT gets no further message, not even CPL_EXIT,
    // and is just freed.
    if (init) {
        LONG count = applet(panel, CPL_GETCOUNT, 0, 0);
        report(key + ": count " + std::to_string(count));
        std::vector<LONG> data;
        // At most 16 applets are asked: with a count of 20, numbers 0 to 15 are inquired and only
        // those are stopped later.
        for (LONG i = 0; i < count && i < 16; ++i) {
            CPLINFO info{};
            applet(panel, CPL_INQUIRE, i, (LPARAM)&info);
            char name[64] = "", text[128] = "";
            LoadString(lib, (UINT)info.idName, name, sizeof name);
            LoadString(lib, (UINT)info.idInfo, text, sizeof text);
            report(key + ": applet " + std::to_string(i) + " icon " + std::to_string(info.idIcon) +
                   " \"" + name + "\" \"" + text + "\"" +
                   (LoadIcon(lib, MAKEINTRESOURCE(info.idIcon)) ? "" : " (no icon)"));
            // The applet's own value is kept because CPL_STOP has to hand it back, as CPL_DBLCLK
            // does.
            data.push_back(info.lData);
            // Case is ignored. A match on the key holds for every applet in the library, so each
            // of them is double-clicked. Without the test for an empty request, an applet with an
            // empty name would match.
            if (!dblclk.empty() &&
                (!lstrcmpi(dblclk.c_str(), name) || !lstrcmpi(dblclk.c_str(), key.c_str()))) {
                LONG r = applet(panel, CPL_DBLCLK, i, info.lData);
                report(key + ": dblclk " + std::to_string(r));
            }
        }
        // Every inquired applet is stopped before the single CPL_EXIT, and the library stays
        // loaded until both are done.
        for (size_t i = 0; i < data.size(); ++i) applet(panel, CPL_STOP, (LPARAM)i, data[i]);
        applet(panel, CPL_EXIT, 0, 0);
        report(key + ": exit");
    }
    FreeLibrary(lib);
}

int control_main(HINSTANCE self, HINSTANCE, LPSTR cmdline, int) {
    std::string line = cmdline, dblclk;
    size_t at = line.find("/dblclk ");
    // The switch with its space is 8 characters long. All that follows is the name, so it may
    // contain spaces; "/dblclk Orvanel " gives "Orvanel" once the trailing blank is dropped.
    if (at != std::string::npos) dblclk = line.substr(at + 8);
    while (!dblclk.empty() && dblclk.back() == ' ') dblclk.pop_back();
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = self;
    wc.lpszClassName = "CtlPanelClass";
    RegisterClass(&wc);
    HWND panel = CreateWindow("CtlPanelClass", "Control Panel", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                              0, 0, self, nullptr);
    char keys[2048];
    // A null key asks for the names of all keys in the section, each ended by a zero and the list
    // by one more. Keys A and BC arrive as "A\0BC\0\0", and the loop steps 2 and then 3 bytes.
    int n = GetPrivateProfileString("MMCPL", nullptr, "", keys, sizeof keys, "CONTROL.INI");
    int applets = 0;
    for (const char* k = keys; k < keys + n && *k; k += strlen(k) + 1) {
        char path[256];
        GetPrivateProfileString("MMCPL", k, "", path, sizeof path, "CONTROL.INI");
        // A key without a value is passed over and not counted, while a library that later fails
        // to load still counts.
        if (!*path) continue;
        ++applets;
        run_applet(panel, k, path, dblclk);
    }
    report("applets " + std::to_string(applets));
    // The panel window is the parent handed to every applet, so it goes only after the last one
    // has ended.
    DestroyWindow(panel);
    return 0;
}

} // namespace

W16_MODULE_DEF = {"CONTROL", nullptr, nullptr, nullptr, nullptr, nullptr, control_main, 0};
