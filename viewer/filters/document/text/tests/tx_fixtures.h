// The plain-text filter's fixture files: the small cases with the stream-output calls each must
// give, and the writers of longer text, shared by the filter's tests, its fuzz seeds and the
// damaged-file sweep.
#pragma once

#include <string>
#include <vector>
#include <kvfixture.h>

struct TextCase {
    const char* name;
    std::string file;
    WORD id;
    std::string want; // the compacted calls: see calls() in the tests
};

// Text as UTF-16 with the low byte first (and a byte-order mark unless told not to), and with the
// high byte first.
std::string u16le(const std::u16string& s, bool bom = true);
std::string u16be(const std::u16string& s);
// A text file of lines of varied lengths and line ends, CR LF pairs falling on chunk boundaries.
std::vector<BYTE> varied_text(size_t size);

// Every small case, one per character set, line end, control and UTF-16 form.
const std::vector<TextCase>& tx_cases();

// The harness's lists: every fixture file, and the inputs that once broke the filter.
std::vector<KvFixture> ks89text_fixtures();
std::vector<KvFixture> ks89text_crashers();
