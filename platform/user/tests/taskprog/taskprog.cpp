// W16TASKP.EXE: a program module for the task tests. Its command line is a tag and a list of
// steps (yield, spin, exec, loadlib, terminate, exitexec, ret:N ...); it logs each step as
// "tag step" to C:\TASKS.LOG so the tests can read what the task did and in which order.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <w16/w16.h>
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
    } else if (w == "exit") {
        ExitWindows(EW_REBOOTSYSTEM, 0);
        note(tag, "still here");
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

W16_MODULE_DEF = {"TASKPROG", nullptr, nullptr, nullptr, nullptr, nullptr, taskprog_main, 0};
