// The Ami Pro filter's fixture files, written by kvamiwriter: the sample letter, a long document
// of many chunks, inline codes, style tags, a table longer than a chunk, an embedded object, and
// damaged copies named for their faults; shared by the tests, the fuzz seeds and the sweep.
#pragma once

#include <kvamiwriter.h>
#include <kvfixture.h>

#define AMI_PRO_ID 1057
#define AMI_ID 1056
#define AMI_PWP_ID 1061

std::vector<KvFixture> ks89ami_fixtures();
std::vector<KvFixture> ks89ami_crashers();
// The file of a fixture's description, for tests that change it.
KvAmiFile ami_codes_file();
KvAmiFile ami_table_file(int rows);
