// The Ami Pro filter's fixture files, written by kvamiwriter: the sample letter, inline codes,
// style tags, tables, an embedded object, and damaged copies named for their faults; shared by
// the tests, the fuzz seeds and the sweep.
#pragma once

#include <kvamiwriter.h>
#include <kvfixture.h>

#define AMI_PRO_ID 1057
#define AMI_ID 1056
#define AMI_PWP_ID 1061

std::vector<KvFixture> ks89ami_fixtures();
std::vector<KvFixture> ks89ami_crashers();
// Documents of many chunks for the restart checks, kept out of the seeds and the sweep.
std::vector<KvFixture> ami_chunk_fixtures();
// The file of a fixture's description, for tests that change it.
KvAmiFile ami_codes_file();
KvAmiFile ami_table_file(int rows);
