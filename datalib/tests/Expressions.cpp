// Values given by expressions, stored through VYNSETDATA and evaluated by
// the evaluator: texts read back, faults at their characters, dependants
// following parameters and other components, cycles, copies and defaults.
#include "ModelFixture.h"
#include "expriva/records.h"

#include <bit>
#include <string>

using namespace qenvyn;

class Expressions : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        space = CommandIndex("SPACE");
        office = VYNCREATEOBJECT(space, 0, "Office");
        lobby = VYNCREATEOBJECT(space, 0, "Lobby");
        ASSERT_GT(lobby, 0);
        width = KeywordIndex("SPACE", "WIDTH");
        height = KeywordIndex("SPACE", "HEIGHT");
        depth = KeywordIndex("SPACE", "DEPTH");
        ASSERT_EQ(SetNumber(height, 10.0f, office), 5);
        TESSARORESETMODSTRUCT();
    }

    SHORT Set(LONG k, const std::string& text, LONG r, LONG kind = 6, LONG c = 0)
    {
        return VYNSETDATA(c ? c : space, k, const_cast<char*>(text.c_str()), r, 0, 0, 1, -1, 0,
                          static_cast<SHORT>(kind), 0, 0, 0, static_cast<SHORT>(text.size()), 0, 0, 0, 1, 1);
    }
    SHORT SetNumber(LONG k, float value, LONG r, LONG c = 0)
    {
        return VYNSETDATA(c ? c : space, k, &value, r, 0, 0, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    }
    float Number(LONG k, LONG r, LONG c = 0)
    {
        float value = -1.0f;
        VYNRETRIEVEDATA(c ? c : space, k, &value, r, 0, -1, 0, -1, -1, -1, -1, 0, 2);
        return value;
    }
    std::string TextOf(LONG k, LONG r, LONG status = -1)
    {
        char out[4096] = "untouched";
        TESSAROGETEXPRESSIONTEXT(space, k, 0, r, out, status, -1);
        return out;
    }
    std::string Key(LONG k) const { return std::to_string(k); }
    std::int32_t ErrorField(int i, std::size_t field) const
    {
        return LoadInt32(static_cast<const std::byte*>(TESSAROGETVYNERRORSTRUCT()) +
                         i * expriva::errorlist::RecordSize + field);
    }
    std::string ErrorMessage(int i) const
    {
        return static_cast<const char*>(TESSAROGETVYNERRORSTRUCT()) + i * expriva::errorlist::RecordSize +
               expriva::errorlist::Message;
    }

    LONG space = 0, office = 0, lobby = 0;
    int width = 0, height = 0, depth = 0;
};

TEST_F(Expressions, AnExpressionIsStoredEvaluatedAndReadBackAsWritten)
{
    std::string text = "{ key(" + Key(height) + ") * 2 + max(1, 3) }";
    EXPECT_EQ(Set(width, text, office), 6);
    EXPECT_EQ(Number(width, office), 23.0f);
    EXPECT_EQ(GETVYNDATATYPE(space, width, 0, office, 0), 6);
    EXPECT_EQ(TextOf(width, office), text);
    char out[4096] = "untouched";
    EXPECT_EQ(TESSAROGETEXPRESSIONTEXT(space, width, 0, office, out, -1, -1), static_cast<LONG>(text.size()));

    // A literal value has no expression: nothing is written.
    EXPECT_EQ(TextOf(height, office), "untouched");
    EXPECT_EQ(TextOf(width, lobby), "untouched");
    // A number stored over the expression replaces it.
    EXPECT_EQ(SetNumber(width, 7.0f, office), 5);
    EXPECT_EQ(TextOf(width, office), "untouched");

    // A value out of the keyword's range is kept with an error record, as
    // an entered one is, for the caller to roll back.
    TESSAROINSTALLVALUES(1);
    EXPECT_EQ(Set(width, "key(" + Key(height) + ") * 200", office), 6);
    ASSERT_EQ(TESSAROGETNUMVYNERRORS(), 1);
    EXPECT_EQ(ErrorMessage(0), "The value 2000 is above the maximum of 1000.");
    EXPECT_EQ(ErrorField(0, expriva::errorlist::Reference), office);
    TESSAROINSTALLVALUES(0);
    EXPECT_EQ(Number(width, office), 7.0f);

    // The longest text callers can pass.
    std::string longest = "1" + std::string(4094, ' ');
    EXPECT_EQ(Set(width, longest, office), 6);
    EXPECT_EQ(TextOf(width, office), longest);
    EXPECT_EQ(Set(width, longest + " ", office), 0);
}

TEST_F(Expressions, MalformedOrFailingTextsAreRefusedWithTheFaultyCharacters)
{
    EXPECT_EQ(SetNumber(width, 7.0f, office), 5);
    struct Case {
        std::string text;
        std::int32_t first, last;
    };
    auto through = [](const std::string& text, std::int32_t first) {
        return Case{text, first, static_cast<std::int32_t>(text.size()) - 1};
    };
    const Case cases[] = {
        {"2 +", 2, 2},
        {"2 * (3 + 4", 9, 9},
        {"width * 2", 0, 4},
        through("1 + param(\"NONE\")", 4),
        through("key(" + Key(height) + ", \"Nowhere\")", 0),
        through("key(1)", 0), // not a keyword of the component
        through("10 / (key(" + Key(height) + ") - 10)", 5),
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Set(width, c.text, office), 0) << c.text;
        ASSERT_EQ(TESSAROGETNUMVYNERRORS(), 1) << c.text;
        EXPECT_EQ(ErrorField(0, expriva::errorlist::Keyword), c.first) << c.text << ": " << ErrorMessage(0);
        EXPECT_EQ(ErrorField(0, expriva::errorlist::Element), c.last) << c.text << ": " << ErrorMessage(0);
        EXPECT_LT(ErrorField(0, expriva::errorlist::Reference), 1000) << "inside the text";
        EXPECT_EQ(Number(width, office), 7.0f) << c.text << ": nothing was changed";
        EXPECT_EQ(GETVYNDATATYPE(space, width, 0, office, 0), 5) << c.text;
    }
    EXPECT_EQ(LoadInt32(static_cast<std::byte*>(TESSAROGETVYNMODS())), 1) << "refusals add no record";
}

TEST_F(Expressions, DependantsFollowParametersAndOtherComponents)
{
    LONG counter = 0;
    ASSERT_EQ(VYNCREATEPARAMETER("RATE", 1, "12.5", &counter), 1);
    EXPECT_EQ(Set(width, "param(\"RATE\") * 2", office), 6);
    EXPECT_EQ(Number(width, office), 25.0f);
    // The lobby reads the office's width: a chain of two.
    EXPECT_EQ(Set(height, "key(" + Key(width) + ", \"Office\") + 1", lobby), 6);
    EXPECT_EQ(Number(height, lobby), 26.0f);

    TESSARORESETMODSTRUCT();
    EXPECT_EQ(SetNumber(20011, 4.0f, 1, parameter::Command), 5);
    EXPECT_EQ(Number(width, office), 8.0f);
    EXPECT_EQ(Number(height, lobby), 9.0f);
    EXPECT_EQ(LoadInt32(static_cast<std::byte*>(TESSAROGETVYNMODS())), 3) << "the parameter and two values";

    // The whole edit rolls back, the values the expressions gave with it.
    TESSAROINSTALLVALUES(0);
    EXPECT_EQ(Number(width, office), 25.0f);
    EXPECT_EQ(Number(height, lobby), 26.0f);

    // A value read by an expression, changed under the evaluator's feet, is
    // followed when its component is tagged, or when everything is evaluated.
    Set(width, "key(" + Key(height) + ") / 2", office);
    EXPECT_EQ(Number(width, office), 5.0f);
    Enter(space, height, office, std::bit_cast<std::int32_t>(30.0f));
    EXPECT_EQ(TESSAROTAGCOMPFORREEVAL(space, office, 0, 1), 1);
    EXPECT_EQ(TESSAROEVALTAGGEDDEPENDENCIES(0, 0, 0), 0);
    EXPECT_EQ(Number(width, office), 15.0f);
    EXPECT_EQ(Number(height, lobby), 16.0f);
    Enter(space, height, office, std::bit_cast<std::int32_t>(50.0f));
    EXPECT_EQ(TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(Number(width, office), 25.0f);
    EXPECT_EQ(Number(height, lobby), 26.0f);
}

TEST_F(Expressions, ACycleIsReportedAndNotFollowed)
{
    EXPECT_EQ(Set(width, "key(" + Key(width) + ") + 1", office), 0);
    EXPECT_EQ(ErrorMessage(0), "The expression depends on its own value.");
    EXPECT_EQ(SetNumber(depth, 1.0f, lobby), 5);
    EXPECT_EQ(Set(width, "key(" + Key(depth) + ", \"Lobby\") + 1", office), 6);
    std::string back = "key(" + Key(width) + ", \"Office\") * 2";
    EXPECT_EQ(Set(depth, back, lobby), 0);
    EXPECT_EQ(ErrorMessage(0), "The expression depends on its own value.");
    EXPECT_EQ(ErrorField(0, expriva::errorlist::Keyword), 0);
    EXPECT_EQ(ErrorField(0, expriva::errorlist::Element), static_cast<std::int32_t>(back.size()) - 1);
    EXPECT_EQ(Number(depth, lobby), 1.0f);
    EXPECT_EQ(Number(width, office), 2.0f);
    EXPECT_EQ(TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0), 0);
}

TEST_F(Expressions, ACopiedComponentKeepsItsOwnExpressions)
{
    LONG counter = 0;
    ASSERT_EQ(VYNCREATEPARAMETER("RATE", 1, "3", &counter), 1);
    std::string text = "param(\"RATE\") + key(" + Key(height) + ")";
    EXPECT_EQ(Set(width, text, office), 6);
    LONG copy = VYNCREATEOBJECT(space, 0, "Copy");
    EXPECT_EQ(TESSAROCOPYCOMPONENT(space, office, copy), 0);
    EXPECT_EQ(TextOf(width, copy), text);
    EXPECT_EQ(Number(width, copy), 13.0f);
    EXPECT_EQ(Set(width, "1", copy), 6);
    EXPECT_EQ(TextOf(width, office), text) << "the copy's expression is its own";
    EXPECT_EQ(SetNumber(height, 20.0f, copy), 5);
    EXPECT_EQ(Number(width, office), 13.0f) << "the office reads its own height";
    EXPECT_EQ(SetNumber(height, 30.0f, office), 5);
    EXPECT_EQ(Number(width, office), 33.0f);
}

TEST_F(Expressions, ADefaultExpressionGivesEachComponentItsOwnValue)
{
    ASSERT_EQ(SetNumber(height, 4.0f, lobby), 5);
    std::string text = "key(" + Key(height) + ") * 10";
    EXPECT_EQ(Set(width, text, office, 8), 8);
    EXPECT_EQ(GETVYNDATATYPE(space, width, 0, office, 0), 8);
    EXPECT_EQ(Number(width, office), 100.0f);
    EXPECT_EQ(Number(width, lobby), 40.0f);
    EXPECT_EQ(TextOf(width, lobby), text) << "status -1 finds the default expression";
    EXPECT_EQ(TextOf(width, lobby, 8), text);
    EXPECT_EQ(SetNumber(height, 5.0f, lobby), 5);
    EXPECT_EQ(Number(width, lobby), 50.0f);
    EXPECT_EQ(Number(width, office), 100.0f);

    // The command's own default expression, where no user default stands.
    EXPECT_EQ(Set(depth, "{ 2 + 3 }", office, 2), 2);
    EXPECT_EQ(GETVYNDATATYPE(space, depth, 0, lobby, 0), 2);
    EXPECT_EQ(Number(depth, lobby), 5.0f);
    EXPECT_EQ(TextOf(depth, lobby), "{ 2 + 3 }");
}

TEST_F(Expressions, EvaluatingAComponentOrEveryComponentReadsTheCurrentValues)
{
    EXPECT_EQ(Set(width, "key(" + Key(height) + ")", office), 6);
    Enter(space, height, office, std::bit_cast<std::int32_t>(30.0f));
    EXPECT_EQ(TESSAROEVALUATEENTIRECOMMAND(space, lobby, 1, 0, 1), 0);
    EXPECT_EQ(Number(width, office), 10.0f) << "another component's expressions are not evaluated";
    EXPECT_EQ(TESSAROEVALUATEENTIRECOMMAND(space, office, 1, 0, 1), 0);
    EXPECT_EQ(Number(width, office), 30.0f);
    Enter(space, height, office, std::bit_cast<std::int32_t>(40.0f));
    EXPECT_EQ(TESSAROEVALALLCOMPONENTS(0), 0);
    EXPECT_EQ(Number(width, office), 40.0f);
    // A value an expression reads made undefined: the evaluation reports it.
    Enter(space, height, office, std::bit_cast<std::int32_t>(-99999.0f));
    EXPECT_EQ(TESSAROEVALUATEENTIRECOMMAND(space, office, 1, 0, 1), 1);
    EXPECT_EQ(ErrorField(0, expriva::errorlist::Reference), office);
    EXPECT_EQ(ErrorField(0, expriva::errorlist::Keyword), width);
    EXPECT_EQ(Number(width, office), 40.0f);
}
