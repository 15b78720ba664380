// The block a creation works on, by byte, and the steps that work on it
// alone: where each saved relation hangs, which relations share one new
// component, and the order of creation.
#include "commands/createcomponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

namespace rc = recreation;

int32_t Int32At(const std::vector<std::byte>& bytes, std::size_t at)
{
    int32_t value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

int16_t Int16At(const std::vector<std::byte>& bytes, std::size_t at)
{
    int16_t value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

struct Relation {
    int16_t child;
    int32_t stands;  // LnkRf
    int32_t hangsOn; // Ref
};

// Entry 0 stands for component 100; the relations follow, linked as the
// creation links them.
RecreationBlock Build(const std::vector<Relation>& relations, int16_t& deepest)
{
    RecreationBlock block(static_cast<int16_t>(relations.size() + 1));
    InitRecreationEntries(block.Entries(), block.Count());
    block[0].SetInt32(rc::LnkRf, 100);
    deepest = 0;
    for (int i = 1; i < block.Count(); ++i) {
        const Relation& relation = relations[static_cast<std::size_t>(i - 1)];
        block[i].SetInt16(rc::bChld, relation.child);
        block[i].SetInt32(rc::LnkRf, relation.stands);
        block[i].SetInt32(rc::Ref, relation.hangsOn);
        LinkRecreationEntry(block, i, deepest);
    }
    return block;
}

} // namespace

TEST(RecreationBlock, IsACountAndFiftyByteEntriesInitialisedAsNoneWithNamesBesideThem)
{
    RecreationBlock block(3);
    for (int i = 0; i < 3; ++i)
        block[i].SetInt32(rc::lRef, 7);
    InitRecreationEntries(block.Entries(), block.Count());
    const std::vector<std::byte>& bytes = block.Bytes();
    ASSERT_EQ(bytes.size(), 2u + 3u * 50u);
    EXPECT_EQ(Int16At(bytes, 0), 3);
    for (std::size_t i = 0; i < 3; ++i) {
        std::size_t entry = 2 + 50 * i;
        EXPECT_EQ(Int32At(bytes, entry + 22), -1) << "Idx";
        EXPECT_EQ(Int16At(bytes, entry + 26), -1) << "Cr8Idx";
        EXPECT_EQ(Int32At(bytes, entry + 32), 0) << "lRef";
        EXPECT_EQ(std::string(block.Name(static_cast<int>(i))), "");
    }

    block.SetName(1, "Exterior Wall 17");
    block.SetName(2, "Space 6");
    block.SetName(1, "North wall");
    EXPECT_EQ(std::string(block.Name(1)), "North wall");
    EXPECT_EQ(std::string(block.Name(2)), "Space 6");
    EXPECT_EQ(Int16At(bytes, 2 + 50 + 46), 10) << "the name's length";
    InitRecreationEntries(nullptr, 3);
}

// A wall (child) names a construction, which names layers; a second wall
// names the same construction; the space names a schedule.
TEST(RecreationBlock, RelationsHangOnTheirNearestEntryAndShareAndAreOrderedDeepestAssignmentsFirst)
{
    int16_t deepest = 0;
    RecreationBlock block = Build(
        {
            {1, 110, 100}, // 1 wall A
            {0, 200, 110}, // 2 its construction
            {0, 300, 200}, // 3 the construction's layers
            {1, 120, 100}, // 4 wall B
            {0, 200, 120}, // 5 the same construction
            {0, 400, 100}, // 6 the space's schedule
        },
        deepest);
    const int32_t idx[] = {-1, 0, 1, 2, 0, 4, 0};
    const int16_t level[] = {0, 1, 2, 3, 1, 2, 1};
    for (int i = 0; i < block.Count(); ++i) {
        EXPECT_EQ(block[i].Int32(rc::Idx), idx[i]) << i;
        EXPECT_EQ(block[i].Int16(rc::iLvl), level[i]) << i;
    }
    EXPECT_EQ(deepest, 3);

    EXPECT_EQ(ShareRecreationEntries(block), 6);
    EXPECT_EQ(block[5].Int16(rc::Cr8Idx), 2);
    EXPECT_EQ(block[2].Int16(rc::Cr8Idx), -1);

    EXPECT_EQ(RecreationOrder(block, deepest), (std::vector<int16_t>{3, 2, 6, 0, 1, 4}));
}

// The one that creates a shared component: a child before an assignment,
// else the shallower, else the first.
TEST(RecreationBlock, TheRepresentativeOfASharedComponentIsAChildThenTheShallowestThenTheFirst)
{
    const struct {
        std::vector<Relation> relations;
        int16_t representative;
    } cases[] = {
        // 500 named at level 2 and at level 1
        {{{1, 110, 100}, {0, 500, 110}, {0, 500, 100}}, 3},
        // named at level 1, then a child of the copied component
        {{{0, 500, 100}, {1, 500, 100}, {0, 500, 100}}, 2},
        // two assignments at one level: the first
        {{{0, 500, 100}, {0, 500, 100}}, 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.representative);
        int16_t deepest = 0;
        RecreationBlock block = Build(each.relations, deepest);
        int16_t sharing = static_cast<int16_t>(std::count_if(
            each.relations.begin(), each.relations.end(), [](const Relation& r) { return r.stands == 500; }));
        EXPECT_EQ(ShareRecreationEntries(block), block.Count() - (sharing - 1));
        for (int i = 1; i < block.Count(); ++i) {
            if (block[i].Int32(rc::LnkRf) != 500)
                continue;
            EXPECT_EQ(block[i].Int16(rc::Cr8Idx), i == each.representative ? -1 : each.representative) << i;
        }
        std::vector<int16_t> order = RecreationOrder(block, deepest);
        EXPECT_EQ(std::count(order.begin(), order.end(), each.representative), 1);
        EXPECT_EQ(order.size(), static_cast<std::size_t>(block.Count() - (sharing - 1)));
    }
}
