// Creating components (sub-command 5) and filling their defaults
// (sub-command 2).
#include "ProcessorFixture.h"

#include <bit>
#include <cstring>
#include <map>
#include <set>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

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

    // A full symbol table is an error, never a reallocation.
    std::byte* counts = Table(block::Counts);
    std::int32_t symbols = LoadInt32(counts);
    StoreInt32(counts, INT32_MAX);
    EXPECT_EQ(Create(space, "No room"), 0);
    EXPECT_EQ(LoadInt32(counts), INT32_MAX);
    EXPECT_EQ(Command(space).InstanceCount(), 0);
    StoreInt32(counts, symbols);
    EXPECT_GT(Create(space, "Room"), 0);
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
// handed out twice, also once every slot has been used.
TEST_F(ComponentCreation, StorageOfADeletedComponentIsReusedAndNoOtherIs)
{
    int holidays = CommandIndex("HOLIDAYS");
    const std::int32_t limit = Command(holidays).InstanceLimit();
    ASSERT_GE(limit, 3);
    std::vector<std::int32_t> references;
    for (int i = 0; i < limit; ++i)
        references.push_back(Create(holidays, "H" + std::to_string(i)));
    ASSERT_GT(references.back(), 0);
    EXPECT_EQ(Create(holidays, "Over"), 0) << "the limit";

    // Delete the first: retire its name, close the gap, lower the count.
    std::int32_t a = references[0];
    std::int32_t freed = Reference(a).StorageBase();
    std::set<std::int32_t> live;
    for (int i = 1; i < limit; ++i)
        live.insert(Reference(references[std::size_t(i)]).StorageBase());
    SymbolRecord retired = Symbol(Reference(a).Symbol());
    retired.SetInt32(symbol::Type, symbol::RetiredType);
    retired.SetText(symbol::Name, 32, " Del: H0");
    std::memmove(Reference(a).data(), Reference(a + 1).data(), std::size_t(limit - 1) * reference::Size);
    Command(holidays).SetInt32(command::InstanceCount, limit - 1);

    std::int32_t d = Create(holidays, "H0");
    EXPECT_EQ(d, references.back()) << "the last reference again";
    EXPECT_EQ(Reference(d).StorageBase(), freed);
    for (int i = 0; i < limit - 1; ++i)
        EXPECT_TRUE(live.count(Reference(a + i).StorageBase())) << "the others keep their storage";
    EXPECT_EQ(Create(holidays, "H1"), 0) << "the limit again";
}

// One component of every command that has named components, each holding
// the vocabulary's default of every keyword of its first set at the cell the
// storage formula gives.
TEST_F(ComponentCreation, EveryCommandsDefaultsLieWhereTheFormulaPointsInItsOwnStorage)
{
    namespace kv = keyvant::internal;
    std::map<std::int32_t, std::string> storages;
    for (const auto& command : vocabulary->commands) {
        if (command.IsAlias() || command.symbolType <= 0 || command.instanceLimit <= 0 ||
            command.index == parameter::Command)
            continue;
        SCOPED_TRACE(command.name);
        std::int32_t r = Create(command.index, "C " + command.name);
        ASSERT_GT(r, 0);
        std::int32_t s = Reference(r).StorageBase();
        ASSERT_TRUE(storages.emplace(s, command.name).second) << "storage shared with another component";
        for (int i = 0; i < command.keywordsPerSet; ++i) {
            const kv::Keyword& keyword = *vocabulary->KeywordAt(command.firstKeyword + i);
            SCOPED_TRACE(keyword.name);
            if (keyword.valueLength == 0)
                continue; // a spare that takes no cells
            const kv::DefaultValue& expected = keyword.defaultValue;
            std::int32_t status = ValueCell(command.index, keyword.index, s, 0);
            std::int32_t value = ValueCell(command.index, keyword.index, s, 2);
            EXPECT_EQ(CellInt(status), expected.kind == kv::DefaultKind::Expression
                                           ? StatusCommandDefaultExpression
                                           : StatusCommandDefault);
            if (IsListDataType(keyword.dataType)) {
                bool reserved = expected.kind != kv::DefaultKind::Number;
                EXPECT_EQ(CellFloat(value), reserved ? expected.number : ValueNoDefault) << "no list yet";
            } else if (expected.kind == kv::DefaultKind::Symbol) {
                EXPECT_EQ(CellInt(value), expected.symbol);
            } else if (expected.kind == kv::DefaultKind::Text) {
                std::string text(reinterpret_cast<const char*>(work + 4 * value),
                                 std::size_t(keyword.textLength));
                EXPECT_EQ(TrimmedText(text), expected.text);
            } else if (expected.kind != kv::DefaultKind::Expression) {
                for (int e = 0; e < keyword.valueLength; ++e)
                    EXPECT_EQ(CellFloat(value + e), expected.number) << "element " << e;
            }
        }
    }
    // Storage blocks of different components never overlap.
    std::int32_t previousEnd = 0;
    for (auto [first, name] : storages) {
        EXPECT_GE(first, previousEnd) << name;
        previousEnd = first + ComponentBlocks * Command(vocabulary->FindCommand(name)->index).BlockLength();
    }
}

// Components are made in numbers as a file loads: the tables they grow are
// brought into memory ahead of them, at one call each, as far ahead again as
// they are used (at most 1 MB), never the whole table, and for a table that
// holds one component no further than that component's pages. A command's
// first few components lie among the first ones of every command; the rest
// in a table of the command's own, where this is seen.
TEST_F(ComponentCreation, ATablesPagesComeIntoMemoryAheadOfItsComponentsWithinABound)
{
    const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    auto resident = [&](std::int64_t cell) {
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(work + 4 * cell) / page * page;
        unsigned char in = 0;
        return ::mincore(reinterpret_cast<void*>(at), page, &in) == 0 && (in & 1) != 0;
    };
    const int space = CommandIndex("SPACE");
    const std::int32_t stride = ComponentBlocks * Command(space).BlockLength(); // cells
    std::int32_t made = 0, first = 0;
    for (std::int32_t previous = 0; first == 0; ++made) {
        ASSERT_LT(made, 100) << "the first components of a kind lie in a run of their own";
        const std::int32_t base = Reference(Create(space, "S" + std::to_string(made))).StorageBase();
        ASSERT_GT(base, 0);
        if (previous != 0 && base != previous + stride)
            first = base;
        previous = base;
    }
    EXPECT_TRUE(resident(first)) << "the component's own page";
    EXPECT_FALSE(resident(first + std::int32_t(2 * page) / 4)) << "nothing brought in for components to come";
    // As the table grows, what lies ahead grows with it: never further
    // than as much again as is used.
    std::int32_t inTable = 1;
    while (std::int64_t{inTable} * stride * 4 < 256 * 1024 && Create(space, "S" + std::to_string(made)) > 0)
        ++made, ++inTable;
    const std::int64_t used = std::int64_t{inTable} * stride;
    ASSERT_GE(used * 4, 256 * 1024) << "room for " << inTable << " spaces";
    EXPECT_FALSE(resident(first + 2 * used + std::int64_t(2 * page) / 4));
}
