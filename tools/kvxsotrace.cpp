// kvxsotrace FILTER FILE ID: the test driver that plays the filter-access library and the
// chunker against any filter and prints every stream-output call it makes, with the save data
// at every stop. --stop-every N answers stop at every Nth paragraph end, as a full chunk would.
#include <cstdio>
#include <cstring>
#include "kvhostio.h"
#include "sotrace.h"
#include "toolcli.h"
#include "toolsession.h"

extern "C" __attribute__((visibility("hidden"))) const W16MODULEDEF w16_module_def = {
    "KVXTRACE", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0};

namespace {

const char k_usage[] =
    "usage: kvxsotrace [--stop-every N] FILTER.DLL FILE TYPEID\n"
    "Runs a Lumivex filter over FILE as file-type id TYPEID and prints every stream-output call.\n"
    "  FILTER.DLL       a host path or a file name beside the tool\n"
    "  --stop-every N   answer stop at every Nth paragraph end, as a full chunk would (0: never)\n"
    "  --help           show this text\n"
    "Exit status: 0 traced, 1 the file could not be read, 2 bad arguments, 3 the filter did not "
    "open it.\n";

} // namespace

int main(int argc, char** argv) {
    long every = 0, id = 0;
    std::vector<const char*> args;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--stop-every")) {
            if (i + 1 >= argc || !tool_number(argv[i + 1], 0, 1000000, &every))
                return tool_bad_usage("kvxsotrace",
                                      "--stop-every needs a count from 0 (never) to 1000000");
            ++i;
        } else if (!strcmp(argv[i], "--help")) {
            fputs(k_usage, stdout);
            return 0;
        } else if (argv[i][0] == '-' && argv[i][1]) {
            return tool_bad_usage("kvxsotrace", std::string("unknown option ") + argv[i]);
        } else {
            args.push_back(argv[i]);
        }
    }
    if (args.size() != 3) return tool_bad_usage("kvxsotrace", "FILTER.DLL FILE TYPEID expected");
    if (!tool_number(args[2], 1, 0x7FFF, &id))
        return tool_bad_usage("kvxsotrace", std::string("TYPEID ") + args[2] +
                                                " is not a file-type id from 1 to 32767");
    ToolSession session;
    if (!session.ok) return 1;
    std::string filter = strchr(args[0], '/') ? w16_host_to_dos(args[0]) : tool_beside(args[0]);
    std::string why;
    IOOBJ io = kvhostio_open(args[1], &why);
    if (!io) return fprintf(stderr, "kvxsotrace: %s: %s\n", args[1], why.c_str()), 1;
    SoTrace t;
    int paras = 0;
    t.on_break = [&](WORD kind) -> WORD {
        if (kind == SOBRK_EOF || kind == SOBRK_SECTION) return 1;
        return kind == SOBRK_PARA && every > 0 && ++paras % every == 0;
    };
    if (!sotrace_open(t, filter, io, (WORD)id)) {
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
