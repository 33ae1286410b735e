// The later-build Quattro Pro filter's fixture notebooks, written by the Quattro Pro writer of
// testing/: the notebooks the first build reads (shared with its fixtures), a sheet with a
// record of another type among its cells, and the damage rows of the column-by-column walk.
// Shared by the filter's tests, its fuzz seeds and the damaged-file sweep.
#pragma once

#include <qpw_fixtures.h>

// One sheet of 3 x 3 cells with records of two types the filter does not read among them (before
// the first cell, between two cells of a column and between two columns).
KvQpw qp6_unknown_records();

std::vector<KvFixture> ks89qp6_fixtures();
std::vector<KvFixture> ks89qp6_crashers();
