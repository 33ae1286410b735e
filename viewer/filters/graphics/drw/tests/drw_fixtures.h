// The Micrografx filter's fixture files, written with testing/kvdrwwriter: the sample drawing
// plain and packed, a long drawing of many objects under 17 fonts, and damaged files of each
// fault the reading must end cleanly on. Shared by the filter's tests, its fuzz seeds and the
// damaged-file sweep.
#pragma once

#include <kvdrwwriter.h>
#include <kvfixture.h>

#define DRW_ID 1517

// A drawing of n objects (rectangles, ellipses, polygons, texts) that use 17 fonts, the 17th
// defined after the first objects.
std::vector<BYTE> drw_long_drawing(int n, int version = 2);

// A rectangle object record with a solid brush; a group (kind 2) or path (17, 27) object record
// of count members, its box 0, 0, 100, 100 and its brush 1, 2, 3.
std::vector<BYTE> drw_rect_record(int x1, int y1, int x2, int y2, KvRgb colour = {10, 20, 30});
std::vector<BYTE> drw_nest_record(int kind, int count);

std::vector<KvFixture> ks89drw_fixtures();
std::vector<KvFixture> ks89drw_crashers();
