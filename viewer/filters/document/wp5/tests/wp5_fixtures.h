// The WordPerfect 5 filter's fixture files, written by kvwp5writer: the sample letter, a long
// document of many chunks, one document per feature, every mapped character, and damaged copies
// named for their faults; shared by the tests, the fuzz seeds and the damaged-file sweep.
#pragma once

#include <kvfixture.h>
#include <kvwp5writer.h>

#define WP5_ID 1038

// Every character number of the WordPerfect sets the tables map, up to the larger bound of the
// standard and the Europa table, set by set (a paragraph each), each followed by a blank.
KvBytes wp5_every_character_body();
// A body that sets tabs, then fills several chunks, then sets other tabs: a chunk rebuilt after
// the second set must use the first.
KvBytes wp5_two_tabsets_body();

// Newspaper columns over several chunks, moved on by hard returns with soft pages.
KvBytes wp5_columns_body();
// A document of boxes: two graphics and two box names in its prefix, a figure box, a user box
// scaled, a text box, a box whose graphic the file does not hold, a table box, two lines.
KvRec wp5_boxes_file();

std::vector<KvFixture> ks89wp5_fixtures();
// Inputs that once broke the filter.
std::vector<KvFixture> ks89wp5_crashers();
