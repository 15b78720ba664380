// The evaluator on its own, handed the processor's block as TESSARO hands
// it: the lists' byte layouts, blocks it cannot use, component copies and
// edits that outlive their model.
#include "expriva/expriva.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"
#include "qenvyn/qenvyn.h"
#include "win/modules.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace qenvyn;

class ValueStorage : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string path = std::string(VELORA_SOURCE_DIR) + "/data/QENZ/VYNKEYS.DEF";
        ASSERT_EQ(LOADVYNKEYFILE(path.c_str(), "VYNKEYS.DEF", nullptr), 1);
        vocabulary = keyvant::internal::LoadedVocabulary();
        // Loaded as TESSARO loads it, so that the evaluator finds it.
        std::string qenvynPath = std::string("Z:") + VELORA_BUILD_DIR + "/drive_c/VELORA/QENVYN.DLL";
        ASSERT_GE(LoadLibrary(qenvynPath.c_str()).value(), HINSTANCE_ERROR);
        std::int32_t handle = Win386LibEntry(FnInitialize);
        ASSERT_NE(handle, 0);
        QenvynArenaView();
        block = arena.base + handle;
        // A metric model: the limits are the vocabulary's own.
        StoreInt32(arena.base + ProcessorBlock(block).Int32(block::UnitFlags), 1);
        Win386LibEntry(FnResetModel);
        Win386LibEntry(FnStartEmptyModel);
        VYNEXPCLEARDEPLISTDATA(block, 0, 0);
        VYNEXPRESETMODSTRUCT();
    }

    void QenvynArenaView() { internal::QenvynArenaView(&arena); }

    LONG Create(const char* command, const char* name)
    {
        ProcessorBlock b(block);
        b.SetInt32(block::SubCommand, SubCreateComponent);
        b.SetInt32(block::SubCommandIndex, vocabulary->FindCommand(command)->index);
        b.SetInt32(block::SubReference, 0);
        b.SetText(block::SubName, block::SubNameWidth, name);
        Win386LibEntry(FnSubCommand);
        return b.Int32(block::SubReference);
    }
    int Keyword(const char* command, const char* keyword) const
    {
        return vocabulary->FindKeyword(vocabulary->KeywordOwner(*vocabulary->FindCommand(command)), 1,
                                       keyword);
    }
    // A float with the float flag, as the list box stores an element.
    LONG Store(const char* command, int keyword, LONG r, float value, LONG element = -1)
    {
        return VYNEXPSETDATA(vocabulary->FindCommand(command)->index, keyword, element, r, &value, 0, 0, 0, 5,
                             1, 1, 0, 1, 0, 0, 0, 0, block, 1);
    }
    // Element `element` of block 2, or of the list, of a component's keyword.
    float Read(const char* command, int keyword, LONG r, int element = 0) const
    {
        ProcessorBlock b(block);
        std::byte* work = arena.base + b.Int32(block::WorkArray);
        CommandRecord c(arena.base + b.Int32(block::CommandTable) +
                        std::size_t(vocabulary->FindCommand(command)->index - 1) * command::Size);
        ReferenceRecord reference(work + std::size_t(r - 1) * reference::Size);
        const auto* definition = vocabulary->KeywordAt(keyword);
        std::int32_t cell = ComponentCell(reference.StorageBase(), c.FirstValueOffset(),
                                          definition->valuePosition, 2, c.BlockLength());
        if (IsListDataType(definition->dataType))
            cell = LoadInt32(work + 4 * cell) + 1 + element;
        else
            cell += element;
        return LoadFloat(work + 4 * cell);
    }

    const keyvant::internal::Vocabulary* vocabulary = nullptr;
    ArenaView arena;
    std::byte* block = nullptr;
};

TEST_F(ValueStorage, TheListsKeepTheirLayoutsAndStayWhereTheyAre)
{
    auto* mods = static_cast<std::byte*>(VYNEXPGETVYNMODS());
    LONG r = Create("SPACE", "Office");
    int width = Keyword("SPACE", "WIDTH");
    EXPECT_EQ(Store("SPACE", width, r, 2000.0f), 5);
    EXPECT_EQ(VYNEXPADDVYNMOD(0, 77, 3, 0, 5, 1, block), 1);
    EXPECT_EQ(VYNEXPGETVYNMODS(), mods);
    ASSERT_EQ(LoadInt32(mods), 2);
    std::byte* first = mods + 8;
    EXPECT_EQ(LoadInt32(first + 0), vocabulary->FindCommand("SPACE")->index);
    EXPECT_EQ(LoadInt32(first + 4), width);
    EXPECT_EQ(LoadInt32(first + 8), -1);
    EXPECT_EQ(LoadInt32(first + 12), r);
    std::byte* second = mods + 8 + 28;
    EXPECT_EQ(LoadInt32(second + 4), 77);
    EXPECT_EQ(LoadInt32(second + 8), 3);
    EXPECT_EQ(LoadInt32(second + 24), 5 | (1 << 16)) << "a and b are kept beside the record";

    ASSERT_EQ(VYNEXPGETNUMVYNERRORS(), 1);
    const auto* error = static_cast<const std::byte*>(VYNEXPGETVYNERRORSTRUCT());
    EXPECT_EQ(LoadInt32(error + 0), width);
    EXPECT_EQ(LoadInt32(error + 4), 1);
    EXPECT_EQ(LoadInt32(error + 8), r);
    EXPECT_STREQ(reinterpret_cast<const char*>(error + 12), "The value 2000 is above the maximum of 1000.");
    EXPECT_EQ(VYNEXPEVALUATEENTIRECOMMAND(0, r, 1, 1, 0, 1, 0, block), 0);
    EXPECT_EQ(VYNEXPGETNUMVYNERRORS(), 0) << "each evaluation replaces the list";
}

TEST_F(ValueStorage, ABlockWithoutAModelIsRefused)
{
    LONG r = Create("SPACE", "Office");
    int width = Keyword("SPACE", "WIDTH");
    float value = 5.0f;
    std::array<std::byte, block::Size> stranger{};
    EXPECT_EQ(VYNEXPSETDATA(8, width, -1, r, &value, 0, 0, 0, 5, 1, 1, 0, 1, 0, 0, 0, 0, nullptr, 1), 0);
    EXPECT_EQ(VYNEXPGETNUMVYNERRORS(), 1);
    EXPECT_EQ(VYNEXPSETDATA(8, width, -1, r, &value, 0, 0, 0, 5, 1, 1, 0, 1, 0, 0, 0, 0, stranger.data(), 1),
              0);
    EXPECT_EQ(LoadInt32(static_cast<std::byte*>(VYNEXPGETVYNMODS())), 0);
    char text[8] = "x";
    EXPECT_EQ(VYNEXPGETEXPRESSIONTEXT(1, text, block), 0) << "no expression is registered";
    EXPECT_STREQ(text, "x");
}

TEST_F(ValueStorage, ACopyTakesTheValuesAndGivesListsSpaceOfTheirOwn)
{
    LONG source = Create("HOLIDAYS", "Public");
    LONG copy = Create("HOLIDAYS", "Copy");
    int months = Keyword("HOLIDAYS", "MONTHS");
    EXPECT_EQ(Store("HOLIDAYS", months, source, 12.0f, 0), 5);
    EXPECT_EQ(VYNEXPCOPYCOMPONENT(vocabulary->FindCommand("HOLIDAYS")->index, source, copy), 0);
    EXPECT_EQ(Read("HOLIDAYS", months, copy), 12.0f);
    EXPECT_EQ(Store("HOLIDAYS", months, copy, 5.0f, 0), 5);
    EXPECT_EQ(Read("HOLIDAYS", months, source), 12.0f) << "the source's list is its own";
    EXPECT_NE(VYNEXPCOPYCOMPONENT(vocabulary->FindCommand("HOLIDAYS")->index, source, source), 0);
    EXPECT_NE(VYNEXPCOPYCOMPONENT(vocabulary->FindCommand("SPACE")->index, source, copy), 0);
}

// A day schedule's keyword sets lay a list over the cells of its hourly
// values: the copy works on the component's own set alone, and a list never
// given space is left as it is.
TEST_F(ValueStorage, ACopyTouchesOnlyTheKeywordsOfTheComponentsOwnSet)
{
    LONG day = vocabulary->FindCommand("DAY-SCHEDULE")->index;
    LONG source = Create("DAY-SCHEDULE", "Office day");
    LONG copy = Create("DAY-SCHEDULE", "Office day copy");
    int values = Keyword("DAY-SCHEDULE", "VALUES");
    for (LONG hour = 0; hour < 24; ++hour)
        ASSERT_EQ(Store("DAY-SCHEDULE", values, source, 0.5f, hour), 5) << hour;
    char text[] = "2 * 0.125";
    ASSERT_GT(VYNEXPSETDATA(day, values, 4, source, text, 0, 0, 0, KindExpression, 0, 1, 0, 1, 0, 0, 0, 0,
                            block, 1),
              0);
    ASSERT_EQ(Read("DAY-SCHEDULE", values, source, 4), 0.25f);

    EXPECT_EQ(VYNEXPCOPYCOMPONENT(day, source, copy), 0);
    for (int hour = 0; hour < 24; ++hour)
        EXPECT_EQ(Read("DAY-SCHEDULE", values, copy, hour), hour == 4 ? 0.25f : 0.5f) << hour;
    EXPECT_EQ(VYNEXPEVALUATEENTIRECOMMAND(day, copy, 1, 1, 0, 1, 0, block), 0);
    EXPECT_EQ(Read("DAY-SCHEDULE", values, copy, 4), 0.25f) << "the copy's expression is its own";
}

// An expression stored again where it stands leaves the model as it was;
// another text changes it.
TEST_F(ValueStorage, TheSameExpressionStoredAgainChangesNothing)
{
    LONG day = vocabulary->FindCommand("DAY-SCHEDULE")->index;
    LONG r = Create("DAY-SCHEDULE", "Office day");
    int values = Keyword("DAY-SCHEDULE", "VALUES");
    auto storeExpression = [&](const char* expression) {
        std::string text = expression;
        return VYNEXPSETDATA(day, values, 4, r, text.data(), 0, 0, 0, KindExpression, 0, 1, 0, 1, 0, 0, 0, 0,
                             block, 1);
    };
    ASSERT_GT(storeExpression("2 * 0.125"), 0);
    VYNEXPINSTALLVALUES(1);
    ASSERT_GT(storeExpression("2 * 0.125"), 0);
    EXPECT_EQ(expriva::internal::ExprivaEditChangedModel(), 0);
    VYNEXPINSTALLVALUES(1);
    ASSERT_GT(storeExpression("2 * 0.25"), 0);
    EXPECT_EQ(expriva::internal::ExprivaEditChangedModel(), 1);
    EXPECT_EQ(Read("DAY-SCHEDULE", values, r, 4), 0.5f);
}

// The content fingerprint follows what the words hold, not how they came to
// hold it: a value stored again, rolled back, stored back or refused
// half-way leaves it as it was.
TEST_F(ValueStorage, TheContentFingerprintFollowsWhatTheWordsHold)
{
    const LONG space = vocabulary->FindCommand("SPACE")->index;
    const LONG r = Create("SPACE", "Office");
    const int width = Keyword("SPACE", "WIDTH");
    auto fingerprint = [] { return expriva::internal::ExprivaContentFingerprint(); };
    auto storeExpression = [&](const char* expression) {
        std::string text = expression;
        return VYNEXPSETDATA(space, width, -1, r, text.data(), 0, 0, 0, KindExpression, 0, 1, 0, 1, 0, 0, 0,
                             0, block, 1);
    };
    const std::uint64_t empty = fingerprint();
    ASSERT_EQ(Store("SPACE", width, r, 10.0f), 5);
    VYNEXPINSTALLVALUES(1);
    const std::uint64_t ten = fingerprint();
    EXPECT_NE(ten, empty);
    const struct {
        const char* what;
        std::function<void()> steps;
    } unchanged[] = {
        {"the same value again", [&] { Store("SPACE", width, r, 10.0f); }},
        {"another value rolled back",
         [&] {
             Store("SPACE", width, r, 20.0f);
             ASSERT_NE(fingerprint(), ten);
             VYNEXPINSTALLVALUES(0);
         }},
        {"another value kept, then the first again",
         [&] {
             Store("SPACE", width, r, 20.0f);
             VYNEXPINSTALLVALUES(1);
             Store("SPACE", width, r, 10.0f);
         }},
        {"an expression refused after its evaluation", [&] { EXPECT_EQ(storeExpression("1 / 0"), 0); }},
    };
    for (const auto& each : unchanged) {
        SCOPED_TRACE(each.what);
        each.steps();
        EXPECT_EQ(Read("SPACE", width, r), 10.0f);
        EXPECT_EQ(fingerprint(), ten);
    }
}

// A checkpoint gives back every word changed since it began, those of a
// checkpoint inside it that was kept included, and the fingerprint with
// them. A rewind to a checkpoint shows the words as they were then, outside
// the fingerprint, and the replay gives each its newest bits again, also a
// word changed twice.
TEST_F(ValueStorage, ACheckpointGivesBackWhatChangedSinceItBeganAKeptInnerOneIncluded)
{
    const LONG r = Create("SPACE", "Office");
    const int width = Keyword("SPACE", "WIDTH");
    const int depth = Keyword("SPACE", "DEPTH");
    auto fingerprint = [] { return expriva::internal::ExprivaContentFingerprint(); };
    auto keep = [&](int keyword, float value) {
        ASSERT_EQ(Store("SPACE", keyword, r, value), 5);
        VYNEXPINSTALLVALUES(1);
    };
    keep(width, 10.0f);
    const float depthBefore = Read("SPACE", depth, r);
    const std::uint64_t before = fingerprint();

    ASSERT_EQ(expriva::internal::ExprivaBeginCheckpoint(), 1);
    keep(width, 20.0f);
    ASSERT_EQ(expriva::internal::ExprivaBeginCheckpoint(), 2);
    keep(width, 30.0f);
    keep(depth, 5.0f);
    const std::uint64_t changed = fingerprint();

    expriva::internal::ExprivaRewindCheckpoint(2);
    EXPECT_EQ(Read("SPACE", width, r), 20.0f);
    EXPECT_EQ(Read("SPACE", depth, r), depthBefore);
    expriva::internal::ExprivaRewindCheckpoint(1);
    EXPECT_EQ(Read("SPACE", width, r), 10.0f);
    EXPECT_EQ(fingerprint(), changed) << "a rewind leaves the fingerprint alone";
    expriva::internal::ExprivaReplayCheckpoint();
    EXPECT_EQ(Read("SPACE", width, r), 30.0f);
    EXPECT_EQ(Read("SPACE", depth, r), 5.0f);

    EXPECT_EQ(expriva::internal::ExprivaEndCheckpoint(0), 0) << "the inner one kept";
    EXPECT_EQ(Read("SPACE", width, r), 30.0f);
    EXPECT_EQ(expriva::internal::ExprivaEndCheckpoint(1), 1) << "the outer one given back";
    EXPECT_EQ(Read("SPACE", width, r), 10.0f);
    EXPECT_EQ(Read("SPACE", depth, r), depthBefore);
    EXPECT_EQ(fingerprint(), before);
    EXPECT_EQ(expriva::internal::ExprivaCheckpointDepth(), 0);
}

// A project setting's record (command 0) is a change of its own: it begins
// the list in place of an edit already installed and of another setting's
// change, and the next store begins afresh after it; inside an edit not yet
// installed it is appended to that edit's records.
TEST_F(ValueStorage, AProjectSettingsModificationIsAChangeOfItsOwn)
{
    const LONG r = Create("SPACE", "Office");
    const int width = Keyword("SPACE", "WIDTH");
    auto records = [] {
        const auto* list = static_cast<const std::byte*>(VYNEXPGETVYNMODS());
        std::vector<std::pair<LONG, LONG>> found;
        for (std::int32_t i = 0; i < LoadInt32(list + expriva::modlist::Count); ++i) {
            const std::byte* at =
                list + expriva::modlist::FirstRecord + std::size_t(i) * expriva::modlist::RecordSize;
            found.emplace_back(LoadInt32(at + expriva::modlist::Command),
                               LoadInt32(at + expriva::modlist::Keyword));
        }
        return found;
    };
    const LONG space = vocabulary->FindCommand("SPACE")->index;
    using Records = std::vector<std::pair<LONG, LONG>>;
    ASSERT_EQ(Store("SPACE", width, r, 10.0f), 5);
    VYNEXPINSTALLVALUES(1);
    ASSERT_EQ(records(), (Records{{space, width}})) << "the installed edit's, for its caller";
    EXPECT_EQ(VYNEXPADDVYNMOD(0, 355, 0, 0, 0, 1, block), 1);
    EXPECT_EQ(records(), (Records{{0, 355}}));
    EXPECT_EQ(VYNEXPADDVYNMOD(0, 10, 0, 0, 0, 1, block), 1);
    EXPECT_EQ(records(), (Records{{0, 10}}));
    ASSERT_EQ(Store("SPACE", width, r, 11.0f), 5);
    EXPECT_EQ(records(), (Records{{space, width}})) << "a store after it begins afresh";
    EXPECT_EQ(VYNEXPADDVYNMOD(0, 10, 0, 0, 0, 1, block), 1);
    EXPECT_EQ(records(), (Records{{space, width}, {0, 10}})) << "inside the edit not yet installed";
    VYNEXPINSTALLVALUES(1);
}

TEST_F(ValueStorage, ClearingTheDependencyDataEndsTheEdit)
{
    LONG r = Create("SPACE", "Office");
    int width = Keyword("SPACE", "WIDTH");
    EXPECT_EQ(Store("SPACE", width, r, 20.0f), 5);
    // Before a read or at clean-up: the model's memory may be replaced, so
    // nothing of it is restored later.
    VYNEXPCLEARDEPLISTDATA(block, 0, 12);
    VYNEXPINSTALLVALUES(0);
    EXPECT_EQ(Read("SPACE", width, r), 20.0f);
    EXPECT_EQ(Store("SPACE", width, r, 30.0f), 5);
    VYNEXPINSTALLVALUES(0);
    EXPECT_EQ(Read("SPACE", width, r), 20.0f);
}

// The evaluator finds the processor's memory through QENVYN's own entries:
// the block's undocumented words may hold anything, and a rename reaches
// the processor's index of names, as does its rollback.
TEST_F(ValueStorage, TheBlockCarriesNothingButItsDocumentedFields)
{
    ProcessorBlock b(block);
    const std::size_t unused[] = {404, 408, 420, 424};
    for (std::size_t field : unused)
        b.SetInt32(field, -1);
    LONG r = Create("SPACE", "Office");
    ASSERT_GT(r, 0);
    EXPECT_EQ(Store("SPACE", Keyword("SPACE", "WIDTH"), r, 12.0f), 5);
    char name[] = "Hall";
    EXPECT_EQ(VYNEXPSETDATA(8, 0, -1, r, name, 0, 4, 0, 5, 0, 1, 0, 1, 0, 0, 0, 0, block, 1), 5);
    EXPECT_EQ(Create("SPACE", "Hall"), 0) << "the new name is taken";
    VYNEXPINSTALLVALUES(0);
    EXPECT_EQ(Create("SPACE", "Office"), 0) << "the old name is back";
    EXPECT_GT(Create("SPACE", "Hall"), 0) << "the new one is free again";
    for (std::size_t field : unused)
        EXPECT_EQ(b.Int32(field), -1) << "+" << field;
}

// A keyword whose symbols are report subjects takes a fixed subject or the
// name of a component of any subject type, and refuses any other name.
TEST_F(ValueStorage, AReportSubjectIsAFixedSubjectOrAComponentOfASubjectType)
{
    LONG space = Create("SPACE", "Office");
    LONG schedule = Create("SCHEDULE", "Fan");
    LONG reportBlock = Create("REPORT-BLOCK", "Block");
    int subject = Keyword("REPORT-BLOCK", "VARIABLE-TYPE");
    ProcessorBlock b(block);
    std::byte* work = arena.base + b.Int32(block::WorkArray);
    auto nameOf = [&](LONG r) {
        return ReferenceRecord(work + std::size_t(r - 1) * reference::Size).Symbol();
    };
    auto store = [&](std::int32_t symbol) {
        return VYNEXPSETDATA(vocabulary->FindCommand("REPORT-BLOCK")->index, subject, -1, reportBlock,
                             &symbol, 0, 0, 0, 5, 0, 1, 0, 1, 0, 0, 0, 0, block, 1);
    };
    const struct {
        std::int32_t symbol;
        bool taken;
    } cases[] = {
        {vocabulary->FindSymbol(120, "SOLAR"), true},          // the keyword's own type
        {vocabulary->FindSymbol(121, "BUILDING-LOADS"), true}, // another fixed subject
        {nameOf(space), true},                                 // a component of a subject type
        {nameOf(schedule), false},
        {vocabulary->FindSymbol(119, "PRINT"), false},
    };
    for (const auto& c : cases) {
        ASSERT_GT(c.symbol, 0);
        EXPECT_EQ(store(c.symbol) != 0, c.taken) << c.symbol;
        EXPECT_EQ(VYNEXPGETNUMVYNERRORS(), c.taken ? 0 : 1) << c.symbol;
    }
}
