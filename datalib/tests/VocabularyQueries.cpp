// Commands, components, symbols and keyword definitions as the queries
// answer them for a model built through the exports.
#include "ModelFixture.h"

#include <bit>
#include <cstring>

using namespace qenvyn;

class VocabularyQueries : public SmallBuildingFixture {
protected:
    VocabularyQueries() : SmallBuildingFixture(true) {}

    void SetUp() override
    {
        SmallBuildingFixture::SetUp();
        roof = CommandIndex("ROOF");
        schedule = CommandIndex("SCHEDULE");
        top = VYNCREATEOBJECT(roof, S1, "Top");
        ASSERT_GT(top, 0);
    }

    // A schedule whose TYPE holds the symbol of `value`.
    LONG Schedule(const char* name, int value)
    {
        LONG r = VYNCREATEOBJECT(schedule, 0, name);
        int type = VYNGETTYPECOMMANDKEYWORDIDX(schedule);
        Enter(schedule, type, r, SymbolOfValue(type, value));
        return r;
    }

    int roof = 0, schedule = 0;
    LONG top = 0;
};

TEST_F(VocabularyQueries, CommandsOfReferencesKeywordsAndSymbolTypes)
{
    const LONG n = static_cast<LONG>(vocabulary->commands.size());
    EXPECT_EQ(ISVALIDVYNCOMMAND(0), 0);
    EXPECT_EQ(ISVALIDVYNCOMMAND(1), 1);
    EXPECT_EQ(ISVALIDVYNCOMMAND(n), 1);
    EXPECT_EQ(ISVALIDVYNCOMMAND(n + 1), 0);

    const struct {
        LONG reference;
        LONG command;
    } references[] = {{F, floor}, {S1, space}, {S2, space}, {W1, wall}, {top, wall}, {1000, 0}, {1, 0}};
    for (const auto& c : references)
        EXPECT_EQ(GETVYNCOMMANDFROMREFERENCE(c.reference), c.command) << c.reference;

    EXPECT_EQ(GETVYNCOMMANDFROMKEYWORD(KeywordIndex("SCHEDULE", "GROUP", 3)), schedule);
    EXPECT_EQ(GETVYNCOMMANDFROMKEYWORD(99999), n) << "an unknown keyword gives the last command";
    EXPECT_EQ(GETVYNCOMMANDFROMKEYWORD(0), n);

    LONG wallType = GETSYMBOLTYPEFROMVYNCOMMAND(wall);
    EXPECT_GT(wallType, 0);
    EXPECT_EQ(GETSYMBOLTYPEFROMVYNCOMMAND(roof), wallType) << "an alias has its command's components";
    EXPECT_EQ(GETVYNCOMMANDFROMSYMBOLTYPE(wallType), wall);
    EXPECT_EQ(GETVYNCOMMANDFROMSYMBOLTYPE(0), 0);
    EXPECT_EQ(GETVYNCOMMANDFROMSYMBOLTYPE(100), 0) << "a code list names no command";
    EXPECT_EQ(GETVYNCOMMANDFROMSYMBOLIDX(VYNCOMREFTOSYMBOLINDEX(wall, top, 0, -1, -1, 0, 0)), wall);
    EXPECT_EQ(GETVYNCOMMANDFROMSYMBOLIDX(vocabulary->FindSymbol(100, "YES")), 0);
    EXPECT_EQ(GETVYNCOMMANDFROMSYMBOLIDX(0), 0);

    EXPECT_EQ(GETVYNFIRSTREFERENCEINDEX(space), S1);
    EXPECT_EQ(GETVYNFIRSTREFERENCEINDEX(0), 0);
    EXPECT_EQ(GETNUMKEYWORDSFROMVYNCOMMAND(schedule), vocabulary->CommandAt(schedule)->keywordsPerSet);
    EXPECT_EQ(VYNGETTYPECOMMANDKEYWORDIDX(schedule), KeywordIndex("SCHEDULE", "TYPE"));
    EXPECT_EQ(VYNGETTYPECOMMANDKEYWORDIDX(space), 0);
}

// Every command and keyword of the vocabulary, as the queries see them.
TEST_F(VocabularyQueries, EveryKeywordDefinitionAndItsCommand)
{
    for (const auto& keyword : vocabulary->keywords) {
        SCOPED_TRACE(keyword.name);
        const LONG k = keyword.index;
        EXPECT_EQ(GETVYNCOMMANDFROMKEYWORD(k), keyword.command);
        EXPECT_EQ(VYNGETKEYTYPE(k), keyword.dataType);
        EXPECT_EQ(VYNGETKEYVALUELENGTH(k), keyword.valueLength);
        EXPECT_EQ(VYNGETKEYUNITSINDEX(k), keyword.units);
        EXPECT_EQ(VYNGETKEYVALUEPOS(k), keyword.valuePosition);
        bool symbol = keyword.dataType == 2 || keyword.dataType == 3 || keyword.dataType == 10 ||
                      keyword.dataType == 12 || keyword.dataType == 13;
        EXPECT_EQ(GETSYMBOLTYPEFROMVYNKEYWORD(k), symbol ? keyword.symbolType : 0);
        if (symbol) {
            EXPECT_EQ(VYNGETKEYSYMBOLTYPE(k), keyword.symbolType);
            EXPECT_EQ(VYNCANLOADFROMLIBRARY(k), keyword.libraryCode == 4 ? 1 : 0);
        } else if (keyword.dataType != 4 && keyword.dataType != 20) {
            EXPECT_EQ(VYNGETKEYMINVALUE(k), keyword.minimum);
            EXPECT_EQ(VYNGETKEYMAXVALUE(k), keyword.maximum);
        }
    }
    const LONG total = static_cast<LONG>(vocabulary->keywords.size());
    for (LONG k : {LONG{0}, total + 1, LONG{20000}}) {
        EXPECT_EQ(VYNGETKEYTYPE(k), 0) << k;
        EXPECT_EQ(VYNGETKEYMINVALUE(k), 0.0f) << k;
    }
    for (const auto& command : vocabulary->commands) {
        const auto& owner = vocabulary->KeywordOwner(command);
        EXPECT_EQ(GETFIRSTVYNKEYWORD(command.index, 0), owner.firstKeyword) << command.name;
        EXPECT_EQ(GETNUMKEYWORDSFROMVYNCOMMAND(command.index), owner.keywordsPerSet) << command.name;
    }
}

TEST_F(VocabularyQueries, TheTypeOfAComponentChoosesItsKeywordSet)
{
    LONG weekly = Schedule("Weekly", 3);
    LONG unset = VYNCREATEOBJECT(schedule, 0, "Unset");
    LONG first = GETFIRSTVYNKEYWORD(schedule, 0);
    LONG count = GETNUMKEYWORDSFROMVYNCOMMAND(schedule);
    EXPECT_EQ(GETFIRSTVYNKEYWORD(schedule, weekly), first + 2 * count);
    EXPECT_EQ(GETFIRSTVYNKEYWORD(schedule, unset), 0) << "a required TYPE chooses no set";
    EXPECT_EQ(GETFIRSTVYNKEYWORD(space, S1), GETFIRSTVYNKEYWORD(space, 0));

    LONG group = KeywordIndex("SCHEDULE", "GROUP");
    EXPECT_EQ(GETCOMMANDTYPEOFFSETKEYWORDINDEX(schedule, group, weekly),
              KeywordIndex("SCHEDULE", "GROUP", 3));
    EXPECT_EQ(GETCOMMANDTYPEOFFSETKEYWORDINDEX(schedule, group, unset), group);
    EXPECT_EQ(GETCOMMANDTYPEOFFSETKEYWORDINDEX(schedule, 20000, weekly), 20000);
    EXPECT_EQ(GETCOMMANDTYPEOFFSETKEYWORDINDEX(schedule, 0, weekly), 0);
    EXPECT_EQ(GETCOMMANDTYPEOFFSETKEYWORDINDEX(0, group, weekly), 0);

    // A value outside the command's sets (-999 among them) selects none.
    Enter(schedule, VYNGETTYPECOMMANDKEYWORDIDX(schedule), unset, vocabulary->FindSymbol(100, "NO"));
    EXPECT_EQ(GETFIRSTVYNKEYWORD(schedule, unset), first + count) << "a symbol of value 2";
    SymbolRecord no(work + std::size_t(vocabulary->FindSymbol(100, "NO") - 1) * 64);
    no.SetInt32(symbol::Value, symbol::NoKeywordSet);
    EXPECT_EQ(GETFIRSTVYNKEYWORD(schedule, unset), 0);
    no.SetInt32(symbol::Value, 13);
    EXPECT_EQ(GETFIRSTVYNKEYWORD(schedule, unset), 0);
    no.SetInt32(symbol::Value, 2);
}

TEST_F(VocabularyQueries, TheReferenceListFiltersByTypeValue)
{
    LONG a = Schedule("A", 2);
    LONG b = Schedule("B", 5);
    LONG c = Schedule("C", 2);
    EXPECT_EQ(CREATEVYNREFERENCELIST(schedule, -1), 3);
    EXPECT_EQ(CREATEVYNREFERENCELIST(schedule, 2), 2);
    EXPECT_EQ(GETVYNREFERENCEINLIST(0), a);
    EXPECT_EQ(GETVYNREFERENCEINLIST(1), c);
    EXPECT_EQ(GETVYNREFERENCEINLIST(2), 0);
    EXPECT_EQ(GETVYNREFERENCEINLIST(-1), 0);
    EXPECT_EQ(CREATEVYNREFERENCELIST(schedule, 5), 1);
    EXPECT_EQ(GETVYNREFERENCEINLIST(0), b);
    EXPECT_EQ(CREATEVYNREFERENCELIST(space, 7), 2) << "a command without TYPE is not filtered";
    EXPECT_EQ(CREATEVYNREFERENCELIST(parameter::Command, -1), 0) << "no parameters yet";
    EXPECT_EQ(CREATEVYNREFERENCELIST(0, -1), 0);
    CREATEVYNREFERENCELIST(space, -1);
    DELETEVYNREFERENCELIST();
    EXPECT_EQ(GETVYNREFERENCEINLIST(0), 0);
}

TEST_F(VocabularyQueries, ParentsErrorFlagsAndComponentsBySymbol)
{
    EXPECT_EQ(GETVYNPARENTREFIDX(S1), F);
    EXPECT_EQ(GETVYNPARENTREFIDX(F), 0);
    EXPECT_EQ(GETVYNPARENTREFIDX(500), 0);
    EXPECT_EQ(GETVYNREFERRORFLAG(S1), 2) << "new, not yet in the tree";
    Reference(S2).SetInt32(reference::Flags, 131);
    EXPECT_EQ(GETVYNREFERRORFLAG(S2), 3);
    EXPECT_EQ(VYNREFERRORFLAGRESET(S2, 0), 128);
    EXPECT_EQ(GETVYNREFERRORFLAG(S2), 0);
    EXPECT_EQ(VYNREFERRORFLAGRESET(S2, 129), 129) << "the flag cannot reach the bits above";
    EXPECT_EQ(VYNREFERRORFLAGRESET(12, 1), 0);

    // The second form: positions in the list, 0 and -1 for the command.
    CREATEVYNREFERENCELIST(space, -1);
    EXPECT_EQ(GETVYNREFERRORFLAG(space, 1, 1), 1) << "position 1 is the lobby";
    EXPECT_EQ(GETVYNREFERRORFLAG(space, 0, 0), 2) << "the first space";
    EXPECT_EQ(GETVYNREFERRORFLAG(space, -1, 0), 2) << "no tree: the first space";
    EXPECT_EQ(GETVYNREFERRORFLAG(space, S2, 0), 1);

    LONG lobbySymbol = VYNCOMREFTOSYMBOLINDEX(space, S2, 0, -1, -1, 0, 0);
    EXPECT_EQ(GETVYNREFIDXFROMCOMSYMIDXS(space, lobbySymbol), S2);
    EXPECT_EQ(GETVYNREFIDXFROMCOMSYMIDXS(floor, lobbySymbol), 0);
    EXPECT_EQ(GETVYNREFIDXFROMCOMSYMIDXS(roof, VYNCOMREFTOSYMBOLINDEX(wall, top, 0, -1, -1, 0, 0)), top);
}

TEST_F(VocabularyQueries, SymbolsByIndexNameValueAndComponent)
{
    const LONG yes = vocabulary->FindSymbol(100, "YES");
    const LONG predefined = static_cast<LONG>(vocabulary->symbols.size());
    EXPECT_EQ(ISVALIDVYNSYMBOL(0), 0);
    EXPECT_EQ(ISVALIDVYNSYMBOL(yes), 1);
    EXPECT_EQ(VYNSYMBOLINDEXTOVALUE(yes), 1);
    EXPECT_EQ(VYNSYMBOLINDEXTOTYPE(yes), 100);
    EXPECT_EQ(VYNSYMBOLINDEXTOVALUE(0), -1);
    EXPECT_EQ(VYNSYMBOLINDEXTOTYPE(predefined + 100), -1);
    char name[40];
    ASSERT_EQ(VYNSYMBOLINDEXTONAME(yes, name), 1);
    EXPECT_STREQ(name, "YES");
    EXPECT_EQ(VYNSYMBOLINDEXTONAME(-3, name), 0);

    LONG lobbySymbol = VYNCOMREFTOSYMBOLINDEX(space, S2, 0, -1, -1, 0, 0);
    EXPECT_GT(lobbySymbol, predefined);
    const struct {
        const char* name;
        LONG type;
        LONG expected;
    } names[] = {
        {"Lobby", 0, lobbySymbol},
        {"Lobby", GETSYMBOLTYPEFROMVYNCOMMAND(space), lobbySymbol},
        {"Lobby", GETSYMBOLTYPEFROMVYNCOMMAND(floor), 0},
        {"Lob", 0, 0},   // only the beginning of a name
        {"lobby", 0, 0}, // case counts
        {"YES", 100, yes},
        {"", 0, 0},
    };
    for (const auto& c : names)
        EXPECT_EQ(VYNSYMBOLNAMETOINDEX(c.name, c.type), c.expected) << c.name << " / " << c.type;
    std::string longest(32, 'Q');
    LONG q = VYNCOMREFTOSYMBOLINDEX(space, VYNCREATEOBJECT(space, 0, longest.c_str()), 0, -1, -1, 0, 0);
    EXPECT_EQ(VYNSYMBOLNAMETOINDEX(longest.c_str(), 0), q) << "a name filling its field";
    EXPECT_EQ(VYNSYMBOLNAMETOINDEX((longest + "Q").c_str(), 0), 0);

    EXPECT_EQ(VYNSYMBOLVALUETYPETOINDEX(1, 100), yes);
    EXPECT_EQ(VYNSYMBOLVALUETYPETOINDEX(7, 100), 0);

    // A component's name, through positions and the active component, and
    // through a keyword that names another component (the hop).
    CREATEVYNREFERENCELIST(space, -1);
    EXPECT_EQ(VYNCOMREFTOSYMBOLINDEX(space, 1, 1, -1, -1, 0, 0), lobbySymbol);
    EXPECT_EQ(VYNCOMREFTOSYMBOLINDEX(space, 0, 0, -1, -1, 0, 0), VYNSYMBOLNAMETOINDEX("Office", 0));
    EXPECT_EQ(VYNCOMREFTOSYMBOLINDEX(roof, top, 0, -1, -1, 0, 0), 0)
        << "an alias has no instances of its own";
    int daylight = KeywordIndex("SITE-PARAMETERS", "DAYLIGHT-SAVINGS");
    int site = CommandIndex("SITE-PARAMETERS");
    LONG s = VYNCREATEOBJECT(site, 0, "Site");
    EXPECT_EQ(VYNCOMREFTOSYMBOLINDEX(site, s, 0, 1, daylight, 0, -1), yes) << "the default YES";
    EXPECT_EQ(ISVYNUSERSYMBOL(site, s, 0, 1, daylight, 0, -1), 0);
    EXPECT_EQ(ISVYNUSERSYMBOL(space, S2, 0, -1, -1, 0, 0), 1);
    EXPECT_EQ(ISVYNUSERSYMBOL(space, 99999, 0, -1, -1, 0, 0), 1) << "no symbol found";
}

TEST_F(VocabularyQueries, RangeChecksByDataType)
{
    LONG width = KeywordIndex("SPACE", "WIDTH");                 // data type 1, 0..1000
    LONG latitude = KeywordIndex("SITE-PARAMETERS", "LATITUDE"); // data type 5, -90..90
    LONG x = KeywordIndex("SPACE", "X");                         // no limits
    LONG zoneType = KeywordIndex("SPACE", "ZONE-TYPE");          // a symbol
    ASSERT_EQ(VYNGETKEYTYPE(width), 1);
    ASSERT_EQ(VYNGETKEYTYPE(latitude), 5);
    const struct {
        LONG keyword;
        float value;
        SHORT code;
        float limit;
    } cases[] = {
        {width, -1.0f, 3, 0.0f},       {width, 1001.0f, 4, 1000.0f}, {width, 10.0f, 0, -1.0f},
        {latitude, -91.0f, 1, -90.0f}, {latitude, 90.5f, 2, 90.0f},  {latitude, 90.0f, 0, -1.0f},
        {x, -1e9f, 0, -1.0f},          {zoneType, 1e9f, 0, -1.0f},   {0, 5.0f, 0, -1.0f},
    };
    for (const auto& c : cases) {
        float limit = -1.0f;
        EXPECT_EQ(VYNRANGECHECK(c.keyword, c.value, &limit), c.code) << c.keyword << " " << c.value;
        EXPECT_EQ(limit, c.limit) << c.keyword << " " << c.value;
    }

    // Limits apply only when one of them rounds up to something other than 0.
    KeywordRecord record(work + std::size_t(x + Command(1).FirstKeyword() - 2) * 64);
    record.SetFloat(keyword::Minimum, -0.5f);
    EXPECT_EQ(VYNRANGECHECK(x, -7.0f, nullptr), 0);
    record.SetFloat(keyword::Minimum, -1.5f);
    EXPECT_EQ(VYNRANGECHECK(x, -7.0f, nullptr), 1);
    EXPECT_EQ(VYNRANGECHECK(x, 0.5f, nullptr), 2) << "above the maximum 0";
}

// Every command of the vocabulary, with one component of each that has
// named components, through the command and component queries.
TEST_F(VocabularyQueries, EveryCommandAndAComponentOfEach)
{
    for (const auto& command : vocabulary->commands) {
        SCOPED_TRACE(command.name);
        const LONG c = command.index;
        const auto& owner = vocabulary->KeywordOwner(command);
        const LONG governing = command.IsAlias() ? command.AliasTarget() : c;
        EXPECT_EQ(ISVALIDVYNCOMMAND(c), 1);
        EXPECT_EQ(GETSYMBOLTYPEFROMVYNCOMMAND(c), vocabulary->CommandAt(governing)->symbolType);
        EXPECT_EQ(VYNGETTYPECOMMANDKEYWORDIDX(c), owner.typeIndicator != 0 ? owner.firstKeyword : 0);
        if (command.symbolType > 0) {
            EXPECT_EQ(GETVYNCOMMANDFROMSYMBOLTYPE(command.symbolType), governing);
        }
        EXPECT_EQ(GETVYNFIRSTREFERENCEINDEX(c), GETVYNFIRSTREFERENCEINDEX(governing));
        if (command.IsAlias() || command.symbolType <= 0 || c == parameter::Command)
            continue;

        LONG before = Command(c).InstanceCount();
        ASSERT_EQ(VYNCANCREATEANOTHER(c), before < command.instanceLimit ? c : -command.instanceLimit);
        if (before >= command.instanceLimit)
            continue; // the fixture's own components filled it
        LONG r = VYNCREATEOBJECT(c, 0, ("Each " + command.name).c_str());
        ASSERT_GT(r, 1000);
        EXPECT_EQ(r, GETVYNFIRSTREFERENCEINDEX(c) + before);
        EXPECT_EQ(GETVYNCOMMANDFROMREFERENCE(r), c);
        LONG s = VYNCOMREFTOSYMBOLINDEX(c, r, 0, -1, -1, 0, 0);
        EXPECT_EQ(VYNSYMBOLINDEXTOTYPE(s), command.symbolType);
        EXPECT_EQ(GETVYNCOMMANDFROMSYMBOLIDX(s), c);
        EXPECT_EQ(GETVYNREFIDXFROMCOMSYMIDXS(c, s), r);
        EXPECT_EQ(ISVYNUSERSYMBOL(c, r, 0, -1, -1, 0, 0), 1);
        EXPECT_EQ(GETVYNREFERRORFLAG(r), 2);
        EXPECT_EQ(GETVYNPARENTREFIDX(r), 0);
        EXPECT_EQ(CREATEVYNREFERENCELIST(c, -1), before + 1);
        EXPECT_EQ(GETVYNREFERENCEINLIST(static_cast<SHORT>(before)), r);
        EXPECT_EQ(GETFIRSTVYNKEYWORD(c, 0), owner.firstKeyword);
    }
}
