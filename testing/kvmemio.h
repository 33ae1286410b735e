// Test helper: an I/O object over bytes in memory, made by the test and handed to IOOPEN as a
// caller-supplied object. It records the counts it is asked to read and can be told to fail.
#pragma once

#include <string>
#include <vector>
#include <kvio.h>

struct KvMemIo {
    IORTNS rtns;            // first, as every object's
    std::vector<BYTE> data; // the object's bytes; writes extend it
    DWORD pos = 0;
    std::vector<DWORD> reads;    // count of every Read call, in order
    std::vector<DWORD> writes;   // count of every Write call, in order
    DWORD fail_reads_from = ~0u; // a read at or past this offset answers IOERR_IO
    bool* closed = nullptr;      // set when the object is closed
    int seeks = 0;               // number of Seek calls
};

// A new memory object holding bytes; it frees itself on Close. Open is left null, so that the
// library fills it with IOOPEN.
KvMemIo* kvmemio_new(const std::vector<BYTE>& bytes);
IOOBJ kvmemio_obj(KvMemIo* m);

// Reads a whole object from its start through its routine table.
std::vector<BYTE> kvio_read_all(IOOBJ io);

// Reads a host file into memory.
std::vector<BYTE> kvtest_host_file(const std::string& path);
