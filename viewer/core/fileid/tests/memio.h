// A memory I/O object for the identification tests: the seven-routine table over a byte vector,
// with a file name, an optional compound-file class id, and counters of what was asked of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "fi_io.h"

struct MEMIO {
    IORTNS rtns;
    std::vector<BYTE> data;
    std::string name;
    bool storage = false;
    BYTE clsid[16] = {};
    DWORD pos = 0;
    int closes = 0;
    DWORD bytes_read = 0;

    MEMIO(std::vector<BYTE> bytes, std::string file = "FILE");
    IOOBJ obj() { return &rtns; }
};

// Bytes from a string literal that may hold NULs: bytes("AB\0C", 4).
std::vector<BYTE> bytes_of(const char* s, size_t n);
// A buffer of n bytes of value fill with the given bytes written at offset.
void put_at(std::vector<BYTE>& v, size_t offset, std::initializer_list<int> bytes);
void put_text(std::vector<BYTE>& v, size_t offset, const char* text);
// The class id in its stored byte order from registry form.
void clsid_from(const char* reg, BYTE out[16]);
