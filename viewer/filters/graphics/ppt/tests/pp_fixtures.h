// The PowerPoint filter's fixture files, written from descriptions with testing/kvppwriter: the
// sample presentation in Intel and Mac byte order, plain and in a compound file; files for the
// edges of the format (palette sizes, long runs, a font list of another stride, a text entry of
// more than 64 KB); and damaged copies of the sample, one fault each. Shared by the filters'
// tests, their fuzz seeds and the damaged-file sweep.
#pragma once

#include <kvdamage.h>
#include <kvfixture.h>
#include <kvppwriter.h>

#define PP_ID 1538

// A presentation of one slide without a master pass whose objects are the ones given.
KvDrawing pp_one_slide(const std::vector<KvDrawObject>& objects);
// A text object of one paragraph of one run.
KvDrawObject pp_text_object(const std::string& text, int size = 20);

// The damage rows of the sample (Intel order) by name, each a fault the reading must end
// cleanly on.
std::vector<KvDamage<KvPpLayout>> pp_damage_rows();

std::vector<KvFixture> ks89pp2_fixtures();
std::vector<KvFixture> ks89pp2_crashers();
std::vector<KvFixture> ks89pp_fixtures();
std::vector<KvFixture> ks89pp_crashers();
