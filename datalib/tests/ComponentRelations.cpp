// Linkages between components of one type, children, the keyword values
// that name a component, and the relations saved for re-creating one.
#include "ModelFixture.h"

#include <cstring>
#include <string>
#include <vector>

using namespace qenvyn;

// Builds on the small building: floor F holding spaces S1 and S2, and wall W1 under S1. It adds
// the CONSTRUCTION command and the wall keyword that names a construction.
class ComponentRelations : public SmallBuildingFixture {
protected:
    void SetUp() override
    {
        SmallBuildingFixture::SetUp();
        construction = CommandIndex("CONSTRUCTION");
        wallConstruction = KeywordIndex("EXTERIOR-WALL", "CONSTRUCTION");
    }

    // The references a symbol list holds (the int32 at byte 34 of each entry).
    std::vector<LONG> Listed() const
    {
        std::vector<LONG> out;
        // The count word sits at the list's count offset, and entries follow at a fixed stride.
        LONG n = LoadInt32(list.data() + VynSymbolListCountOffset);
        for (LONG i = 0; i < n; ++i)
            out.push_back(LoadInt32(list.data() + i * VynSymbolListEntrySize + VynSymbolListIndexOffset));
        return out;
    }

    // One saved relation. isChild is 1 for a child and 0 for a keyword assignment. The remaining
    // fields keep the order of the five int32 values the getter fills, with relating being the
    // parent or the component that holds the keyword.
    struct Saved {
        SHORT isChild;
        LONG command, reference, keyword, element, relating;
        bool operator==(const Saved&) const = default;
    };
    std::vector<Saved> SavedRelations() const
    {
        std::vector<Saved> out;
        // Reads saved entries by index until the getter answers 0, so an empty load gives an empty
        // vector.
        for (SHORT i = 0;; ++i) {
            SHORT isChild = -1;
            std::int32_t info[5] = {};
            if (!VYNGETCHILDANDORASSIGNMENTRECREATIONINFO(i, &isChild, info))
                return out;
            out.push_back({isChild, info[0], info[1], info[2], info[3], info[4]});
        }
    }

    int construction = 0, wallConstruction = 0;
    // One buffer of the full symbol-list size is reused by every call, and each call rewrites its
    // count.
    std::vector<std::byte> list = std::vector<std::byte>(VynSymbolListSize);
};

// A component can be linked only if another component of the same command shares its TYPE value. F
// is the single floor. K1 becomes linkable once K2 exists, and stops being linkable when K2's TYPE
// changes.
TEST_F(ComponentRelations, WhoMayBeLinked)
{
    LONG K1 = VYNCREATEOBJECT(construction, 0, "K1");
    int type = KeywordIndex("CONSTRUCTION", "TYPE");
    EXPECT_EQ(ISVYNCOMPONENTLINKABLE(floor, F), 0) << "a single instance";
    EXPECT_EQ(ISVYNCOMPONENTLINKABLE(space, S1), 1) << "two spaces, no TYPE";
    EXPECT_EQ(ISVYNCOMPONENTLINKABLE(construction, K1), 0) << "a single construction";
    LONG K2 = VYNCREATEOBJECT(construction, 0, "K2");
    EXPECT_EQ(ISVYNCOMPONENTLINKABLE(construction, K1), 1) << "the same TYPE";
    ASSERT_EQ(StoreSymbol(construction, type, "U-VALUE", K2), 5);
    EXPECT_EQ(ISVYNCOMPONENTLINKABLE(construction, K1), 0) << "another TYPE";
    EXPECT_EQ(ISVYNCOMPONENTLINKABLE(space, 0), 1) << "0 is the first component";
    EXPECT_EQ(ISVYNCOMPONENTLINKABLE(0, S1), 0);
}

// The cases run in order on the same model, so each one starts from the linkage the previous case
// left. A target of -1 only reads and answers S2's current linkage, S1. A target of 0 clears it. A
// refusal answers 0 and leaves S2's linkage at S1.
TEST_F(ComponentRelations, SettingAndReadingALinkage)
{
    struct Case {
        const char* what;
        LONG target, reference, result, linkageAfter;
    };
    const Case cases[] = {
        {"set", S1, S2, S2, S1},
        {"read", -1, S2, S1, S1},
        {"to itself: refused", S2, S2, 0, S1},
        {"to another type: refused", F, S2, 0, S1},
        {"of a reference of another type: refused", S1, W1, 0, S1},
        {"cleared", 0, S2, S2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VYNGETSETLINKAGE(space, c.target, c.reference), c.result) << c.what;
        EXPECT_EQ(Reference(S2).Linkage(), c.linkageAfter) << c.what;
    }
}

// Linkages set one by one may close a loop, which a store passes round once.
TEST_F(ComponentRelations, AStoreGoesRoundALoopOfLinkagesOnce)
{
    // S2 now follows S1 and S1 follows S2, which closes a loop of two.
    ASSERT_EQ(VYNGETSETLINKAGE(space, S1, S2), S2);
    ASSERT_EQ(VYNGETSETLINKAGE(space, S2, S1), S1);
    const int height = KeywordIndex("SPACE", "HEIGHT");
    float value = 4.5f;
    ASSERT_EQ(Set(space, height, &value, S1, 0), 5);
    float held = 0;
    // S2 gets the value through its linkage and answers 9. S1, where the value was stored, answers
    // 5. The store did not loop endlessly round S1, S2, S1.
    EXPECT_EQ(VYNRETRIEVEDATA(space, height, &held, S2, -1, -1, 0, -1, -1, -1, -1, 0, 2), 9);
    EXPECT_EQ(held, 4.5f);
    EXPECT_EQ(VYNRETRIEVEDATA(space, height, &held, S1, -1, -1, 0, -1, -1, -1, -1, 0, 2), 5);
}

// Stores before, between and after linkages are set reach the followers of
// the moment.
TEST_F(ComponentRelations, AStoreReachesTheComponentsThatFollowAtThatMoment)
{
    const int height = KeywordIndex("SPACE", "HEIGHT");
    // Every store goes to S1. S2 only receives the value through a linkage that exists at the
    // moment of the store.
    auto store = [&](float value) { return Set(space, height, &value, S1, 0); };
    auto heightOfS2 = [&] {
        float held = 0;
        VYNRETRIEVEDATA(space, height, &held, S2, -1, -1, 0, -1, -1, -1, -1, 0, 2);
        return held;
    };
    ASSERT_EQ(store(3.0f), 5);
    EXPECT_NE(heightOfS2(), 3.0f) << "S2 follows no one yet";
    ASSERT_EQ(VYNGETSETLINKAGE(space, S1, S2), S2);
    ASSERT_EQ(store(4.5f), 5);
    EXPECT_EQ(heightOfS2(), 4.5f) << "S2 follows S1";
    // A target of 0 clears S2's linkage. The 6.0 stored afterwards does not reach S2, which keeps
    // 4.5.
    ASSERT_EQ(VYNGETSETLINKAGE(space, 0, S2), S2);
    ASSERT_EQ(store(6.0f), 5);
    EXPECT_EQ(heightOfS2(), 4.5f) << "S2 follows no one again";
}

// With the last flag at 1, the list holds candidates that may take S2 as their linkage, and
// followers counts the components linked to S2. With the flag at 0, S1 is listed even though it
// already follows S2. The linkage output gives the queried component's own linkage: S2 for S1. A
// null list answers 0.
TEST_F(ComponentRelations, FollowersAndCandidates)
{
    SHORT followers = -1;
    LONG linkage = -1;
    // S1 precedes S2 under the same floor and is unlinked: a candidate.
    EXPECT_EQ(VYNGETNUMLINKAGES(space, S2, &followers, &linkage, list.data(), 1), 1);
    EXPECT_EQ(Listed(), std::vector<LONG>{S1});
    EXPECT_EQ(followers, 0);
    // S1 follows S2: a follower, no longer a candidate; with nothing left to
    // take S1's linkage the answer is 0.
    ASSERT_EQ(VYNGETSETLINKAGE(space, S2, S1), S1);
    EXPECT_EQ(VYNGETNUMLINKAGES(space, S2, &followers, &linkage, list.data(), 1), 0);
    EXPECT_EQ(followers, 1);
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(VYNGETNUMLINKAGES(space, S2, &followers, &linkage, list.data(), 0), 1);
    EXPECT_EQ(Listed(), std::vector<LONG>{S1});
    EXPECT_EQ(VYNGETNUMLINKAGES(space, S1, &followers, &linkage, list.data(), 0), 1);
    EXPECT_EQ(linkage, S2);
    EXPECT_EQ(VYNGETNUMLINKAGES(space, S1, &followers, &linkage, nullptr, 0), 0);
}

// Z through Q are created after F, so they come after S1 and S2.
TEST_F(ComponentRelations, CandidatesThatWouldCloseALoopAreDropped)
{
    // Under one floor, in reference order: Z, Y, X, then R and its follower
    // Q. Y follows Z (no loop); X follows Q, which follows R.
    LONG G = VYNCREATEOBJECT(floor, 0, "Level 2");
    LONG Z = VYNCREATEOBJECT(space, G, "Z");
    LONG Y = VYNCREATEOBJECT(space, G, "Y");
    LONG X = VYNCREATEOBJECT(space, G, "X");
    LONG R = VYNCREATEOBJECT(space, G, "R");
    LONG Q = VYNCREATEOBJECT(space, G, "Q");
    ASSERT_EQ(VYNGETSETLINKAGE(space, Z, Y), Y);
    ASSERT_EQ(VYNGETSETLINKAGE(space, Q, X), X);
    ASSERT_EQ(VYNGETSETLINKAGE(space, R, Q), Q);
    SHORT followers = 0;
    LONG linkage = 0;
    // R has one follower, Q.
    EXPECT_EQ(VYNGETNUMLINKAGES(space, R, &followers, &linkage, list.data(), 1), 1);
    // The spaces of the first floor come before all of these; the unlinked
    // first, then the linked that keep the links free of loops.
    EXPECT_EQ(Listed(), (std::vector<LONG>{S1, S2, Z, Y})) << "linking R to X would close R, X, Q, R";
    EXPECT_EQ(followers, 1);
}

TEST_F(ComponentRelations, PrecedenceOfComponentsWithParentChainsOfUnequalLength)
{
    // A space without a floor beside spaces on one: the chains are compared
    // from their roots, never past the end of the shorter one.
    LONG orphan = VYNCREATEOBJECT(space, 0, "Orphan");
    // The orphan's reference is asserted to be lower than F's.
    ASSERT_LT(orphan, F);
    SHORT followers = 0;
    LONG linkage = 0;
    ASSERT_EQ(VYNGETNUMLINKAGES(space, orphan, &followers, &linkage, list.data(), 1), 1);
    EXPECT_TRUE(Listed().empty()) << "the floor at the root of S1's and S2's chains lies above the orphan";
    // For S2, S1 comes before it under the same floor. The orphan is listed too.
    ASSERT_EQ(VYNGETNUMLINKAGES(space, S2, &followers, &linkage, list.data(), 1), 1);
    EXPECT_EQ(Listed(), (std::vector<LONG>{S1, orphan}));
    ASSERT_EQ(VYNGETNUMLINKAGES(space, S1, &followers, &linkage, list.data(), 1), 1);
    EXPECT_EQ(Listed(), std::vector<LONG>{orphan});
}

TEST_F(ComponentRelations, ChildrenAreCountedDirectlyAndSavedDepthFirst)
{
    // The last two flags choose children or assignments. F has two direct children, S1 and S2, and
    // no assignments. S1 has W1.
    EXPECT_EQ(VYNGETNUMCHILDRENANDORASSIGNMENTS(floor, F, 0, 1, 0), 2);
    EXPECT_EQ(VYNGETNUMCHILDRENANDORASSIGNMENTS(floor, F, 0, 0, 1), 0);
    EXPECT_EQ(VYNGETNUMCHILDRENANDORASSIGNMENTS(space, S1, 0, 1, 0), 1);
    EXPECT_EQ(VYNGETNUMCHILDRENANDORASSIGNMENTS(space, S2, 0, 1, 0), 0);

    LONG children = -1, assignments = -1;
    // Loading with the child flag walks the tree depth first: S1, then W1 under S1, then S2. That
    // makes three relations, each naming its parent as relating.
    EXPECT_EQ(VYNLOADCHILDANDORASSIGNMENTRECREATIONINFO(floor, F, 1, 0, &children, &assignments), 3);
    EXPECT_EQ(children, 3);
    EXPECT_EQ(assignments, 0);
    EXPECT_EQ(
        SavedRelations(),
        (std::vector<Saved>{{1, space, S1, 0, 0, F}, {1, wall, W1, 0, 0, S1}, {1, space, S2, 0, 0, F}}));
    // A direct count with the record flag still counts only the direct ones.
    EXPECT_EQ(VYNGETNUMCHILDRENANDORASSIGNMENTS(floor, F, 1, 1, 0), 2);
    // Command 0 answers 0, yet still clears what the earlier load saved.
    EXPECT_EQ(VYNLOADCHILDANDORASSIGNMENTRECREATIONINFO(0, F, 1, 0, nullptr, nullptr), 0);
    EXPECT_TRUE(SavedRelations().empty()) << "a new load empties the lists";

    LONG refs[2] = {0, 0};
    // The second argument is the room in refs. With room for one of two children, the call answers
    // 0 but still writes the first child and leaves refs[1] untouched. With room for both, it
    // answers 1.
    EXPECT_EQ(VYNGETCHILDREFS(floor, 1, refs, F), 0) << "two children, room for one";
    EXPECT_EQ(refs[0], S1);
    EXPECT_EQ(refs[1], 0);
    EXPECT_EQ(VYNGETCHILDREFS(floor, 2, refs, F), 1);
    EXPECT_EQ(refs[1], S2);
}

// A value stored as a user default answers 7 and is not counted as an assignment. A literal store
// answers 5 and counts as one.
TEST_F(ComponentRelations, OnlyLiteralValuesAreAssignments)
{
    LONG K = VYNCREATEOBJECT(construction, 0, "K");
    LONG D = VYNCREATEOBJECT(wall, S1, "D");
    ASSERT_EQ(StoreSymbol(wall, wallConstruction, "K", W1, 0, 7), 7);
    EXPECT_EQ(VYNGETNUMCHILDRENANDORASSIGNMENTS(wall, W1, 0, 0, 1), 0) << "the value of a user default";
    ASSERT_EQ(StoreSymbol(wall, wallConstruction, "K", D), 5);
    EXPECT_EQ(VYNGETNUMCHILDRENANDORASSIGNMENTS(wall, D, 0, 0, 1), 1);

    LONG children = 0, assignments = 0;
    // With both flags set, S1's two wall children are saved first. D's CONSTRUCTION assignment to
    // K follows, and the return gives the total of 3.
    EXPECT_EQ(VYNLOADCHILDANDORASSIGNMENTRECREATIONINFO(space, S1, 1, 1, &children, &assignments), 3);
    EXPECT_EQ(SavedRelations(), (std::vector<Saved>{{1, wall, W1, 0, 0, S1},
                                                    {1, wall, D, 0, 0, S1},
                                                    {0, construction, K, wallConstruction, 0, D}}));
    EXPECT_EQ(children, 2);
    EXPECT_EQ(assignments, 1);
}

// Setting the wall limit to the current wall count leaves no room to re-create W1. The child load
// answers -1 with a child count of 0. An assignments-only load does not hit the limit and answers
// 0.
TEST_F(ComponentRelations, RecreationRefusedBeyondAnInstanceLimit)
{
    Command(wall).SetInt32(command::InstanceLimit, Command(wall).InstanceCount());
    LONG children = -1;
    EXPECT_EQ(VYNLOADCHILDANDORASSIGNMENTRECREATIONINFO(floor, F, 1, 0, &children, nullptr), -1);
    EXPECT_EQ(children, 0);
    EXPECT_EQ(VYNLOADCHILDANDORASSIGNMENTRECREATIONINFO(floor, F, 0, 1, &children, nullptr), 0);
}

// Five counts are written through pointers. Each record is KeywordAssignmentSize bytes long.
// Within a record, the words at offsets 0, 2, 4 and 10 and the int32s at offsets 6 and 12 are read
// below.
TEST_F(ComponentRelations, KeywordAssignmentsThatNameAComponent)
{
    LONG K1 = VYNCREATEOBJECT(construction, 0, "K1");
    ASSERT_EQ(StoreSymbol(wall, wallConstruction, "K1", W1), 5);
    SHORT counts[5] = {-1, -1, -1, -1, -1};
    std::vector<std::byte> records(10 * KeywordAssignmentSize);
    auto run = [&](LONG r, SHORT capacity) {
        return VYNGETNUMKEYWORDASSIGNMENTS(construction, r, &counts[0], &counts[1], &counts[2], &counts[3],
                                           &counts[4], records.data(), capacity);
    };
    // With capacity 0, the call answers 1 and all counts are zeroed.
    EXPECT_EQ(run(K1, 0), 1) << "no room for the one assignment";
    EXPECT_EQ(std::vector<SHORT>(counts, counts + 5), (std::vector<SHORT>{0, 0, 0, 0, 0}));

    // The only construction: no other may take its place.
    EXPECT_EQ(run(K1, 10), 0);
    // The fourth count is 1 while K1 is the only construction. Adding K2 drops it to 0.
    EXPECT_EQ(std::vector<SHORT>(counts, counts + 5), (std::vector<SHORT>{1, 1, 0, 1, 0}));
    auto word = [&](int offset) {
        std::int16_t value;
        std::memcpy(&value, records.data() + offset, 2);
        return value;
    };
    EXPECT_EQ(word(0), 1) << "the wall's construction is required";
    EXPECT_EQ(word(2), 0);
    EXPECT_EQ(word(4), wall);
    EXPECT_EQ(LoadInt32(records.data() + 6), wallConstruction);
    EXPECT_EQ(word(10), 0);
    EXPECT_EQ(LoadInt32(records.data() + 12), W1);

    // With a second construction of the same TYPE the value may be replaced.
    VYNCREATEOBJECT(construction, 0, "K2");
    // With K2 present, the replaceable word at offset 2 becomes 1.
    EXPECT_EQ(run(K1, 10), 0);
    EXPECT_EQ(std::vector<SHORT>(counts, counts + 5), (std::vector<SHORT>{1, 1, 0, 0, 0}));
    EXPECT_EQ(word(2), 1);

    // F is a floor, not a construction, so the call answers 2. Command 0 also answers 2, even with
    // every output null.
    EXPECT_EQ(run(F, 10), 2) << "a reference of another type";
    EXPECT_EQ(VYNGETNUMKEYWORDASSIGNMENTS(0, K1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 2);
}
