// Test helper: a ZIP writer of our own, after the archive format's published layouts. It
// compresses members with every method the archive filter decodes (stored 0, shrunk 1, reduced
// 2-5, imploded 6, deflated 8) and writes the archive shapes the tests need: data descriptors,
// member and archive comments, long names, hostile paths, a self-extracting stub in front, gaps
// between members, the spanned-archive marker, and a record builder's named offsets so that
// damage rows can aim at any field.
//
//   KvZipArchive a;
//   a.members.push_back({.name = "docs/readme.txt", .data = bytes("hello"), .method = 8});
//   KvRec zip = kvzip_write(a);   // zip.data() is the file; zip.at("central0") its first entry
#pragma once

#include <string>
#include <vector>
#include <w16/types.h>
#include "kvrec.h"

// ---- compressors ----

// Deflate (method 8) of data. Blocks take kinds in turn from `kinds`: 's' stored, 'f' fixed
// codes, 'd' dynamic codes, each block at most block_bytes of input. Matches are found back to
// the whole 32 KB window. Dynamic blocks send every literal/length and distance length (286 and
// 30), run-length coded across the two lists as one sequence; *crossed (when given) tells whether
// a repeat ran from the literal/length lengths into the distance lengths.
struct KvDeflateOptions {
    std::string kinds = "d";
    size_t block_bytes = 65536;
    bool matches = true;
};
std::vector<BYTE> kvzip_deflate(const std::vector<BYTE>& data, const KvDeflateOptions& o = {},
                                bool* crossed = nullptr);

// Shrink (method 1): LZW of 9 to 13-bit codes, the code size raised by 256,1 when a code needs
// it and the table partly cleared by 256,2 when it is full. *clears (when given) counts the
// clears sent.
std::vector<BYTE> kvzip_shrink(const std::vector<BYTE>& data, int* clears = nullptr);

// Reduce (methods 2-5, factor = method - 1): repeats as DLE sequences, then the follower-set
// coding. A token list gives the repeats exactly: a literal byte, or a copy of length (3 up to
// the factor's most) from a distance that may reach before the start of the data.
struct KvReduceToken {
    int literal = -1; // 0-255 for a literal
    int distance = 0; // for a copy
    int length = 0;
};
std::vector<BYTE> kvzip_reduce(const std::vector<BYTE>& data, int factor);
std::vector<BYTE> kvzip_reduce_tokens(const std::vector<KvReduceToken>& tokens, int factor);

// Implode (method 6) with a 4 KB or 8 KB dictionary and with or without the literal tree; the
// general-purpose flag bits these choose are kvzip_implode_flags.
std::vector<BYTE> kvzip_implode(const std::vector<BYTE>& data, bool dict8k, bool literals);
WORD kvzip_implode_flags(bool dict8k, bool literals);

// The bit lengths of an optimal prefix code for the frequencies, none longer than limit (symbols
// of frequency 0 get 0); what the deflate and implode writers build their codes from.
std::vector<int> kvzip_code_lengths(const std::vector<unsigned long>& freq, int limit);

// ---- archives ----

struct KvZipMember {
    std::string name; // as stored, '/' separated; a directory's ends with '/'
    std::vector<BYTE> data;
    WORD method = 8; // 0, 1, 2-5, 6 or 8 compress; any other stores the data as they are
    WORD flags = 0;  // general-purpose flags; the implode bits are set from the options
    bool implode_8k = true;
    bool implode_literals = true;
    KvDeflateOptions deflate;
    bool descriptor = false; // sizes and CRC after the data (flag bit 3), the local header's 0
    WORD date = 0x2CE1;      // 1 July 2002
    WORD time = 0x6C15;      // 13:32:42
    std::string comment;
    std::vector<BYTE> extra;
    WORD made_by = 0x0014;
    bool use_packed = false; // write packed as the member's data instead of compressing
    std::vector<BYTE> packed;
};

struct KvZipArchive {
    std::vector<KvZipMember> members;
    std::string comment;
    std::vector<BYTE> prefix; // bytes in front of the archive (a self-extracting program)
    bool file_offsets = true; // offsets from the file's start (else from the archive's)
    bool spanned_marker = false;
    size_t gap = 0; // bytes of filler between members
};

// The archive as a record builder: the file in data(), named offsets "localN", "dataN",
// "centralN" (each structure's first byte, N the member's number), "directory" and "end".
KvRec kvzip_write(const KvZipArchive& a);
// Just the file.
std::vector<BYTE> kvzip_bytes(const KvZipArchive& a);

// Offsets of fields inside the structures, for damage rows: kvdamage_le16("central0", v,
// KVZIP_CEN_NAMELEN).
#define KVZIP_LOC_FLAGS 6
#define KVZIP_LOC_METHOD 8
#define KVZIP_LOC_CRC 14
#define KVZIP_LOC_PACKED 18
#define KVZIP_LOC_SIZE 22
#define KVZIP_LOC_NAMELEN 26
#define KVZIP_LOC_EXTRALEN 28
#define KVZIP_CEN_FLAGS 8
#define KVZIP_CEN_METHOD 10
#define KVZIP_CEN_CRC 16
#define KVZIP_CEN_PACKED 20
#define KVZIP_CEN_SIZE 24
#define KVZIP_CEN_NAMELEN 28
#define KVZIP_CEN_EXTRALEN 30
#define KVZIP_CEN_COMMENTLEN 32
#define KVZIP_CEN_OFFSET 42
#define KVZIP_END_ENTRIES 10
#define KVZIP_END_DIRSIZE 12
#define KVZIP_END_DIROFFSET 16
#define KVZIP_END_COMMENTLEN 20

// Bytes from a text, for members' data.
std::vector<BYTE> kvzip_text(const std::string& s);
// A text of n bytes in lines of words, the same for the same seed: data that compress as text.
std::vector<BYTE> kvzip_words(size_t n, unsigned seed);
// n bytes from a simple generator, the same for the same seed: data that hardly compress.
std::vector<BYTE> kvzip_noise(size_t n, unsigned seed);
