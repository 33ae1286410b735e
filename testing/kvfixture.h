// The fixture files of a filter's tests as the harness sees them: each a name, the file-type id it
// is opened with, its bytes and the files that lie beside it. Every filter's fixture writer
// answers a list of them, which its tests, its fuzz seeds and the damaged-file sweep all share.
#pragma once

#include <string>
#include <vector>
#include <w16/w16.h>

// A file beside the viewed one that the format names (a style sheet, a memo file).
struct KvFile {
    std::string name;
    std::vector<BYTE> bytes;
};

struct KvFixture {
    std::string name;
    WORD id;
    std::vector<BYTE> bytes;
    // Files placed beside the viewed file when it is opened; the sweep damages them too.
    std::vector<KvFile> companions = {};
    // The viewed file's own name where the format reads it (a Paradox table names its memo file
    // after its own); empty for the harness's default name.
    std::string file = "";
};

// The bytes of hex digit pairs; anything between the pairs is skipped. Inputs that once broke
// a reader are kept in the tests this way rather than as files.
std::vector<BYTE> kvfixture_hex(const char* hex);
// The fuzz input of a fixture: the file-type id, low byte first, then the file.
std::vector<BYTE> kvfixture_input(const KvFixture& f);
// Writes bytes to a file of a directory, as the seed generators do.
void kvfixture_save(const std::string& dir, const std::string& name, const std::vector<BYTE>& d);
