// The RTF filter's fixture files: documents long enough to fill many chunks, one small document
// per feature, the small documents of each kind of content the filter reads, and damaged input,
// shared by the filter's tests, its fuzz seeds and the damaged-file sweep.
#pragma once

#include <string>
#include <vector>
#include <kvfixture.h>

struct RtfDoc {
    const char* name;
    std::string rtf;
};

// The head of the test documents: signature, font table of three faces, colour table, margins.
const std::string& rtf_head();
// A table of rows x cols with borders, each cell holding its row and column.
std::string rtf_table(int rows, int cols);

// Documents that fill several chunks: mixed paragraphs, one long paragraph, tables, deep groups.
const std::vector<RtfDoc>& rtf_long_documents();
// One small document per feature, drawn for the golden pictures: fonts, tabs, table, indents.
const std::vector<RtfDoc>& rtf_feature_documents();
// Small documents of each kind of content: fonts, attributes, paragraphs, tables, pictures,
// skipped destinations.
const std::vector<RtfDoc>& rtf_content_documents();
// Damaged input that must still give a document: unbalanced groups, huge parameters, cuts and
// noise.
const std::vector<RtfDoc>& rtf_damaged_documents();

// The harness's lists: every fixture file, and the inputs that once broke the filter.
std::vector<KvFixture> ks89rtf_fixtures();
std::vector<KvFixture> ks89rtf_crashers();
