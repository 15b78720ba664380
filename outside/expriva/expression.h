// The expression language (expression-language.txt): texts parsed and
// compiled to a flat program of steps that keep their character positions,
// and evaluated against a source of parameter and keyword values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace expriva::expr {

constexpr std::size_t MaxTextLength = 4095;
// Nesting deeper than this is refused when parsed, so evaluation recursion
// is bounded too.
constexpr int MaxDepth = 200;

// A fault in a text: its first and last characters, 0-based, inclusive.
struct Fault {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::string message;
};

enum class Op : std::uint8_t {
    Number,
    Parameter,
    Keyword,
    Negate,
    Not,
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Equal,
    NotEqual,
    And,
    Or,
    If,
    Function,
    // Compiled control flow: the value on top made 0 or 1; a jump; a jump
    // when the value on top (taken off) is false; And: 0 and a jump when the
    // value on top is false, else it is taken off; Or: 1 and a jump when it
    // is true, else it is taken off.
    Truth,
    Jump,
    JumpUnless,
    AndThen,
    OrElse
};

enum class Fn : std::uint8_t { Min, Max, Abs, Sqrt, Exp, Ln, Log10, Sin, Cos, Tan, Floor, Ceil, Round };

// One step of a compiled program. The steps of a program lie in one array
// in the order they run, each taking its operands from the top of a stack of
// values and leaving its result there; And, Or and If become jumps, so a
// side that is not needed is not evaluated.
struct Step {
    Op op = Op::Number;
    Fn fn = Fn::Min;
    // Function: the number of its arguments; Parameter and Keyword: the
    // length of the name.
    std::uint16_t count = 0;
    // Parameter and Keyword: where the name starts in the program's names;
    // jumps: the step to go on at; Divide: the divisor's place among the
    // places after the steps' own.
    std::int32_t operand = 0;
    // Number: the value; Keyword: the keyword index (a whole number).
    double number = 0;

    std::int32_t KeywordIndex() const { return static_cast<std::int32_t>(number); }
};

// The characters a step was compiled from, for its faults.
struct Place {
    std::int32_t first = 0, last = 0;
};

// A parsed expression compiled: a few arrays whatever its size. Parameter
// and Keyword steps come in the order their references stand in the text.
struct Program {
    std::vector<Step> steps;
    std::vector<Place> places; // one for each step, then the divisors'
    std::string names;         // Parameter: its name; Keyword: the component's name, empty for its own
    std::int32_t depth = 0;    // the most values on the stack at once

    std::string_view Name(const Step& step) const
    {
        return std::string_view(names).substr(static_cast<std::size_t>(step.operand), step.count);
    }
};

std::optional<Fault> Parse(std::string_view text, Program& program);

// Where values come from; a false answer gives a fault at the reference.
class Source {
public:
    virtual ~Source() = default;
    virtual bool Parameter(std::string_view name, double& value, std::string& why) = 0;
    virtual bool Keyword(std::string_view component, std::int32_t keyword, double& value,
                         std::string& why) = 0;
};

std::optional<Fault> Evaluate(const Program& program, Source& source, double& result);

} // namespace expriva::expr
