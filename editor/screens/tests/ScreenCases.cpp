// Which case of a screen definition applies on the sample project: the
// comparison codes, unconditional and ELSE cases, the reserved values that
// fail a condition and the one that does not, and the pairs a walk records.
#include "screens/screencases.h"
#include "screens/vynindex.h"

#include "harness/drives.h"
#include "panorix/pxcase.h"
#include "qenvyn/records.h"
#include "tessaro/tessaro.h"
#include "typedarrays.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

class ScreenCases : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AfxStartModules());
        ASSERT_EQ(LOADVYNKEYFILE("C:\\VELORA\\QENZ\\VYNKEYS.DEF", "VYNKEYS.DEF", nullptr), 1);
        ASSERT_EQ(TESSAROINITIALIZE(), 1);
        ASSERT_EQ(READQENVYNINPUTFILE(0, 1, 0, 0), 0);
        const char* sample = "C:\\VELORA\\PROJECTS\\SAMPLE\\";
        ASSERT_EQ(TESSAROINITFILEDIRINFO(sample, sample, "SAMPLE.INP"), 1);
        ASSERT_EQ(READQENVYNINPUTFILE(0, 0, 0, 0), 0);
        ASSERT_TRUE(runPeriod.Resolve() && beginMonth.Resolve() && beginDay.Resolve() && beginYear.Resolve());
        tree = {1, runPeriod.command};
        INITVYNTREECOMMANDS(tree.data());
        LONG changes = 0;
        CREATEVYNTREE(&changes);
    }
    void TearDown() override { AfxStopModules(); }

    void Store(const VynIndex& keyword, float value)
    {
        ASSERT_GT(VYNSETDATA(runPeriod.command, keyword.keyword, &value, -1, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0,
                             0, 1, 0, 1),
                  0);
    }

    // A sub-case on the keyword with the code and values; `kind` 'u' makes it
    // unconditional, 'e' an ELSE case.
    static CPXCase* SubCase(int16_t keyword, int16_t code, std::initializer_list<float> values, char kind = 0)
    {
        auto* sub = new CPXCase;
        sub->m_bRoot = kind == 'u';
        sub->m_condition.m_bElse = kind == 'e';
        if (kind == 0) {
            sub->m_condition.m_nCommand = runPeriod.command;
            sub->m_condition.m_nKeyword = keyword;
            sub->m_condition.m_nDataType = -1; // the keyword's own type
            sub->m_condition.m_nComparison = code;
            for (float value : values)
                sub->m_condition.m_values.Add(value);
        }
        return sub;
    }
    static inline VynIndex runPeriod{"RUN-PERIOD"};
    static inline VynIndex beginMonth{"RUN-PERIOD", "BEGIN-MONTH"};
    static inline VynIndex beginDay{"RUN-PERIOD", "BEGIN-DAY"};
    static inline VynIndex beginYear{"RUN-PERIOD", "BEGIN-YEAR"};

    harness::TestDrives drives;
    std::vector<LONG> tree;
};

TEST_F(ScreenCases, EachCodeComparesTheValueWithAnyOfItsList)
{
    float month = 0;
    ASSERT_EQ(EvaluateConditionValue(month, nullptr, runPeriod.command, beginMonth.keyword, 0, -1, TRUE), 1)
        << "the default";
    ASSERT_EQ(month, 1.0f);
    struct Case {
        int16_t code;
        std::initializer_list<float> values;
        bool holds;
    };
    const Case cases[] = {
        {0, {2, 1}, true}, {0, {2}, false},   {1, {0, 2}, true},  {1, {1}, false},  {2, {0}, true},
        {2, {1}, false},   {3, {1}, true},    {3, {0.5f}, false}, {4, {1}, true},   {4, {1.5f}, false},
        {5, {1}, false},   {5, {1, 3}, true}, {6, {1}, false},    {-1, {1}, false}, {0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "code " << c.code << " first " << (c.values.size() ? *c.values.begin() : 0));
        CPXCase root;
        root.m_bHasSubCases = 1;
        CPXCase* sub = SubCase(beginMonth.keyword, c.code, c.values);
        root.m_subCases.Add(sub);
        CIntArray commands, keywords;
        EXPECT_EQ(SelectScreenCase(nullptr, &root, commands, keywords), c.holds ? sub : nullptr);
        ASSERT_EQ(commands.GetSize(), 1);
        EXPECT_EQ(commands[0], runPeriod.command);
        EXPECT_EQ(keywords[0], beginMonth.keyword);
    }
}

// Code 1 with the values 3 and 5 holds for 4; the unused marker compares,
// the required marker (a year reset to its default) fails every code.
TEST_F(ScreenCases, TheUnusedMarkerComparesAndTheRequiredOneFails)
{
    struct Case {
        VynIndex* keyword;
        float stored; // the required marker resets the keyword to its default
        int16_t code;
        std::initializer_list<float> values;
        bool holds;
    };
    const Case cases[] = {
        {&beginDay, 4, 1, {3, 5}, true},
        {&beginDay, -88888.0f, 0, {-88888.0f}, true},
        {&beginDay, -88888.0f, 1, {0}, true},
        {&beginYear, -99999.0f, 5, {3}, false},
        {&beginYear, -99999.0f, 0, {-99999.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keyword->keywordName << " " << c.stored << " code " << c.code);
        ASSERT_NO_FATAL_FAILURE(Store(*c.keyword, c.stored));
        CPXCase root;
        root.m_bHasSubCases = 1;
        CPXCase* sub = SubCase(c.keyword->keyword, c.code, c.values);
        root.m_subCases.Add(sub);
        CIntArray commands, keywords;
        EXPECT_EQ(SelectScreenCase(nullptr, &root, commands, keywords), c.holds ? sub : nullptr);
    }
}

// The first ELSE is remembered, not evaluated, and taken when nothing else
// holds; an unconditional case is taken at once; each pair is kept once.
TEST_F(ScreenCases, ElseAndUnconditionalCasesAndTheRecordedPairs)
{
    CIntArray commands, keywords;
    CPXCase none;
    EXPECT_EQ(SelectScreenCase(nullptr, &none, commands, keywords), nullptr) << "no sub-cases";
    EXPECT_EQ(SelectScreenCase(nullptr, nullptr, commands, keywords), nullptr);

    CPXCase root;
    root.m_bHasSubCases = 1;
    CPXCase* elseCase = SubCase(0, 0, {}, 'e');
    root.m_subCases.Add(SubCase(beginMonth.keyword, 0, {7}));
    root.m_subCases.Add(elseCase);
    root.m_subCases.Add(SubCase(beginMonth.keyword, 2, {5}));
    root.m_subCases.Add(SubCase(beginDay.keyword, 0, {-1}));
    EXPECT_EQ(SelectScreenCase(nullptr, &root, commands, keywords), elseCase);
    ASSERT_EQ(commands.GetSize(), 2) << "BEGIN-MONTH once, BEGIN-DAY; not the ELSE";
    EXPECT_EQ(keywords[0], beginMonth.keyword);
    EXPECT_EQ(keywords[1], beginDay.keyword);

    CPXCase* always = SubCase(0, 0, {}, 'u');
    root.m_subCases.Add(always);
    CPXCase* after = SubCase(beginMonth.keyword, 0, {1});
    root.m_subCases.Add(after);
    EXPECT_EQ(SelectScreenCase(nullptr, &root, commands, keywords), always);
    EXPECT_EQ(commands.GetSize(), 2) << "the pairs only grow, and not twice";

    // A case that holds before the ELSE wins over it.
    CPXCase first;
    first.m_bHasSubCases = 1;
    CPXCase* holds = SubCase(beginMonth.keyword, 0, {1});
    first.m_subCases.Add(SubCase(0, 0, {}, 'e'));
    first.m_subCases.Add(holds);
    EXPECT_EQ(SelectScreenCase(nullptr, &first, commands, keywords), holds);
}

} // namespace
