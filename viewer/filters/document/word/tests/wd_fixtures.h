// The Word for Windows 1/2 and Macintosh Word filter's fixture files, written by kvwordwriter:
// the sample memo in each family (a Macintosh one also behind its 128-byte header), a long
// document of many chunks, a complex file of 70 pieces, fields, styles on base chains, and
// damaged copies named for their faults; shared by the tests, the fuzz seeds and the sweep.
#pragma once

#include <kvfixture.h>
#include <kvwordwriter.h>

#define WD_MAC4_ID 1030
#define WD_MAC5_ID 1073
#define WD_WIN1_ID 1054
#define WD_WIN2_ID 1065
#define WD_WIN2B_ID 1096

WORD wd_id(KvWordFamily f);
KvWordDoc wd_memo(KvWordFamily f);
KvWordDoc wd_complex(int pieces);
KvWordDoc wd_fields();
KvWordDoc wd_styles(int count);
// A cell modifier: its two range bytes (or index and count), then for 157/163 the byte of
// borders, then the word operand when given (>= 0), in the family's byte order.
KvBytes wd_cell_op(KvWordFamily f, BYTE code, BYTE a, BYTE b, int which = -1, int word = -1);
// A table of rows rows of four cells, each row's definition followed by cell modifiers:
// borders, a merge, an inserted cell, a width, a split, a deletion, in turn.
KvWordDoc wd_cell_table(KvWordFamily f, int rows);

std::vector<KvFixture> ks89word_fixtures();
std::vector<KvFixture> ks89word_crashers();
