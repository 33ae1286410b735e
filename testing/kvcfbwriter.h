// Test helper: a small compound-file writer. It lays out storages and streams with sectors of
// 512 or 4,096 bytes, a mini stream for the small streams, a directory tree in compound-file name
// order, and the DIF chain when the FAT needs more than 109 sectors; numbers can be written
// big-endian. It tells where its tables lie so that tests can damage them.
#pragma once

#include <string>
#include <vector>
#include <w16/types.h>

struct KvCfbNode {
    std::string name;
    bool storage = false;
    std::vector<BYTE> data;      // streams
    std::vector<KvCfbNode> kids; // storages
    BYTE clsid[16] = {};
};

struct KvCfbOptions {
    int sector_shift = 9;
    int mini_shift = 6;
    DWORD cutoff = 4096;
    bool big_endian = false;
    bool interleave = false; // big streams take their sectors in turn, so chains are fragmented
    BYTE root_clsid[16] = {};
};

struct KvCfbLayout {
    std::vector<DWORD> fat_sectors;
    std::vector<DWORD> dif_sectors;
    std::vector<DWORD> dir_sectors;
    std::vector<DWORD> minifat_sectors;
    std::vector<DWORD> ministream_sectors;
    DWORD sector_size = 0;
    // Directory entry numbers by path ("Root Entry" is 0; "A/B" names B inside storage A).
    std::vector<std::string> entry_paths;
    DWORD offset_of_sector(DWORD n) const { return (n + 1) * sector_size; }
    DWORD entry_number(const std::string& path) const;
    // File offset of a directory entry.
    DWORD entry_offset(DWORD entry) const;
};

std::vector<BYTE> kvcfb_write(const std::vector<KvCfbNode>& top, const KvCfbOptions& opt,
                              KvCfbLayout* layout = nullptr);

// A stream node filled with a recognisable pattern: byte i is (i * 7 + seed) & 0xFF.
KvCfbNode kvcfb_stream(const std::string& name, DWORD size, BYTE seed);
std::vector<BYTE> kvcfb_pattern(DWORD size, BYTE seed);

// Compound-file order of two names: length first, then letters compared in upper case.
bool kvcfb_name_less(const std::string& a, const std::string& b);

// A class id from its registry form "{00020810-0000-0000-C000-000000000046}", in the byte order
// a directory entry stores it.
void kvcfb_clsid(const char* reg, BYTE out[16]);

void kvcfb_put32(std::vector<BYTE>& f, DWORD off, DWORD v, bool big_endian = false);
DWORD kvcfb_get32(const std::vector<BYTE>& f, DWORD off, bool big_endian = false);
