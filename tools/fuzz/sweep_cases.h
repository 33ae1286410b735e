// The damaged copies the sweep makes of a fixture file: the file itself, the file cut short at a
// spread of lengths, and the file with one byte flipped at a spread of offsets; the same for
// each file that lies beside it, the others left whole.
#pragma once

#include <string>
#include <vector>
#include "kvfixture.h"

struct SweepCase {
    std::string name; // the fixture's name and the damage done
    std::vector<BYTE> bytes;
    std::vector<KvFile> companions; // the files beside it, one of them perhaps damaged
    std::string file = "";          // its own name, empty for the default
};

// The fixture unharmed first, then every cut and every flip of the file, then those of each
// companion, no two alike.
std::vector<SweepCase> sweep_cases(const KvFixture& f);
