// The WordPerfect 6 filter's fixture files, written by kvwp6writer: the sample letter, a long
// document of many chunks, and damaged copies named for their faults; shared by the tests, the
// fuzz seeds and the damaged-file sweep.
#pragma once

#include <kvfixture.h>
#include <kvwp6writer.h>

#define WP6_ID 1097

std::vector<KvFixture> ks89wp6_fixtures();
std::vector<KvFixture> ks89wp6_crashers();
