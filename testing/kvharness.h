// The harness's one case: a file pushed through a filter along the real path, from the
// filter-access library through the chunker to every chunk rebuilt from its saved state, and
// how it ended. The fuzz drivers and the damaged-file sweep of every filter run it.
#pragma once

#include <string>
#include <vector>
#include <w16/w16.h>
#include "kvfixture.h"

enum KvCaseEnd {
    KVCASE_PICTURE, // the document opened and every chunk was built and rebuilt alike
    KVCASE_ERROR,   // the open was refused: the viewer shows its error screen
    KVCASE_FAULT,   // anything else: chunks that differ on rebuilding, blocks never given back
};

struct KvCaseResult {
    KvCaseEnd end = KVCASE_FAULT;
    std::string what; // the error word of a refused open, or what went wrong
};

// Runs one file, with its companions beside it, through the filter at a DOS path (or the filter
// that claims the id, when the path is empty), opened with a file-type id; an archive document
// then has every member it lists extracted, each of which must end in a result of the three.
KvCaseResult kvharness_filter_case(const std::string& filter, const std::vector<BYTE>& file,
                                   WORD id, const std::vector<KvFile>& companions = {},
                                   const std::string& name = "", int steps = 0);
// Makes the case a fault, saying so in its text, when the session's global blocks now differ
// from the count before it; after names what was made and ended in between.
void kvharness_check_blocks(KvCaseResult* r, DWORD before, const char* after);
// The DOS path of a module given by its host path.
std::string kvharness_dos_path(const std::string& host);

// Every fixture through kvharness_filter_case: how many ended in a picture and on the error
// screen, and the faults, one line each ("name: what").
struct KvFixture;
struct KvFixtureEnds {
    int pictures = 0, errors = 0;
    std::string faults;
};
KvFixtureEnds kvharness_fixture_ends(const std::string& filter,
                                     const std::vector<KvFixture>& fixtures);
