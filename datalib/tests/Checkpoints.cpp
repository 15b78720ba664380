// Checkpoints of the model: what changed while one was open is given back,
// word by word, or, once many words changed at once, from the picture of
// the model written before that change.
#include "ModelFixture.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

class Checkpoints : public SmallBuildingFixture {
protected:
    static std::uint64_t Fingerprint() { return tessaro::internal::TessaroContentFingerprint(); }
    // The children of the parent's node in the tree, in reference order.
    std::vector<LONG> Children(LONG parent) const
    {
        std::vector<LONG> children;
        const CVYNTreeNode* node = GETVYNNODEBYREFERENCE(parent);
        for (int i = 0; node && i < node->m_ChildPositions.GetSize(); ++i)
            children.push_back(GETVYNTREENODEBYPOSITION(node->m_ChildPositions[i])->m_Reference);
        std::sort(children.begin(), children.end());
        return children;
    }
    // The model as the writer writes it.
    std::string Written(const char* name)
    {
        EXPECT_EQ(WRITEVYNTOFILE(("Z:" + scratch.File(name)).c_str()), 1);
        return scratch.Read(name);
    }

    harness::TemporaryDirectory scratch;
};

// A parent changed and given back puts the component under its old parent
// in the tree too; a checkpoint taken and ended inside keeps what it saw for
// the outer one to give back, and the fingerprint comes back to where it was.
TEST_F(Checkpoints, AParentChangedInsideANestedCheckpointIsGivenBackByTheOuterOneAndTheTreeFollows)
{
    LONG changes = 0;
    const LONG commands[] = {3, floor, space, wall};
    INITVYNTREECOMMANDS(const_cast<LONG*>(commands));
    CREATEVYNTREE(&changes);
    const LONG W2 = VYNCREATEOBJECT(wall, S1, "Office South");
    ASSERT_EQ(INSERTVYNTREENODE(S1, wall, W2, &changes), 1);
    ASSERT_EQ(Children(S1), (std::vector<LONG>{W1, W2}));
    const std::uint64_t before = Fingerprint();

    ASSERT_EQ(tessaro::internal::TessaroBeginCheckpoint(""), 1);
    ASSERT_EQ(tessaro::internal::TessaroBeginCheckpoint(""), 2);
    ASSERT_EQ(VYNREASSIGNCHILD(W2, Reference(S2).Symbol()), 1);
    ASSERT_EQ(GETVYNPARENTREFIDX(W2), S2);
    EXPECT_EQ(tessaro::internal::TessaroEndCheckpoint(0), 0) << "kept";
    EXPECT_EQ(GETVYNPARENTREFIDX(W2), S2);
    EXPECT_NE(Fingerprint(), before);

    EXPECT_EQ(tessaro::internal::TessaroEndCheckpoint(1), 1) << "the words put back";
    EXPECT_EQ(GETVYNPARENTREFIDX(W2), S1);
    EXPECT_EQ(Children(S1), (std::vector<LONG>{W1, W2}));
    EXPECT_EQ(Children(S2), std::vector<LONG>{});
    EXPECT_EQ(Fingerprint(), before);
    EXPECT_EQ(tessaro::internal::TessaroEndCheckpoint(1), 0) << "none is open";
}

// Before the first component created inside a checkpoint, the model as it
// was when the checkpoint began is written, the values changed before
// included, into the directory named (made then); the model goes on with
// every change, and the end says it is to be read back.
TEST_F(Checkpoints, AComponentCreatedInsideHasTheModelAsItWasWrittenFirst)
{
    const LONG width = KeywordIndex("SPACE", "WIDTH");
    float value = 11.0f;
    ASSERT_EQ(Set(space, width, &value, S1, 0), 5);
    TESSAROINSTALLVALUES(1);
    const std::string asItWas = Written("BEFORE.INP");
    const std::string snapshot = "Z:" + scratch.File("CANCEL/CANCEL01.INP");

    ASSERT_EQ(tessaro::internal::TessaroBeginCheckpoint(snapshot.c_str()), 1);
    value = 12.0f;
    ASSERT_EQ(Set(space, width, &value, S1, 0), 5);
    TESSAROINSTALLVALUES(1);
    EXPECT_FALSE(std::filesystem::exists(scratch.File("CANCEL"))) << "nothing written for a value";
    const LONG store = VYNCREATEOBJECT(space, F, "Store");
    ASSERT_GT(store, 0);
    EXPECT_EQ(scratch.Read("CANCEL/CANCEL01.INP"), asItWas);
    const std::string now = Written("NOW.INP");
    EXPECT_NE(now.find("Store"), std::string::npos);
    EXPECT_NE(now, asItWas);

    EXPECT_EQ(tessaro::internal::TessaroEndCheckpoint(1), 2) << "to be read back";
    EXPECT_EQ(Written("NOW.INP"), now) << "the caller reads it back";
}

// A model read in place of the one a checkpoint began with (a project
// opened in a dialog) writes no picture of the old one, which nothing would
// give back: the end says so.
TEST_F(Checkpoints, AModelReadInPlaceOfTheOneItBeganWithWritesNothingAndGivesNothingBack)
{
    const std::string snapshot = "Z:" + scratch.File("CANCEL/CANCEL01.INP");
    ASSERT_EQ(tessaro::internal::TessaroBeginCheckpoint(snapshot.c_str()), 1);
    ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.File("CANCEL")));
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(space), 0) << "the new model";
    EXPECT_EQ(tessaro::internal::TessaroEndCheckpoint(1), 3);
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(space), 0) << "kept";
}

// A picture that cannot be written (its directory is a file here; a full
// disk alike) is said at the end however the checkpoint ends, so that the
// caller removes what was begun; the model goes on with the change.
TEST_F(Checkpoints, APictureThatCannotBeWrittenIsSaidWhetherTheChangeIsKeptOrNot)
{
    scratch.Write("CANCEL", "a file where the directory would be");
    const std::string snapshot = "Z:" + scratch.File("CANCEL/CANCEL01.INP");
    for (const std::int32_t giveBack : {0, 1}) {
        ASSERT_EQ(tessaro::internal::TessaroBeginCheckpoint(snapshot.c_str()), 1);
        ASSERT_GT(VYNCREATEOBJECT(space, F, giveBack ? "Store" : "Archive"), 0);
        EXPECT_EQ(tessaro::internal::TessaroEndCheckpoint(giveBack), -1) << "given back: " << giveBack;
        EXPECT_NE(Written("NOW.INP").find(giveBack ? "Store" : "Archive"), std::string::npos);
    }
}
