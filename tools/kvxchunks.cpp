// kvxchunks FILE: opens a file as the view window would (identification with the view window's
// default for unidentified files, the filter-access library, the chunker), builds every chunk by
// read-ahead and prints the sections and the decoded chunks: text tokens in braces, cells and
// fields a line each, archive entries a line each with their fields, a bitmap's geometry and each
// chunk's place and rows. With --extract it saves one member of an archive through the filter's
// special call instead.
#include <cstdarg>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <kvcharc.h>
#include <kvchbitmap.h>
#include <kvchunk.h>
#include <kvfitype.h>
#include <kvview.h>
#include "chbitmap.h"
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
                       "  --extract N --to OUT  save the N-th member of the archive's list (from\n"
                       "               1) into the host file OUT, printing nothing\n"
                       "  --help       show this text\n"
                       "Exit status: 0 decoded, 1 the file could not be read, 2 bad arguments, 3 "
                       "no filter opened it, 4 the member was not saved, or decoded up to where a\n"
                       "section reached the most chunks it holds.\n";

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

// Appends the decoded text of a chunk, read in place from its cache buffer: a text chunk token
// by token, an archive chunk an entry a line with each field, a bitmap chunk its place and rows,
// a vector chunk its items by name.
void print_chunk(Output& out, ChDoc& d, WORD section, WORD chunk, const CHCHUNKENTRY& e,
                 WORD type) {
    HGLOBAL h = _CHGETCHUNK(section, chunk, d.hFile);
    if (!h) return;
    const BYTE* p = (const BYTE*)GlobalLock(h);
    size_t n = type == SOSECT_TEXT || type == SOSECT_VECTOR ? (size_t)e.wLength + 2
               : type == SOSECT_BITMAP ? ch_bmp_tile_bytes(ch_bmp_tile(&e))
                                       : GlobalSize(h);
    if (n > GlobalSize(h)) n = GlobalSize(h);
    if (p && type == SOSECT_TEXT) chdecode_text_append(out.text, p, n);
    if (p && type == SOSECT_VECTOR) chdecode_vector_append(out.text, p, n);
    if (p && type == SOSECT_BITMAP) {
        std::string rows = chdecode_bitmap_chunk((const BYTE*)&e, p, n);
        out.text.append(rows.data(), rows.size());
    }
    if (p && type == SOSECT_ARCHIVE) {
        CHARCRANGE r = ch_arc_range(&e);
        chdecode_archive_append(out.text, p, n, r.first, r.count);
    }
    GlobalUnlock(h);
}

// Appends the decoded cells or fields of a chunk, read in place from its cache buffer.
void print_cells(Output& out, ChDoc& d, WORD section, WORD chunk) {
    HGLOBAL h = _CHGETCHUNK(section, chunk, d.hFile);
    if (!h) return;
    const BYTE* p = (const BYTE*)GlobalLock(h);
    if (p)
        chdecode_cells_append(out.text, p, GlobalSize(h),
                              chdecode_cell_view(d.hFile, section, chunk));
    GlobalUnlock(h);
}

WORD no_progress(void*, DWORD) {
    return 0;
}

// Saves member `index` (from 0, as listed) of the document into the host file `to`: the filter
// writes it into a file of the session's drive, which is then moved there. Answers the exit
// status.
int extract_member(ChDoc& d, long index, const char* to) {
    chdoc_read_all(d);
    const char* scratch = "C:\\KVXCHUNK.OUT";
    HFILE f = _lcreat(scratch, 0);
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(VWEXTRACTREQ));
    VWEXTRACTREQ* req = h ? (VWEXTRACTREQ*)GlobalLock(h) : nullptr;
    if (f == HFILE_ERROR || !req) return fprintf(stderr, "kvxchunks: no scratch file\n"), 1;
    req->hFile = (DWORD)(WORD)f;
    req->index = (SHORT)index;
    GlobalUnlock(h);
    WORD result = 0xFFFF;
    _CHDOFILTERSPECIAL((DWORD_PTR)h, (DWORD_PTR)&no_progress, 0, (DWORD_PTR)&result, 0, d.hFile);
    GlobalFree(h);
    _lclose(f);
    std::string host;
    w16_dos_to_host(scratch, &host);
    if (result != VWEXTRACT_DONE) {
        std::filesystem::remove(host);
        fprintf(stderr, "kvxchunks: member %ld not saved: %s\n", index + 1,
                result == VWEXTRACT_SHORTWRITE ? "the disk is full"
                                               : "no such member, or its data are damaged");
        return 4;
    }
    std::error_code ec;
    std::filesystem::rename(host, to, ec);
    if (ec) {
        ec.clear();
        std::filesystem::copy_file(host, to, std::filesystem::copy_options::overwrite_existing, ec);
        std::filesystem::remove(host);
    }
    if (ec) return fprintf(stderr, "kvxchunks: %s: %s\n", to, ec.message().c_str()), 1;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    WORD id = 0;
    bool sections_only = false, quiet = false;
    const char* path = nullptr;
    const char* to = nullptr;
    long member = 0;
    for (int i = 1; i < argc; ++i) {
        long v = 0;
        if (!strcmp(argv[i], "--type")) {
            if (i + 1 >= argc || !tool_number(argv[i + 1], 1, 0x7FFF, &v))
                return tool_bad_usage("kvxchunks", "--type needs a file-type id from 1 to 32767");
            id = (WORD)v;
            ++i;
        } else if (!strcmp(argv[i], "--extract")) {
            if (i + 1 >= argc || !tool_number(argv[i + 1], 1, 0x7FFF, &member))
                return tool_bad_usage("kvxchunks", "--extract needs a member from 1 to 32767");
            ++i;
        } else if (!strcmp(argv[i], "--to")) {
            if (i + 1 >= argc) return tool_bad_usage("kvxchunks", "--to needs a file");
            to = argv[++i];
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
    if (!member != !to) return tool_bad_usage("kvxchunks", "--extract and --to go together");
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
    if (member) {
        int status = extract_member(d, member - 1, to);
        chdoc_close(d);
        FADEINIT();
        return status;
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
                if (!quiet && info->hChunks && info->wType == SOSECT_BITMAP)
                    out.printf("  %s\n", chdecode_bitmap_geometry(*info).c_str());
            }
            if (quiet || sections_only) {
                shown[s] = chdoc_chunks(d, s);
                continue;
            }
            WORD type = _CHLOCKSECTIONINFO(d.hFile, s)->wType;
            for (; shown[s] < chdoc_chunks(d, s); ++shown[s]) {
                CHCHUNKENTRY e = chdoc_entry(d, s, shown[s]);
                if (type == SOSECT_SPREADSHEET || type == SOSECT_DATABASE) {
                    ChCellView v = chdecode_cell_view(d.hFile, s, shown[s]);
                    out.printf("-- chunk %u (%lu %s from %lu)\n", shown[s], (unsigned long)v.count,
                               type == SOSECT_DATABASE ? "records" : "cells",
                               (unsigned long)v.first);
                    print_cells(out, d, s, shown[s]);
                    out.flush_full();
                    continue;
                }
                if (type == SOSECT_ARCHIVE) {
                    CHARCRANGE r = ch_arc_range(&e);
                    if (r.count)
                        out.printf("-- chunk %u (entries %u to %u)\n", shown[s], r.first,
                                   r.first + r.count - 1);
                    else
                        out.printf("-- chunk %u (no entries)\n", shown[s]);
                } else {
                    DWORD bytes = type == SOSECT_BITMAP ? ch_bmp_tile_bytes(ch_bmp_tile(&e))
                                                        : e.wLength;
                    out.printf("-- chunk %u (%u bytes%s)\n", shown[s], (unsigned)bytes,
                               (e.bFlags2 & CHCE2_CONTINUATION) ? ", continuation" : "");
                }
                print_chunk(out, d, s, shown[s], e, type);
                out.text.append("\n", 1);
                out.flush_full();
            }
        }
    }
    out.flush();
    unsigned long total = 0;
    int status = 0;
    for (WORD s = 0; s < chdoc_sections(d); ++s) {
        CHSECTION* info = _CHLOCKSECTIONINFO(d.hFile, s);
        total += chdoc_chunks(d, s);
        if (!quiet)
            printf("section %u: %u chunks, flags %04X\n", s, chdoc_chunks(d, s), info->wFlags);
        if (info->wFlags & CHSF_CUT) {
            fprintf(stderr,
                    "kvxchunks: section %u stops at its %u chunks, the most a section holds; the "
                    "file was read to byte %lu of it\n",
                    s, chdoc_chunks(d, s), (unsigned long)info->dwCutAt);
            status = 4;
        }
    }
    if (quiet) printf("%u sections, %lu chunks\n", chdoc_sections(d), total);
    chdoc_close(d);
    FADEINIT();
    return status;
}
