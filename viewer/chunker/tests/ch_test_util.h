// What the chunker's tests share: documents over a script for the scripted test filter, and the
// decoded text of their chunks.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include "chdecode.h"
#include "chdoc.h"

// Script bytes from lines.
inline std::vector<BYTE> script(const std::string& text) {
    return std::vector<BYTE>(text.begin(), text.end());
}

// A document over a script, through the scripted filter.
inline ChDoc script_doc(const std::string& text, WORD id = 4900) {
    return chdoc_open(chdoc_test_bin_path("KS89SCR.DLL"), script(text), id);
}

// The decoded text of one chunk.
inline std::string chunk_text(ChDoc& d, WORD section, WORD chunk) {
    return chdecode_text(chdoc_chunk(d, section, chunk));
}

// The restart check over a script; a failure names the chunk.
inline void expect_restart_ok(const std::string& text, WORD id = 4900) {
    ChRestartReport r = ch_restart_check([&] { return script_doc(text, id); });
    EXPECT_TRUE(r.ok) << r.failure;
}
