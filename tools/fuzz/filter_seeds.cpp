// Writes the seeds of a filter's fuzz driver into a directory: every fixture file of the filter's
// tests and every input that once broke the filter, each as the driver reads it (the file-type
// id first). Built once for every filter enrolled in the harness, naming its fixture writers.
#include <cstdio>
#include <filesystem>
#include "kvfixture.h"

std::vector<KvFixture> W16_FIXTURES();
std::vector<KvFixture> W16_CRASHERS();

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s_seeds DIRECTORY\n", W16_FILTER_NAME);
        return 2;
    }
    std::string dir = argv[1];
    fs::create_directories(dir);
    for (const KvFixture& f : W16_FIXTURES()) kvfixture_save(dir, f.name, kvfixture_input(f));
    for (const KvFixture& f : W16_CRASHERS())
        kvfixture_save(dir, "crasher_" + f.name, kvfixture_input(f));
    return 0;
}
