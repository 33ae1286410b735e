// Test helper: a writer of CCITT bilevel data from the layouts of T.4 and T.6, for fixtures that
// a test builds in memory (the TIFF filter's fuzz seeds and damaged-file sweep, the fax filter's
// pages): Modified Huffman rows, Group 3 rows behind end-of-line codes (with a tag bit for
// mixed one- and two-dimensional rows) and Group 4 rows. Rows are bit rows, 1 black, first pixel
// in the most significant bit.
#pragma once

#include <vector>
#include <w16/w16.h>

enum KvCcittCoding {
    KVCCITT_MH = 2, // compression 2: Modified Huffman rows, each from a byte boundary
    KVCCITT_G3 = 3, // an end-of-line code before each row
    KVCCITT_G4 = 4, // every row two-dimensional, the end of the facsimile block after the last
};

struct KvCcittOptions {
    KvCcittCoding coding = KVCCITT_G4;
    bool mixed = false; // Group 3: a tag bit after each end-of-line code, odd rows two-dimensional
    bool rtc = false;   // Group 3: six end-of-line codes after the last row
    bool lsb_first = false; // the bits of every byte stored least significant first
};

// The coded rows (rows of (width + 7) / 8 bytes each, top row first).
std::vector<BYTE> kvccitt_encode(const std::vector<BYTE>& rows, int width, int height,
                                 const KvCcittOptions& o);
