// The Word 6/7 filter's fixture files, written by kvw6writer: the sample memo as a plain stream
// and in a compound file, a long document of many chunks, a complex file of 70 pieces, a sheet
// of 50 styles on base chains, fields, a picture, tables, and damaged copies named for their
// faults; shared by the tests, the fuzz seeds and the damaged-file sweep.
#pragma once

#include <kvfixture.h>
#include <kvw6writer.h>

#define W6_WORD6_ID 1082
#define W6_WORDPAD_ID 1094
#define W6_WORD7_ID 1102

// The documents behind the fixtures.
KvW6Doc w6_memo();
KvW6Doc w6_complex(int pieces);
KvW6Doc w6_styles(int count);
KvW6Doc w6_fields();
KvW6Doc w6_picture();
// The memo with footnotes, a header (holding a page field) and a footer, and an annotation.
KvW6Doc w6_notes(int pieces);

std::vector<KvFixture> ks89w6_fixtures();
std::vector<KvFixture> ks89w6_crashers();
