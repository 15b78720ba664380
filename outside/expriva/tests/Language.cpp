// The expression language on its own: each construct evaluated against a
// small source of values, and malformed texts faulted at their positions.
#include "expression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

using namespace expriva::expr;

namespace {

// Values answers only the parameter WIDTH (4) and keyword 7, which is 2.5 with no component and 10
// for "WALL 1". Every other request fails with a reason, so tests can reach faults that only
// appear during evaluation, such as param("DEPTH") or key(8).
class Values : public Source {
public:
    bool Parameter(std::string_view name, double& value, std::string& why) override
    {
        if (name == "WIDTH") {
            value = 4;
            return true;
        }
        why = "No parameter " + std::string(name) + ".";
        return false;
    }
    bool Keyword(std::string_view component, std::int32_t keyword, double& value, std::string& why) override
    {
        if (keyword == 7 && (component.empty() || component == "WALL 1")) {
            value = component.empty() ? 2.5 : 10;
            return true;
        }
        why = "No such value.";
        return false;
    }
};

// Value parses and then evaluates, recording each stage's fault as a nonfatal failure. gtest
// builds the streamed message only when the check fails, so fault-> is read only when a fault
// exists. The result starts as NaN, which makes the comparison fail if evaluation never sets it.
double Value(const std::string& text)
{
    Program program;
    auto fault = Parse(text, program);
    EXPECT_FALSE(fault) << text << ": " << fault->message;
    Values values;
    double result = NAN;
    auto error = Evaluate(program, values, result);
    EXPECT_FALSE(error) << text << ": " << error->message;
    return result;
}

// FaultOf returns the parse fault if there is one, otherwise the evaluation fault. If neither
// stage faults, it records a failure and returns a default Fault, whose positions the caller still
// compares.
Fault FaultOf(const std::string& text)
{
    Program program;
    if (auto fault = Parse(text, program))
        return *fault;
    Values values;
    double result = 0;
    if (auto fault = Evaluate(program, values, result))
        return *fault;
    ADD_FAILURE() << text << " gave no fault";
    return {};
}

} // namespace

TEST(Language, EachConstructEvaluatesAsDocumented)
{
    // Worked cases: "2 ^ 3 ^ 2" is 2^9 = 512, not 8^2 = 64. "-2 ^ 2" is -4, so ^ binds tighter
    // than unary minus. "IF 1 THEN 10 ELSE 20 + 1" is 10, so the else branch takes the rest of the
    // text and keywords ignore case. In "floor(2.7) + ceil(2.2) + round(2.5)", the sum 2 + 3 + 3 =
    // 8 shows that halves round up.
    const std::pair<const char*, double> cases[] = {
        {"42", 42},
        {"1.5e2", 150},
        {".5", 0.5},
        {"{ 2 + 3 }", 5},
        {"2 + 3 * 4", 14},
        {"(2 + 3) * 4", 20},
        {"7 / 2 - 1", 2.5},
        {"2 ^ 3 ^ 2", 512}, // right-associative
        {"-2 ^ 2", -4},
        {"- -3", 3},
        {"1 < 2", 1},
        {"2 <= 1", 0},
        {"3 > 2", 1},
        {"2 >= 2", 1},
        {"2 = 2", 1},
        {"2 == 3", 0},
        {"2 <> 3", 1},
        {"2 != 2", 0},
        {"1 and 0", 0},
        {"1 AND 2", 1},
        {"0 or 3", 1},
        {"0 || 0", 0},
        {"not 0", 1},
        {"!5", 0},
        {"1 < 2 and 2 < 3", 1},
        {"if 1 > 2 then 10 else 20", 20},
        {"IF 1 THEN 10 ELSE 20 + 1", 10},
        {"if 0 then 1 else if 1 then 2 else 3", 2},
        {"min(3, 1, 2)", 1},
        {"max(3, 1, 2)", 3},
        {"abs(-3)", 3},
        {"sqrt(16)", 4},
        {"exp(0)", 1},
        {"ln(1)", 0},
        {"log10(1000)", 3},
        {"sin(0) + cos(0) + tan(0)", 1},
        {"floor(2.7) + ceil(2.2) + round(2.5)", 8},
        {"param(\"WIDTH\") * 2", 8},
        {"key(7)", 2.5},
        {"key(7, \"WALL 1\") / key(7)", 4},
        {"0 and 1 / 0", 0}, // the right side of a decided 'and' is not evaluated
        {"if 1 then 1 else 1 / 0", 1},
        // decided and undecided sides of 'and', 'or' and 'if' among other values
        {"min(2 or 0, if 0 then 5 else 0 and 1, 3) + (0 or 0) * 4 + (1 and 7)", 1},
        {"max(if 1 > 0 then 1 or 1 / 0 else 9, 0 and 1 / 0, -1) - (if 0 then 1 else if 0 then 2 else 3)", -2},
    };
    for (auto [text, expected] : cases)
        EXPECT_DOUBLE_EQ(Value(text), expected) << text;
}

// A number is the double the C library's strtod reads from its digits,
// to the last bit, however it is written.
TEST(Language, NumbersAreReadAsStrtodReadsThem)
{
    // EXPECT_EQ compares the doubles exactly. "9007199254740993" is 2^53 + 1, which no double
    // holds, so both readers must round it the same way. "1e-310" and "4.9e-324" are subnormal.
    for (const char* text : {"0.1", "1.", "2.5e-3", "1E+2", "123456789.123456789", "9007199254740993", "7e22",
                             "0.30000000000000004", "1e-310", "4.9e-324", "1.7976931348623157e308"})
        EXPECT_EQ(Value(text), std::strtod(text, nullptr)) << text;
}

TEST(Language, MalformedTextsAreFaultedAtTheirCharacters)
{
    // first and last are the zero-based positions of the first and last character the fault
    // covers. For example, "foo(1)" covers only the unknown name (0 to 2), while "abs(1, 2)"
    // covers the whole call (0 to 8).
    struct Case {
        std::string text;
        std::int32_t first, last;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"2 +", 2, 2}, // ends where a value was expected: at the last character
        {"2 + * 3", 4, 4},
        {"(2 + 3", 5, 5},
        {"2 + 3)", 5, 5},
        {"2 $ 3", 2, 2},
        {"foo(1)", 0, 2},
        {"min()", 4, 4},
        {"abs(1, 2)", 0, 8},
        {"1 < 2 < 3", 6, 6},
        {"if 1 then 2", 10, 10},
        {"if 1 2 else 3", 5, 5},
        {"param(WIDTH)", 6, 10},
        {"param(\"WIDTH)", 6, 12},
        {"key(1.5)", 4, 6},
        {"key(7, 3)", 7, 7},
        {"{ 1 + 2", 0, 0},
        {"1 + 2 }", 6, 6},
        {"{ }", 0, 2},
        {"1e999", 0, 4},
        // faults found when evaluated
        {"1 + param(\"DEPTH\")", 4, 17},
        {"key(8)", 0, 5},
        {"2 / (1 - 1)", 4, 10},
        {"sqrt(-1)", 0, 7},
        {"ln(0)", 0, 4},
        {"10 ^ 400", 0, 7},
    };
    for (const Case& c : cases) {
        Fault fault = FaultOf(c.text);
        EXPECT_EQ(fault.first, c.first) << c.text << ": " << fault.message;
        EXPECT_EQ(fault.last, c.last) << c.text << ": " << fault.message;
        EXPECT_FALSE(fault.message.empty()) << c.text;
    }
}

TEST(Language, LongAndDeepTextsAreBounded)
{
    // With 5000 characters, the text is over the length limit, so only the fault's start is
    // bounded here, not pinned exactly.
    std::string deep(5000, '(');
    Fault fault = FaultOf(deep);
    EXPECT_LT(fault.first, 4096);
    // 4096 characters is one more than the 4095 the message names.
    EXPECT_EQ(FaultOf(std::string(4096, '1')).message, "The expression is longer than 4095 characters.");
    // At 2001 characters this stays within the length limit but exceeds the nesting limit.
    EXPECT_EQ(FaultOf(std::string(1000, '(') + "1" + std::string(1000, ')')).message,
              "The expression is nested too deeply.");
    std::string sum = "1";
    for (int i = 0; i < 1000; ++i)
        sum += "+1"; // long but flat
    // 1001 terms joined by + still evaluate, so the length of a flat chain does not count as
    // depth.
    EXPECT_DOUBLE_EQ(Value(sum), 1001);
    std::string nested = "1";
    for (int i = 0; i < 90; ++i)
        nested = "2 * (" + nested + ")"; // 91 values held at once
    EXPECT_DOUBLE_EQ(Value("1 + " + nested), 1 + std::pow(2.0, 90));
    std::string negations(300, '-');
    // Repeated unary minus counts toward depth: 300 signs are refused, even though 90 nested
    // products are accepted above.
    EXPECT_EQ(FaultOf(negations + "1").message, "The expression is nested too deeply.");
}
