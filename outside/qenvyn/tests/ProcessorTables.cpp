// The tables QENVYN builds from the vocabulary, and the storage rules the
// block's users compute cells by.
#include "ProcessorFixture.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace qenvyn;

using ProcessorTables = ProcessorFixture;

TEST_F(ProcessorTables, TheBlockPointsAtEveryTableInsideTheArena)
{
    EXPECT_EQ(block.Int32(block::CommandCount), static_cast<std::int32_t>(vocabulary->commands.size()));
    for (std::size_t field :
         {block::CommandTable, block::Counts, block::WorkArray, block::UnitFlags, block::ReservedValues,
          block::LibraryTable, block::ParameterTable, block::ListSpace, block::HourlySubjectCount,
          block::HourlySubjects, block::LibraryLinks, block::LibraryLinkCounts})
        EXPECT_NE(Table(field), nullptr) << "field at +" << field;
    EXPECT_NE(Resolve(block.Int32(block::LibraryTable), librarytable::Size), nullptr)
        << "the editor writes up to +240016 of the library table";

    const float* expected = ReservedValues;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(LoadFloat(Table(block::ReservedValues) + 4 * i), expected[i]);
    EXPECT_EQ(LoadFloat(Table(block::ReservedValues)), -99999.0f) << "entry 0 marks a required value";

    EXPECT_EQ(Count(0), static_cast<std::int32_t>(vocabulary->symbols.size()));
    EXPECT_EQ(Count(1), Count(0));
    EXPECT_EQ(Count(2), Count(0)) << "an empty model has only predefined symbols";

    ASSERT_EQ(LoadInt32(Table(block::HourlySubjectCount)),
              static_cast<std::int32_t>(vocabulary->hourlySubjects.size()));
    for (std::size_t row = 0; row < vocabulary->hourlySubjects.size(); ++row) {
        EXPECT_EQ(LoadInt32(Table(block::HourlySubjects) + 8 * row),
                  vocabulary->hourlySubjects[row].symbolType);
        EXPECT_EQ(LoadInt32(Table(block::HourlySubjects) + 8 * row + 4),
                  vocabulary->hourlySubjects[row].seriesCount);
    }
    EXPECT_EQ(LoadInt32(Table(block::ParameterTable)), 0);
    EXPECT_EQ(LoadInt32(Table(block::LibraryLinkCounts)), 0);
    EXPECT_GT(LoadInt32(Table(block::LibraryLinkCounts) + 4), 0);
}

TEST_F(ProcessorTables, CommandKeywordAndSymbolRecordsRepeatTheVocabulary)
{
    for (const auto& command : vocabulary->commands) {
        SCOPED_TRACE(command.name);
        CommandRecord record = Command(command.index);
        const auto& owner = vocabulary->KeywordOwner(command);
        EXPECT_EQ(TrimmedText(record.Name()), command.name);
        EXPECT_EQ(TrimmedText(record.ShortName()), command.shortName);
        EXPECT_EQ(record.FirstKeyword() - FirstKeywordRecord() + 1, owner.firstKeyword);
        EXPECT_EQ(record.KeywordCount(), owner.keywordsPerSet);
        EXPECT_EQ(record.SymbolType(), command.symbolType);
        EXPECT_EQ(record.InstanceLimit(), command.instanceLimit);
        EXPECT_EQ(record.InstanceCount(), 0);
        EXPECT_EQ(record.LinkCode(), command.linkCode);
        EXPECT_EQ(record.ParentLinkCode(), command.parentLinkCode);
        EXPECT_EQ(record.TypeIndicator(), owner.typeIndicator);
    }
    for (const auto& keyword : vocabulary->keywords) {
        SCOPED_TRACE(keyword.name);
        KeywordRecord record = Keyword(keyword.index);
        EXPECT_EQ(record.DataType(), keyword.dataType);
        EXPECT_EQ(record.Units(), keyword.units);
        EXPECT_EQ(record.ValueLength(), keyword.valueLength);
        EXPECT_EQ(record.ValuePosition(), keyword.valuePosition);
        EXPECT_EQ(record.Subtypes(), keyword.packedSubtypes);
        if (IsNumberDataType(keyword.dataType)) {
            EXPECT_EQ(record.Minimum(), keyword.minimum);
            EXPECT_EQ(record.Maximum(), keyword.maximum);
        } else {
            EXPECT_EQ(record.LibraryCode(), keyword.libraryCode);
            if (IsSymbolDataType(keyword.dataType)) {
                EXPECT_EQ(record.SymbolType(), keyword.symbolType);
            }
        }
    }
    for (const auto& symbol : vocabulary->symbols) {
        SymbolRecord record = Symbol(symbol.index);
        EXPECT_EQ(TrimmedText(record.Name()), symbol.name);
        EXPECT_EQ(record.Type(), symbol.type);
        EXPECT_EQ(record.Value(), symbol.value);
        EXPECT_GT(record.PredefinedMark(), 0);
        EXPECT_EQ(record.LibraryLink(), 0);
    }
}

// The vocabulary's defaults and limits are metric: an English model holds
// them converted, so that a default reads in the model's units and lies
// within the limits a value of the model is checked against. Numbers that
// are the same in both systems, and markers, stay as they are.
TEST_F(ProcessorTables, AnEnglishModelHoldsDefaultsAndLimitsInEnglishUnits)
{
    StartEmptyModel(false);
    const struct {
        const char* command;
        const char* keyword;
        float minimum, maximum, byDefault;
    } cases[] = {
        {"ZONE", "DESIGN-COOL-T", 50, 104, 75.2f},                    // C to F
        {"DESIGN-DAY", "DRYBULB-RANGE", 0, 72, 18},                   // K to F difference
        {"SPACE", "HEIGHT", 0, 328.084f, 9.84252f},                   // m to ft
        {"WINDOW-LAYER", "THICKNESS", 0, 3.93701f, 0.11811f},         // mm to in
        {"DESIGN-DAY", "WIND-SPEED", 0, 111.847f, ValueSimDefaulted}, // m/s to mph; a marker stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.keyword);
        int command = CommandIndex(c.command);
        int k = KeywordIndex(c.command, c.keyword);
        EXPECT_NEAR(Keyword(k).Minimum(), c.minimum, 1e-2);
        EXPECT_NEAR(Keyword(k).Maximum(), c.maximum, 1e-2);
        std::int32_t r = Create(command, std::string("E ") + c.keyword);
        ASSERT_GT(r, 0);
        EXPECT_NEAR(CellFloat(ValueCell(command, k, Reference(r).StorageBase(), 2)), c.byDefault, 1e-4);
    }

    // Every number default lies within the limits that check it.
    for (const auto& keyword : vocabulary->keywords) {
        if (!IsNumberDataType(keyword.dataType) || IsListDataType(keyword.dataType) ||
            keyword.defaultValue.kind != keyvant::internal::DefaultKind::Number)
            continue;
        SCOPED_TRACE(keyword.name);
        KeywordRecord record = Keyword(keyword.index);
        if (std::ceil(record.Minimum()) == 0.0f && std::ceil(record.Maximum()) == 0.0f)
            continue;
        const auto& command = *vocabulary->CommandAt(keyword.command);
        CommandRecord owner = Command(command.index);
        std::int32_t set = keyword.keywordSet;
        std::int32_t cell = owner.DefaultStorage() - 1 + (set - 1) * DefaultBlocks * owner.BlockLength() +
                            record.ValuePosition() - 1 + owner.BlockLength();
        float value = CellFloat(cell);
        EXPECT_GE(value, record.Minimum());
        EXPECT_LE(value, record.Maximum());
    }
    EXPECT_EQ(Keyword(KeywordIndex("SPACE", "MULTIPLIER")).Maximum(),
              vocabulary->KeywordAt(KeywordIndex("SPACE", "MULTIPLIER"))->maximum)
        << "a number without units is the same in both";
}

// Every cell the formulas give for every command of the vocabulary lies in
// that command's own storage, and the four index spaces of the work array
// and the list space never meet.
TEST_F(ProcessorTables, StorageFormulasHoldForEveryCommand)
{
    const int n = block.Int32(block::CommandCount);
    const CommandRecord last = Command(n);
    const int totalKeywords = last.FirstKeyword() + last.KeywordCount() - Command(1).FirstKeyword();
    EXPECT_EQ(totalKeywords, static_cast<int>(vocabulary->keywords.size()))
        << "the last command must have one keyword set";
    const std::int64_t symbolsEnd = std::int64_t(FirstKeywordRecord() - 1) * 64;
    EXPECT_GE(symbolsEnd, std::int64_t(Count(0)) * 64);
    const std::int64_t keywordsEnd = std::int64_t(totalKeywords + FirstKeywordRecord() - 1) * 64;

    std::map<std::int64_t, std::pair<std::int64_t, int>> storage; // first cell -> (end, command)
    std::int32_t lowestReference = INT32_MAX;
    std::int64_t referencesEnd = 0;
    for (int c = 1; c <= n; ++c) {
        SCOPED_TRACE(TrimmedText(Command(c).Name()));
        CommandRecord command = Command(c);
        const std::int32_t L = command.BlockLength();
        EXPECT_GE(command.FirstValueOffset(), GeometrySlots);
        EXPECT_EQ(command.DefaultBlockLength(), L);
        if (command.InstanceLimit() < 0) {
            CommandRecord governing = Command(-command.InstanceLimit());
            EXPECT_GE(governing.InstanceLimit(), 0) << "an alias names a command with a limit of its own";
            EXPECT_EQ(command.FirstReference(), governing.FirstReference());
            EXPECT_EQ(command.DefaultStorage(), governing.DefaultStorage());
            continue;
        }
        const int sets = command.KeywordSets();
        const std::int64_t defaults = command.DefaultStorage() - 1;
        storage[defaults] = {defaults + std::int64_t(DefaultBlocks) * L * sets, c};
        if (c == parameter::Command) {
            // Parameters are numbered by the parameter table, not by references.
            EXPECT_EQ(command.FirstReference(), 0);
        } else if (command.SymbolType() > 0 && command.InstanceLimit() > 0) {
            lowestReference = std::min(lowestReference, command.FirstReference());
            referencesEnd = std::max(
                referencesEnd, std::int64_t(command.FirstReference() + command.InstanceLimit() - 1) * 20);
        }
        for (int set = 0; set < sets; ++set) {
            int first = command.FirstKeyword() - FirstKeywordRecord() + 1 + set * command.KeywordCount();
            if (command.KeywordCount() > 0) {
                EXPECT_EQ(Keyword(first).ValuePosition(), 1) << "the first keyword of set " << set + 1;
            }
            for (int k = first; k < first + command.KeywordCount(); ++k) {
                KeywordRecord keyword = Keyword(k);
                // Within a component's block, after the geometry slots.
                std::int64_t low =
                    ComponentCell(0, command.FirstValueOffset(), keyword.ValuePosition(), 0, L);
                std::int64_t high = low + keyword.ValueLength() - 1;
                EXPECT_GE(low, GeometrySlots) << "keyword " << k;
                EXPECT_LT(high, L) << "keyword " << k;
                // Within the default value blocks of its set.
                std::int64_t value = defaults + set * 4 * L + L + keyword.ValuePosition() - 1;
                EXPECT_LT(value + keyword.ValueLength() - 1, defaults + set * 4 * L + 2 * L)
                    << "keyword " << k;
            }
        }
    }
    EXPECT_GT(lowestReference, 1000) << "references up to 1000 are positions in expression texts";
    EXPECT_GE(std::int64_t(lowestReference - 1) * 20, keywordsEnd);

    // Default storage of the commands, their components and the list space in
    // ascending, disjoint order after the references.
    const std::int32_t listFirst = LoadInt32(Table(block::ListSpace));
    const std::int32_t listEnd = LoadInt32(Table(block::ListSpace) + 4);
    EXPECT_LT(listFirst, listEnd);
    std::int64_t previousEnd = referencesEnd / 4 + 1;
    for (auto [first, entry] : storage) {
        EXPECT_GE(first, previousEnd) << "command " << entry.second;
        previousEnd = entry.first;
    }
    EXPECT_LE(previousEnd, listFirst);
    EXPECT_NE(Resolve(block.Int32(block::WorkArray), std::uint32_t(listEnd) * 4), nullptr)
        << "the list space lies inside the arena";
}

TEST_F(ProcessorTables, ASecondEmptyModelStartsFromTheVocabularyAgain)
{
    int site = CommandIndex("SITE-PARAMETERS");
    ASSERT_GT(Create(site, "Site"), 0);
    EXPECT_EQ(Command(site).InstanceCount(), 1);
    Win386LibEntry(FnResetModel);
    Win386LibEntry(FnStartEmptyModel);
    EXPECT_EQ(Command(site).InstanceCount(), 0);
    EXPECT_EQ(Count(0), static_cast<std::int32_t>(vocabulary->symbols.size()));
    EXPECT_GT(Create(site, "Site"), 0) << "the name is free again";
}

TEST_F(ProcessorTables, ReleaseEndsTheModelUntilTheProcessorIsInitialisedAgain)
{
    EXPECT_EQ(Win386LibEntry(FnRelease), 0);
    ArenaView released;
    internal::QenvynArenaView(&released);
    EXPECT_EQ(released.base, nullptr);
    EXPECT_EQ(Win386LibEntry(FnSubCommand), -1);
    EXPECT_EQ(Win386LibEntry(FnReadInputFile), -1);
    EXPECT_NE(Win386LibEntry(FnInitialize), 0);
    EXPECT_EQ(Win386LibEntry(77), -1) << "an unknown function";
}
