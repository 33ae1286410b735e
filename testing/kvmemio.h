// Test helper: an I/O object over bytes in memory, made by the test and handed to IOOPEN as a
// caller-supplied object or used directly. It answers a file name and, when told it is one, the
// storage and class-id questions; it records what it is asked and can be told to fail.
#pragma once

#include <string>
#include <vector>
#include <kvio.h>

struct KvMemIo {
    IORTNS rtns;            // first, as every object's
    std::vector<BYTE> data; // the object's bytes; writes extend it
    DWORD pos = 0;
    std::string name;            // answered to IOINFO_FILENAME; none when empty
    bool storage = false;        // answers IOINFO_ISSTORAGE with 0, and IOINFO_CLSID with clsid
    BYTE clsid[16] = {};         // the class id of a storage
    bool keep = false;           // Close leaves the object to its maker instead of freeing it
    int closes = 0;              // number of Close calls, readable on a kept object
    std::vector<DWORD> reads;    // count of every Read call, in order
    std::vector<DWORD> writes;   // count of every Write call, in order
    DWORD fail_reads_from = ~0u; // a read at or past this offset answers IOERR_IO
    bool fail_cut_reads = false; // a read that reaches it answers IOERR_IO with the bytes before
    bool* closed = nullptr;      // set when the object is closed
    int seeks = 0;               // number of Seek calls
    // Past its bytes an endless object goes on for ever with this pattern, repeated, while its
    // size and its end still read as the bytes held: a device that reads as an empty file.
    std::vector<BYTE> endless;
    bool seek_end_fails = false; // a seek from the end answers IOERR_IO
    DWORD farthest = 0;          // the farthest offset any Read reached
    // An endless object ends at this offset, so that a reader which never stops fails its test
    // instead of hanging it.
    DWORD endless_guard = 256u << 20;
};

// A new memory object holding bytes; it frees itself on Close. Open is left null, so that the
// library fills it with IOOPEN.
KvMemIo* kvmemio_new(const std::vector<BYTE>& bytes);
// A memory object that the test keeps in a variable of its own: Close only counts. It is named
// like a file, so that identification sees a name.
KvMemIo kvmemio_kept(std::vector<BYTE> bytes, std::string name = "FILE");
IOOBJ kvmemio_obj(KvMemIo* m);

// Reads a whole object from its start through its routine table.
std::vector<BYTE> kvio_read_all(IOOBJ io);

// Reads a host file into memory.
std::vector<BYTE> kvtest_host_file(const std::string& path);
