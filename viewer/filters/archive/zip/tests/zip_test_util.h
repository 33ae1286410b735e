// Helpers of the ZIP filter's tests: an archive opened through the filter-access library and the
// chunker, its member list read back from the archive chunks field by field, and a member
// extracted through the chunker's special call into a fresh file, with the progress it reported.
#pragma once

#include <map>
#include <string>
#include <vector>
#include "chdoc.h"

std::string zip_filter();

// One listed entry: each field by id (texts as they are, words and the size in decimal, the
// decimal texts with their zero).
typedef std::map<WORD, std::string> ZipEntry;

struct Listed {
    bool opened = false;
    SHORT result = 0; // the filter's open code when it refused the file
    std::vector<ZipEntry> entries;
};
Listed zip_list(const std::vector<BYTE>& file, WORD id = 1802);
// The entries of an open document, read to its end.
std::vector<ZipEntry> zip_entries(ChDoc& d);

struct Extracted {
    WORD result = 0xFFFF;
    std::vector<BYTE> bytes;
    std::vector<DWORD> progress;
};
// Extracts a member of an open document into a fresh file; the progress routine answers 1 (stop)
// at its call number cancel_at (from 0), never when it is -1. With disk_room at 0 or more, drive
// C: is given a capacity that leaves that many bytes free while the member is written; with
// fail_after at 0 or more, the allocations of the extraction after that many fail.
Extracted zip_extract(ChDoc& d, SHORT index, int cancel_at = -1, long disk_room = -1,
                      long fail_after = -1);

// An archive opened and read to its end, for extraction.
struct ZipOpened {
    ChDoc d;
    explicit ZipOpened(const std::vector<BYTE>& file, WORD id = 1802);
    ~ZipOpened();
};
