// The ZIP filter's fixture archives, written by the test kit's ZIP writer: every method it
// decodes, the archive shapes (descriptors, comments, long names, directories, a self-extracting
// stub, the spanned-archive marker, gaps) and enough members to fill several chunks; shared by
// the filter's tests, its fuzz seeds and the damaged-file sweep.
#pragma once

#include <kvfixture.h>
#include <kvzipwriter.h>

// The size of the stub in front of a self-extracting archive the filter finds last.
#define ZIPFIX_SFX_STUB 15496

// The text every method's member holds in the method archive.
std::vector<BYTE> zipfix_text();
// An archive of one member of each method (0, 1, 2-5, 6 in its four forms, 8), in that order.
KvZipArchive zipfix_methods();
// A self-extracting program: a stub of n bytes starting "MZ" with "PKWARE" at offset 50, the
// archive after it.
KvZipArchive zipfix_sfx(size_t stub);

// The harness's lists: every fixture file, and the inputs that once broke the filter.
std::vector<KvFixture> ks89zip_fixtures();
std::vector<KvFixture> ks89zip_crashers();
