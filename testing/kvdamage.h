// Test helper: damage rows. A hostile input is a valid generated file with one change made at an
// offset its layout names (a compound file's writer layout, a record builder's named offsets);
// each row names the fault it makes, so a failing row says which fault got through.
//
//   const KvDamage<KvRec> rows[] = {
//       {"truncated_header", kvdamage_cut("body")},
//       {"huge_count", kvdamage_le32("count", 0xFFFFFFFF)},
//       {"length_past_end", [](auto& f, const KvRec& r) { kv_put16(&f[r.at("len")], 60000); }},
//   };
#pragma once

#include <functional>
#include <string>
#include <vector>
#include "kvfixture.h"
#include "kvrec.h"

// A change made to a file, with the layout that says where its parts lie.
template <typename Layout>
using KvChange = std::function<void(std::vector<BYTE>& file, const Layout& layout)>;

// One row: the fault's name and the change that makes it.
template <typename Layout> struct KvDamage {
    const char* name;
    KvChange<Layout> change;
};

// The valid file with one change made in it.
template <typename Layout>
std::vector<BYTE> kvdamage_apply(const std::vector<BYTE>& valid, const Layout& layout,
                                 const KvChange<Layout>& change) {
    std::vector<BYTE> f = valid;
    change(f, layout);
    return f;
}

// The damaged copies of a fixture as fixtures of their own, named "fixture_fault", so that the
// rows also reach the fuzz seeds and the damaged-file sweep.
template <typename Layout>
std::vector<KvFixture> kvdamage_fixtures(const KvFixture& valid, const Layout& layout,
                                         const std::vector<KvDamage<Layout>>& rows) {
    std::vector<KvFixture> out;
    for (const KvDamage<Layout>& r : rows)
        out.push_back(
            {valid.name + "_" + r.name, valid.id, kvdamage_apply(valid.bytes, layout, r.change)});
    return out;
}

// Changes at the named offsets of a record builder's file (plus delta bytes): the file cut
// there; a value written there; a byte there flipped by a mask.
KvChange<KvRec> kvdamage_cut(const std::string& mark, long delta = 0);
KvChange<KvRec> kvdamage_u8(const std::string& mark, BYTE v, long delta = 0);
KvChange<KvRec> kvdamage_le16(const std::string& mark, WORD v, long delta = 0);
KvChange<KvRec> kvdamage_le32(const std::string& mark, DWORD v, long delta = 0);
KvChange<KvRec> kvdamage_be16(const std::string& mark, WORD v, long delta = 0);
KvChange<KvRec> kvdamage_be32(const std::string& mark, DWORD v, long delta = 0);
KvChange<KvRec> kvdamage_xor(const std::string& mark, BYTE mask, long delta = 0);
