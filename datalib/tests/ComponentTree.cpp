// The component tree built from the parent links, and the components that
// become active together.
#include "ModelFixture.h"

#include <set>
#include <string>
#include <vector>

using namespace qenvyn;

class ComponentTree : public SmallBuildingFixture {
protected:
    void SetUp() override
    {
        SmallBuildingFixture::SetUp();
        // List order: F, S1, S2, W1, W2, W3, N1.
        W2 = VYNCREATEOBJECT(wall, S1, "Office South");
        W3 = VYNCREATEOBJECT(wall, S2, "Lobby North");
        N1 = VYNCREATEOBJECT(window, W1, "Office Window");
        ASSERT_GT(N1, 0);
    }

    void Build(std::vector<LONG> commands, LONG* counter = nullptr)
    {
        commands.insert(commands.begin(), static_cast<LONG>(commands.size()));
        INITVYNTREECOMMANDS(commands.data());
        CREATEVYNTREE(counter);
    }

    std::vector<LONG> ChildReferences(LONG r) const
    {
        std::vector<LONG> children;
        const CVYNTreeNode* node = GETVYNNODEBYREFERENCE(r);
        for (int i = 0; node && i < node->m_ChildPositions.GetSize(); ++i)
            children.push_back(GETVYNTREENODEBYPOSITION(node->m_ChildPositions[i])->m_Reference);
        return children;
    }

    LONG SymbolOf(LONG r) const { return Reference(r).Symbol(); }

    LONG W2 = 0, W3 = 0, N1 = 0;
};

TEST_F(ComponentTree, NodesFollowTheListOrderAndAreNumberedDepthFirst)
{
    LONG counter = 10;
    Build({floor, space, wall, window}, &counter);
    EXPECT_EQ(counter, 3) << "each of the seven new components was taken in";
    EXPECT_EQ(GETVYNREFERRORFLAG(W1), 0);

    struct Expected {
        LONG reference, parent, depth, depthFirst;
        std::vector<LONG> children; // the reverse of list order
    };
    const std::vector<Expected> expected = {
        {F, 0, 0, 0, {S2, S1}}, {S1, F, 1, 3, {W2, W1}}, {S2, F, 1, 1, {W3}}, {W1, S1, 2, 5, {N1}},
        {W2, S1, 2, 4, {}},     {W3, S2, 2, 2, {}},      {N1, W1, 3, 6, {}},
    };
    ASSERT_EQ(GETVYNTREENUMNODES(), 7);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.reference);
        const CVYNTreeNode* node = GETVYNTREENODEBYINDEX(static_cast<SHORT>(i));
        ASSERT_TRUE(node);
        EXPECT_EQ(node, GETVYNNODEBYREFERENCE(e.reference));
        EXPECT_EQ(node->m_Reference, e.reference);
        EXPECT_EQ(node->m_ParentReference, e.parent);
        EXPECT_EQ(node->m_Depth, e.depth);
        EXPECT_EQ(node->m_DepthFirstPosition, e.depthFirst);
        EXPECT_EQ(ChildReferences(e.reference), e.children);
    }
    EXPECT_EQ(GETVYNTREENODEBYINDEX(7), nullptr);
    EXPECT_EQ(GETVYNTREENODEBYPOSITION(reinterpret_cast<POSITION>(&counter)), nullptr);
    EXPECT_EQ(GETFIRSTVYNNODEBYCOMMAND(wall)->m_Reference, W1);
    EXPECT_EQ(GETVYNNODEBYCOMMANDREFERENCE(wall, 2)->m_Reference, W3);
    EXPECT_EQ(ISVYNRELATED(F, N1), 1);
    EXPECT_EQ(ISVYNRELATED(N1, S1), 1);
    EXPECT_EQ(ISVYNRELATED(S2, W1), 0);

    const LONG walls[] = {2, wall, window};
    EXPECT_EQ(GETNUMVYNOBJECTSINLIST(walls), 4);
    EXPECT_EQ(GETNTHVYNOBJECTINLIST(3, walls)->m_Reference, N1);
    EXPECT_EQ(GETNUMVYNCHILDRENINLIST(S1, walls), 2);
    LONG position = -1;
    EXPECT_EQ(GETNTHVYNCHILDINLIST(W1, 0, walls, &position)->m_Reference, N1);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(GETNTHVYNCHILDINLIST(W1, 1, walls, &position), nullptr);

    // The first component of each type starts active.
    EXPECT_EQ(GETACTIVEVYNREFERENCE(space), S1);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(window), N1);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(door), 0);
}

TEST_F(ComponentTree, ChildrenInAListFollowNewNodesReassignmentsAndDeletions)
{
    Build({floor, space, wall, window});
    const LONG walls[] = {2, wall, window};
    auto children = [&](LONG parent) {
        std::vector<LONG> found;
        for (SHORT n = 0, count = GETNUMVYNCHILDRENINLIST(parent, walls); n < count; ++n)
            if (const CVYNTreeNode* node = GETNTHVYNCHILDINLIST(parent, n, walls, nullptr))
                found.push_back(node->m_Reference);
        return found;
    };
    ASSERT_EQ(children(S1), (std::vector<LONG>{W1, W2}));
    ASSERT_EQ(children(S2), (std::vector<LONG>{W3}));

    // A wall moved to the lobby comes in list order, before the lobby's own.
    ASSERT_EQ(VYNREASSIGNCHILD(W2, SymbolOf(S2)), 1);
    EXPECT_EQ(children(S1), (std::vector<LONG>{W1}));
    EXPECT_EQ(children(S2), (std::vector<LONG>{W2, W3}));

    // A new wall joins at the end.
    const LONG W4 = VYNCREATEOBJECT(wall, S2, "Lobby East");
    ASSERT_GT(W4, 0);
    LONG counter = 0;
    ASSERT_EQ(INSERTVYNTREENODE(S2, wall, W4, &counter), 1);
    EXPECT_EQ(children(S2), (std::vector<LONG>{W2, W3, W4}));

    // The office's wall deleted: the references above it move down by one.
    ASSERT_EQ(DELETEVYNCOMPONENT(wall, W1), 0);
    EXPECT_EQ(children(S1), std::vector<LONG>{});
    EXPECT_EQ(children(S2), (std::vector<LONG>{W2 - 1, W3 - 1, W4 - 1}));
}

TEST_F(ComponentTree, AParentOutsideTheTreeCommandsLeavesTheNodeOutOfEveryChildArray)
{
    Build({space, wall});
    const CVYNTreeNode* office = GETVYNNODEBYREFERENCE(S1);
    ASSERT_TRUE(office);
    EXPECT_EQ(office->m_ParentReference, F);
    EXPECT_EQ(office->m_Depth, 1);
    EXPECT_EQ(GETVYNNODEBYREFERENCE(F), nullptr);
    // Not a root, so never visited: its walls join no child array either.
    EXPECT_TRUE(ChildReferences(S1).empty());
    EXPECT_EQ(GETVYNNODEBYREFERENCE(W1)->m_ParentReference, S1);
}

TEST_F(ComponentTree, ACycleOfParentsEndsTheDepthCountAndNeverHangs)
{
    Reference(S1).SetInt32(reference::Parent, S2);
    Reference(S2).SetInt32(reference::Parent, S1);
    Build({floor, space, wall});
    EXPECT_EQ(GETVYNTREENUMNODES(), 6);
    EXPECT_GE(GETVYNNODEBYREFERENCE(S1)->m_Depth, 1);
    EXPECT_EQ(ISVYNRELATED(S1, W3), 1);
    SETACTIVEVYNREFERENCE(W3, 0, 1); // walks the cycle of ancestors, bounded
    EXPECT_EQ(GETACTIVEVYNREFERENCE(wall), W3);
}

TEST_F(ComponentTree, SelectingAComponentActivatesItsAncestorsAndTheMatchingChildren)
{
    Build({floor, space, wall, window});
    SETACTIVEVYNREFERENCE(W3, 0, 1);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(wall), W3);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(space), S2);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(floor), F);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(window), N1) << "the lobby wall has no window to offer";

    SETACTIVEVYNREFERENCE(S1, 0, 1);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(wall), W1) << "the first wall whose parent is the office";

    SETACTIVEVYNREFERENCE(W2, 0, 1);
    SETACTIVEVYNREFERENCE(S1, 0, 1);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(wall), W2) << "an active wall of the office stays";

    // Without a fresh walk, types already visited are left alone.
    SETACTIVEVYNREFERENCE(W3, 0, 1);
    SETACTIVEVYNREFERENCE(W1, 0, 0);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(wall), W3);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(0), 0);
}

TEST_F(ComponentTree, SelectingAComponentOutsideTheTreeMakesItActive)
{
    Build({floor, space, wall, window});
    LONG D1 = VYNCREATEOBJECT(door, W2, "Office Door");
    LONG D2 = VYNCREATEOBJECT(door, W3, "Lobby Door");
    const LONG activeWall = GETACTIVEVYNREFERENCE(wall);
    SETACTIVEVYNREFERENCE(D2, 0, 1);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(door), D2);
    SETACTIVEVYNREFERENCE(D1, 0, 1);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(door), D1);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(wall), activeWall) << "the tree is left as it was";
}

// A reference with no component behind it (past the last of its type) is
// found by no query: selecting it leaves every active component as it was.
TEST_F(ComponentTree, SelectingAReferenceWithoutAComponentChangesNothing)
{
    Build({floor, space, wall, window});
    SETACTIVEVYNREFERENCE(W2, 0, 1);
    const LONG n = block.Int32(block::CommandCount);
    ASSERT_GT(n, 0);
    std::vector<LONG> before;
    for (LONG c = 1; c <= n; ++c)
        before.push_back(GETACTIVEVYNREFERENCE(c));
    ASSERT_EQ(before[static_cast<std::size_t>(wall - 1)], W2);

    for (LONG missing : {W3 + 1, N1 + 1, W1 + 5000}) {
        SCOPED_TRACE(missing);
        for (SHORT fresh : {1, 0}) {
            SETACTIVEVYNREFERENCE(missing, 0, fresh);
            SETACTIVEVYNREFERENCE(missing, 1, fresh);
        }
        for (LONG c = 1; c <= n; ++c)
            EXPECT_EQ(GETACTIVEVYNREFERENCE(c), before[static_cast<std::size_t>(c - 1)]) << "command " << c;
    }
}

// The construction a wall names, and the layers that construction names, are
// of types outside the tree: choosing the wall still makes them active, as
// choosing the construction itself does.
TEST_F(ComponentTree, ComponentsOutsideTheTreeThatAChoiceNamesBecomeActive)
{
    LONG construction = CommandIndex("CONSTRUCTION");
    LONG layers = CommandIndex("LAYERS");
    VYNCREATEOBJECT(layers, 0, "Brick Layers");
    LONG blockLayers = VYNCREATEOBJECT(layers, 0, "Block Layers");
    LONG brick = VYNCREATEOBJECT(construction, 0, "Brick Wall");
    LONG block = VYNCREATEOBJECT(construction, 0, "Block Wall");
    ASSERT_EQ(StoreSymbol(construction, KeywordIndex("CONSTRUCTION", "LAYERS"), "Block Layers", block), 5);
    ASSERT_EQ(StoreSymbol(wall, KeywordIndex("EXTERIOR-WALL", "CONSTRUCTION"), "Block Wall", W2), 5);
    Build({floor, space, wall, window});
    EXPECT_EQ(GETACTIVEVYNREFERENCE(construction), 0);

    SETACTIVEVYNREFERENCE(W2, 0, 1);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(wall), W2);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(construction), block);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(layers), blockLayers);

    SETACTIVEVYNREFERENCE(brick, 0, 1);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(construction), brick);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(wall), W2) << "the wall chosen before stays";
    EXPECT_EQ(GETVYNNODEBYREFERENCE(brick), nullptr) << "activation adds no node";
}

// The children in a list are looked up through an index by parent: a node
// taken in, moved or deleted after a look-up is seen by the next one, in
// list order.
TEST_F(ComponentTree, ChildrenInAListFollowTheTreeThroughInsertionMoveAndDeletion)
{
    Build({floor, space, wall, window, door});
    const LONG walls[] = {2, wall, door};
    auto children = [&](LONG parent) {
        std::vector<LONG> found;
        for (SHORT i = 0, n = GETNUMVYNCHILDRENINLIST(parent, walls); i < n; ++i)
            found.push_back(GETNTHVYNCHILDINLIST(parent, i, walls, nullptr)->m_Reference);
        return found;
    };
    // By name: a deletion renumbers the later references.
    auto named = [](LONG c, const char* name) {
        return GETVYNREFIDXFROMCOMSYMIDXS(c, VYNSYMBOLNAMETOINDEX(name, 0));
    };
    using References = std::vector<LONG>;
    EXPECT_EQ(children(S1), (References{W1, W2}));
    EXPECT_EQ(children(S2), (References{W3}));

    LONG D1 = VYNCREATEOBJECT(door, S1, "Office Door");
    ASSERT_EQ(INSERTVYNTREENODE(S1, door, D1, nullptr), 1);
    EXPECT_EQ(children(S1), (References{W1, W2, D1}));

    std::int32_t lobby = SymbolOf(S2);
    ASSERT_EQ(VYNSETDATA(wall, 20000, &lobby, W1, 0, 0, 1, -1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1), 3);
    EXPECT_EQ(children(S1), (References{W2, D1}));
    EXPECT_EQ(children(S2), (References{W1, W3})) << "in list order";

    ASSERT_EQ(DELETEVYNCOMPONENT(wall, W2), 0);
    EXPECT_EQ(children(S1), (References{named(door, "Office Door")}));
    EXPECT_EQ(children(S2), (References{named(wall, "Office North"), named(wall, "Lobby North")}));
}

TEST_F(ComponentTree, LaterComponentsJoinTheTreeAndTheRequiredKeywordQueue)
{
    Build({floor, space, wall, window, door});
    LONG D1 = VYNCREATEOBJECT(door, W2, "Office Door");
    LONG counter = 1;
    EXPECT_EQ(INSERTVYNTREENODE(W2, door, D1, &counter), 1);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(door), D1) << "the first door becomes active";
    EXPECT_EQ(GETVYNNODEBYREFERENCE(D1)->m_Depth, 3);
    EXPECT_EQ(ChildReferences(W2), (std::vector<LONG>{D1}));
    LONG D2 = VYNCREATEOBJECT(door, W2, "Office Door 2");
    INSERTVYNTREENODE(W2, door, D2, nullptr);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(door), D1);

    LONG W4 = VYNCREATEOBJECT(wall, S2, "Lobby South");
    counter = 1;
    EXPECT_EQ(HAVEVYNREFSTOCHECKFORREQKEYS(), 0);
    EXPECT_EQ(CHECKVYNTREECONTENTS(wall, &counter, 1), W4);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(GETVYNREFERRORFLAG(W4), 0);
    EXPECT_EQ(ChildReferences(S2), (std::vector<LONG>{W3, W4}));
    EXPECT_EQ(HAVEVYNREFSTOCHECKFORREQKEYS(), 1);
    EXPECT_EQ(GETNEXTVYNREFTOCHECKREQKEYSOF(), W4);
    EXPECT_EQ(GETNEXTVYNREFTOCHECKREQKEYSOF(), 0);
    counter = 1;
    EXPECT_EQ(CHECKVYNTREECONTENTS(wall, &counter, 1), 0) << "taken in once";
    EXPECT_EQ(CHECKVYNTREECONTENTS(wall, nullptr, 1), 0);
}

TEST_F(ComponentTree, ReassigningAParentMovesTheNodeAndRefusesDescendantsAndWrongTypes)
{
    Build({floor, space, wall, window});
    auto setParent = [&](LONG c, LONG child, LONG parent) {
        std::int32_t symbol = SymbolOf(parent);
        return VYNSETDATA(c, 20000, &symbol, child, 0, 0, 1, -1, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    };
    EXPECT_EQ(setParent(wall, W3, S1), 3);
    EXPECT_EQ(GETVYNPARENTREFIDX(W3), S1);
    EXPECT_EQ(GETVYNNODEBYREFERENCE(W3)->m_ParentReference, S1);
    EXPECT_EQ(ChildReferences(S1), (std::vector<LONG>{W2, W1, W3}));
    EXPECT_TRUE(ChildReferences(S2).empty());
    EXPECT_EQ(GETACTIVEVYNREFERENCE(space), S1);

    EXPECT_EQ(setParent(wall, W3, N1), 0) << "a window is no parent of a wall";
    EXPECT_EQ(setParent(space, S1, W1), 0);
    EXPECT_EQ(GETVYNPARENTREFIDX(W3), S1);

    // A vocabulary in which spaces hold spaces: a space may not move under
    // its own descendant.
    Command(space).SetInt32(command::ParentLinkCode, Command(space).LinkCode());
    EXPECT_EQ(setParent(space, S2, S1), 3);
    EXPECT_EQ(setParent(space, S1, S2), 0) << "the lobby now lies under the office";
    EXPECT_EQ(setParent(space, S1, S1), 0);
    EXPECT_EQ(GETVYNPARENTREFIDX(S1), F);
}

// Positions are checked before they are read: a position of a node the tree
// holds finds it however many nodes there are, while one of a deleted node
// and one between two nodes' places find none.
TEST_F(ComponentTree, OnlyAPositionOfANodeTheTreeHoldsFindsANode)
{
    std::vector<LONG> windows{N1};
    for (int i = 0; i < 150; ++i) {
        windows.push_back(VYNCREATEOBJECT(window, W1, ("Office Window " + std::to_string(i)).c_str()));
        ASSERT_GT(windows.back(), 0);
    }
    Build({floor, space, wall, window});
    const CVYNTreeNode* wallNode = GETVYNNODEBYREFERENCE(W1);
    ASSERT_TRUE(wallNode);
    ASSERT_EQ(wallNode->m_ChildPositions.GetSize(), static_cast<int>(windows.size()));
    std::vector<POSITION> positions;
    for (int i = 0; i < wallNode->m_ChildPositions.GetSize(); ++i) {
        POSITION position = wallNode->m_ChildPositions[i];
        const CVYNTreeNode* node = GETVYNTREENODEBYPOSITION(position);
        ASSERT_TRUE(node) << "child " << i;
        EXPECT_EQ(node, GETVYNNODEBYREFERENCE(node->m_Reference));
        positions.push_back(position);
    }
    POSITION last = positions.back();
    EXPECT_EQ(GETVYNTREENODEBYPOSITION(reinterpret_cast<POSITION>(reinterpret_cast<char*>(last) + 1)),
              nullptr);
    EXPECT_EQ(GETVYNTREENODEBYPOSITION(reinterpret_cast<POSITION>(reinterpret_cast<char*>(last) - 8)),
              nullptr);

    const LONG deleted = GETVYNTREENODEBYPOSITION(last)->m_Reference;
    ASSERT_EQ(DELETEVYNCOMPONENT(window, deleted), 0);
    EXPECT_EQ(GETVYNTREENODEBYPOSITION(last), nullptr) << "the deleted window's";
    EXPECT_TRUE(GETVYNTREENODEBYPOSITION(positions.front()));
}

// A tree built again reuses the cells of the one before, whose nodes were
// made by the tree or handed to it by an insertion, and grows by one block
// for a larger model: every component is then found once, by reference, and
// its children by their positions.
TEST_F(ComponentTree, ATreeBuiltAgainHoldsEachComponentOnce)
{
    const std::vector<LONG> commands{floor, space, wall, window, door};
    Build(commands);
    LONG D1 = VYNCREATEOBJECT(door, W2, "Office Door");
    ASSERT_EQ(INSERTVYNTREENODE(W2, door, D1, nullptr), 1);
    ASSERT_EQ(DELETEVYNCOMPONENT(wall, W3), 0);
    ASSERT_EQ(GETVYNTREENUMNODES(), 7);

    auto expectEachOnce = [&](SHORT count) {
        ASSERT_EQ(GETVYNTREENUMNODES(), count);
        std::set<LONG> references;
        for (SHORT i = 0; i < count; ++i) {
            const CVYNTreeNode* node = GETVYNTREENODEBYINDEX(i);
            ASSERT_TRUE(node) << i;
            EXPECT_TRUE(references.insert(node->m_Reference).second) << node->m_Reference;
            EXPECT_EQ(GETVYNNODEBYREFERENCE(node->m_Reference), node);
            for (int c = 0; c < node->m_ChildPositions.GetSize(); ++c) {
                const CVYNTreeNode* child = GETVYNTREENODEBYPOSITION(node->m_ChildPositions[c]);
                ASSERT_TRUE(child) << "child " << c << " of " << node->m_Reference;
                EXPECT_EQ(child->m_ParentReference, node->m_Reference);
            }
        }
        EXPECT_EQ(GETNUMVYNOBJECTSINLIST(std::vector<LONG>{5, floor, space, wall, window, door}.data()),
                  count);
    };
    Build(commands);
    expectEachOnce(7);
    for (int i = 0; i < 100; ++i)
        ASSERT_GT(VYNCREATEOBJECT(window, W1, ("Office Window " + std::to_string(i)).c_str()), 0);
    Build(commands);
    expectEachOnce(107);
    EXPECT_EQ(ChildReferences(W1).size(), 101u);
}

// Deleting components renumbers the later ones in the tree: after deletions
// among many, each remaining component is found by its new reference, and
// the references past the last find nothing.
TEST_F(ComponentTree, NodesAreFoundByTheirReferencesAfterDeletionsRenumberThem)
{
    for (int i = 0; i < 200; ++i)
        ASSERT_GT(VYNCREATEOBJECT(window, W1, ("Office Window " + std::to_string(i)).c_str()), 0);
    Build({floor, space, wall, window});
    for (LONG r = N1 + 190; r > N1; r -= 7)
        ASSERT_EQ(DELETEVYNCOMPONENT(window, r), 0) << r;
    const LONG windows = GETNUMVYNCOMMANDOCCURENCES(window);
    ASSERT_EQ(windows, 201 - 28);
    for (LONG r = N1; r < N1 + windows; ++r) {
        const CVYNTreeNode* node = GETVYNNODEBYREFERENCE(r);
        ASSERT_TRUE(node) << r;
        EXPECT_EQ(node->m_Reference, r);
        EXPECT_EQ(node->m_Command, window);
        EXPECT_EQ(node->m_ParentReference, W1);
    }
    for (LONG r = N1 + windows; r < N1 + 201; ++r)
        EXPECT_EQ(GETVYNNODEBYREFERENCE(r), nullptr) << r;
    EXPECT_EQ(ChildReferences(W1).size(), static_cast<std::size_t>(windows));
}
