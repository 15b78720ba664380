// Polygon vertices inserted, set and removed, list elements copied and
// shifted, and components deleted with every reference to them and above
// them kept true.
#include "ModelFixture.h"
#include "expriva/expriva.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace qenvyn;

class EditingAndDeletion : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        floor = CommandIndex("FLOOR");
        space = CommandIndex("SPACE");
        wall = CommandIndex("EXTERIOR-WALL");
        window = CommandIndex("WINDOW");
        construction = CommandIndex("CONSTRUCTION");
        layers = CommandIndex("LAYERS");
        polygon = CommandIndex("POLYGON");
        vertex1 = KeywordIndex("POLYGON", "V1");
        height = KeywordIndex("SPACE", "HEIGHT");
        depth = KeywordIndex("SPACE", "DEPTH");
        width = KeywordIndex("SPACE", "WIDTH");
        spaces = KeywordIndex("FLOOR", "SPACES");
        wallConstruction = KeywordIndex("EXTERIOR-WALL", "CONSTRUCTION");
    }

    void BuildTree()
    {
        std::vector<LONG> commands{
            8, floor, space, wall, window, construction, layers, polygon, CommandIndex("ZONE")};
        INITVYNTREECOMMANDS(commands.data());
        CREATEVYNTREE(nullptr);
    }

    SHORT StoreNumber(LONG c, LONG k, float value, LONG r, SHORT element = -1, LONG kind = 0)
    {
        return Set(c, k, &value, r, kind, element);
    }
    SHORT StoreExpression(LONG c, LONG k, const std::string& text, LONG r)
    {
        return VYNSETDATA(c, k, const_cast<char*>(text.c_str()), r, 0, 0, 1, -1, 0, 6, 0, 0, 0,
                          static_cast<SHORT>(text.size()), 0, 0, 0, 1, 1);
    }
    float Number(LONG c, LONG k, LONG r, SHORT element = 0, SHORT listElement = -1, SHORT* status = nullptr)
    {
        float value = -1.0f;
        SHORT s = VYNRETRIEVEDATA(c, k, &value, r, element, listElement, 0, -1, -1, -1, -1, 0, 2);
        if (status)
            *status = s;
        return value;
    }
    LONG Symbol(const char* name) const { return VYNSYMBOLNAMETOINDEX(name, 0); }
    LONG ReferenceOf(LONG c, const char* name) const { return GETVYNREFIDXFROMCOMSYMIDXS(c, Symbol(name)); }
    std::string NameOf(LONG r) const
    {
        char name[40] = {};
        VYNSYMBOLINDEXTONAME(Reference(r).Symbol(), name);
        return name;
    }

    // Every reference the model keeps, checked against the components that
    // are there: each problem found, in words.
    std::vector<std::string> DanglingReferences() const
    {
        std::vector<std::string> problems;
        auto say = [&](const std::string& what, LONG r) {
            problems.push_back(what + " of " + std::to_string(r));
        };
        auto live = [&](LONG r) {
            LONG c = GETVYNCOMMANDFROMREFERENCE(r);
            CommandRecord command = Command(c > 0 ? c : 1);
            return c > 0 && r < command.FirstReference() + command.InstanceCount();
        };
        LONG commands = block.Int32(block::CommandCount);
        LONG components = 0;
        for (LONG c = 1; c <= commands; ++c) {
            CommandRecord command = Command(c);
            if (command.InstanceLimit() < 0 || command.SymbolType() <= 0 || c == parameter::Command)
                continue;
            LONG f = command.FirstReference();
            for (LONG r = f; r < f + command.InstanceCount(); ++r) {
                ++components;
                ReferenceRecord record = Reference(r);
                LONG s = record.Symbol();
                if (VYNSYMBOLINDEXTOTYPE(s) != command.SymbolType() ||
                    VYNSYMBOLINDEXTOVALUE(s) != r - f + 1 || GETVYNREFIDXFROMCOMSYMIDXS(c, s) != r)
                    say("the U-name", r);
                if (LONG p = std::abs(record.Parent());
                    p != 0 && (!live(p) ||
                               Command(GETVYNCOMMANDFROMREFERENCE(p)).LinkCode() != command.ParentLinkCode()))
                    say("the parent", r);
                if (LONG l = record.Linkage();
                    l != 0 && (l == r || !live(l) || GETVYNCOMMANDFROMREFERENCE(l) != c))
                    say("the linkage", r);
                LONG first = GETFIRSTVYNKEYWORD(c, r);
                for (LONG k = first; k < first + command.KeywordCount(); ++k) {
                    KeywordRecord keyword = Keyword(k);
                    if (!IsComponentSymbolDataType(keyword.DataType()) || keyword.SymbolType() <= 0 ||
                        keyword.SymbolType() >= 100)
                        continue;
                    bool list = IsListDataType(keyword.DataType());
                    LONG elements =
                        list ? VYNARRAYORLISTMAXORNUMDEFINED(c, k, r, 0, 0, -1, 0) : keyword.ValueLength();
                    for (LONG e = 0; e < elements; ++e) {
                        std::int32_t v = 0;
                        SHORT status =
                            VYNRETRIEVEDATA(c, k, &v, r, list ? 0 : static_cast<SHORT>(e),
                                            list ? static_cast<SHORT>(e) : -1, 0, -1, -1, -1, -1, 0, 2);
                        if (status == 0 || v == 0 || ISVYNRESERVEDVALUE(std::bit_cast<float>(v)))
                            continue;
                        if (VYNSYMBOLINDEXTOTYPE(v) == symbol::RetiredType ||
                            GETVYNREFIDXFROMCOMSYMIDXS(GETVYNCOMMANDFROMSYMBOLIDX(v), v) <= 0)
                            say("keyword " + std::to_string(k) + " element " + std::to_string(e), r);
                    }
                }
            }
        }
        LONG nodes = GETVYNTREENUMNODES();
        if (nodes > 0 && nodes != components)
            problems.push_back(std::to_string(nodes) + " tree nodes for " + std::to_string(components) +
                               " components");
        for (SHORT i = 0; i < nodes; ++i) {
            CVYNTreeNode* node = GETVYNTREENODEBYINDEX(i);
            LONG r = node->m_Reference;
            if (!live(r) || GETVYNNODEBYREFERENCE(r) != node ||
                node->m_ParentReference != std::abs(Reference(r).Parent()))
                say("the tree node", r);
            for (int j = 0; j < node->m_ChildPositions.GetSize(); ++j) {
                CVYNTreeNode* child = GETVYNTREENODEBYPOSITION(node->m_ChildPositions[j]);
                if (!child || child->m_ParentReference != r)
                    say("a child position in the tree node", r);
            }
        }
        for (LONG c = 1; c <= commands; ++c)
            if (LONG a = GETACTIVEVYNREFERENCE(c); a > 0 && !live(a))
                say("the active component", c);
        return problems;
    }

    int floor = 0, space = 0, wall = 0, window = 0, construction = 0, layers = 0, polygon = 0;
    int vertex1 = 0, height = 0, depth = 0, width = 0, spaces = 0, wallConstruction = 0;
};

// ---------------------------------------------------------------------------
// Polygon vertices
// ---------------------------------------------------------------------------

struct Point {
    float x, y;
    bool operator==(const Point&) const = default;
};
constexpr Point Free{-1, -1};

TEST_F(EditingAndDeletion, PolygonVertices)
{
    struct Case {
        const char* what;
        std::vector<Point> before;
        LONG vertex; // 1-based
        SHORT operation;
        Point given;
        SHORT result;
        std::vector<Point> after; // Free: not in use
    };
    const Point none{ValueRequired, ValueRequired};
    const std::vector<Point> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const Case cases[] = {
        {"remove the last vertex in use", square, 4, 2, none, 0, {{0, 0}, {10, 0}, {10, 10}, Free}},
        {"remove a vertex inside", square, 2, 2, none, 0, {{0, 0}, {10, 10}, {0, 10}, Free}},
        {"remove from a triangle",
         {{0, 0}, {10, 0}, {0, 10}},
         1,
         2,
         none,
         3,
         {{0, 0}, {10, 0}, {0, 10}, Free}},
        {"remove a vertex not in use", square, 6, 2, none, 1, square},
        {"insert before V1 halfway from the last vertex",
         square,
         1,
         0,
         none,
         0,
         {{0, 5}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"insert at a given point", square, 3, 0, {5, 5}, 0, {{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}}},
        {"insert before a vertex not in use",
         square,
         5,
         0,
         {5, 5},
         1,
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, Free}},
        {"set a new vertex", square, 5, 1, {3, 4}, 0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 4}}},
        {"set without a coordinate", square, 2, 1, {ValueRequired, 1}, 4, square},
    };
    int n = 0;
    for (const Case& c : cases) {
        LONG P = VYNCREATEOBJECT(polygon, 0, ("P" + std::to_string(n++)).c_str());
        for (std::size_t i = 0; i < c.before.size(); ++i) {
            ASSERT_EQ(StoreNumber(polygon, vertex1 + LONG(i), c.before[i].x, P, 0), 5);
            ASSERT_EQ(StoreNumber(polygon, vertex1 + LONG(i), c.before[i].y, P, 1), 5);
        }
        BuildTree();
        SETACTIVEVYNREFERENCE(P, 0, 1);
        EXPECT_EQ(VYNINSERTADDORREMOVEPOLYGONVERTEX(polygon, vertex1 + c.vertex - 1, c.operation, 1,
                                                    c.given.x, c.given.y),
                  c.result)
            << c.what;
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            SHORT status = 0;
            float xy[2] = {};
            status = VYNRETRIEVEDATA(polygon, vertex1 + LONG(i), xy, P, -1, -1, 0, -1, -1, -1, -1, 0, 2);
            Point read = status != 0 && !ISVYNRESERVEDVALUE(xy[0]) ? Point{xy[0], xy[1]} : Free;
            EXPECT_EQ(read.x, c.after[i].x) << c.what << ", V" << i + 1;
            EXPECT_EQ(read.y, c.after[i].y) << c.what << ", V" << i + 1;
        }
    }
}

TEST_F(EditingAndDeletion, VertexLimitsAndStatuses)
{
    LONG P = VYNCREATEOBJECT(polygon, 0, "Full");
    for (LONG i = 0; i < 30; ++i) {
        StoreNumber(polygon, vertex1 + i, float(i), P, 0);
        StoreNumber(polygon, vertex1 + i, 0.0f, P, 1);
    }
    // V2 came from a library: it keeps that status when it moves.
    StoreNumber(polygon, vertex1 + 1, 1.0f, P, 0, StatusLibrary);
    StoreNumber(polygon, vertex1 + 1, 0.0f, P, 1, StatusLibrary);
    // V3's y is an expression: it moves as one.
    std::string expression = "1 + 2";
    ASSERT_EQ(VYNSETDATA(polygon, vertex1 + 2, expression.data(), P, 0, 0, 1, 1, 0, 6, 0, 0, 0,
                         static_cast<SHORT>(expression.size()), 0, 0, 0, 1, 1),
              6);
    BuildTree();
    SETACTIVEVYNREFERENCE(P, 0, 1);
    EXPECT_EQ(VYNINSERTADDORREMOVEPOLYGONVERTEX(polygon, vertex1, 0, 0, ValueRequired, ValueRequired), 2);
    EXPECT_EQ(VYNINSERTADDORREMOVEPOLYGONVERTEX(polygon, vertex1, 2, 0, 0, 0), 0);
    SHORT status = 0;
    EXPECT_EQ(Number(polygon, vertex1, P, 0, -1, &status), 1.0f);
    EXPECT_EQ(status, StatusLibrary);
    EXPECT_EQ(Number(polygon, vertex1 + 1, P, 1, -1, &status), 3.0f);
    EXPECT_EQ(status, StatusEnteredExpression);
    char text[ExpressionTextCapacity] = {};
    EXPECT_GT(TESSAROGETEXPRESSIONTEXT(polygon, vertex1 + 1, 1, P, text, -1, -1), 0);
    EXPECT_STREQ(text, "1 + 2");
    EXPECT_EQ(Number(polygon, vertex1 + 28, P, 0, -1, &status), 29.0f);
    Number(polygon, vertex1 + 29, P, 0, -1, &status);
    EXPECT_EQ(status, 0) << "V30 is freed";
    EXPECT_EQ(VYNINSERTADDORREMOVEPOLYGONVERTEX(polygon, height, 2, 0, 0, 0), 0) << "not a vertex";
    EXPECT_EQ(VYNINSERTADDORREMOVEPOLYGONVERTEX(0, vertex1, 2, 0, 0, 0), 0);
}

// ---------------------------------------------------------------------------
// List elements
// ---------------------------------------------------------------------------

TEST_F(EditingAndDeletion, ListElementsCopiedAndShifted)
{
    int thickness = KeywordIndex("LAYERS", "THICKNESS");
    struct Case {
        const char* what;
        SHORT first, shift, count;
        SHORT result;
        std::vector<float> after;
    };
    const Case cases[] = {
        {"up by 2 from the far end", 0, 2, 5, 1, {1, 2, 1, 2, 3}},
        {"down by 1 from the second", 1, -1, 5, 1, {2, 3, 4, 5, 5}},
        {"up by 1 within the defined count", 2, 1, -1, 1, {1, 2, 3, 3, 4}},
        {"down by 1 from the first: nothing goes before it", 0, -1, 5, 0, {1, 2, 3, 4, 5}},
    };
    int n = 0;
    for (const Case& c : cases) {
        LONG L = VYNCREATEOBJECT(layers, 0, ("L" + std::to_string(n++)).c_str());
        ASSERT_EQ(VYNPOSTCREATEOBJECT(layers, L), 1);
        for (SHORT i = 0; i < 5; ++i)
            ASSERT_EQ(StoreNumber(layers, thickness, float(i + 1), L, i), 5);
        LONG capacity = VYNARRAYORLISTMAXORNUMDEFINED(layers, thickness, L, 1, 0, -1, 0);
        EXPECT_EQ(SHIFTOPTIONALLIST(layers, thickness, c.first, c.shift, c.count, L, 0), c.result) << c.what;
        for (SHORT i = 0; i < 5; ++i) {
            SHORT status = 0;
            EXPECT_EQ(Number(layers, thickness, L, 0, i, &status), c.after[std::size_t(i)])
                << c.what << ", " << i;
            EXPECT_EQ(status, 5) << c.what;
        }
        EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(layers, thickness, L, 0, 0, -1, 0), 5) << c.what;
        EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(layers, thickness, L, 1, 0, -1, 0), capacity) << c.what;
    }
    LONG L = ReferenceOf(layers, "L0");
    EXPECT_EQ(COPYOPTIONALLISTELEMENT(layers, thickness, 4, 0, L, 0), 1);
    EXPECT_EQ(Number(layers, thickness, L, 0, 0), 3.0f);
    EXPECT_EQ(COPYOPTIONALLISTELEMENT(layers, thickness, 5, 0, L, 0), 0) << "past the defined elements";
    EXPECT_EQ(COPYOPTIONALLISTELEMENT(layers, thickness, 0, -1, L, 0), 0);
    EXPECT_EQ(COPYOPTIONALLISTELEMENT(layers, KeywordIndex("LAYERS", "INSIDE-FILM-RES"), 0, 1, L, 0), 0)
        << "not a list";
}

// ---------------------------------------------------------------------------
// Deletion
// ---------------------------------------------------------------------------

TEST_F(EditingAndDeletion, RefusedDeletionsChangeNothing)
{
    LONG F = VYNCREATEOBJECT(floor, 0, "Level 1");
    LONG S = VYNCREATEOBJECT(space, F, "Office");
    LONG W = VYNCREATEOBJECT(wall, S, "North");
    LONG counter = 0;
    ASSERT_EQ(VYNCREATEPARAMETER("RATE", 1, "2", &counter), 1);
    auto snapshot = [&] {
        std::vector<std::byte> bytes;
        for (int c : {floor, space, wall}) {
            CommandRecord command = Command(c);
            for (int i = 0; i < 4; ++i)
                bytes.push_back(std::byte(command.InstanceCount() >> (8 * i)));
            const std::byte* first = Reference(command.FirstReference()).data();
            bytes.insert(bytes.end(), first, first + 20 * command.InstanceCount());
        }
        return bytes;
    };
    auto before = snapshot();
    struct Case {
        const char* what;
        LONG command, reference;
    };
    const Case cases[] = {
        {"a parameter", parameter::Command, 1},
        {"a reference of another type", space, W},
        {"a floor's reference as a space", space, F},
        {"past the last component", space, S + 1},
        {"no reference", space, 0},
        {"the active component without a tree", space, -1},
        {"no command", 0, S},
        {"a command outside the vocabulary", 1000, S},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DELETEVYNCOMPONENT(c.command, c.reference), -1) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }
    EXPECT_EQ(Command(parameter::Command).InstanceCount(), 1);
}

TEST_F(EditingAndDeletion, ReferencesAboveTheDeletedOneMoveDown)
{
    LONG F = VYNCREATEOBJECT(floor, 0, "Level 1");
    LONG S1 = VYNCREATEOBJECT(space, F, "One");
    LONG S2 = VYNCREATEOBJECT(space, F, "Two");
    LONG S3 = VYNCREATEOBJECT(space, F, "Three");
    LONG three = Reference(S3).Symbol();
    BuildTree();
    SETACTIVEVYNREFERENCE(S1, 0, 1);
    ASSERT_EQ(DELETEVYNCOMPONENT(space, S1), 0);
    EXPECT_EQ(Command(space).InstanceCount(), 2);
    EXPECT_EQ(NameOf(S1), "Two");
    EXPECT_EQ(NameOf(S2), "Three");
    EXPECT_EQ(Reference(S2).Symbol(), three) << "a later component keeps its symbol";
    EXPECT_EQ(VYNSYMBOLINDEXTOVALUE(three), 2);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(space), S1) << "the former second component, now at the same reference";
    EXPECT_EQ(GETVYNNODEBYREFERENCE(S3), nullptr);
    EXPECT_EQ(GETVYNNODEBYREFERENCE(S2)->m_Reference, S2);
    EXPECT_EQ(GETVYNREFIDXFROMCOMSYMIDXS(space, VYNSYMBOLNAMETOINDEX("One", 0)), 0);
    EXPECT_EQ(VYNSYMBOLNAMETOINDEX(" Del: One", 0) > 0, true) << "the retired symbol keeps its index";
    EXPECT_EQ(DanglingReferences(), std::vector<std::string>{});
    EXPECT_GT(VYNCREATEOBJECT(space, F, "One"), 0) << "the name is free again";
}

TEST_F(EditingAndDeletion, TheActiveComponentAfterADeletion)
{
    LONG F = VYNCREATEOBJECT(floor, 0, "Level 1");
    LONG S1 = VYNCREATEOBJECT(space, F, "One");
    LONG S2 = VYNCREATEOBJECT(space, F, "Two");
    LONG S3 = VYNCREATEOBJECT(space, F, "Three");
    VYNCREATEOBJECT(space, F, "Four");
    BuildTree();
    // Three was active before One: deleting Two moves Three down, and
    // deleting One then goes back to Three where it now is.
    SETACTIVEVYNREFERENCE(S3, 0, 1);
    SETACTIVEVYNREFERENCE(S1, 0, 1);
    ASSERT_EQ(DELETEVYNCOMPONENT(space, S2), 0);
    EXPECT_EQ(GETACTIVEVYNREFERENCE(space), S1);
    ASSERT_EQ(DELETEVYNCOMPONENT(space, -1), 0);
    EXPECT_EQ(NameOf(GETACTIVEVYNREFERENCE(space)), "Three");
    // Without a remembered one, the component below takes its place.
    SETACTIVEVYNREFERENCE(ReferenceOf(space, "Four"), 0, 1);
    SETACTIVEVYNREFERENCE(ReferenceOf(space, "Four"), 0, 1);
    ASSERT_EQ(DELETEVYNCOMPONENT(space, ReferenceOf(space, "Four")), 0);
    EXPECT_EQ(NameOf(GETACTIVEVYNREFERENCE(space)), "Three");
    EXPECT_EQ(DanglingReferences(), std::vector<std::string>{});
}

TEST_F(EditingAndDeletion, DeletingAComponentLeavesNoDanglingReference)
{
    LONG F = VYNCREATEOBJECT(floor, 0, "Level 1");
    LONG S1 = VYNCREATEOBJECT(space, F, "One");
    LONG S2 = VYNCREATEOBJECT(space, F, "Two");
    LONG S3 = VYNCREATEOBJECT(space, F, "Three");
    LONG W1 = VYNCREATEOBJECT(wall, S2, "Two North");
    LONG W2 = VYNCREATEOBJECT(wall, S2, "Two East");
    LONG W3 = VYNCREATEOBJECT(wall, S3, "Three North");
    VYNCREATEOBJECT(window, W1, "Two North Window");
    VYNCREATEOBJECT(construction, 0, "Brick");
    ASSERT_EQ(VYNPOSTCREATEOBJECT(floor, F), 1);
    ASSERT_EQ(StoreSymbol(floor, spaces, "One", F, 0), 5);
    ASSERT_EQ(StoreSymbol(floor, spaces, "Two", F, 1), 5);
    ASSERT_EQ(StoreSymbol(floor, spaces, "Three", F, 2), 5);
    for (LONG w : {W1, W2, W3})
        ASSERT_EQ(StoreSymbol(wall, wallConstruction, "Brick", w), 5);
    // Links that name the doomed components and one that follows past them.
    ASSERT_EQ(VYNGETSETLINKAGE(space, S2, S3), S3);
    ASSERT_EQ(VYNGETSETLINKAGE(wall, W2, W3), W3);
    ASSERT_EQ(VYNGETSETLINKAGE(space, S3, S1), S1);
    // A zone names the space to be deleted.
    LONG Z = VYNCREATEOBJECT(CommandIndex("ZONE"), 0, "Zone Two");
    int zoneSpace = KeywordIndex("ZONE", "SPACE");
    ASSERT_EQ(StoreSymbol(CommandIndex("ZONE"), zoneSpace, "Two", Z), 5);
    // Expressions: one of a component that moves, one that reads the
    // deleted component.
    ASSERT_EQ(StoreExpression(space, depth, "key(" + std::to_string(height) + ") * 2", S3), 6);
    ASSERT_EQ(StoreExpression(space, width, "key(" + std::to_string(height) + ", \"Two\") + 1", S1), 6);
    BuildTree();
    SETACTIVEVYNREFERENCE(S2, 0, 1);
    ASSERT_EQ(DanglingReferences(), std::vector<std::string>{});

    ASSERT_EQ(DELETEVYNCOMPONENT(space, -1), 0);

    EXPECT_EQ(DanglingReferences(), std::vector<std::string>{});
    EXPECT_EQ(Command(space).InstanceCount(), 2);
    EXPECT_EQ(Command(wall).InstanceCount(), 1) << "the deleted space's walls went with it";
    EXPECT_EQ(Command(window).InstanceCount(), 0);
    LONG three = ReferenceOf(space, "Three");
    EXPECT_EQ(three, S2);
    EXPECT_EQ(Reference(three).Linkage(), 0) << "a linkage naming the deleted space is cleared";
    EXPECT_EQ(Reference(S1).Linkage(), three) << "a linkage above it follows";
    EXPECT_EQ(Reference(ReferenceOf(wall, "Three North")).Linkage(), 0);
    EXPECT_EQ(Reference(ReferenceOf(wall, "Three North")).Parent(), three);
    EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(floor, spaces, F, 0, 0, -1, 0), 2);
    std::int32_t listed = 0;
    VYNRETRIEVEDATA(floor, spaces, &listed, F, 0, 1, 0, -1, -1, -1, -1, 0, 2);
    EXPECT_EQ(listed, Symbol("Three")) << "the floor's list closed up";
    SHORT status = -1;
    std::int32_t named = 0;
    status = VYNRETRIEVEDATA(CommandIndex("ZONE"), zoneSpace, &named, Z, 0, -1, 0, -1, -1, -1, -1, 0, 2);
    EXPECT_NE(named, Symbol("Two")) << "the zone's space is back to its default, status " << status;
    // The moved space's expression still follows its height.
    ASSERT_EQ(StoreNumber(space, height, 5.0f, three), 5);
    EXPECT_EQ(Number(space, depth, three), 10.0f);
    EXPECT_EQ(Number(space, width, S1, 0, -1, &status), Number(space, width, S1));
    EXPECT_EQ(status, 6) << "the expression reading the deleted space stays, in error";
}

TEST_F(EditingAndDeletion, UserDefaultsNamingTheDeletedComponentGo)
{
    LONG F = VYNCREATEOBJECT(floor, 0, "Level 1");
    LONG S = VYNCREATEOBJECT(space, F, "Office");
    LONG W1 = VYNCREATEOBJECT(wall, S, "North");
    LONG W2 = VYNCREATEOBJECT(wall, S, "South");
    LONG stone = VYNCREATEOBJECT(construction, 0, "Stone");
    VYNCREATEOBJECT(construction, 0, "Brick");
    ASSERT_EQ(StoreSymbol(wall, wallConstruction, "Stone", W1, 0, 7), 7);
    ASSERT_EQ(StoreSymbol(wall, wallConstruction, "Brick", W2), 5);
    BuildTree();
    // The last wall taking the default goes first; then the construction.
    ASSERT_EQ(DELETEVYNCOMPONENT(wall, W1), 0);
    ASSERT_EQ(DELETEVYNCOMPONENT(construction, stone), 0);
    std::int32_t value = 0;
    SHORT status = VYNRETRIEVEDEFAULT(1, wall, wallConstruction, &value, 0, ReferenceOf(wall, "South"), -1);
    EXPECT_FALSE(status == StatusUserDefault && value == Symbol(" Del: Stone"))
        << "the user default names it";
    LONG W3 = VYNCREATEOBJECT(wall, S, "East");
    LONG counter = 0;
    INSERTVYNTREENODE(S, wall, W3, &counter);
    value = 0;
    VYNRETRIEVEDATA(wall, wallConstruction, &value, W3, 0, -1, 0, -1, -1, -1, -1, 0, 2);
    EXPECT_NE(value, Symbol(" Del: Stone")) << "a new wall takes the deleted construction";
    EXPECT_EQ(DanglingReferences(), std::vector<std::string>{});
}
