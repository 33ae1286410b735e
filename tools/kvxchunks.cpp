// kvxchunks FILE: opens a file as the view window would (identification, the filter-access
// library, the chunker), builds every chunk by read-ahead and prints the sections and the decoded
// chunks, tokens in braces.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <kvchunk.h>
#include <kvfitype.h>
#include "chdecode.h"
#include "chdoc.h"
#include "kvhostio.h"
#include "toolsession.h"

extern "C" __attribute__((visibility("hidden"))) const W16MODULEDEF w16_module_def = {
    "KVXCHUNK", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0};

namespace {

int usage() {
    fprintf(stderr, "usage: kvxchunks [--type ID] [--sections] [--quiet] FILE\n"
                    "  --type ID    file-type id to open the file as (default: identified)\n"
                    "  --sections   print the sections only\n"
                    "  --quiet      print nothing but the totals\n");
    return 2;
}

// The file-type id KV89FI gives the file, or 0 when the library cannot be had.
WORD identify(IOOBJ io) {
    HINSTANCE fi = LoadLibrary(tool_beside("KV89FI.DLL").c_str());
    if (fi < 32) return 0;
    typedef SHORT (*IDPROC)(IOOBJ, WORD*);
    auto id_handle = (IDPROC)GetProcAddress(fi, "_FIIDHANDLE");
    WORD id = 0;
    if (id_handle) id_handle(io, &id);
    io->Seek(io, IOSEEK_SET, 0);
    FreeLibrary(fi);
    return id;
}

// The tool's standard output: text gathers here and goes out in large writes.
struct Output {
    std::string text;
    // Appends formatted text.
    __attribute__((format(printf, 2, 3))) void printf(const char* f, ...) {
        char buf[512];
        va_list ap;
        va_start(ap, f);
        int n = vsnprintf(buf, sizeof buf, f, ap);
        va_end(ap);
        if (n > 0) text.append(buf, (size_t)n < sizeof buf ? (size_t)n : sizeof buf - 1);
    }
    // Writes the buffer once it holds a megabyte.
    void flush_full() {
        if (text.size() >= (1u << 20)) flush();
    }
    void flush() {
        fwrite(text.data(), 1, text.size(), stdout);
        text.clear();
    }
};

// Appends the decoded text of a chunk, read in place from its cache buffer.
void print_chunk(Output& out, ChDoc& d, WORD section, WORD chunk, const CHCHUNKENTRY& e) {
    HGLOBAL h = _CHGETCHUNK(section, chunk, d.hFile);
    if (!h) return;
    const BYTE* p = (const BYTE*)GlobalLock(h);
    size_t n = (size_t)e.wLength + 2;
    if (n > GlobalSize(h)) n = GlobalSize(h);
    if (p) chdecode_text_append(out.text, p, n);
    GlobalUnlock(h);
}

} // namespace

int main(int argc, char** argv) {
    WORD id = 0;
    bool sections_only = false, quiet = false;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--type") && i + 1 < argc)
            id = (WORD)atoi(argv[++i]);
        else if (!strcmp(argv[i], "--sections"))
            sections_only = true;
        else if (!strcmp(argv[i], "--quiet"))
            quiet = true;
        else if (!strcmp(argv[i], "--help"))
            return usage(), 0;
        else if (argv[i][0] == '-' || path)
            return usage();
        else
            path = argv[i];
    }
    if (!path) return usage();
    ToolSession session;
    if (!session.ok) return fprintf(stderr, "kvxchunks: no session\n"), 1;
    IOOBJ io = kvhostio_open(path);
    if (!io) return fprintf(stderr, "kvxchunks: cannot open %s\n", path), 1;
    if (!id) id = identify(io);
    if (!id || id == FIT_UNKNOWN) id = FIT_VIEWAS_UNICODE;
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
            bool text = _CHLOCKSECTIONINFO(d.hFile, s)->wType == SOSECT_TEXT;
            for (; shown[s] < chdoc_chunks(d, s); ++shown[s]) {
                CHCHUNKENTRY e = chdoc_entry(d, s, shown[s]);
                out.printf("-- chunk %u (%u bytes%s)\n", shown[s], e.wLength,
                           (e.bFlags2 & CHCE2_CONTINUATION) ? ", continuation" : "");
                if (text) print_chunk(out, d, s, shown[s], e);
                out.text += '\n';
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
