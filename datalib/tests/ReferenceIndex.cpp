// The index of entries by reference, against a map holding the same
// entries, through insertions, replacements and removals among many
// references whose homes in the table collide.
#include "../referenceindex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using tessaro::ReferenceIndex;

namespace {

struct Entry {
    int value = 0;
};

class ReferenceIndexTest : public ::testing::Test {
protected:
    void ExpectSameAsModel(LONG highest)
    {
        ASSERT_EQ(index.Count(), model.size());
        for (LONG r = -5; r <= highest; ++r) {
            auto found = model.find(r);
            ASSERT_EQ(index.Find(r), found == model.end() ? nullptr : found->second) << r;
        }
    }

    ReferenceIndex<Entry> index;
    std::map<LONG, Entry*> model;
    Entry entries[4];
};

TEST_F(ReferenceIndexTest, FindsWhatWasSetAndNothingElse)
{
    EXPECT_EQ(index.Find(1), nullptr) << "empty";
    index.Set(7, &entries[0], false);
    index.Set(7, &entries[1], false);
    EXPECT_EQ(index.Find(7), &entries[0]) << "the first entry is kept";
    index.Set(7, &entries[1], true);
    EXPECT_EQ(index.Find(7), &entries[1]) << "replaced";
    index.Erase(7, &entries[0]);
    EXPECT_EQ(index.Find(7), &entries[1]) << "another entry's removal leaves it";
    index.Erase(7, &entries[1]);
    EXPECT_EQ(index.Find(7), nullptr);
    index.Set(-3, &entries[2], false);
    index.Set(0, &entries[3], false);
    EXPECT_EQ(index.Find(-3), &entries[2]);
    EXPECT_EQ(index.Find(0), &entries[3]);
    index.Clear();
    EXPECT_EQ(index.Find(-3), nullptr);
    EXPECT_EQ(index.Count(), 0u);
}

// Random references in a small range fill the table to its limit, so that
// runs of collided entries are long; removals in the middle of runs must
// leave every later entry reachable.
TEST_F(ReferenceIndexTest, RemovalsKeepEveryOtherEntryReachable)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<LONG> reference(1, 3000);
    std::bernoulli_distribution remove(0.4);
    index.Reserve(100);
    for (int round = 0; round < 20000; ++round) {
        const LONG r = reference(random);
        Entry* entry = &entries[round % 4];
        if (remove(random)) {
            auto found = model.find(r);
            index.Erase(r, found == model.end() ? entry : found->second);
            model.erase(r);
        } else {
            index.Set(r, entry, true);
            model[r] = entry;
        }
        if (round % 997 == 0)
            ExpectSameAsModel(3005);
    }
    ExpectSameAsModel(3005);
}

} // namespace
