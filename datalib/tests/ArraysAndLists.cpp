// What keywords hold and offer: subtype codes, symbol lists filled within the
// caller's buffer, the components a list names, storage slots and option
// lists.
#include "ModelFixture.h"
#include "tessaro/optionlist.h"

#include <cstring>
#include <string>
#include <vector>

using namespace qenvyn;

namespace {

// A symbol list of exactly the caller's size, so that a write past it is
// caught.
class SymbolList {
public:
    SymbolList() : m_bytes(VynSymbolListSize, std::byte{0x5A}) { SetCount(0); }
    void* data() { return m_bytes.data(); }
    LONG Count() const { return LoadInt32(m_bytes.data() + VynSymbolListCountOffset); }
    void SetCount(LONG n) { StoreInt32(m_bytes.data() + VynSymbolListCountOffset, n); }
    std::string Name(int i) const
    {
        return reinterpret_cast<const char*>(m_bytes.data() + std::size_t(i) * VynSymbolListEntrySize);
    }
    LONG Index(int i) const
    {
        return LoadInt32(m_bytes.data() + std::size_t(i) * VynSymbolListEntrySize + VynSymbolListIndexOffset);
    }
    std::vector<LONG> Indexes() const
    {
        std::vector<LONG> all;
        for (int i = 0; i < Count(); ++i)
            all.push_back(Index(i));
        return all;
    }
    const std::vector<std::byte>& Bytes() const { return m_bytes; }

private:
    std::vector<std::byte> m_bytes;
};

} // namespace

class ArraysAndLists : public SmallBuildingFixture {
protected:
    void SetUp() override
    {
        SmallBuildingFixture::SetUp();
        schedule = CommandIndex("SCHEDULE");
        polygon = CommandIndex("POLYGON");
        scheduleType = KeywordIndex("SCHEDULE", "TYPE");
        spaces = KeywordIndex("FLOOR", "SPACES");
        floorPolygon = KeywordIndex("FLOOR", "POLYGON");
        floorWidth = KeywordIndex("FLOOR", "WIDTH");
        people = KeywordIndex("SPACE", "PEOPLE-SCHEDULE");
        lights = KeywordIndex("SPACE", "LIGHT-SCHEDULE");
        equipment = KeywordIndex("SPACE", "EQUIP-SCHEDULE");
        scheduleSymbols = GETSYMBOLTYPEFROMVYNCOMMAND(schedule);
        spaceSymbols = GETSYMBOLTYPEFROMVYNCOMMAND(space);

        F2 = VYNCREATEOBJECT(floor, 0, "Level 2");
        S3 = VYNCREATEOBJECT(space, F2, "Store");
        A = VYNCREATEOBJECT(schedule, 0, "Occupancy");
        B = VYNCREATEOBJECT(schedule, 0, "Lighting");
        ASSERT_GT(B, 0);
        SetSymbol(schedule, scheduleType, A, SymbolOfValue(scheduleType, 1));
        SetSymbol(schedule, scheduleType, B, SymbolOfValue(scheduleType, 2));
    }

    LONG SymbolOf(LONG r) const { return Reference(r).Symbol(); }
    void SetSymbol(LONG c, LONG k, LONG r, LONG symbol, SHORT element = -1)
    {
        std::int32_t value = symbol;
        ASSERT_EQ(Set(c, k, &value, r, 5, element), 5);
    }

    int schedule = 0, polygon = 0;
    int scheduleType = 0, spaces = 0, floorPolygon = 0, floorWidth = 0, people = 0, lights = 0, equipment = 0;
    LONG scheduleSymbols = 0, spaceSymbols = 0;
    LONG F2 = 0, S3 = 0, A = 0, B = 0;
};

TEST_F(ArraysAndLists, SubtypeCodesUnpackMostSignificantFirst)
{
    struct Case {
        std::int32_t code;
        std::vector<LONG> values;
    };
    const Case cases[] = {
        {0, {}},
        {5, {0, 0, 5}},
        {2 * 1024 * 1024, {2}},
        {1024, {0, 1}},
        {3 * 1024 * 1024 + 4 * 1024 + 5, {3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Keyword(people).SetInt32(keyword::Subtypes, c.code);
        LONG values[3] = {-1, -1, -1};
        SHORT n = VYNGETSUBTYPEVALUES(people, values);
        EXPECT_EQ(std::vector<LONG>(values, values + n), c.values);
    }
    EXPECT_EQ(VYNSYMBOLISSUBTYPECOMPATIBLE(people, 4), 1);
    EXPECT_EQ(VYNSYMBOLISSUBTYPECOMPATIBLE(people, 6), 0);
    Keyword(people).SetInt32(keyword::Subtypes, 0);
    EXPECT_EQ(VYNSYMBOLISSUBTYPECOMPATIBLE(people, 6), 1) << "no subtype values: every value fits";

    LONG untouched[3] = {-1, -1, -1};
    EXPECT_EQ(VYNGETSUBTYPEVALUES(0, untouched), 0);
    EXPECT_EQ(VYNGETSUBTYPEVALUES(999999, untouched), 0);
    EXPECT_EQ(untouched[0], -1);
}

TEST_F(ArraysAndLists, SymbolListsOfACommandAKeywordAndASubtype)
{
    SymbolList list;
    EXPECT_EQ(VYNLOADSYMBOLLIST(list.data(), scheduleSymbols, 1, 0, 0, 0, 0, 0, 1), 2);
    EXPECT_EQ(list.Indexes(), (std::vector<LONG>{SymbolOf(A), SymbolOf(B)}));
    EXPECT_EQ(list.Name(0), "Occupancy");

    // Subtype values name TYPEs by their symbol index, not by their codes.
    const LONG typeA = SymbolOfValue(scheduleType, 1), typeB = SymbolOfValue(scheduleType, 2);
    const LONG typeC = SymbolOfValue(scheduleType, 3);
    ASSERT_GT(typeC, 3) << "indexes that differ from the codes";
    struct Case {
        const char* what;
        std::int32_t keywordSubtypes;
        LONG subtypeValue;
        std::vector<LONG> expected;
    };
    const Case cases[] = {
        {"the keyword's subtypes", typeA, 0, {SymbolOf(A)}},
        {"a subtype value given overrides them", typeA, typeB, {SymbolOf(B)}},
        {"a subtype no schedule has", typeC, 0, {}},
        {"a TYPE's code is no subtype value", 1, 0, {}},
        {"several subtypes", typeA * 1024 + typeB, 0, {SymbolOf(A), SymbolOf(B)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Keyword(people).SetInt32(keyword::Subtypes, c.keywordSubtypes);
        VYNLOADSYMBOLLIST(list.data(), scheduleSymbols, 1, people, space, S1, 0, c.subtypeValue, 1);
        EXPECT_EQ(list.Indexes(), c.expected);
    }
    Keyword(people).SetInt32(keyword::Subtypes, 0);

    // Without the clear flag the symbols are appended; the command's form
    // loads the names of its components.
    list.SetCount(0);
    EXPECT_EQ(VYNLOADCOMMANDSYMBOLLIST(list.data(), floor, 1, 0, 0, 0, 0, 0), 2);
    EXPECT_EQ(VYNLOADCOMMANDSYMBOLLIST(list.data(), schedule, 0, 0, 0, 0, 0, 0), 4);
    EXPECT_EQ(list.Indexes(), (std::vector<LONG>{SymbolOf(F), SymbolOf(F2), SymbolOf(A), SymbolOf(B)}));

    auto before = list.Bytes();
    EXPECT_EQ(VYNLOADCOMMANDSYMBOLLIST(list.data(), 0, 1, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(VYNLOADCOMMANDSYMBOLLIST(list.data(), 9999, 1, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(list.Bytes(), before) << "a bad command leaves the list alone";
}

TEST_F(ArraysAndLists, ASymbolListIsFilledOnlyUpToItsCapacity)
{
    struct Case {
        LONG countBefore;
        LONG countAfter;
    };
    const Case cases[] = {{899, 900}, {900, 900}, {5000, 5000}, {-7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countBefore);
        SymbolList list; // exactly the caller's size
        list.SetCount(c.countBefore);
        VYNLOADSYMBOLLIST(list.data(), scheduleSymbols, 0, 0, 0, 0, 0, 0, 1);
        EXPECT_EQ(list.Count(), c.countAfter);
    }
    SymbolList list;
    list.SetCount(899);
    VYNLOADSYMBOLLIST(list.data(), scheduleSymbols, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(list.Index(899), SymbolOf(A)) << "exactly one more was taken";
}

TEST_F(ArraysAndLists, ComponentsOfAParentTypeAreOfferedFreeOrAlreadyAssigned)
{
    // FLOOR's POLYGON taken as a keyword of data type 10 that names spaces:
    // a space is offered when it has no parent, or its parent is the floor
    // in hand and the floor's keyword already holds it.
    Keyword(floorPolygon).SetInt32(keyword::DataType, 10);
    Keyword(floorPolygon).SetInt32(keyword::Minimum, spaceSymbols);
    LONG free = VYNCREATEOBJECT(space, 0, "Atrium");
    ASSERT_GT(free, 0);
    Enter(floor, floorPolygon, F, SymbolOf(S1));
    CREATEVYNREFERENCELIST(floor, -1);

    struct Case {
        const char* what;
        LONG reference;
        SHORT listFlag;
        SHORT resolve;
        std::vector<LONG> expected;
    };
    const Case cases[] = {
        {"the floor that holds Office", F, 0, 1, {SymbolOf(S1), SymbolOf(free)}},
        {"its list position", 0, 1, 1, {SymbolOf(S1), SymbolOf(free)}},
        {"a floor that holds nothing", F2, 0, 1, {SymbolOf(free)}},
        {"without resolving the reference", F, 0, 0, {SymbolOf(free)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SymbolList list;
        VYNLOADSYMBOLLIST(list.data(), spaceSymbols, 1, floorPolygon, floor, c.reference, c.listFlag, 0,
                          c.resolve);
        EXPECT_EQ(list.Indexes(), c.expected);
    }
}

TEST_F(ArraysAndLists, SymbolsHeldByAComponentAndTheNextComponentThatHoldsOne)
{
    SetSymbol(space, people, S1, SymbolOf(A));
    SetSymbol(space, lights, S1, SymbolOf(B));
    SetSymbol(space, equipment, S1, SymbolOf(A));
    SetSymbol(space, lights, S3, SymbolOf(A));
    SetSymbol(floor, spaces, F, SymbolOf(S2), 0);
    SetSymbol(floor, spaces, F, SymbolOf(S1), 1);

    SymbolList list;
    VYNLOADSYMBOLLISTFROMREF(list.data(), scheduleSymbols, static_cast<SHORT>(space), S1, 1);
    EXPECT_EQ(list.Indexes(), (std::vector<LONG>{SymbolOf(A), SymbolOf(B), SymbolOf(A)}));
    VYNLOADSYMBOLLISTFROMREF(list.data(), spaceSymbols, static_cast<SHORT>(floor), F, 1);
    EXPECT_EQ(list.Indexes(), (std::vector<LONG>{SymbolOf(S2)})) << "a list gives its first element";
    VYNLOADSYMBOLLISTFROMREF(list.data(), scheduleSymbols, static_cast<SHORT>(space), S2, 0);
    EXPECT_EQ(list.Count(), 1) << "appended nothing";

    const SHORT keywords[] = {2, static_cast<SHORT>(people), static_cast<SHORT>(lights)};
    const SHORT none[] = {0};
    struct Case {
        const SHORT* keywords;
        LONG symbol;
        LONG start;
        LONG expected;
    };
    const Case cases[] = {
        {keywords, SymbolOf(A), 0, S1}, {keywords, SymbolOf(A), S1, S3}, {keywords, SymbolOf(A), S3, 0},
        {keywords, SymbolOf(B), 0, S1}, {keywords, SymbolOf(B), S1, 0},  {none, SymbolOf(A), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(GETVYNREFOFNEXTASSIGNMENT(static_cast<SHORT>(space), c.keywords, c.symbol, c.start),
                  c.expected);
    }
    EXPECT_EQ(GETVYNREFOFNEXTASSIGNMENT(0, keywords, SymbolOf(A), 0), 0);
    EXPECT_EQ(GETVYNREFOFNEXTASSIGNMENT(static_cast<SHORT>(space), nullptr, SymbolOf(A), 0), 0);
}

TEST_F(ArraysAndLists, ComponentNamesOfAKeywordGoToANewArrayFromItsFirstElement)
{
    LONG first = GETFIRSTVYNKEYWORD(floor, 0);
    LONG position = spaces - first;
    SetSymbol(floor, spaces, F, SymbolOf(S2), 0);
    SetSymbol(floor, spaces, F, SymbolOf(S1), 1);

    LONG* names = nullptr;
    SHORT count = 3; // the caller's running count
    ASSERT_EQ(GETVYNCOMMANDREFERENCE(floor, position, F, &names, &count), 1);
    ASSERT_TRUE(names);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(names[0], SymbolOf(S2));
    EXPECT_EQ(names[1], SymbolOf(S1));
    DELETETESSARODATAPTR(names);

    // A defined count above the capacity is kept, but only the capacity is
    // read.
    LONG capacity = VYNARRAYORLISTMAXORNUMDEFINED(floor, spaces, F, 1, 0, -1, 0);
    EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(floor, spaces, F, 0, 0, capacity + 7, 0), capacity + 7);
    EXPECT_EQ(VYNARRAYORLISTMAXORNUMDEFINED(floor, spaces, F, 0, 0, -1, 0), capacity + 7);
    count = 0;
    ASSERT_EQ(GETVYNCOMMANDREFERENCE(floor, position, F, &names, &count), 1);
    EXPECT_EQ(count, 2) << "the elements past the defined ones hold no names";
    DELETETESSARODATAPTR(names);

    // The first keyword is read like the others.
    LONG outline = VYNCREATEOBJECT(polygon, 0, "Outline");
    ASSERT_GT(outline, 0);
    ASSERT_EQ(floorPolygon, first) << "the floor's first keyword";
    SetSymbol(floor, floorPolygon, F, SymbolOf(outline));
    count = 0;
    ASSERT_EQ(GETVYNCOMMANDREFERENCE(floor, 0, F, &names, &count), 1);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(names[0], SymbolOf(outline));
    DELETETESSARODATAPTR(names);

    struct Case {
        const char* what;
        LONG command, position, reference;
    };
    const Case refused[] = {
        {"a negative position", floor, -1, F},
        {"past the keywords", floor, 999, F},
        {"not a symbol keyword", floor, floorWidth - first, F},
        {"nothing entered", floor, position, F2},
        {"a bad command", 0, position, F},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        names = reinterpret_cast<LONG*>(&count);
        count = 0;
        EXPECT_EQ(GETVYNCOMMANDREFERENCE(c.command, c.position, c.reference, &names, &count), 0);
        EXPECT_EQ(names, nullptr);
        EXPECT_EQ(count, 0);
    }
    DELETETESSARODATAPTR(nullptr);
}

TEST_F(ArraysAndLists, AListElementDesignatesANodeOfTheTargetCommandInTreeOrder)
{
    LONG commands[] = {2, floor, space};
    INITVYNTREECOMMANDS(commands);
    CREATEVYNTREE(nullptr);
    SetSymbol(floor, spaces, F, SymbolOf(S2), 0);
    SetSymbol(floor, spaces, F, SymbolOf(S1), 1);

    struct Case {
        LONG command, keyword, reference, target;
        SHORT element;
        LONG expected;
    };
    const Case cases[] = {
        {floor, spaces, F, space, 0, S2}, {floor, spaces, F, space, 1, S1}, {floor, spaces, F, space, 2, 0},
        {floor, spaces, F, floor, 0, F2}, {floor, spaces, F2, space, 0, 0}, {floor, spaces, F, space, -1, 0},
        {0, spaces, F, space, 0, 0},      {floor, 0, F, space, 0, 0},       {floor, 99999, F, space, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " " << c.keyword << " " << c.element);
        EXPECT_EQ(VYNGETARRAYORLISTREFERENCEINDEX(c.command, c.keyword, c.reference, c.target, c.element, 0),
                  c.expected);
    }
}

TEST_F(ArraysAndLists, AStorageSlotLeadsToTheCellsItHolds)
{
    std::int32_t base = Reference(S1).StorageBase();
    std::int32_t target = base + 7;
    StoreInt32(work + 4 * std::size_t(base + 2), target);
    StoreInt32(work + 4 * std::size_t(base + 1), 0);
    EXPECT_EQ(VYNGETAAPTRVIANSAVE(space, 2, S1, 0), work + 4 * std::size_t(target));
    EXPECT_EQ(VYNGETAAPTRVIANSAVE(space, 1, S1, 0), nullptr) << "an empty slot";
    StoreInt32(work + 4 * std::size_t(base + 1), -5);
    EXPECT_EQ(VYNGETAAPTRVIANSAVE(space, 1, S1, 0), nullptr) << "a negative slot";
    LONG L = Command(space).BlockLength();
    EXPECT_EQ(VYNGETAAPTRVIANSAVE(space, -1, S1, 0), nullptr);
    EXPECT_EQ(VYNGETAAPTRVIANSAVE(space, static_cast<SHORT>(3 * L), S1, 0), nullptr) << "past the storage";
    EXPECT_EQ(VYNGETAAPTRVIANSAVE(0, 2, S1, 0), nullptr);
}

TEST_F(ArraysAndLists, OptionListsHaveOneEntryPerOptionListKeyword)
{
    EXPECT_EQ(GETNUMBERVYNOPTIONLISTS(space), nullptr);
    EXPECT_EQ(GETNUMBERVYNOPTIONLISTS(0), nullptr);
    Keyword(people).SetInt32(keyword::DataType, OptionListDataType);
    Keyword(lights).SetInt32(keyword::DataType, OptionListDataType);
    auto* options = static_cast<CVYNOptionList*>(GETNUMBERVYNOPTIONLISTS(space));
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->IsKindOf(RUNTIME_CLASS(CVYNOptionList)));
    EXPECT_STREQ(options->GetRuntimeClass()->m_lpszClassName, "CVYNOptionList");
    EXPECT_EQ(options->m_Count, 2);
    ASSERT_EQ(options->m_Values.GetSize(), 2);
    ASSERT_EQ(options->m_Texts.GetSize(), 2);
    EXPECT_EQ(options->m_Values[1], -1);
    EXPECT_TRUE(options->m_Texts[1].IsEmpty());
    delete options;
}
