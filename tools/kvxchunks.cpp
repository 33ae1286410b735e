// kvxchunks FILE: opens a file as the view window would (identification with the view window's
// default for unidentified files, the filter-access library, the chunker), builds every chunk by
// read-ahead and prints the sections and the decoded chunks, tokens in braces.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <kvchunk.h>
#include <kvfitype.h>
#include <kvview.h>
#include "chdecode.h"
#include "chdoc.h"
#include "kvhostio.h"
#include "toolcli.h"
#include "toolsession.h"

extern "C" __attribute__((visibility("hidden"))) const W16MODULEDEF w16_module_def = {
    "KVXCHUNK", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0};

namespace {

const char k_usage[] = "usage: kvxchunks [--type ID] [--sections] [--quiet] FILE\n"
                       "Opens FILE as the Lumivex view window does and prints its sections and "
                       "decoded chunks.\n"
                       "  --type ID    file-type id to open the file as (default: identified; an\n"
                       "               unidentified file is opened as the view window shows it)\n"
                       "  --sections   print the sections only\n"
                       "  --quiet      print nothing but the totals\n"
                       "  --help       show this text\n"
                       "Exit status: 0 decoded, 1 the file could not be read, 2 bad arguments, 3 "
                       "no filter opened it.\n";

// The file-type id KV89FI gives the file; false when it cannot be identified.
bool identify(IOOBJ io, WORD* id) {
    HINSTANCE fi = LoadLibrary(tool_beside("KV89FI.DLL").c_str());
    if (fi < 32) return false;
    typedef SHORT (*IDPROC)(IOOBJ, WORD*);
    auto id_handle = (IDPROC)GetProcAddress(fi, "_FIIDHANDLE");
    bool ok = id_handle && id_handle(io, id) != -1;
    io->Seek(io, IOSEEK_SET, 0);
    FreeLibrary(fi);
    return ok;
}

// The tool's standard output: text gathers here and goes out in large writes.
struct Output {
    ChText text;
    // Appends formatted text.
    __attribute__((format(printf, 2, 3))) void printf(const char* f, ...) {
        constexpr size_t k_most = 512;
        va_list ap;
        va_start(ap, f);
        int n = vsnprintf(text.room(k_most), k_most, f, ap);
        va_end(ap);
        if (n > 0) text.size += (size_t)n < k_most ? (size_t)n : k_most - 1;
    }
    // Writes the buffer once it holds a megabyte.
    void flush_full() {
        if (text.size >= (1u << 20)) flush();
    }
    void flush() {
        fwrite(text.data.get(), 1, text.size, stdout);
        text.size = 0;
    }
};

// Appends the decoded text or items of a chunk, read in place from its cache buffer.
void print_chunk(Output& out, ChDoc& d, WORD section, WORD chunk, const CHCHUNKENTRY& e,
                 WORD type) {
    HGLOBAL h = _CHGETCHUNK(section, chunk, d.hFile);
    if (!h) return;
    const BYTE* p = (const BYTE*)GlobalLock(h);
    size_t n = (size_t)e.wLength + 2;
    if (n > GlobalSize(h)) n = GlobalSize(h);
    if (p && type == SOSECT_VECTOR)
        chdecode_vector_append(out.text, p, n);
    else if (p)
        chdecode_text_append(out.text, p, n);
    GlobalUnlock(h);
}

} // namespace

int main(int argc, char** argv) {
    WORD id = 0;
    bool sections_only = false, quiet = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        long v = 0;
        if (!strcmp(argv[i], "--type")) {
            if (i + 1 >= argc || !tool_number(argv[i + 1], 1, 0x7FFF, &v))
                return tool_bad_usage("kvxchunks", "--type needs a file-type id from 1 to 32767");
            id = (WORD)v;
            ++i;
        } else if (!strcmp(argv[i], "--sections")) {
            sections_only = true;
        } else if (!strcmp(argv[i], "--quiet")) {
            quiet = true;
        } else if (!strcmp(argv[i], "--help")) {
            fputs(k_usage, stdout);
            return 0;
        } else if (argv[i][0] == '-' && argv[i][1]) {
            return tool_bad_usage("kvxchunks", std::string("unknown option ") + argv[i]);
        } else if (path) {
            return tool_bad_usage("kvxchunks", "one file only");
        } else {
            path = argv[i];
        }
    }
    if (!path) return tool_bad_usage("kvxchunks", "no file given");
    ToolSession session;
    if (!session.ok) return fprintf(stderr, "kvxchunks: no session\n"), 1;
    std::string why;
    IOOBJ io = kvhostio_open(path, &why);
    if (!io) return fprintf(stderr, "kvxchunks: %s: %s\n", path, why.c_str()), 1;
    if (!id && !identify(io, &id)) {
        fprintf(stderr, "kvxchunks: %s: cannot be identified\n", path);
        io->Close(io);
        return 1;
    }
    // An unidentified file is shown as the view window's option for unknown files says, whose
    // value a session of its own always holds at the default.
    if (id == FIT_UNKNOWN) id = VWOPT_UNKNOWNTYPE_DEFAULT;
    FAINIT(1);
    ChDoc d = chdoc_open_io("", io, id);
    if (!d.hFile || !d.chunker) {
        fprintf(stderr, "kvxchunks: no filter opened %s as type %u (error %u, code %d)\n", path, id,
                d.err, (SHORT)d.result);
        chdoc_close(d);
        FADEINIT();
        return 3;
    }
    // Chunks are printed as read-ahead builds them, while the cache still holds them; the text
    // gathers in one buffer written out a megabyte at a time.
    Output out;
    std::vector<WORD> shown;
    WORD sec = 0, first = 0;
    for (bool more = true; more;) {
        more = _CHREADAHEAD(d.hFile, &sec, &first) != 0;
        for (WORD s = 0; s < chdoc_sections(d); ++s) {
            if (s >= shown.size()) {
                shown.push_back(0);
                CHSECTION* info = _CHLOCKSECTIONINFO(d.hFile, s);
                if (!quiet && info->hChunks)
                    out.printf("section %u: type %u \"%s\"\n", s, info->wType, info->szName);
            }
            if (quiet || sections_only) {
                shown[s] = chdoc_chunks(d, s);
                continue;
            }
            WORD type = _CHLOCKSECTIONINFO(d.hFile, s)->wType;
            for (; shown[s] < chdoc_chunks(d, s); ++shown[s]) {
                CHCHUNKENTRY e = chdoc_entry(d, s, shown[s]);
                out.printf("-- chunk %u (%u bytes%s)\n", shown[s], e.wLength,
                           (e.bFlags2 & CHCE2_CONTINUATION) ? ", continuation" : "");
                if (type == SOSECT_TEXT || type == SOSECT_VECTOR)
                    print_chunk(out, d, s, shown[s], e, type);
                out.text.append("\n", 1);
                out.flush_full();
            }
        }
    }
    out.flush();
    unsigned long total = 0;
    for (WORD s = 0; s < chdoc_sections(d); ++s) {
        CHSECTION* info = _CHLOCKSECTIONINFO(d.hFile, s);
        total += chdoc_chunks(d, s);
        if (!quiet)
            printf("section %u: %u chunks, flags %04X\n", s, chdoc_chunks(d, s), info->wFlags);
    }
    if (quiet) printf("%u sections, %lu chunks\n", chdoc_sections(d), total);
    chdoc_close(d);
    FADEINIT();
    return 0;
}
