// Damaged property lists with what the byte-level damage of the plist tests does not make: garbage
// inserted, extreme numbers, dictionaries and arrays opened thousands deep, pieces copied elsewhere. Each
// is refused with a null value or read into a value tree within the nesting limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DataTestFiles.h"
#include "engine/data/Value.h"
#include "support/Damage.h"

namespace {

using engine::Value;

int depthOf(const Value& v) {
    int deepest = 0;
    if (v.type() == Value::Type::Dict) {
        for (const auto& [key, child] : v.asMap().entries()) deepest = std::max(deepest, depthOf(child));
    } else if (v.type() == Value::Type::Array) {
        for (const Value& child : v.asArray()) deepest = std::max(deepest, depthOf(child));
    } else {
        return 0;
    }
    return deepest + 1;
}

TEST(DamagedPlist, IsRefusedAsNullOrReadWithinTheNestingLimit) {
    int parsed = 0, refused = 0;
    uint32_t seed = 42;
    for (const char* fixture : {"plist/types.plist", "plist/sheet_format2.plist", "particles/radial.plist"}) {
        const std::string original = datatest::fixture(fixture);
        ASSERT_FALSE(original.empty()) << fixture;
        for (const char* opener : {"<dict><key>k</key>", "<array>"}) {
            damage::Damager damager(original, opener, seed++);
            for (int round = 0; round < 120; ++round) {
                Value v;
                if (engine::parsePlist(damager.variant(round), v)) {
                    ++parsed;
                    EXPECT_LE(depthOf(v), engine::kPlistMaxDepth + 1) << fixture << " round " << round;
                } else {
                    ++refused;
                    EXPECT_TRUE(v.isNull()) << fixture << " round " << round;
                }
            }
        }
    }
    EXPECT_GT(parsed, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
