// The harness-only filter's fixture files: record files that are all well formed, so that no
// seed holds the pattern behind its fault (a record running past the end of the file).
#include <string>
#include <vector>
#include <kvfixture.h>

namespace {

constexpr WORD k_id = 4090;

// A record file of the given record texts.
std::vector<BYTE> records(const std::vector<std::string>& texts) {
    std::vector<BYTE> b = {'R', 'E', 'C', 'S'};
    for (const std::string& t : texts) {
        b.push_back((BYTE)t.size());
        b.insert(b.end(), t.begin(), t.end());
    }
    return b;
}

} // namespace

std::vector<KvFixture> ksxoob_fixtures() {
    std::vector<std::string> many;
    for (int i = 0; i < 3000; ++i) many.push_back("record " + std::to_string(i));
    return {
        {"no_records", k_id, records({})},
        {"one_record", k_id, records({"hello"})},
        {"empty_records", k_id, records({"", "", "x", ""})},
        {"longest_record", k_id, records({std::string(255, 'L'), "end"})},
        {"many_records", k_id, records(many)},
    };
}

std::vector<KvFixture> ksxoob_crashers() {
    return {};
}
