// The Word for DOS and Write filter's fixture files, written by kvmswwriter: the sample letter as
// Word 4, Word 5 (with a style sheet beside it) and Write, a long document of many chunks, a
// graphics import, and damaged copies named for their faults; shared by the tests, the fuzz
// seeds and the damaged-file sweep.
#pragma once

#include <kvfixture.h>
#include <kvmswwriter.h>

#define MSW_WORD4_ID 1000
#define MSW_WRITE_ID 1047
#define MSW_WORD5_ID 1001
#define MSW_WORD6_ID 1076


std::vector<KvFixture> ks89msw_fixtures();
std::vector<KvFixture> ks89msw_crashers();
