// Test and tool helpers around the chunker: a document opened through the filter-access library
// and the chunker over bytes or a host file, its chunks copied out, and the restart check that
// every filter's tests run: each chunk built in order must come back byte for byte when it is
// rebuilt alone from its saved state in a fresh instance and after the cache evicted it.
#pragma once

#include <functional>
#include <string>
#include <vector>
#include <kvchunk.h>
#include "kvfixture.h"

struct ChDoc {
    HGLOBAL hFile = 0;
    IOOBJ io = nullptr;
    WORD err = 0;    // the open's error word (FAERR_)
    WORD result = 0; // the filter's open code when it refused the file
    bool chunker = false;
};

// The DOS path of a module in build/bin or build/test-bin.
std::string chdoc_bin_path(const char* file);
std::string chdoc_test_bin_path(const char* file);

// The object a file is viewed through: over the bytes in memory when nothing lies beside it;
// else the file written, with its companions beside it, into the fixture directory of drive C:
// (emptied first) and opened by its DOS path. Null when the object cannot be made.
// A file name (file) places the file in the directory too, under that name.
IOOBJ chdoc_fixture_io(const std::vector<BYTE>& bytes, const std::vector<KvFile>& companions = {},
                       const std::string& file = "");
// Opens the bytes, with their companions beside them, through the filter at a DOS path (or, with
// an empty path, the filter that claims the id) and starts the chunker on it.
ChDoc chdoc_open(const std::string& filter, const std::vector<BYTE>& bytes, WORD id,
                 const std::vector<KvFile>& companions = {}, const std::string& file = "");
// The same over an I/O object the caller made (it is closed with the document).
ChDoc chdoc_open_io(const std::string& filter, IOOBJ io, WORD id);
void chdoc_close(ChDoc& d);

// Runs read-ahead until the file is complete (at most limit calls); answers the calls that built.
int chdoc_read_all(ChDoc& d, int limit = 1000000);
// The bytes of a chunk: a text chunk's up to and including its FF FE, a bitmap chunk's rows, any
// other chunk's whole block; empty when it cannot be had.
std::vector<BYTE> chdoc_chunk(ChDoc& d, WORD section, WORD chunk);
// Sections and complete chunks of a section.
WORD chdoc_sections(ChDoc& d);
WORD chdoc_chunks(ChDoc& d, WORD section);
// A chunk-table entry.
CHCHUNKENTRY chdoc_entry(ChDoc& d, WORD section, WORD chunk);
// Every chunk of a file read to its end, section by section: its entry's bytes, then its own.
std::vector<std::vector<BYTE>> chdoc_entries_and_chunks(const std::string& filter,
                                                        const std::vector<BYTE>& bytes, WORD id);
// Every entry and chunk of a file read with KVX.INI's [KVXVIEWER89] CELLRUNS on (the default: the
// sheet filters give stretches of empty cells at once) and off (one cell at a time): empty when
// they are the same, else what differs. Fewer than min chunks is a difference too.
std::string chdoc_cell_runs_differ(const std::string& filter, const std::vector<BYTE>& bytes,
                                   WORD id, size_t min = 2);

// Every chunk of every section as first built, in order.
typedef std::vector<std::vector<std::vector<BYTE>>> ChChunks;

struct ChRestartReport {
    bool ok = true;
    bool opened = false; // the first instance opened and started the chunker
    std::string failure; // what differed, for the test's message
    ChChunks built;
};

// The restart check over documents the opener makes: builds every chunk in order in one
// instance, then in a fresh one rebuilds each chunk alone from its saved state (the cache
// flushed before each) and again after the cache evicted it, comparing byte for byte. With steps,
// both instances read ahead at most that many times (the fuzz drivers keep a huge grid of a few
// bytes from taking minutes an input); 0 reads to the end.
ChRestartReport ch_restart_check(const std::function<ChDoc()>& open, int steps = 0);
