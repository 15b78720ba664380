// What must be entered before and after a component is created: required
// keywords by TYPE, values still holding the required marker, the component
// types a new component needs, free names and invalid components.
#include "ModelFixture.h"

#include <string>
#include <vector>

using namespace qenvyn;

class RequiredData : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        runPeriod = CommandIndex("RUN-PERIOD");
        designDay = CommandIndex("DESIGN-DAY");
        schedule = CommandIndex("SCHEDULE");
        daySchedule = CommandIndex("DAY-SCHEDULE");
        space = CommandIndex("SPACE");
        floor = CommandIndex("FLOOR");
        zone = CommandIndex("ZONE");
        polygon = CommandIndex("POLYGON");
        people = KeywordIndex("SPACE", "PEOPLE-SCHEDULE");
        width = KeywordIndex("SPACE", "WIDTH");
        beginYear = KeywordIndex("RUN-PERIOD", "BEGIN-YEAR");
        endYear = KeywordIndex("RUN-PERIOD", "END-YEAR");
    }

    struct Element {
        LONG keyword;
        SHORT element;
        bool operator==(const Element&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& out, const Element& e)
    {
        return out << "(" << e.keyword << ", " << e.element << ")";
    }

    std::vector<Element> Required(LONG c, LONG typeSymbol)
    {
        std::vector<Element> all;
        SHORT n = VYNGETNUMREQUIREDKEYWORDS(c, typeSymbol);
        for (SHORT i = 0; i < n; ++i) {
            Element e{0, -1};
            EXPECT_EQ(VYNGETREQUIREDKEYWORD(c, typeSymbol, i, &e.keyword, &e.element), 1);
            all.push_back(e);
        }
        return all;
    }
    std::vector<Element> MarkedValues(LONG c, LONG r)
    {
        std::vector<Element> all;
        SHORT n = VYNGETREQUIREDVALUEDATA(c, r, 1, 0, nullptr, nullptr);
        for (SHORT i = 0; i < n; ++i) {
            Element e{0, -1};
            EXPECT_EQ(VYNGETREQUIREDVALUEDATA(c, r, 0, i, &e.keyword, &e.element), n);
            all.push_back(e);
        }
        return all;
    }
    // The TYPE symbol of value v of a command's TYPE keyword.
    LONG TypeSymbol(const char* command, int value)
    {
        return SymbolOfValue(KeywordIndex(command, "TYPE"), value);
    }
    // The processor's default of a keyword element in keyword set 0.
    std::byte* DefaultCell(int c, int k, int element)
    {
        CommandRecord command = Command(c);
        LONG L = command.BlockLength();
        return work + 4 * std::size_t(command.DefaultStorage() - 1 + L + VYNGETKEYVALUEPOS(k) - 1 + element);
    }
    void SetNumber(LONG c, LONG k, float value, LONG r, LONG kind = 0)
    {
        ASSERT_GT(Set(c, k, &value, r, kind), 0);
    }
    void SetSymbol(LONG c, LONG k, LONG symbol, LONG r, LONG kind = 5)
    {
        std::int32_t value = symbol;
        ASSERT_EQ(Set(c, k, &value, r, kind), kind);
    }
    void BuildTree(std::vector<LONG> commands)
    {
        commands.insert(commands.begin(), static_cast<LONG>(commands.size()));
        INITVYNTREECOMMANDS(commands.data());
        CREATEVYNTREE(nullptr);
    }

    int runPeriod = 0, designDay = 0, schedule = 0, daySchedule = 0, space = 0, floor = 0, zone = 0,
        polygon = 0;
    int people = 0, width = 0, beginYear = 0, endYear = 0;
};

TEST_F(RequiredData, RequiredKeywordsFollowTheCommandAndItsType)
{
    auto K = [this](const char* c, const char* k, int set = 1) { return LONG(KeywordIndex(c, k, set)); };
    std::vector<Element> hourlyValues;
    for (SHORT e = 0; e < 24; ++e)
        hourlyValues.push_back({K("DAY-SCHEDULE", "VALUES"), e});
    struct Case {
        const char* what;
        LONG command;
        LONG typeSymbol;
        std::vector<Element> expected;
    };
    const Case cases[] = {
        {"no TYPE keyword", runPeriod, 0, {{beginYear, -1}, {endYear, -1}}},
        {"no TYPE chosen yet: the TYPE alone", schedule, 0, {{K("SCHEDULE", "TYPE"), -1}}},
        {"a TYPE chooses its keyword set",
         schedule,
         TypeSymbol("SCHEDULE", 2),
         {{K("SCHEDULE", "WEEK-SCHEDULES", 2), -1},
          {K("SCHEDULE", "MONTH", 2), -1},
          {K("SCHEDULE", "DAY", 2), -1}}},
        {"every element of an array", daySchedule, TypeSymbol("DAY-SCHEDULE", 1), hourlyValues},
        {"a set with keywords of its own",
         daySchedule,
         TypeSymbol("DAY-SCHEDULE", 11),
         {{K("DAY-SCHEDULE", "OUTSIDE-HI", 11), -1},
          {K("DAY-SCHEDULE", "OUTSIDE-LO", 11), -1},
          {K("DAY-SCHEDULE", "SUPPLY-HI", 11), -1},
          {K("DAY-SCHEDULE", "SUPPLY-LO", 11), -1}}},
        {"one keyword set: TYPE 1",
         designDay,
         TypeSymbol("DESIGN-DAY", 1),
         {{K("DESIGN-DAY", "DRYBULB-HIGH"), -1}, {K("DESIGN-DAY", "MONTH"), -1}}},
        {"one keyword set: TYPE 2 keeps the command's own keywords",
         designDay,
         TypeSymbol("DESIGN-DAY", 2),
         {{K("DESIGN-DAY", "DRYBULB-HIGH"), -1}, {K("DESIGN-DAY", "MONTH"), -1}}},
        {"a bad command", 0, 0, {}},
        {"a bad TYPE symbol", schedule, 999999, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Required(c.command, c.typeSymbol), c.expected);
    }
    LONG keyword = 77;
    SHORT element = 77;
    EXPECT_EQ(VYNGETREQUIREDKEYWORD(runPeriod, 0, 2, &keyword, &element), 0);
    EXPECT_EQ(VYNGETREQUIREDKEYWORD(runPeriod, 0, -1, &keyword, &element), 0);
    EXPECT_EQ(keyword, 77) << "nothing is written for a missing element";
    EXPECT_EQ(element, 77);
}

TEST_F(RequiredData, TheMarkerInOneArrayElementAndAUserDefaultThatReplacesIt)
{
    LONG vertex2 = KeywordIndex("POLYGON", "V2");
    StoreFloat(DefaultCell(polygon, vertex2, 1), ValueRequired);
    EXPECT_EQ(Required(polygon, 0), (std::vector<Element>{{vertex2, 1}}));
    LONG P = VYNCREATEOBJECT(polygon, 0, "Plan");
    EXPECT_EQ(VYNDEFAULTEQUALSREQUIRED(polygon, vertex2, 1, P, 0, 0), 1);
    EXPECT_EQ(VYNDEFAULTEQUALSREQUIRED(polygon, vertex2, 0, P, 0, 0), 0);

    LONG S = VYNCREATEOBJECT(space, 0, "Office");
    LONG A = VYNCREATEOBJECT(schedule, 0, "Occupancy");
    ASSERT_GT(A, 0);
    EXPECT_EQ(VYNDEFAULTEQUALSREQUIRED(space, people, -1, S, 0, 0), 1);
    SHORT before = VYNGETNUMREQUIREDKEYWORDS(space, 0);
    SetSymbol(space, people, Reference(A).Symbol(), S, 7);
    EXPECT_EQ(VYNDEFAULTEQUALSREQUIRED(space, people, -1, S, 0, 0), 0)
        << "the user default replaced the marker";
    EXPECT_EQ(VYNGETNUMREQUIREDKEYWORDS(space, 0), before - 1);
}

TEST_F(RequiredData, ADefaultIsRequiredForTheComponentsTypeOrForAnyType)
{
    LONG D = VYNCREATEOBJECT(daySchedule, 0, "Reset");
    ASSERT_GT(D, 0);
    SetSymbol(daySchedule, KeywordIndex("DAY-SCHEDULE", "TYPE"), TypeSymbol("DAY-SCHEDULE", 11), D);
    LONG values = KeywordIndex("DAY-SCHEDULE", "VALUES");
    LONG dayHours = KeywordIndex("DAY-SCHEDULE", "DAY-HOURS", 11);
    LONG S = VYNCREATEOBJECT(space, 0, "Office");
    struct Case {
        const char* what;
        LONG command, keyword;
        SHORT element;
        LONG reference;
        SHORT allTypes;
        SHORT expected;
    };
    const Case cases[] = {
        {"a required keyword", space, people, -1, S, 0, 1},
        {"a keyword with a default", space, width, -1, S, 0, 0},
        {"a keyword of another command", space, beginYear, -1, S, 0, 0},
        {"an element past the value", space, people, 3, S, 0, 0},
        {"an hourly value under the component's TYPE", daySchedule, values, 23, D, 0, 0},
        {"an hourly value under any TYPE", daySchedule, values, 23, D, 1, 1},
        {"a keyword of a later set", daySchedule, dayHours, 0, D, 1, 0},
        {"a bad command", 0, people, -1, S, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VYNDEFAULTEQUALSREQUIRED(c.command, c.keyword, c.element, c.reference, 0, c.allTypes),
                  c.expected);
    }
}

TEST_F(RequiredData, ValuesStillUndefinedOrHoldingTheMarker)
{
    LONG R = VYNCREATEOBJECT(runPeriod, 0, "Run");
    ASSERT_GT(R, 0);
    EXPECT_EQ(VYNAREANYREQUIREDDATAUNDEFINED(runPeriod, 0, R), 1);
    EXPECT_EQ(MarkedValues(runPeriod, R), (std::vector<Element>{{beginYear, -1}, {endYear, -1}}));
    SetNumber(runPeriod, beginYear, 2020.0f, R);
    EXPECT_EQ(VYNAREANYREQUIREDDATAUNDEFINED(runPeriod, 0, R), 1);
    EXPECT_EQ(MarkedValues(runPeriod, R), (std::vector<Element>{{endYear, -1}}));
    SetNumber(runPeriod, endYear, 2021.0f, R);
    EXPECT_EQ(VYNAREANYREQUIREDDATAUNDEFINED(runPeriod, 0, R), 0);
    EXPECT_EQ(MarkedValues(runPeriod, R), (std::vector<Element>{}));

    LONG D = VYNCREATEOBJECT(daySchedule, 0, "Hours");
    SetSymbol(daySchedule, KeywordIndex("DAY-SCHEDULE", "TYPE"), TypeSymbol("DAY-SCHEDULE", 1), D);
    EXPECT_EQ(VYNGETREQUIREDVALUEDATA(daySchedule, D, 1, 0, nullptr, nullptr), 24) << "every hourly value";
    LONG keyword = 0;
    SHORT element = -1;
    VYNGETREQUIREDVALUEDATA(daySchedule, D, 0, 23, &keyword, &element);
    EXPECT_EQ(keyword, KeywordIndex("DAY-SCHEDULE", "VALUES"));
    EXPECT_EQ(element, 23);

    EXPECT_EQ(VYNGETREQUIREDVALUEDATA(runPeriod, 0, 1, 0, nullptr, nullptr), 0);
    EXPECT_EQ(VYNGETREQUIREDVALUEDATA(0, R, 1, 0, nullptr, nullptr), 0);
    EXPECT_EQ(VYNAREANYREQUIREDDATAUNDEFINED(0, 0, R), 0);
}

TEST_F(RequiredData, CreationWaitsForTheComponentTypesItsRequiredKeywordsName)
{
    LONG zoneKeyword = KeywordIndex("ZONE", "SPACE");
    LONG conditioned = TypeSymbol("ZONE", 1);
    EXPECT_EQ(VYNOKTOCREATE(zone, 0), 0) << "the TYPE names no component type";
    EXPECT_EQ(VYNOKTOCREATE(zone, conditioned), space) << "no space yet";
    LONG F = VYNCREATEOBJECT(floor, 0, "Level 1");
    LONG S = VYNCREATEOBJECT(space, F, "Office");
    ASSERT_GT(S, 0);
    BuildTree({floor, space});
    EXPECT_EQ(VYNOKTOCREATE(zone, conditioned), 0);

    // A keyword that names a component of a parent type needs one without a
    // parent.
    Keyword(zoneKeyword).SetInt32(keyword::DataType, 10);
    EXPECT_EQ(VYNOKTOCREATE(zone, conditioned), -space);
    VYNCREATEOBJECT(space, 0, "Atrium");
    EXPECT_EQ(VYNOKTOCREATE(zone, conditioned), 0);

    EXPECT_EQ(VYNOKTOCREATE(0, 0), 0);
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(space), 2);
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(zone), 0);
    EXPECT_EQ(GETNUMVYNCOMMANDOCCURENCES(0), 0);
}

TEST_F(RequiredData, AComponentIsLinkedWhenItFollowsAnotherOfItsType)
{
    LONG S1 = VYNCREATEOBJECT(space, 0, "Office");
    LONG S2 = VYNCREATEOBJECT(space, 0, "Lobby");
    LONG F = VYNCREATEOBJECT(floor, 0, "Level 1");
    ASSERT_GT(F, 0);
    EXPECT_EQ(VYNOBJECTISLINKED(space, S2, 0), 0);
    Reference(S2).SetInt32(reference::Linkage, S1);
    Reference(S1).SetInt32(reference::Linkage, F);
    CREATEVYNREFERENCELIST(space, -1);
    struct Case {
        LONG command, reference;
        SHORT listFlag;
        SHORT expected;
    };
    const Case cases[] = {
        {space, S2, 0, 1}, {space, 1, 1, 1}, {space, S1, 0, 0}, {space, 0, 0, 0},
        {28, S2, 0, 0},    {zone, S2, 0, 0}, {0, S2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " " << c.reference);
        EXPECT_EQ(VYNOBJECTISLINKED(c.command, c.reference, c.listFlag), c.expected);
    }
}

TEST_F(RequiredData, InvalidComponentsAreListedUpToTheTable)
{
    SHORT count = -1;
    EXPECT_EQ(VYNCHECKCOMPONENTS(&count), nullptr);
    EXPECT_EQ(count, 0);
    std::vector<LONG> spaces;
    for (int i = 0; i < 102; ++i)
        spaces.push_back(VYNCREATEOBJECT(space, 0, ("Space " + std::to_string(i)).c_str()));
    ASSERT_GT(spaces.back(), 0);
    EXPECT_EQ(VYNCHECKCOMPONENTS(&count), nullptr) << "new components are not invalid";

    const LONG flags[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        VYNREFERRORFLAGRESET(spaces[static_cast<std::size_t>(i)], flags[i]);
    LONG* table = VYNCHECKCOMPONENTS(&count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(table[0], spaces[1]);
    EXPECT_EQ(table[1], spaces[3]);

    for (LONG r : spaces)
        VYNREFERRORFLAGRESET(r, 1);
    table = VYNCHECKCOMPONENTS(&count);
    ASSERT_EQ(count, 100);
    EXPECT_EQ(table[99], spaces[99]) << "the 101st and later are not in the table";
}

TEST_F(RequiredData, NamesInUseReservedNamesAndParameterNames)
{
    LONG S = VYNCREATEOBJECT(space, 0, "Office");
    LONG own = Reference(S).Symbol();
    LONG yes = VYNSYMBOLNAMETOINDEX("YES", 0);
    ASSERT_GT(yes, 0);
    ASSERT_GT(VYNGETPREDEFINEDSYMTABLEIDX(yes), 0);
    std::string longName(33, 'N');
    struct NameCase {
        const char* name;
        LONG own;
        LONG expected;
    };
    const NameCase names[] = {
        {"Office", -1, own}, {"Office", own, 0}, {"office", -1, 0},         {"Offic", -1, 0},
        {"YES", -1, -yes},   {"", -1, 0},        {longName.c_str(), -1, 0}, {nullptr, -1, 0},
    };
    for (const NameCase& c : names) {
        SCOPED_TRACE(c.name ? c.name : "null");
        EXPECT_EQ(VYNISDUPSYMTABLEUNAME(c.name, c.own), c.expected);
    }

    struct CommandCase {
        const char* name;
        LONG expected;
    };
    const CommandCase commands[] = {
        {"SPACE", space},         {"space", space},  {"site-parameters", 2}, {"SITE", 2},
        {"bldgparm", 3},          {"SITE-PARAM", 0}, {"Office", 0},          {"", 0},
        {"RUN-PERIOD-LONGER", 0}, {nullptr, 0},
    };
    for (const CommandCase& c : commands) {
        SCOPED_TRACE(c.name ? c.name : "null");
        EXPECT_EQ(VYNISCOMMANDNAME(c.name), c.expected);
    }

    LONG counter = 10;
    EXPECT_EQ(VYNCREATEPARAMETER("RATE", 1, "2", &counter), 1);
    EXPECT_EQ(VYNCREATEPARAMETER("RATE2", 1, "3", &counter), 2);
    EXPECT_EQ(VYNPARAMETERNAMETOINDEX("RATE"), 1);
    EXPECT_EQ(VYNPARAMETERNAMETOINDEX("RATE2"), 2);
    EXPECT_EQ(VYNPARAMETERNAMETOINDEX("RAT"), 0);
    EXPECT_EQ(VYNPARAMETERNAMETOINDEX(""), 0);
    EXPECT_EQ(VYNPARAMETERNAMETOINDEX(longName.c_str()), 0);

    // A predefined symbol is marked as taken into use once.
    LONG mark = VYNGETPREDEFINEDSYMTABLEIDX(yes);
    EXPECT_EQ(VYNNEGATEPREDEFINEDSYMTABLEIDX(yes), 1);
    EXPECT_EQ(VYNGETPREDEFINEDSYMTABLEIDX(yes), -mark);
    EXPECT_EQ(VYNNEGATEPREDEFINEDSYMTABLEIDX(yes), 0);
    EXPECT_EQ(VYNGETPREDEFINEDSYMTABLEIDX(yes), -mark);
    EXPECT_EQ(VYNISDUPSYMTABLEUNAME("YES", -1), yes) << "a used predefined symbol is no longer negated";
    EXPECT_EQ(VYNGETPREDEFINEDSYMTABLEIDX(0), 0);
    EXPECT_EQ(VYNNEGATEPREDEFINEDSYMTABLEIDX(999999), 0);
}
