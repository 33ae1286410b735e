// A program directory of the test's own for running kvxview as a user does: kvxview and the
// viewer's libraries of the build, without their display engines but those named, so that a
// test chooses which engine serves what.
#pragma once

#include <initializer_list>
#include <string>

struct KvxEngine {
    bool test_bin;  // from the test-only build directory, else from the build's programs
    const char* file;
    const char* as; // the name it gets, KD89*.DLL to be found as an engine
};

// Makes (afresh) the directory <test root>/<name> and answers its host path; the libraries named
// in without are left out (a filter's other build found alone).
std::string kvx_program_dir(const std::string& name, std::initializer_list<KvxEngine> engines,
                            std::initializer_list<const char*> without = {});
