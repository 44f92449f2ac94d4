#include <gtest/gtest.h>

#include "game/core/Constants.h"

namespace {

TEST(ConstantsTest, WireframeTablesAreSelectedByGid61To64) {
    EXPECT_EQ(constants::wireframeOffsetsForGid(60), nullptr);
    EXPECT_EQ(constants::wireframeOffsetsForGid(65), nullptr);
    // Cell 6 is filled only for gid 61, cell 7 is empty only for gid 63.
    EXPECT_EQ(constants::wireframeOffsetsForGid(61)[6], engine::Vec2(40, 4));
    EXPECT_EQ(constants::wireframeOffsetsForGid(62)[6], constants::kWireframeEmptyCell);
    EXPECT_EQ(constants::wireframeOffsetsForGid(63)[7], constants::kWireframeEmptyCell);
    EXPECT_EQ(constants::wireframeOffsetsForGid(64)[7], engine::Vec2(60, 6));
}

}  // namespace
