// The PE fixtures the MinGW cross compilers build at test time: the sources are here, the files
// go into a temporary directory of the process, which is removed at its end.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include "exe_fixtures.h"

namespace {

// The library is linked without the C run time, so it brings its own entry point. Three 4-byte
// __stdcall arguments give that the symbol _DllMainCRTStartup@12 used in the link command.
const char k_lib_c[] =
    R"(int __stdcall DllMainCRTStartup(void* h, unsigned reason, void* p) { return 1; }
int zeta(int x) { return x + 1; }
int alpha(int x) { return x * 2; }
int aaord(int x) { return x - 3; }
int beta(int x) { return x ^ 5; }
)";

// Named exports whose ordinals are not in the order of their names, and one by ordinal only.
const char k_lib_def[] = R"(LIBRARY LUMILIB
EXPORTS
  zeta @1
  alpha @2
  aaord @3 NONAME
  beta @7
)";

// Nothing stands behind start to return to, so it ends through ExitProcess. The aaord call becomes
// the import by ordinal, because lib.def exports it NONAME.
const char k_console_c[] = R"(__declspec(dllimport) int aaord(int);
__declspec(dllimport) int alpha(int);
__declspec(dllimport) unsigned long __stdcall GetTickCount(void);
__declspec(dllimport) void __stdcall ExitProcess(unsigned);
__declspec(dllimport) int __stdcall MessageBeep(unsigned);
void start(void) { MessageBeep(0); ExitProcess(GetTickCount() + aaord(1) + alpha(2)); }
)";

// One source serves both GUI.EXE and GUI64.EXE; the 64-bit compiler ignores __stdcall.
const char k_gui_c[] =
    R"(__declspec(dllimport) int __stdcall MessageBoxA(void*, const char*, const char*, unsigned);
int __stdcall WinMain(void* a, void* b, char* c, int d) { return MessageBoxA(0, "Lumivex", "Sample", 0); }
)";

struct Dir {
    std::filesystem::path path;
    Dir() {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/exe-fixtures-XXXXXX";
        if (!mkdtemp(tmpl)) throw std::runtime_error("cannot make a fixture directory");
        path = tmpl;
    }
    ~Dir() {
        // With an error code remove_all reports failure without the filesystem exception, which
        // must not leave a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

Dir& fixture_dir() {
    // Made on first use and removed when statics are destroyed at a normal exit, so paths handed
    // out are good only while the process runs.
    static Dir d;
    return d;
}

void write_text(const std::string& name, const char* text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // compiler is started.
    std::ofstream(fixture_dir().path / name) << text;
}

// Runs a command in the fixture directory; a command that fails stops the tests, since every
// compiler is installed wherever they run.
void run(const std::string& cmd) {
    // Error output is joined to the standard output, so the exception carries the compiler's
    // messages.
    std::string line = "cd '" + fixture_dir().path.string() + "' && " + cmd + " 2>&1";
    FILE* p = popen(line.c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    // pclose answers the wait status, which is nonzero for a failing exit code; a pipe that could
    // not be opened counts as -1.
    int rc = p ? pclose(p) : -1;
    if (rc != 0) throw std::runtime_error("fixture command failed: " + cmd + "\n" + out);
}

std::vector<BYTE> read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<ExeBuilt> build_all() {
    write_text("lib.c", k_lib_c);
    write_text("lib.def", k_lib_def);
    write_text("console.c", k_console_c);
    write_text("gui.c", k_gui_c);
    const std::string gcc32 = "i686-w64-mingw32-gcc -s -O1 ";
    // --kill-at takes the @ suffix off exported names, while -e still needs the decorated symbol.
    run(gcc32 + "-shared -nostdlib -Wl,--kill-at -e _DllMainCRTStartup@12 -o LUMILIB.DLL lib.c "
                "lib.def");
    // The import library comes from the same lib.def and must exist before CONSOLE.EXE and
    // WIDE.EXE are linked with -llumilib.
    run("i686-w64-mingw32-dlltool -d lib.def -l liblumilib.a");
    // Only section names change. The data directories still point to the tables, so a reader that
    // looks for .edata or .idata by name does not find them here.
    run("i686-w64-mingw32-objcopy --rename-section .edata=.rdata --rename-section .idata=.data "
        "LUMILIB.DLL LUMIMRG.DLL");
    run(gcc32 + "-nostdlib -e _start -o CONSOLE.EXE console.c -L. -llumilib -lkernel32 -luser32");
    run(gcc32 + "-mwindows -o GUI.EXE gui.c");
    // With an alignment of 0x10000 a section after the first begins at 0x20000 or higher, beyond
    // 16 bits, while the file alignment of 0x200 keeps the file small.
    run(gcc32 + "-nostdlib -e _start -Wl,--section-alignment,0x10000 -Wl,--file-alignment,0x200 "
                "-o WIDE.EXE console.c -L. -llumilib -lkernel32 -luser32");
    run("x86_64-w64-mingw32-gcc -s -O1 -mwindows -o GUI64.EXE gui.c");
    std::vector<ExeBuilt> out;
    for (const char* n :
         {"LUMILIB.DLL", "LUMIMRG.DLL", "CONSOLE.EXE", "GUI.EXE", "WIDE.EXE", "GUI64.EXE"}) {
        std::filesystem::path p = fixture_dir().path / n;
        out.push_back({n, p.string(), read_file(p)});
    }
    return out;
}

} // namespace

const std::vector<ExeBuilt>& exe_mingw_files() {
    // If a command fails, the exception leaves the static unset, and the next call builds again.
    static const std::vector<ExeBuilt> files = build_all();
    return files;
}

const ExeBuilt& exe_mingw_file(const std::string& name) {
    for (const ExeBuilt& b : exe_mingw_files())
        if (b.name == name) return b;
    throw std::runtime_error("no MinGW fixture " + name);
}

std::string exe_mingw_many_exports(int n) {
    exe_mingw_files();
    std::string c = "int __stdcall DllMainCRTStartup(void* h, unsigned r, void* p) { return 1; }\n";
    std::string def = "LIBRARY MANYEXP\nEXPORTS\n";
    // The .def gives no ordinals, so the linker assigns them. The export name table is sorted as
    // text: lumivex_export_10 comes before lumivex_export_2.
    for (int i = 0; i < n; ++i) {
        std::string f = "lumivex_export_" + std::to_string(i);
        c += "int " + f + "(int x) { return x + " + std::to_string(i) + "; }\n";
        def += "  " + f + "\n";
    }
    write_text("many.c", c.c_str());
    write_text("many.def", def.c_str());
    run("i686-w64-mingw32-gcc -s -shared -nostdlib -Wl,--kill-at -e _DllMainCRTStartup@12 -o "
        "MANYEXP.DLL many.c many.def");
    // Each call writes the same file names, so a path from an earlier call then names the newer
    // library.
    return (fixture_dir().path / "MANYEXP.DLL").string();
}
