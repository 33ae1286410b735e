// The Works filter's fixture files, written by kvworkswriter: the sample letter in every version
// (plain and as "MN0" of a compound file), bulleted paragraphs, objects, a long document of many
// chunks, and damaged copies named for their faults; shared by the tests, the fuzz seeds and the
// damaged-file sweep.
#pragma once

#include <kvfixture.h>
#include <kvworkswriter.h>

#define WK_WORKS1_ID 1048
#define WK_WORKS2_ID 1049
#define WK_WIN1_ID 1068
#define WK_WIN3_ID 1093
#define WK_WIN4_ID 1105

// Bulleted paragraphs between plain ones, enough of them to fill several chunks.
KvWorksFile ks89work_bullets(int n);
// A paragraph with three objects: an OLE 1 object, one stored in "MatOST", a metafile picture.
KvWorksFile ks89work_objects();

std::vector<KvFixture> ks89work_fixtures();
std::vector<KvFixture> ks89work_crashers();
