// Tests of what the hex engine answers through the shell: the registry queries for any type-entry
// index, the fixed answers of message 9 and WM_ENABLE, and nothing for a message without a block.
#include <gtest/gtest.h>
#include "hex_private.h"

namespace {

// The shell takes the type entry's index through the block pointer here, so the address of index
// stands where other messages pass the display block.
TEST(HexDeproc, QueriesAnswerTheHexEngine) {
    struct Case {
        const char* name;
        WORD query;
        LONG_PTR want;
    } cases[] = {
        {"level", DEINFO_LEVEL, 128},
        {"header_size", DEINFO_HEADERSIZE, 220},
        {"block_size", DEINFO_BLOCKSIZE, (LONG_PTR)sizeof(HEXDISPLAY)},
        {"type_key", DEINFO_TYPEKEY, 0x30000},
        {"caps", DEINFO_CAPS, 0},
        {"info7", DEINFO_7, 0},
        {"kind_name", DEINFO_KINDNAME, 0x10006},
        {"type_count", DEINFO_TYPECOUNT, 0},
        {"page_state_size", DEINFO_PAGESTATESIZE, 0},
        {"undefined_5", 5, 0},
        {"undefined_11", 11, 0},
    };
    // The engine defines one type entry, so index 0 is the real one, while 1 and 9 lie past it and
    // must give the same answers.
    for (WORD index : {0, 1, 9}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + " of type entry " + std::to_string(index));
            LONG_PTR got = de_deproc(DEM_GETINFO, k.query, 0, &index);
            EXPECT_EQ(got, k.want) << "expected " << k.want << ", got " << got;
        }
    }
}

// Message 9 and WM_ENABLE get their values from the engine's answer table, which needs no display
// state. hex_paint reads the block at once, so the paint case can only pass if the shell answers 0
// before the null block gets that far.
TEST(HexDeproc, FixedAnswersNeedNoBlockAndOtherMessagesWithoutOneAnswerZero) {
    struct Case {
        const char* name;
        WORD msg;
        LONG_PTR want;
    } cases[] = {
        {"message_9", DEM_9, 1},
        {"enable", WM_ENABLE, 2},
        {"engine_loaded", DEM_ENGINELOADED, 0},
        {"engine_unloaded", DEM_ENGINEUNLOADED, 0},
        {"paint_without_block", DEM_PAINT, 0},
        {"key_without_block", WM_KEYDOWN, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LONG_PTR got = de_deproc(k.msg, 0, 0, nullptr);
        EXPECT_EQ(got, k.want) << "expected " << k.want << ", got " << got;
    }
}

} // namespace
