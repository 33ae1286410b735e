// Test helper: a picture compared with its reviewed golden PNG in the source tree, with a
// tolerance for font rasterisers. W16_UPDATE_GOLDEN=1 writes the golden file afresh.
#pragma once

#include <string>

// Compares the PNG at out with the golden file at a path relative to the source tree: pixels
// whose channels differ by more than level count, and at most fraction of them may. Answers an
// empty text when the pictures agree, else what differs.
std::string kvgolden_compare(const std::string& out, const std::string& golden, int level = 64,
                             double fraction = 0.02);
