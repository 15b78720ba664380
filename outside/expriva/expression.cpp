/*
 * Parses a text of arithmetic, comparison and logic into a flat stack program, then evaluates that
 * program against a Source that supplies parameter and keyword values. Parse trims whitespace and
 * an optional pair of braces, then a recursive-descent Parser pulls tokens from Next and appends
 * nodes to a Tree, children before parents; any fault is thrown as a FaultSignal and returned by
 * Parse. The Compiler walks the tree from its root and emits Steps in postfix order, using jumps
 * for and, or and if. It also records each step's text span and the deepest stack reach. Evaluate
 * runs those steps with Run on a stack of that depth, returning a Fault that spans the text of the
 * failing step.
 */
#include "expression.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace expriva::expr {

namespace {

// End is the token the Parser sees once the range is used up.
enum class Tok { End, Number, Name, String, Symbol };

// One lexed token; the lookahead that every Parser rule inspects.
struct Token {
    Tok kind = Tok::End;
    std::string text; // a name in lower case, a string's content, or the symbol
    double number = 0;
    // Inclusive offsets into the whole text, not into the part between braces, so faults point
    // into what the user typed.
    std::int32_t first = 0, last = 0;
};

// The parse tree, children before their parents; compiled to a Program.
struct Node {
    // The default of Number lets Primary build a literal node without setting op.
    Op op = Op::Number;
    // Read only when op is Function.
    Fn fn = Fn::Min;
    double number = 0;        // Number
    std::string name;         // Parameter: its name; Keyword: the component's name, empty for its own
    std::int32_t keyword = 0; // Keyword: global keyword index
    // Indices into Tree::nodes; since children are added first, each is smaller than the node's
    // own index.
    std::vector<std::int32_t> args;
    // Inclusive span in the text, used for fault places.
    std::int32_t first = 0, last = 0;
};

struct Tree {
    std::vector<Node> nodes;
    // Stays -1 until Parse stores the parser's result.
    std::int32_t root = -1;
};

// Wraps a Fault so a failure at any recursion depth unwinds straight to the catch in Parse.
struct FaultSignal {
    Fault fault;
};

// An inverted span is clamped to its first character, so a Fault never has last before first.
[[noreturn]] void Fail(std::int32_t first, std::int32_t last, std::string message)
{
    throw FaultSignal{{first, last < first ? first : last, std::move(message)}};
}

struct FunctionName {
    const char* name;
    Fn fn;
    int minArgs, maxArgs;
};
// minArgs and maxArgs are checked in Function; only min and max take more than one argument, up to
// 64.
constexpr FunctionName Functions[] = {
    {"min", Fn::Min, 1, 64},    {"max", Fn::Max, 1, 64}, {"abs", Fn::Abs, 1, 1},     {"sqrt", Fn::Sqrt, 1, 1},
    {"exp", Fn::Exp, 1, 1},     {"ln", Fn::Ln, 1, 1},    {"log10", Fn::Log10, 1, 1}, {"sin", Fn::Sin, 1, 1},
    {"cos", Fn::Cos, 1, 1},     {"tan", Fn::Tan, 1, 1},  {"floor", Fn::Floor, 1, 1}, {"ceil", Fn::Ceil, 1, 1},
    {"round", Fn::Round, 1, 1},
};

// Recursive descent over one range of the text; precedence from loosest: if, or, and, a single
// comparison, sum, term, then unary and power, then primary. m_tok always holds the unconsumed
// lookahead.
class Parser {
public:
    Parser(std::string_view text, std::size_t begin, std::size_t end, Tree& tree)
        : m_text(text), m_pos(begin), m_end(end), m_tree(tree)
    {
        // Primes the lookahead so the first rule can inspect m_tok.
        Next();
    }

    // The expression must use the whole range: for "1 2" the parser reads 1, then fails on the
    // leftover number 2.
    std::int32_t Whole()
    {
        std::int32_t root = Expression();
        if (m_tok.kind != Tok::End)
            Fail(m_tok.first, m_tok.last, "Unexpected '" + Shown() + "' after the end of the expression.");
        return root;
    }

private:
    std::string Shown() const
    {
        // The text of the current token, both ends included.
        return std::string(m_text.substr(m_tok.first, m_tok.last - m_tok.first + 1));
    }

    // Skips whitespace and reads one token starting at m_pos, never looking at or beyond m_end.
    void Next()
    {
        while (m_pos < m_end && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        m_tok = Token{};
        m_tok.first = m_tok.last = static_cast<std::int32_t>(m_pos);
        if (m_pos >= m_end) {
            // The End token sits on the range's last character, so "ends where" faults point at
            // real text: with m_end 5 it is at 4.
            m_tok.first = m_tok.last = static_cast<std::int32_t>(m_end > 0 ? m_end - 1 : 0);
            return;
        }
        char ch = m_text[m_pos];
        // Returns '\0' outside the range, which stops every digit and name scan at m_end.
        auto at = [&](std::size_t i) { return i < m_end ? m_text[i] : '\0'; };
        // A number starts with a digit, or with a dot followed by a digit, so ".5" is a number
        // while a lone "." falls through and is refused.
        if (std::isdigit(static_cast<unsigned char>(ch)) ||
            (ch == '.' && std::isdigit(static_cast<unsigned char>(at(m_pos + 1))))) {
            std::size_t i = m_pos;
            while (std::isdigit(static_cast<unsigned char>(at(i))))
                ++i;
            if (at(i) == '.')
                for (++i; std::isdigit(static_cast<unsigned char>(at(i)));)
                    ++i;
            // The exponent is taken only when digits follow: "2e" lexes as 2 followed by the name
            // "e", and Whole then faults on the 'e'.
            if ((at(i) == 'e' || at(i) == 'E')) {
                std::size_t j = i + 1;
                if (at(j) == '+' || at(j) == '-')
                    ++j;
                if (std::isdigit(static_cast<unsigned char>(at(j)))) {
                    while (std::isdigit(static_cast<unsigned char>(at(j))))
                        ++j;
                    i = j;
                }
            }
            m_tok.kind = Tok::Number;
            // from_chars reads the digits in place to the double strtod
            // gives; what it leaves a part of, or finds out of its range,
            // strtod reads as it always did.
            const char* first = m_text.data() + m_pos;
            const char* last = m_text.data() + i;
            if (auto [end, error] = std::from_chars(first, last, m_tok.number);
                error != std::errc{} || end != last) {
                // strtod needs a terminated string, so the digits are copied out of the view.
                std::string digits(first, last);
                m_tok.number = std::strtod(digits.c_str(), nullptr);
            }
            m_tok.last = static_cast<std::int32_t>(i - 1);
            // A literal such as 1e999 becomes infinity and is refused here instead of reaching the
            // program.
            if (!std::isfinite(m_tok.number))
                Fail(m_tok.first, m_tok.last, "The number is too large.");
            m_pos = i;
            return;
        }
        // Names are lower-cased, so "IF", "Sqrt" and "PARAM" match the keywords and table entries.
        if (std::isalpha(static_cast<unsigned char>(ch)) || ch == '_') {
            std::size_t i = m_pos;
            while (std::isalnum(static_cast<unsigned char>(at(i))) || at(i) == '_')
                ++i;
            m_tok.kind = Tok::Name;
            for (std::size_t j = m_pos; j < i; ++j)
                m_tok.text += static_cast<char>(std::tolower(static_cast<unsigned char>(m_text[j])));
            m_tok.last = static_cast<std::int32_t>(i - 1);
            m_pos = i;
            return;
        }
        // A quoted string has no escapes and runs to the next quote inside the range; the token's
        // text excludes both quotes.
        if (ch == '"') {
            std::size_t i = m_pos + 1;
            while (i < m_end && m_text[i] != '"')
                ++i;
            if (i >= m_end)
                Fail(m_tok.first, static_cast<std::int32_t>(m_end - 1), "The quoted name is not closed.");
            m_tok.kind = Tok::String;
            m_tok.text = std::string(m_text.substr(m_pos + 1, i - m_pos - 1));
            m_tok.last = static_cast<std::int32_t>(i);
            m_pos = i + 1;
            return;
        }
        static constexpr std::string_view Pairs[] = {"<=", ">=", "==", "!=", "<>", "&&", "||"};
        // Only these begin a pair: the others are not compared with each.
        const bool mayPair = std::string_view("<>=!&|").find(ch) != std::string_view::npos;
        for (std::string_view pair : Pairs)
            if (mayPair && m_text.substr(m_pos, 2) == pair && m_pos + 1 < m_end) {
                m_tok.kind = Tok::Symbol;
                m_tok.text = std::string(pair == "<>" ? "!=" : pair);
                m_tok.last = m_tok.first + 1;
                m_pos += 2;
                return;
            }
        if (std::string_view("+-*/^()<>=,!").find(ch) != std::string_view::npos) {
            m_tok.kind = Tok::Symbol;
            // A single '=' is read as "==", so "a = b" is a comparison; a lone '!' is handled as
            // Not by Unary.
            m_tok.text = ch == '=' ? "==" : std::string(1, ch);
            ++m_pos;
            return;
        }
        // Any other character, such as '%' or a stray brace, is a fault at that one character.
        Fail(m_tok.first, m_tok.first, std::string("The character '") + ch + "' is not allowed here.");
    }

    bool IsSymbol(std::string_view s) const { return m_tok.kind == Tok::Symbol && m_tok.text == s; }
    bool IsWord(std::string_view s) const { return m_tok.kind == Tok::Name && m_tok.text == s; }

    // Consumes the symbol s or fails, with a separate message when the text has run out.
    void Expect(std::string_view s, const char* what)
    {
        if (!IsSymbol(s)) {
            if (m_tok.kind == Tok::End)
                Fail(m_tok.first, m_tok.last,
                     std::string("The expression ends where ") + what + " was expected.");
            Fail(m_tok.first, m_tok.last, std::string(what) + " was expected, not '" + Shown() + "'.");
        }
        Next();
    }

    // Returns the new node's index, which parents store in args.
    std::int32_t Add(Node node)
    {
        m_tree.nodes.push_back(std::move(node));
        return static_cast<std::int32_t>(m_tree.nodes.size() - 1);
    }
    // The node spans from its left operand's first character to its right operand's last.
    std::int32_t Binary(Op op, std::int32_t a, std::int32_t b)
    {
        Node n;
        n.op = op;
        n.args = {a, b};
        n.first = m_tree.nodes[a].first;
        n.last = m_tree.nodes[b].last;
        return Add(std::move(n));
    }

    // Counts recursion depth for the guard's lifetime; Expression and Unary each take one, so deep
    // parentheses and long runs of signs both reach MaxDepth. The destructor also runs when a
    // fault unwinds.
    struct Deeper {
        explicit Deeper(Parser& p) : m_parser(p)
        {
            if (++m_parser.m_depth > MaxDepth)
                Fail(m_parser.m_tok.first, m_parser.m_tok.last, "The expression is nested too deeply.");
        }
        ~Deeper() { --m_parser.m_depth; }
        Parser& m_parser;
    };

    // 'if' needs both 'then' and 'else', and each part is a full Expression, so in "if a then b
    // else c + 1" the else branch is "c + 1".
    std::int32_t Expression()
    {
        Deeper guard(*this);
        if (IsWord("if")) {
            std::int32_t first = m_tok.first;
            Next();
            std::int32_t c = Expression();
            if (!IsWord("then"))
                Fail(m_tok.first, m_tok.last, "'then' was expected.");
            Next();
            std::int32_t a = Expression();
            if (!IsWord("else"))
                Fail(m_tok.first, m_tok.last, "'else' was expected.");
            Next();
            std::int32_t b = Expression();
            Node n;
            n.op = Op::If;
            n.args = {c, a, b};
            n.first = first;
            n.last = m_tree.nodes[b].last;
            return Add(std::move(n));
        }
        return Or();
    }
    // Left-associative: each further operand wraps the tree built so far.
    std::int32_t Or()
    {
        std::int32_t a = And();
        while (IsWord("or") || IsSymbol("||")) {
            Next();
            a = Binary(Op::Or, a, And());
        }
        return a;
    }
    std::int32_t And()
    {
        std::int32_t a = Comparison();
        while (IsWord("and") || IsSymbol("&&")) {
            Next();
            a = Binary(Op::And, a, Comparison());
        }
        return a;
    }
    // At most one relation is allowed: "a < b < c" builds a < b, then faults on the second '<'.
    std::int32_t Comparison()
    {
        std::int32_t a = Sum();
        static constexpr std::pair<std::string_view, Op> Relations[] = {
            {"<", Op::Less},          {"<=", Op::LessEqual}, {">", Op::Greater},
            {">=", Op::GreaterEqual}, {"==", Op::Equal},     {"!=", Op::NotEqual}};
        for (auto [symbol, op] : Relations)
            if (IsSymbol(symbol)) {
                Next();
                a = Binary(op, a, Sum());
                for (auto [again, unused] : Relations)
                    if (IsSymbol(again))
                        Fail(m_tok.first, m_tok.last, "Comparisons cannot be chained; use 'and'.");
                return a;
            }
        return a;
    }
    // Left-associative, so "8 - 3 - 2" is (8 - 3) - 2, which is 3.
    std::int32_t Sum()
    {
        std::int32_t a = Term();
        while (IsSymbol("+") || IsSymbol("-")) {
            Op op = IsSymbol("+") ? Op::Add : Op::Subtract;
            Next();
            a = Binary(op, a, Term());
        }
        return a;
    }
    std::int32_t Term()
    {
        std::int32_t a = Unary();
        while (IsSymbol("*") || IsSymbol("/")) {
            Op op = IsSymbol("*") ? Op::Multiply : Op::Divide;
            Next();
            a = Binary(op, a, Unary());
        }
        return a;
    }
    // Signs bind looser than '^': "-2^2" reads '-', then Unary parses 2 ^ 2, so the result is
    // Negate(4), which is -4.
    std::int32_t Unary()
    {
        Deeper guard(*this);
        if (IsSymbol("-") || IsSymbol("+") || IsSymbol("!") || IsWord("not")) {
            std::int32_t first = m_tok.first;
            bool plus = IsSymbol("+");
            // Both '!' and 'not' become Not.
            Op op = IsSymbol("-") ? Op::Negate : Op::Not;
            Next();
            std::int32_t a = Unary();
            // Unary plus adds no node and returns its operand unchanged.
            if (plus)
                return a;
            Node n;
            n.op = op;
            n.args = {a};
            n.first = first;
            n.last = m_tree.nodes[a].last;
            return Add(std::move(n));
        }
        std::int32_t a = Primary();
        if (IsSymbol("^")) {
            Next();
            // The exponent is a Unary, so "2^-1" parses and "2^3^2" is 2^9, which is 512.
            a = Binary(Op::Power, a, Unary()); // right-associative
        }
        return a;
    }
    std::int32_t Primary()
    {
        // Copied because Next overwrites m_tok.
        Token t = m_tok;
        if (t.kind == Tok::Number) {
            Next();
            Node n;
            n.number = t.number;
            n.first = t.first;
            n.last = t.last;
            return Add(std::move(n));
        }
        if (IsSymbol("(")) {
            Next();
            std::int32_t a = Expression();
            std::int32_t close = m_tok.last;
            Expect(")", "')'");
            // A fault in the group is shown with its parentheses.
            m_tree.nodes[static_cast<std::size_t>(a)].first = t.first;
            m_tree.nodes[static_cast<std::size_t>(a)].last = close;
            return a;
        }
        if (t.kind == Tok::Name) {
            Next();
            // param and key are checked before the function table; every other name fails here,
            // including misplaced words such as 'then'.
            if (t.text == "param" || t.text == "key")
                return Reference(t);
            for (const FunctionName& f : Functions)
                if (t.text == f.name)
                    return Function(t, f);
            Fail(t.first, t.last,
                 "Unknown name '" + std::string(m_text.substr(t.first, t.last - t.first + 1)) + "'.");
        }
        if (t.kind == Tok::End)
            Fail(t.first, t.last, "The expression ends where a value was expected.");
        Fail(t.first, t.last, "A value was expected, not '" + Shown() + "'.");
    }
    // One argument is parsed before any comma, so "min()" faults at ')' as a missing value.
    std::int32_t Function(const Token& t, const FunctionName& f)
    {
        Expect("(", "'('");
        Node n;
        n.op = Op::Function;
        n.fn = f.fn;
        n.first = t.first;
        n.args.push_back(Expression());
        while (IsSymbol(",")) {
            Next();
            n.args.push_back(Expression());
        }
        n.last = m_tok.last;
        // The count is checked before ')' is consumed, so the span ends at the current token:
        // "abs(1, 2)" has 2 arguments, more than abs's maximum of 1.
        if (static_cast<int>(n.args.size()) < f.minArgs || static_cast<int>(n.args.size()) > f.maxArgs)
            Fail(t.first, m_tok.last, std::string("Wrong number of arguments to ") + f.name + ".");
        Expect(")", "')'");
        return Add(std::move(n));
    }
    // param("name"), key(k) and key(k, "component").
    std::int32_t Reference(const Token& t)
    {
        Expect("(", "'('");
        Node n;
        n.first = t.first;
        if (t.text == "param") {
            n.op = Op::Parameter;
            if (m_tok.kind != Tok::String || m_tok.text.empty() || m_tok.text.size() > 32)
                Fail(m_tok.first, m_tok.last, "A parameter's name in quotes was expected.");
            n.name = m_tok.text;
            Next();
        } else {
            n.op = Op::Keyword;
            // key(2.5), key(0) and key("a") all fail here.
            if (m_tok.kind != Tok::Number || m_tok.number != std::floor(m_tok.number) || m_tok.number < 1 ||
                m_tok.number > 1e9)
                Fail(m_tok.first, m_tok.last, "A keyword index was expected.");
            // The bound of 1e9 keeps the value inside std::int32_t.
            n.keyword = static_cast<std::int32_t>(m_tok.number);
            Next();
            if (IsSymbol(",")) {
                Next();
                if (m_tok.kind != Tok::String || m_tok.text.empty() || m_tok.text.size() > 32)
                    Fail(m_tok.first, m_tok.last, "A component's name in quotes was expected.");
                n.name = m_tok.text;
                Next();
            }
        }
        n.last = m_tok.last;
        Expect(")", "')'");
        return Add(std::move(n));
    }

    std::string_view m_text;
    // The next unread offset in m_text.
    std::size_t m_pos;
    // Exclusive end of the range being parsed.
    std::size_t m_end;
    Tree& m_tree;
    Token m_tok;
    // Current depth counted by Deeper guards.
    int m_depth = 0;
};

// Any nonzero value is true, NaN included, since NaN != 0 holds.
bool Truth(double v)
{
    return v != 0;
}

// Lays the tree out as steps, each operand's steps before the step that
// takes it, and counts the values held at once.
class Compiler {
public:
    // Fills program from tree; Whole must be called once, on a freshly reset Program.
    Compiler(const Tree& tree, Program& program) : m_tree(tree), m_program(program) {}

    void Whole()
    {
        // Each node makes one step, And, Or and If two; Divide a place more.
        // Arrays of their exact size keep programs small and close together.
        std::size_t steps = 0, divisors = 0;
        for (const Node& node : m_tree.nodes) {
            steps += node.op == Op::And || node.op == Op::Or || node.op == Op::If ? 2 : 1;
            divisors += node.op == Op::Divide ? 1 : 0;
        }
        m_program.steps.reserve(steps);
        m_program.places.reserve(steps + divisors);
        Emit(m_tree.root);
        // Divisor spans go after all step places, so a Divide step with operand k has its
        // divisor's span at places[steps.size() + k], which is where Run looks.
        for (const Place& divisor : m_divisors)
            m_program.places.push_back(divisor);
    }

private:
    // pushed is the step's net change to the stack height; the running height's maximum becomes
    // program.depth. Each step's span goes into places at the step's own index.
    std::size_t Add(const Node& node, Op op, int pushed)
    {
        Step step;
        step.op = op;
        m_program.steps.push_back(step);
        m_program.places.push_back(Place{node.first, node.last});
        m_depth += pushed;
        m_program.depth = std::max(m_program.depth, m_depth);
        return m_program.steps.size() - 1;
    }
    Step& At(std::size_t i) { return m_program.steps[i]; }
    // A jump's target: the step to come next.
    void LandHere(std::size_t jump) { At(jump).operand = static_cast<std::int32_t>(m_program.steps.size()); }
    // Names are concatenated into program.names; the step keeps the offset in operand and the
    // length in count. An empty component name gives a count of 0.
    void Named(std::size_t i, const std::string& name)
    {
        At(i).operand = static_cast<std::int32_t>(m_program.names.size());
        At(i).count = static_cast<std::uint16_t>(name.size());
        m_program.names += name;
    }

    // Emits postfix code: operands first, then the step that consumes them.
    void Emit(std::int32_t index)
    {
        const Node& n = m_tree.nodes[static_cast<std::size_t>(index)];
        auto arg = [&](std::size_t k) { Emit(n.args[k]); };
        switch (n.op) {
        case Op::Number:
            At(Add(n, Op::Number, 1)).number = n.number;
            return;
        case Op::Parameter:
            Named(Add(n, Op::Parameter, 1), n.name);
            return;
        case Op::Keyword: {
            std::size_t i = Add(n, Op::Keyword, 1);
            Named(i, n.name);
            // A keyword step keeps its index in number, beside its component's name.
            At(i).number = n.keyword;
            return;
        }
        case Op::Negate:
        case Op::Not:
            arg(0);
            Add(n, n.op, 0);
            return;
        case Op::And:
        case Op::Or: {
            // Layout: left, AndThen or OrElse jumping past the end, right, Truth. For "0 and x",
            // AndThen sees false, leaves 0 and jumps, so x is never looked up and cannot fault.
            arg(0);
            std::size_t jump = Add(n, n.op == Op::And ? Op::AndThen : Op::OrElse, -1);
            arg(1);
            Add(n, Op::Truth, 0);
            LandHere(jump);
            return;
        }
        case Op::If: {
            arg(0);
            // Layout: condition, JumpUnless to the else branch, then branch, Jump past the end,
            // else branch. The -1 on each jump keeps the two branches from both counting toward
            // the stack height.
            std::size_t unless = Add(n, Op::JumpUnless, -1);
            arg(1);
            std::size_t past = Add(n, Op::Jump, -1); // the other branch starts with nothing of this one
            LandHere(unless);
            arg(2);
            LandHere(past);
            return;
        }
        case Op::Function: {
            for (std::size_t k = 0; k < n.args.size(); ++k)
                arg(k);
            // Pops every argument and pushes one result: max(a, b, c) has a net change of -2.
            std::size_t i = Add(n, Op::Function, 1 - static_cast<int>(n.args.size()));
            At(i).fn = n.fn;
            At(i).count = static_cast<std::uint16_t>(n.args.size());
            return;
        }
        // The divisor's own span is kept so that division by zero points at the divisor rather
        // than at the whole quotient.
        case Op::Divide: {
            arg(0);
            arg(1);
            std::size_t i = Add(n, Op::Divide, -1);
            const Node& divisor = m_tree.nodes[static_cast<std::size_t>(n.args[1])];
            At(i).operand = static_cast<std::int32_t>(m_divisors.size());
            m_divisors.push_back(Place{divisor.first, divisor.last});
            return;
        }
        // Comparisons and the remaining arithmetic: two operands popped, one result pushed.
        default: // the other operators of two operands
            arg(0);
            arg(1);
            Add(n, n.op, -1);
            return;
        }
    }

    const Tree& m_tree;
    Program& m_program;
    std::vector<Place> m_divisors;
    // Stack height at the current point of emission.
    int m_depth = 0;
};

// Clamps an inverted span just as Fail does.
Fault FaultAt(const Place& place, std::string message)
{
    return Fault{place.first, place.last < place.first ? place.first : place.last, std::move(message)};
}

// args[0] always exists, since every function takes at least one argument. std::fmin and std::fmax
// skip a NaN argument in favour of the other, and std::round rounds halves away from zero, so
// round(-2.5) is -3.
double Call(Fn fn, const double* args, int count)
{
    double a = args[0];
    switch (fn) {
    case Fn::Min:
        for (int k = 1; k < count; ++k)
            a = std::fmin(a, args[k]);
        return a;
    case Fn::Max:
        for (int k = 1; k < count; ++k)
            a = std::fmax(a, args[k]);
        return a;
    case Fn::Abs:
        return std::fabs(a);
    case Fn::Sqrt:
        return std::sqrt(a);
    case Fn::Exp:
        return std::exp(a);
    case Fn::Ln:
        return std::log(a);
    case Fn::Log10:
        return std::log10(a);
    case Fn::Sin:
        return std::sin(a);
    case Fn::Cos:
        return std::cos(a);
    case Fn::Tan:
        return std::tan(a);
    case Fn::Floor:
        return std::floor(a);
    case Fn::Ceil:
        return std::ceil(a);
    case Fn::Round:
        return std::round(a);
    }
    return a;
}

// Why a function refuses its argument, or null.
const char* Refusal(Fn fn, double a)
{
    if (fn == Fn::Sqrt && a < 0)
        return "The square root of a negative number.";
    if ((fn == Fn::Ln || fn == Fn::Log10) && a <= 0)
        return "The logarithm of a number that is not positive.";
    return nullptr;
}

// Whether a comparison step holds for a and b.
bool Holds(Op op, double a, double b)
{
    switch (op) {
    case Op::Less:
        return a < b;
    case Op::LessEqual:
        return a <= b;
    case Op::Greater:
        return a > b;
    case Op::GreaterEqual:
        return a >= b;
    case Op::Equal:
        return a == b;
    default:
        return a != b;
    }
}

// What an arithmetic step makes of a and b (a division's divisor is not 0).
double Arithmetic(Op op, double a, double b)
{
    switch (op) {
    case Op::Add:
        return a + b;
    case Op::Subtract:
        return a - b;
    case Op::Multiply:
        return a * b;
    case Op::Divide:
        return a / b;
    default:
        return std::pow(a, b);
    }
}

// Runs the steps on a stack with room for the program's depth.
std::optional<Fault> Run(const Program& program, Source& source, double* stack, double& result)
{
    const Step* steps = program.steps.data();
    const std::size_t count = program.steps.size();
    std::size_t top = 0; // the number of values on the stack
    // A step's span sits in places at the step's own index.
    auto fault = [&](std::size_t at, std::string message) {
        return FaultAt(program.places[at], std::move(message));
    };
    for (std::size_t at = 0; at < count; ++at) {
        const Step& s = steps[at];
        switch (s.op) {
        case Op::Number:
            stack[top++] = s.number;
            break;
        case Op::Parameter:
        case Op::Keyword: {
            double v = 0;
            std::string why;
            // When the source cannot supply the value, its reason becomes the fault, placed on the
            // reference's span.
            bool found = s.op == Op::Parameter ? source.Parameter(program.Name(s), v, why)
                                               : source.Keyword(program.Name(s), s.KeywordIndex(), v, why);
            if (!found)
                return fault(at, why);
            stack[top++] = v;
            break;
        }
        case Op::Negate:
            stack[top - 1] = -stack[top - 1];
            break;
        case Op::Not:
            stack[top - 1] = Truth(stack[top - 1]) ? 0 : 1;
            break;
        case Op::Truth:
            stack[top - 1] = Truth(stack[top - 1]) ? 1 : 0;
            break;
        case Op::Less:
        case Op::LessEqual:
        case Op::Greater:
        case Op::GreaterEqual:
        case Op::Equal:
        case Op::NotEqual: {
            bool holds = Holds(s.op, stack[top - 2], stack[top - 1]);
            // Drops the right operand, then overwrites the left one with 1 or 0.
            stack[--top - 1] = holds ? 1 : 0;
            break;
        }
        case Op::Add:
        case Op::Subtract:
        case Op::Multiply:
        case Op::Divide:
        case Op::Power: {
            double a = stack[top - 2], b = stack[top - 1];
            // Checked before dividing; the fault uses the divisor's span, so in "1/(2-2)" it
            // covers "(2-2)" with its parentheses, as widened by Primary.
            if (s.op == Op::Divide && b == 0)
                return FaultAt(program.places[count + static_cast<std::size_t>(s.operand)],
                               "Division by zero.");
            double v = Arithmetic(s.op, a, b);
            if (!std::isfinite(v))
                return fault(at, "The result is not a finite number.");
            stack[--top - 1] = v;
            break;
        }
        case Op::Function: {
            // After dropping the arguments, stack[top] is the first one, which the result then
            // overwrites.
            top -= s.count;
            if (const char* why = Refusal(s.fn, stack[top]))
                return fault(at, why);
            double v = Call(s.fn, stack + top, s.count);
            if (!std::isfinite(v))
                return fault(at, "The result is not a finite number.");
            stack[top++] = v;
            break;
        }
        case Op::Jump:
            // Subtracts one because the loop's ++at follows; a target equal to the step count ends
            // the loop.
            at = static_cast<std::size_t>(s.operand) - 1;
            break;
        case Op::JumpUnless:
            // Pops the condition and skips to the else branch when it is false.
            if (!Truth(stack[--top]))
                at = static_cast<std::size_t>(s.operand) - 1;
            break;
        case Op::AndThen:
        case Op::OrElse:
            // AndThen stops on false and OrElse on true, leaving 0 or 1 as the result, so "2 or x"
            // gives 1. Otherwise the left value is popped and the right side's value, normalised
            // by Truth, takes its place.
            if (Truth(stack[top - 1]) == (s.op == Op::OrElse)) {
                stack[top - 1] = s.op == Op::OrElse ? 1 : 0;
                at = static_cast<std::size_t>(s.operand) - 1;
            } else {
                --top;
            }
            break;
        case Op::And:
        case Op::Or:
        // Compiler never emits these as steps.
        case Op::If: // compiled to jumps
            break;
        }
    }
    result = stack[0];
    return std::nullopt;
}

} // namespace

std::optional<Fault> Parse(std::string_view text, Program& program)
{
    // The program is reset first, so after any fault it has no steps and Evaluate refuses it.
    program = Program{};
    // The span runs from the first character past the limit to the end of the text.
    if (text.size() > MaxTextLength)
        return Fault{static_cast<std::int32_t>(MaxTextLength), static_cast<std::int32_t>(text.size() - 1),
                     "The expression is longer than 4095 characters."};
    // A text between braces is the expression inside them.
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    std::size_t end = text.find_last_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return Fault{0, 0, "The expression is empty."};
    // end becomes exclusive.
    ++end;
    // Braces are taken only as a pair around the trimmed text: "{1+2}" parses "1+2", while "{1+2"
    // and "1+2}" fault at the unmatched brace.
    if (text[begin] == '{') {
        if (text[end - 1] != '}')
            return Fault{static_cast<std::int32_t>(begin), static_cast<std::int32_t>(begin),
                         "The opening brace is not closed."};
        ++begin;
        --end;
    } else if (text[end - 1] == '}') {
        return Fault{static_cast<std::int32_t>(end - 1), static_cast<std::int32_t>(end - 1),
                     "A closing brace without an opening one."};
    }
    // For "{ }", begin is 1 and end is 2 after stripping, so the fault spans 0 to 2, braces
    // included.
    if (text.substr(begin, end - begin).find_first_not_of(" \t\r\n") == std::string_view::npos)
        return Fault{static_cast<std::int32_t>(begin > 0 ? begin - 1 : 0), static_cast<std::int32_t>(end),
                     "The expression is empty."};
    Tree tree;
    // Only the Parser throws; compiling a finished tree does not fail.
    try {
        Parser parser(text, begin, end, tree);
        tree.root = parser.Whole();
    } catch (const FaultSignal& signal) {
        return signal.fault;
    }
    Compiler(tree, program).Whole();
    return std::nullopt;
}

// Uses a local array when the program's depth fits in 64 values, and a vector of exactly that
// depth otherwise.
std::optional<Fault> Evaluate(const Program& program, Source& source, double& result)
{
    if (program.steps.empty())
        return Fault{0, 0, "The expression is empty."};
    constexpr std::int32_t Room = 64;
    if (program.depth <= Room) {
        double stack[Room];
        return Run(program, source, stack, result);
    }
    std::vector<double> stack(static_cast<std::size_t>(program.depth));
    return Run(program, source, stack.data(), result);
}

} // namespace expriva::expr
