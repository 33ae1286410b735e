// Test helper: a writer of Paradox tables (.DB) and their memo files (.MB) after the layout the
// Paradox filter reads: the header of either version (descriptors at 88, or at 120 for version
// 9), the field names behind the name pointers, data blocks chained from block 1 in any order in
// the file (empty blocks too), values high byte first with the sign bit flipped, memo texts in
// the memo file where the record's tail names them, and the encryption word.
#pragma once

#include <string>
#include <vector>
#include "kvrec.h"

struct KvPdxField {
    std::string name;
    BYTE type;
    BYTE size;
};

// One field's value: the bytes it takes in the record (zero-filled to the field's size), or for
// a memo field the memo text, which goes to the memo file (its first bytes also into the record).
struct KvPdxValue {
    std::vector<BYTE> bytes;
    bool memo = false;
    std::string text;
    bool own = false; // the record holds own_text in place of the memo's first bytes
    std::string own_text;
};

KvPdxValue kvpdx_alpha(const std::string& text);
// A day number (day 1 = 1 January of the year 1); 0 writes a blank date.
KvPdxValue kvpdx_date(DWORD day);
KvPdxValue kvpdx_short(SHORT v);
KvPdxValue kvpdx_real(double v);
KvPdxValue kvpdx_memo(const std::string& text);
// A memo whose record holds a text of its own in front of the tail.
KvPdxValue kvpdx_memo_own(const std::string& text, const std::string& own);
// A field left blank: all its bytes zero.
KvPdxValue kvpdx_blank();

struct KvPdxTable {
    BYTE version = 9; // 9: the later offsets; any other the earlier
    BYTE block_k = 2; // block size in units of 1,024 bytes
    std::vector<KvPdxField> fields;
    std::vector<std::vector<KvPdxValue>> records;
    WORD per_block = 0;     // records a block gets at most; 0 as many as fit
    bool shuffled = false;  // the blocks after block 1 lie in the file in reverse chain order
    WORD empty_blocks = 0;  // blocks holding no record put into the chain after block 1
    DWORD encryption = 0;
    WORD record_size = 0;   // 0: the sum of the field sizes
    std::string name = "TABLE";
};

// The table file with its named offsets ("count", "recsize", "blocksize", "fields", "version",
// "crypt", "descs", "tableptr", "names", "block.N" for the chain's N-th block from 0, "record.N") and the
// memo file (empty when no field is a memo).
struct KvPdxFiles {
    KvRec db;
    std::vector<BYTE> mb;
};
KvPdxFiles kvpdx_write(const KvPdxTable& t);
