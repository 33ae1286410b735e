// The compiled rule table read back: every rule decodes to the notation it was written in and
// ends with the id of its row, and the table keeps the invariants the end-of-rule scan needs.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include <kvbytes.h>
#include "fi_ident.h"
#include "fi_rules.h"

namespace {

std::string hex2(unsigned b) {
    char s[8];
    snprintf(s, sizeof s, "%02X", b & 0xFF);
    return s;
}

// Decodes one rule's operations back into the table notation; *id gets the matched or called id
// and *call whether a recognizer decides. Stops after FF E0.
std::string decode(const BYTE* p, WORD* id, bool* call, size_t* length) {
    const BYTE* start = p;
    std::vector<std::string> ops;
    std::string run;
    auto flush = [&] {
        if (!run.empty()) ops.push_back(run), run.clear();
    };
    for (;;) {
        if (*p != 0xFF) {
            run += (run.empty() ? "" : " ") + hex2(*p++);
            continue;
        }
        BYTE op = p[1];
        p += 2;
        if (op == 0xFF) {
            run += (run.empty() ? "" : " ") + std::string("FF");
            continue;
        }
        flush();
        char s[64];
        switch (op) {
        case 0x01: ops.push_back("seek " + std::to_string(kv_get32(p))), p += 4; break;
        case 0x0F: ops.push_back("seek end" + std::to_string((LONG)kv_get32(p))), p += 4; break;
        case 0x0A: ops.push_back("seek 0"); break;
        case 0x03: ops.push_back("not " + hex2(p[0])), p += 1; break;
        case 0x04:
            ops.push_back((p[0] == 1 ? "" : std::to_string(p[0]) + "\xC3\x97") + hex2(p[1]) + ".." +
                          hex2(p[2]));
            p += 3;
            break;
        case 0x05:
            snprintf(s, sizeof s, "word outside %04X..%04X", kv_get16(p + 1), kv_get16(p + 3));
            EXPECT_EQ(p[0], 1) << "word test count";
            ops.push_back(s), p += 5;
            break;
        case 0x06: ops.push_back("skip " + std::to_string(p[0])), p += 1; break;
        case 0x0D: ops.push_back(hex2(p[0]) + "/" + hex2(p[1])), p += 2; break;
        case 0x0E:
            ops.push_back("ext " + std::string((const char*)p + 1, p[0])), p += 1 + p[0];
            break;
        case 0x10:
            snprintf(s, sizeof s, "class id {%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                     kv_get32(p), kv_get16(p + 4), kv_get16(p + 6), p[8], p[9], p[10], p[11], p[12],
                     p[13], p[14], p[15]);
            ops.push_back(s), p += 16;
            break;
        case 0x08: *id = kv_get16(p), *call = false, p += 2; break;
        case 0x0C:
            *id = kv_get16(p), *call = true, p += 2;
            ops.push_back("recognizer");
            break;
        case 0xE0: {
            *length = p - start;
            std::string out;
            for (size_t i = 0; i < ops.size(); ++i) out += (i ? "; " : "") + ops[i];
            return out;
        }
        default: ADD_FAILURE() << "unknown opcode " << hex2(op); return "";
        }
    }
}

} // namespace

// Every rule decodes to its own notation, in table order, and names the id of its row.
TEST(RuleTable, DecodesBackToTheNotationOfEveryRule) {
    const BYTE* p = FIRULES;
    for (int i = 0; i < FI_RULECOUNT; ++i) {
        const FIRULESRC& src = FIRULESOURCE[i];
        SCOPED_TRACE("rule " + std::to_string(src.rule));
        ASSERT_EQ(src.rule, i + 1);
        WORD id = 0;
        bool call = false;
        size_t len = 0;
        std::string text = decode(p, &id, &call, &len);
        EXPECT_EQ(text, src.tests) << "expected the notation of the rule, got " << text;
        EXPECT_EQ(id, src.id) << "expected id " << src.id << ", got " << id;
        if (call) {
            EXPECT_NE(fi_recognizer(id), nullptr) << "called id has no recognizer";
        }
        p += len;
    }
    EXPECT_EQ(p[0], 0xFF);
    EXPECT_EQ(p[1], 0xE1) << "expected the end-of-table pair after rule 219";
    EXPECT_EQ((DWORD)(p + 2 - FIRULES), FIRULES_SIZE);
}

// The end-of-rule scan finds exactly the 219 rule starts the decoder found, so no argument or
// literal FF is followed by E0 or E1.
TEST(RuleTable, EndScanFindsEveryRuleStart) {
    std::vector<const BYTE*> starts;
    const BYTE* p = FIRULES;
    for (int i = 0; i < FI_RULECOUNT; ++i) {
        starts.push_back(p);
        WORD id;
        bool call;
        size_t len = 0;
        decode(p, &id, &call, &len);
        p += len;
    }
    int n = 0;
    for (const BYTE* r = FIRULES; r; r = fi_next_rule(r), ++n) {
        ASSERT_LT(n, FI_RULECOUNT) << "the scan found more rules than the table holds";
        EXPECT_EQ(r, starts[n]) << "rule " << n + 1 << " starts elsewhere by the scan";
    }
    EXPECT_EQ(n, FI_RULECOUNT) << "expected 219 rules by the scan, got " << n;
}

// A few rules spelled out byte by byte, independent of the notation compiler.
TEST(RuleTable, KnownRulesHaveTheirExactBytes) {
    struct ROW {
        int rule;
        std::vector<BYTE> bytes;
    } rows[] = {
        {1, {0xFF, 0x10, 0x00, 0x09, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00,
             0x00, 0x00, 0x00, 0x00, 0x00, 0x46, 0xFF, 0x08, 0x3A, 0x04, 0xFF, 0xE0}},
        {12, {0xFF, 0x0A, 0x31, 0xBE, 0x00, 0x00, 0x00, 0xAB, 0x00, 0xFF, 0x01, 96,   0,    0,   0,
              0x00, 0xFF, 0x01, 116,  0,    0,    0,    0x00, 0xFF, 0x08, 0xE8, 0x03, 0xFF, 0xE0}},
        {78, {0xFF, 0x0A, 0x46, 0x46, 0x46, 0x46, 0x49, 0x49, 0x49, 0x49, 0xFF, 0x05,
              0x01, 0x00, 0x00, 0x06, 0x00, 0xFF, 0x08, 0x2D, 0x04, 0xFF, 0xE0}},
        {179, {0xFF, 0x0A, 0x17, 0x00, 0xFF, 0x01, 31,   0,    0,    0,   0xFF,
               0x04, 0x05, 0x01, 0x02, 0xFF, 0x08, 0xB5, 0x04, 0xFF, 0xE0}},
        {214,
         {0xFF, 0x0F, 0xF9, 0xFF, 0xFF, 0xFF, 0x30, 0x02, 0xFE, 0xFC, 0xFE, 0x01, 0x00, 0xFF, 0x08,
          0x27, 0x04, 0xFF, 0xE0}},
        {218, {0xFF, 0x0E, 0x03, 'R', 'B', 'F', 0xFF, 0x0C, 0xBA, 0x04, 0xFF, 0xE0}},
    };
    for (const ROW& row : rows) {
        SCOPED_TRACE("rule " + std::to_string(row.rule));
        const BYTE* p = FIRULES;
        for (int i = 1; i < row.rule; ++i) p = fi_next_rule(p);
        ASSERT_NE(p, nullptr);
        std::vector<BYTE> got(p, p + row.bytes.size());
        EXPECT_EQ(got, row.bytes);
    }
}
