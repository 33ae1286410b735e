// The metafile filter's fixture files, written record by record: the feature drawing (pens,
// brushes, fonts, shapes, a polyline of 300 points, poly-polygons, arcs, pies, chords, texts, a
// palette, window changes) plain, behind a placeable header and in the Word 6 form; one small
// file per mapping mode; a drawing long enough for many chunks; and damaged files. Shared by the
// filter's tests, its fuzz seeds and the damaged-file sweep.
#pragma once

#include <kvfixture.h>
#include <kvwmf.h>

#define WMF_ID_WMF 1508
#define WMF_ID_WORD 5000
#define WMF_ID_WORD6 5006

// The feature drawing in mapping mode 8: a window of 2000 x 1500 from (0, 0).
KvWmf wmf_feature_drawing();
// A drawing of many shapes, polylines and texts (n of each), with window origin changes and
// objects created, selected and deleted along the way.
KvWmf wmf_long_drawing(int n);
// A small drawing under a mapping mode (1 to 8).
KvWmf wmf_mapping_drawing(WORD mode);

std::vector<KvFixture> ks89wmf_fixtures();
std::vector<KvFixture> ks89wmf_crashers();
