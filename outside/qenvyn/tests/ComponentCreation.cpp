// Creating components (sub-command 5) and filling their defaults
// (sub-command 2).
#include "ProcessorFixture.h"

#include <bit>
#include <cstring>

using namespace qenvyn;

using ComponentCreation = ProcessorFixture;

TEST_F(ComponentCreation, ANewComponentTakesTheNextReferenceANewSymbolAndTheNewFlag)
{
    int space = CommandIndex("SPACE");
    int floor = CommandIndex("FLOOR");
    std::int32_t f = Create(floor, "Floor 1");
    ASSERT_GT(f, 1000);
    std::int32_t first = Create(space, "Office", f);
    std::int32_t second = Create(space, "Corridor", f);
    EXPECT_EQ(first, Command(space).FirstReference());
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Command(space).InstanceCount(), 2);

    ReferenceRecord r = Reference(second);
    EXPECT_EQ(r.Parent(), f);
    EXPECT_EQ(r.Linkage(), 0);
    EXPECT_EQ(r.Flags() % 128, reference::NewComponentFlag);
    EXPECT_NE(r.StorageBase(), Reference(first).StorageBase());
    SymbolRecord name = Symbol(r.Symbol());
    EXPECT_EQ(name.Name(), "Corridor                        ");
    EXPECT_EQ(name.Type(), Command(space).SymbolType());
    EXPECT_EQ(r.Symbol(), Count(0));
    EXPECT_GT(r.Symbol(), Count(2)) << "a user symbol";
    EXPECT_EQ(Count(1), Count(0));
}

TEST_F(ComponentCreation, AnAliasCreatesComponentsOfItsCommandWithinThatCommandsLimit)
{
    int wall = CommandIndex("EXTERIOR-WALL");
    int roof = CommandIndex("ROOF");
    ASSERT_EQ(Command(roof).InstanceLimit(), -wall);
    std::int32_t w = Create(wall, "North wall");
    std::int32_t r = Create(roof, "Roof");
    EXPECT_EQ(r, w + 1);
    EXPECT_EQ(Command(wall).InstanceCount(), 2);
    EXPECT_EQ(Command(roof).InstanceCount(), 0);
    EXPECT_EQ(Symbol(Reference(r).Symbol()).Type(), Command(wall).SymbolType());
}

TEST_F(ComponentCreation, RefusalsLeaveTheReferenceUnchanged)
{
    int title = CommandIndex("TITLE"); // one instance at most
    ASSERT_GT(Create(title, "Title"), 0);
    int space = CommandIndex("SPACE");
    const struct {
        const char* what;
        int command;
        std::string name;
        std::int32_t parent;
    } cases[] = {
        {"the limit is reached", title, "Second title", 0},
        {"the name is taken", space, "Title", 0},
        {"the name is blank", space, "   ", 0},
        {"a quote cannot be written back", space, "Bad\"name", 0},
        {"a control character", space, "Tab\there", 0},
        {"parameters are not components", parameter::Command, "P1", 0},
        {"no such command", 0, "Nothing", 0},
        {"no such command", block.Int32(block::CommandCount) + 1, "Nothing", 0},
        {"the parent is not a component", space, "Orphan", 999999},
        {"the parent is a free reference", space, "Orphan", Command(title).FirstReference() + 1},
    };
    for (const auto& c : cases) {
        std::int32_t symbols = Count(0);
        EXPECT_EQ(Create(c.command, c.name, c.parent), 0) << c.what;
        EXPECT_EQ(Count(0), symbols) << c.what;
    }
    EXPECT_EQ(Command(space).InstanceCount(), 0);
}

TEST_F(ComponentCreation, ANameOfExactly32CharactersFillsTheField)
{
    std::string name(32, 'W');
    std::int32_t r = Create(CommandIndex("SPACE"), name);
    ASSERT_GT(r, 0);
    EXPECT_EQ(Symbol(Reference(r).Symbol()).Name(), name);
}

TEST_F(ComponentCreation, DefaultsOfEachDataTypeAreFilledWithCommandDefaultStatus)
{
    int site = CommandIndex("SITE-PARAMETERS");
    std::int32_t r = Create(site, "Site");
    std::int32_t s = Reference(r).StorageBase();
    int latitude = KeywordIndex("SITE-PARAMETERS", "LATITUDE");
    int savings = KeywordIndex("SITE-PARAMETERS", "DAYLIGHT-SAVINGS");
    int ground = KeywordIndex("SITE-PARAMETERS", "GROUND-T");
    EXPECT_EQ(CellInt(ValueCell(site, latitude, s, 0)), StatusCommandDefault);
    EXPECT_EQ(CellFloat(ValueCell(site, latitude, s, 1)), 40.0f);
    EXPECT_EQ(CellFloat(ValueCell(site, latitude, s, 2)), 40.0f);
    EXPECT_EQ(CellInt(ValueCell(site, savings, s, 2)), vocabulary->FindSymbol(100, "YES"));
    EXPECT_EQ(CellFloat(ValueCell(site, ground, s, 1)), ValueSimDefaulted) << "a list with no list yet";

    int title = CommandIndex("TITLE");
    std::int32_t t = Reference(Create(title, "Title")).StorageBase();
    int line = KeywordIndex("TITLE", "LINE-1");
    for (int i = 0; i < Keyword(line).ValueLength(); ++i) {
        EXPECT_EQ(CellInt(ValueCell(title, line, t, 0) + i), StatusCommandDefault);
        EXPECT_EQ(CellInt(ValueCell(title, line, t, 2) + i), 0x20202020) << "blanks";
    }

    int run = CommandIndex("RUN-PERIOD");
    std::int32_t p = Reference(Create(run, "Run")).StorageBase();
    EXPECT_EQ(CellFloat(ValueCell(run, KeywordIndex("RUN-PERIOD", "BEGIN-YEAR"), p, 2)), ValueRequired);
    for (int slot = 0; slot < GeometrySlots; ++slot)
        EXPECT_EQ(CellInt(p + slot), 0) << "geometry slot " << slot;
}

TEST_F(ComponentCreation, RefillingTakesTheSetOfTheTypeAndKeepsEnteredValues)
{
    int schedule = CommandIndex("SCHEDULE");
    std::int32_t r = Create(schedule, "Sched");
    std::int32_t s = Reference(r).StorageBase();
    int type = KeywordIndex("SCHEDULE", "TYPE");
    int group = KeywordIndex("SCHEDULE", "GROUP");
    // Enter TYPE = the symbol of value 3 and a group of our own.
    int typeList = Keyword(type).SymbolType();
    int three = 0;
    for (const auto& symbol : vocabulary->symbols)
        if (symbol.type == typeList && symbol.value == 3)
            three = symbol.index;
    ASSERT_GT(three, 0);
    std::byte* typeStatus = work + 4 * ValueCell(schedule, type, s, 0);
    StoreInt32(typeStatus, StatusEntered);
    StoreInt32(work + 4 * ValueCell(schedule, type, s, 2), three);
    StoreInt32(work + 4 * ValueCell(schedule, group, s, 0), StatusEntered);
    StoreInt32(work + 4 * ValueCell(schedule, group, s, 2), 12345);

    // Set 3 of a user default for GROUP: it stands before the command's.
    CommandRecord command = Command(schedule);
    std::int32_t L = command.BlockLength();
    std::int32_t set3 = command.DefaultStorage() - 1 + 2 * 4 * L;
    std::int32_t groupPosition = Keyword(group).ValuePosition() - 1;
    StoreInt32(work + 4 * (set3 + 2 * L + groupPosition), StatusUserDefault);
    StoreInt32(work + 4 * (set3 + 3 * L + groupPosition), 777);

    block.SetInt32(block::SubCommand, SubFillDefaults);
    block.SetInt32(block::SubCommandIndex, schedule);
    block.SetInt32(block::SubReference, r);
    block.SetInt32(block::SubArgument, 1);
    EXPECT_EQ(Win386LibEntry(FnSubCommand), 1);
    EXPECT_EQ(CellInt(ValueCell(schedule, type, s, 2)), three) << "entered values stay";
    EXPECT_EQ(CellInt(ValueCell(schedule, group, s, 2)), 12345);

    StoreInt32(work + 4 * ValueCell(schedule, group, s, 0), 0);
    EXPECT_EQ(Win386LibEntry(FnSubCommand), 1);
    EXPECT_EQ(CellInt(ValueCell(schedule, group, s, 0)), StatusUserDefault);
    EXPECT_EQ(CellInt(ValueCell(schedule, group, s, 2)), 777) << "the user default of set 3";

    block.SetInt32(block::SubArgument, 0);
    EXPECT_EQ(Win386LibEntry(FnSubCommand), 1);
    EXPECT_EQ(CellInt(ValueCell(schedule, type, s, 0)), StatusCommandDefault) << "a full refill";
    EXPECT_EQ(CellFloat(ValueCell(schedule, type, s, 2)), ValueRequired);

    block.SetInt32(block::SubReference, r + 1);
    EXPECT_EQ(Win386LibEntry(FnSubCommand), 0) << "no such component";
}

// TESSARO deletes a component by closing the gap in the reference records;
// the storage of the deleted one is free again, and no live component's is
// handed out twice.
TEST_F(ComponentCreation, StorageOfADeletedComponentIsReusedAndNoOtherIs)
{
    int space = CommandIndex("SPACE");
    std::int32_t a = Create(space, "A");
    std::int32_t b = Create(space, "B");
    std::int32_t c = Create(space, "C");
    std::int32_t freed = Reference(a).StorageBase();
    std::int32_t baseB = Reference(b).StorageBase();
    std::int32_t baseC = Reference(c).StorageBase();
    SymbolRecord retired = Symbol(Reference(a).Symbol());
    retired.SetInt32(symbol::Type, symbol::RetiredType);
    retired.SetText(symbol::Name, 32, " Del: A");
    std::memmove(Reference(a).data(), Reference(b).data(), 2 * reference::Size);
    CommandRecord command = Command(space);
    command.SetInt32(command::InstanceCount, 2);

    std::int32_t d = Create(space, "D");
    EXPECT_EQ(d, c);
    EXPECT_EQ(Reference(d).StorageBase(), freed);
    EXPECT_EQ(Reference(a).StorageBase(), baseB);
    EXPECT_EQ(Reference(b).StorageBase(), baseC);
    EXPECT_EQ(Create(space, "B"), 0) << "B still exists";
    EXPECT_GT(Create(space, "A"), 0) << "A's name was retired with it";
}
