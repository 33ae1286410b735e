// Test fixtures of identification: hand-built minimal samples of every format the rule table
// names, each written so that only its own rule holds, and the class ids of the compound files
// told by their root class id. The identification tests, the fuzz seeds and the benchmark share
// them. Samples are written as "offset:bytes" pieces: "0:31 BE 00|96:00" puts those bytes at
// those offsets over zeros; 'text' puts characters.
#pragma once

#include <span>
#include <string>
#include <vector>
#include <kvfitype.h>

struct KvIdSample {
    const char* what;   // a short name of the case
    const char* file;   // the file name identification sees
    const char* pieces; // the bytes, in the notation above
    size_t size;        // the least size of the file (zeros after the pieces)
    FITYPEID id;        // the id it is identified as
};

struct KvIdClass {
    const char* clsid; // the root class id in registry form
    FITYPEID id;       // the id of a compound file of that class
};

// Bytes from the "offset:bytes" notation, at least size of them.
std::vector<BYTE> kvsample(const std::string& pieces, size_t size = 0);
// The bytes of a sample.
std::vector<BYTE> kvid_sample_bytes(const KvIdSample& s);

// Every sample, one or more per format of the rule table.
std::span<const KvIdSample> kvid_samples();
// The root class ids that name a format.
std::span<const KvIdClass> kvid_classes();
