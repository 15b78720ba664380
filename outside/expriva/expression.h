// The expression language (expression-language.txt): texts parsed to a
// flat tree of nodes that keep their character positions, and evaluated
// against a source of parameter and keyword values.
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
    Function
};

enum class Fn : std::uint8_t { Min, Max, Abs, Sqrt, Exp, Ln, Log10, Sin, Cos, Tan, Floor, Ceil, Round };

struct Node {
    Op op = Op::Number;
    Fn fn = Fn::Min;
    double number = 0;        // Number
    std::string name;         // Parameter: its name; Keyword: the component's name, empty for its own
    std::int32_t keyword = 0; // Keyword: global keyword index
    std::vector<std::int32_t> args;
    std::int32_t first = 0, last = 0;
};

struct Program {
    std::vector<Node> nodes;
    std::int32_t root = -1;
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
