#include "engine/ZeroCells.h"

#include <gtest/gtest.h>

namespace {

// The grid arrays keep a value minus the blank; a slip in that offset would show a stale or
// shifted serial on every cell.
TEST(ZeroCells, CellsReadBlankUntilWrittenAndKeepWhatIsWritten) {
    ZeroCells<int, -1> serials;
    serials.Allocate(1000);
    const ZeroCells<int, -1>& view = serials;
    EXPECT_EQ(view[0], -1);
    EXPECT_EQ(view[999], -1);
    for (int v : {0, -1, 1569, -7, 2147483646}) {
        serials[500] = v;
        EXPECT_EQ(static_cast<int>(serials[500]), v);
        EXPECT_EQ(view[500], v);
    }
    serials[3] = serials[500];
    EXPECT_EQ(view[3], 2147483646);
    serials.Fill(12);
    EXPECT_EQ(view[0], 12);
    EXPECT_EQ(view[999], 12);
    serials.Fill(-1);
    EXPECT_EQ(view[3], -1);
}

TEST(ZeroCells, ReallocatingStartsBlankAndMovingHandsOverTheCells) {
    ZeroCells<int> types;
    EXPECT_TRUE(types.empty());
    types.Allocate(64);
    types[10] = 5;
    types.Allocate(64);
    EXPECT_EQ(static_cast<int>(types[10]), 0);
    types[10] = 9;
    ZeroCells<int> moved = std::move(types);
    EXPECT_TRUE(types.empty());
    ASSERT_EQ(moved.size(), 64u);
    EXPECT_EQ(static_cast<int>(moved[10]), 9);
}

}  // namespace
