// The Freelance filter's fixture files, written with testing/kvflwwriter: the sample drawing in
// both forms and in continuation records, files for the edges of the format, and damaged copies
// of the sample, one fault each. Shared by the filter's tests, its fuzz seeds and the sweep.
#pragma once

#include <kvdamage.h>
#include <kvfixture.h>
#include <kvflwwriter.h>

// The sample: two master pages (the first naming the second), a style list, a symbol, and pages
// of bullets, of shapes and a path, and of a turned text block.
KvFlwDoc flw_sample(bool newer = true);
// A text block of the characters and paragraph-style area given.
KvFlwObject flw_text(const std::string& chars, const std::string& levels = "");
// A polyline set of one polyline: n Bezier segments or n straight ones.
KvFlwObject flw_curve(int n, bool bezier, bool closed);

// A page a chart kind, each with legend or table, titles, labels and markers.
KvFlwDoc flw_charts();

std::vector<KvDamage<KvFlwLayout>> flw_damage_rows();

std::vector<KvFixture> ks89flw_fixtures();
std::vector<KvFixture> ks89flw_crashers();
