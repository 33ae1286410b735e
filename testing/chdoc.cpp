// Test and tool helpers around the chunker: documents, chunk copies, and the restart check.
#include "chdoc.h"
#include <kvchbitmap.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <w16/impl/kernel_impl.h>
#include "kvmemio.h"

// Opens documents through the filter-access library and the chunker, copies their chunks out and
// compares separate builds byte for byte. A ChDoc owns the file handle and the I/O object until
// chdoc_close releases them. Reading ahead extends the set of finished chunks, and the count,
// entry and chunk helpers look at what is there so far. On top of these sit two checks that open
// the same document again: chdoc_cell_runs_differ compares two ways of reading it, and
// ch_restart_check compares chunks built in order with rebuilt ones.
ChDoc chdoc_open_io(const std::string& filter, IOOBJ io, WORD id) {
    ChDoc d;
    d.io = io;
    d.hFile = filter.empty() ? FAOPEN(io, id, &d.result, &d.err)
                             : FAOPENFILTERFILE(filter.c_str(), io, id, &d.result, &d.err);
    // A file can be open while its chunker is not, so callers test chunker, and not only hFile,
    // before they ask for chunks.
    if (d.hFile) d.chunker = _CHINIT(d.hFile) == 1;
    return d;
}

IOOBJ chdoc_fixture_io(const std::vector<BYTE>& bytes, const std::vector<KvFile>& companions,
                       const std::string& file) {
    IOOBJ io = nullptr;
    if (companions.empty() && file.empty()) {
        IOOPEN(&io, IOSPEC_CALLEROBJ, kvmemio_obj(kvmemio_new(bytes)), IOFLAG_READ);
        return io;
    }
    static const char k_dir[] = "C:\\KVFIXT";
    std::string host;
    if (w16_dos_to_host(k_dir, &host) != 0) return nullptr;
    std::error_code ec;
    // The directory is shared by all fixtures that need files. Emptying it keeps companions of an
    // earlier fixture from being found beside this one, but it also means that a new fixture
    // removes the files of the one before.
    std::filesystem::remove_all(host, ec);
    std::filesystem::create_directories(host, ec);
    auto put = [&](const std::string& name, const std::vector<BYTE>& b) {
        // The stream is a temporary, closed at the end of this statement, so the file is
        // completely written before IOOPEN opens it by path.
        std::ofstream(std::filesystem::path(host) / name, std::ios::binary)
            .write((const char*)b.data(), (std::streamsize)b.size());
    };
    std::string name = file.empty() ? "FIXTURE.DAT" : file;
    put(name, bytes);
    for (const KvFile& c : companions) put(c.name, c.bytes);
    std::string path = std::string(k_dir) + "\\" + name;
    IOOPEN(&io, IOSPEC_DOSPATH, (LPVOID)path.c_str(), IOFLAG_READ);
    return io;
}

ChDoc chdoc_open(const std::string& filter, const std::vector<BYTE>& bytes, WORD id,
                 const std::vector<KvFile>& companions, const std::string& file) {
    IOOBJ io = chdoc_fixture_io(bytes, companions, file);
    // The empty ChDoc has chunker false, and chdoc_close accepts it.
    if (!io) return ChDoc{};
    return chdoc_open_io(filter, io, id);
}

void chdoc_close(ChDoc& d) {
    // The order matters: the chunker works on the open file and the file reads through io, so they
    // are taken down from the top. Clearing d at the end turns a second close into a no-op.
    if (d.hFile) {
        _CHDEINIT(d.hFile);
        FACLOSE(d.hFile);
    }
    if (d.io) d.io->Close(d.io);
    d = ChDoc{};
}

int chdoc_read_all(ChDoc& d, int limit) {
    // Counts only the calls that answered nonzero. The limit is tested before the call, so no
    // further read-ahead runs once it is reached.
    int n = 0;
    WORD s = 0, f = 0;
    while (n < limit && _CHREADAHEAD(d.hFile, &s, &f)) ++n;
    return n;
}

CHCHUNKENTRY chdoc_entry(ChDoc& d, WORD section, WORD chunk) {
    CHCHUNKENTRY e{};
    CHGETCHUNKENTRY(d.hFile, section, chunk, &e);
    return e;
}

std::vector<std::vector<BYTE>> chdoc_entries_and_chunks(const std::string& filter,
                                                        const std::vector<BYTE>& bytes, WORD id) {
    std::vector<std::vector<BYTE>> out;
    ChDoc d = chdoc_open(filter, bytes, id);
    // Chunks are counted below only after the read has ended, because the counts cover finished
    // chunks. A failed open gives an empty list.
    if (d.chunker) chdoc_read_all(d);
    for (WORD s = 0; d.chunker && s < chdoc_sections(d); ++s)
        for (WORD c = 0; c < chdoc_chunks(d, s); ++c) {
            CHCHUNKENTRY e = chdoc_entry(d, s, c);
            // Each chunk adds two items, its entry and then its bytes, so chunk 3 of the whole
            // list is at out[6] and out[7]. chdoc_cell_runs_differ relies on this pairing.
            out.emplace_back((const BYTE*)&e, (const BYTE*)&e + sizeof e);
            out.push_back(chdoc_chunk(d, s, c));
        }
    chdoc_close(d);
    return out;
}

std::string chdoc_cell_runs_differ(const std::string& filter, const std::vector<BYTE>& bytes,
                                   WORD id, size_t min) {
    std::vector<std::vector<BYTE>> with = chdoc_entries_and_chunks(filter, bytes, id);
    // The setting takes effect through the INI file, so the document is opened anew after the
    // change. The null value below deletes the key again, which brings back the default for
    // whatever runs next.
    WritePrivateProfileString("KVXVIEWER89", "CELLRUNS", "0", "KVX.INI");
    std::vector<std::vector<BYTE>> without = chdoc_entries_and_chunks(filter, bytes, id);
    WritePrivateProfileString("KVXVIEWER89", "CELLRUNS", nullptr, "KVX.INI");
    // The list holds two items a chunk, hence twice min. Without this test, two failed opens would
    // give two empty lists and pass as equal.
    if (with.size() < 2 * min) return std::to_string(with.size() / 2) + " chunks only";
    if (with.size() != without.size())
        return std::to_string(with.size() / 2) + " chunks with runs, " +
               std::to_string(without.size() / 2) + " without";
    for (size_t i = 0; i < with.size(); ++i)
        if (with[i] != without[i])
            return std::string(i % 2 ? "chunk " : "the entry of chunk ") + std::to_string(i / 2) +
                   " differs with and without runs";
    return "";
}

std::vector<BYTE> chdoc_chunk(ChDoc& d, WORD section, WORD chunk) {
    HGLOBAL h = _CHGETCHUNK(section, chunk, d.hFile);
    if (!h) return {};
    CHCHUNKENTRY e = chdoc_entry(d, section, chunk);
    const CHSECTION* sec = _CHLOCKSECTIONINFO(d.hFile, section);
    // Both flags are worked out while the section is locked, since sec must not be used after the
    // unlock.
    bool bitmap = sec && sec->wType == SOSECT_BITMAP;
    bool text = sec && (sec->wType == SOSECT_TEXT || sec->wType == SOSECT_VECTOR);
    _CHUNLOCKSECTIONINFO(d.hFile, section);
    const BYTE* p = (const BYTE*)GlobalLock(h);
    // A text chunk up to its end token, a vector chunk up to its end word; a bitmap chunk its
    // tile's rows; any other chunk whole (cell and field chunks keep their index words at their
    // end).
    size_t n = bitmap ? ch_bmp_tile_bytes(ch_bmp_tile(&e))
               : text ? (size_t)e.wLength + 2
                      : GlobalSize(h);
    // Keeps the copy inside the block even when the entry claims more than the block holds.
    if (n > GlobalSize(h)) n = GlobalSize(h);
    std::vector<BYTE> out(p, p + n);
    GlobalUnlock(h);
    return out;
}

WORD chdoc_sections(ChDoc& d) {
    return CHSECTIONCOUNT(d.hFile);
}

WORD chdoc_chunks(ChDoc& d, WORD section) {
    return _CHTOTALCHUNKS(section, d.hFile);
}

namespace {

std::string where(WORD s, WORD c, const char* what) {
    char buf[96];
    snprintf(buf, sizeof buf, "section %u chunk %u %s", s, c, what);
    return buf;
}

// Compares a chunk with its first-built bytes; false with the report filled when they differ.
bool same(ChRestartReport& r, ChDoc& d, WORD s, WORD c, const char* what) {
    std::vector<BYTE> now = chdoc_chunk(d, s, c);
    const std::vector<BYTE>& first = r.built[s][c];
    if (now == first) return true;
    // Finds the first differing byte. When one copy is the beginning of the other, this is the
    // shorter length: 10 bytes against 12 reports a difference at 10.
    size_t at = 0;
    while (at < now.size() && at < first.size() && now[at] == first[at]) ++at;
    char buf[160];
    snprintf(buf, sizeof buf,
             ": expected %zu bytes as first built, got %zu, first difference at %zu", first.size(),
             now.size(), at);
    r.ok = false;
    r.failure = where(s, c, what) + buf;
    return false;
}

} // namespace

ChRestartReport ch_restart_check(const std::function<ChDoc()>& open, int steps) {
    ChRestartReport r;
    ChDoc a = open();
    if (!a.chunker) {
        r.ok = false;
        r.failure = "the document could not be opened";
        chdoc_close(a);
        return r;
    }
    r.opened = true;
    // Build in order, copying each chunk as soon as it is complete.
    WORD s = 0, f = 0;
    int done = 0;
    for (bool more = true; more;) {
        // With steps 3, the third call makes ++done < steps false, but the body still runs once
        // more and collects what that call built. With steps 0, done is never counted and only the
        // end of the file stops the loop.
        more = _CHREADAHEAD(a.hFile, &s, &f) != 0 && (steps == 0 || ++done < steps);
        WORD sections = chdoc_sections(a);
        r.built.resize(sections);
        for (WORD i = 0; i < sections; ++i) {
            // Starts behind the chunks already copied, so each is taken once. One read-ahead call
            // may finish several chunks or none, and sections may be added as reading goes on.
            for (WORD c = (WORD)r.built[i].size(); c < chdoc_chunks(a, i); ++c)
                r.built[i].push_back(chdoc_chunk(a, i, c));
        }
    }
    chdoc_close(a);
    ChDoc b = open();
    // The second instance gets the same number of read-ahead calls as the first; otherwise a
    // limited run would compare different amounts of the document.
    if (steps)
        chdoc_read_all(b, steps);
    else
        chdoc_read_all(b);
    // Checked before the loops below, which use the section numbers of built on the second
    // instance.
    if (chdoc_sections(b) != r.built.size()) {
        r.ok = false;
        r.failure = "a fresh instance found a different number of sections";
    }
    // Each chunk alone, from its saved state, last to first.
    for (size_t i = r.built.size(); r.ok && i-- > 0;) {
        if (chdoc_chunks(b, (WORD)i) != r.built[i].size()) {
            r.ok = false;
            r.failure = where((WORD)i, 0, "count differs in a fresh instance");
            break;
        }
        for (size_t c = r.built[i].size(); r.ok && c-- > 0;) {
            // Flushed before every single chunk, so that the bytes come from a rebuild and not
            // from a copy still in the cache.
            _CHFLUSHCHUNKS((WORD)i, 0xFFFF, b.hFile);
            same(r, b, (WORD)i, (WORD)c, "rebuilt alone");
        }
    }
    // In order through the cache (which evicts after 50 chunks), then each again.
    for (int pass = 0; pass < 2 && r.ok; ++pass)
        for (size_t i = 0; i < r.built.size() && r.ok; ++i)
            for (size_t c = 0; c < r.built[i].size() && r.ok; ++c)
                same(r, b, (WORD)i, (WORD)c, pass ? "rebuilt after eviction" : "read in order");
    chdoc_close(b);
    return r;
}
