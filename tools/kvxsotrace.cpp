// kvxsotrace FILTER FILE ID: the test driver that plays the filter-access library and the
// chunker against any filter and prints every stream-output call it makes, with the save data
// at every stop. --stop-every N answers stop at every Nth paragraph end, as a full chunk would.
#include <cstdio>
#include <cstring>
#include "kvhostio.h"
#include "sotrace.h"
#include "toolsession.h"

extern "C" __attribute__((visibility("hidden"))) const W16MODULEDEF w16_module_def = {
    "KVXTRACE", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0};

int main(int argc, char** argv) {
    int every = 0;
    std::vector<const char*> args;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--stop-every") && i + 1 < argc)
            every = atoi(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    if (args.size() != 3) {
        fprintf(stderr, "usage: kvxsotrace [--stop-every N] FILTER.DLL FILE TYPEID\n"
                        "  FILTER.DLL is a host path or a file name beside the tool\n");
        return 2;
    }
    ToolSession session;
    if (!session.ok) return 1;
    std::string filter = strchr(args[0], '/') ? w16_host_to_dos(args[0]) : tool_beside(args[0]);
    IOOBJ io = kvhostio_open(args[1]);
    if (!io) return fprintf(stderr, "kvxsotrace: cannot open %s\n", args[1]), 1;
    SoTrace t;
    int paras = 0;
    t.on_break = [&](WORD kind) -> WORD {
        if (kind == SOBRK_EOF || kind == SOBRK_SECTION) return 1;
        return kind == SOBRK_PARA && every > 0 && ++paras % every == 0;
    };
    if (!sotrace_open(t, filter, io, (WORD)atoi(args[2]))) {
        fprintf(stderr, "kvxsotrace: the filter did not open the file (code %d)\n", t.open_result);
        sotrace_close(t);
        io->Close(io);
        return 3;
    }
    printf("open: class %u, charset %u, name \"%s\"\n", t.info.wClass, t.info.wCharset,
           t.info.szName);
    size_t shown = 0;
    sotrace_section(t);
    for (int reads = 0; !t.ended && reads < 1000000; ++reads) {
        SoCall read;
        read.mark = SOMARK_READ;
        t.calls.push_back(read);
        sotrace_read(t);
        for (; shown < t.calls.size(); ++shown) puts(sotrace_line(t.calls[shown]).c_str());
        if (t.section_end) sotrace_section(t);
    }
    for (; shown < t.calls.size(); ++shown) puts(sotrace_line(t.calls[shown]).c_str());
    sotrace_close(t);
    io->Close(io);
    return 0;
}
