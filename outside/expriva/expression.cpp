#include "expression.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace expriva::expr {

namespace {

enum class Tok { End, Number, Name, String, Symbol };

struct Token {
    Tok kind = Tok::End;
    std::string text; // a name in lower case, a string's content, or the symbol
    double number = 0;
    std::int32_t first = 0, last = 0;
};

struct FaultSignal {
    Fault fault;
};

[[noreturn]] void Fail(std::int32_t first, std::int32_t last, std::string message)
{
    throw FaultSignal{{first, last < first ? first : last, std::move(message)}};
}

struct FunctionName {
    const char* name;
    Fn fn;
    int minArgs, maxArgs;
};
constexpr FunctionName Functions[] = {
    {"min", Fn::Min, 1, 64},    {"max", Fn::Max, 1, 64}, {"abs", Fn::Abs, 1, 1},     {"sqrt", Fn::Sqrt, 1, 1},
    {"exp", Fn::Exp, 1, 1},     {"ln", Fn::Ln, 1, 1},    {"log10", Fn::Log10, 1, 1}, {"sin", Fn::Sin, 1, 1},
    {"cos", Fn::Cos, 1, 1},     {"tan", Fn::Tan, 1, 1},  {"floor", Fn::Floor, 1, 1}, {"ceil", Fn::Ceil, 1, 1},
    {"round", Fn::Round, 1, 1},
};

class Parser {
public:
    Parser(std::string_view text, std::size_t begin, std::size_t end, Program& program)
        : m_text(text), m_pos(begin), m_end(end), m_program(program)
    {
        Next();
    }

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
        return std::string(m_text.substr(m_tok.first, m_tok.last - m_tok.first + 1));
    }

    void Next()
    {
        while (m_pos < m_end && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        m_tok = Token{};
        m_tok.first = m_tok.last = static_cast<std::int32_t>(m_pos);
        if (m_pos >= m_end) {
            m_tok.first = m_tok.last = static_cast<std::int32_t>(m_end > 0 ? m_end - 1 : 0);
            return;
        }
        char ch = m_text[m_pos];
        auto at = [&](std::size_t i) { return i < m_end ? m_text[i] : '\0'; };
        if (std::isdigit(static_cast<unsigned char>(ch)) ||
            (ch == '.' && std::isdigit(static_cast<unsigned char>(at(m_pos + 1))))) {
            std::size_t i = m_pos;
            while (std::isdigit(static_cast<unsigned char>(at(i))))
                ++i;
            if (at(i) == '.')
                for (++i; std::isdigit(static_cast<unsigned char>(at(i)));)
                    ++i;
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
            std::string digits(m_text.substr(m_pos, i - m_pos));
            m_tok.kind = Tok::Number;
            m_tok.number = std::strtod(digits.c_str(), nullptr);
            m_tok.last = static_cast<std::int32_t>(i - 1);
            if (!std::isfinite(m_tok.number))
                Fail(m_tok.first, m_tok.last, "The number is too large.");
            m_pos = i;
            return;
        }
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
        for (std::string_view pair : Pairs)
            if (m_text.substr(m_pos, 2) == pair && m_pos + 1 < m_end) {
                m_tok.kind = Tok::Symbol;
                m_tok.text = std::string(pair == "<>" ? "!=" : pair);
                m_tok.last = m_tok.first + 1;
                m_pos += 2;
                return;
            }
        if (std::string_view("+-*/^()<>=,!").find(ch) != std::string_view::npos) {
            m_tok.kind = Tok::Symbol;
            m_tok.text = ch == '=' ? "==" : std::string(1, ch);
            ++m_pos;
            return;
        }
        Fail(m_tok.first, m_tok.first, std::string("The character '") + ch + "' is not allowed here.");
    }

    bool IsSymbol(std::string_view s) const { return m_tok.kind == Tok::Symbol && m_tok.text == s; }
    bool IsWord(std::string_view s) const { return m_tok.kind == Tok::Name && m_tok.text == s; }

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

    std::int32_t Add(Node node)
    {
        m_program.nodes.push_back(std::move(node));
        return static_cast<std::int32_t>(m_program.nodes.size() - 1);
    }
    std::int32_t Binary(Op op, std::int32_t a, std::int32_t b)
    {
        Node n;
        n.op = op;
        n.args = {a, b};
        n.first = m_program.nodes[a].first;
        n.last = m_program.nodes[b].last;
        return Add(std::move(n));
    }

    struct Deeper {
        explicit Deeper(Parser& p) : m_parser(p)
        {
            if (++m_parser.m_depth > MaxDepth)
                Fail(m_parser.m_tok.first, m_parser.m_tok.last, "The expression is nested too deeply.");
        }
        ~Deeper() { --m_parser.m_depth; }
        Parser& m_parser;
    };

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
            n.last = m_program.nodes[b].last;
            return Add(std::move(n));
        }
        return Or();
    }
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
    std::int32_t Unary()
    {
        Deeper guard(*this);
        if (IsSymbol("-") || IsSymbol("+") || IsSymbol("!") || IsWord("not")) {
            std::int32_t first = m_tok.first;
            bool plus = IsSymbol("+");
            Op op = IsSymbol("-") ? Op::Negate : Op::Not;
            Next();
            std::int32_t a = Unary();
            if (plus)
                return a;
            Node n;
            n.op = op;
            n.args = {a};
            n.first = first;
            n.last = m_program.nodes[a].last;
            return Add(std::move(n));
        }
        std::int32_t a = Primary();
        if (IsSymbol("^")) {
            Next();
            a = Binary(Op::Power, a, Unary()); // right-associative
        }
        return a;
    }
    std::int32_t Primary()
    {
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
            m_program.nodes[static_cast<std::size_t>(a)].first = t.first;
            m_program.nodes[static_cast<std::size_t>(a)].last = close;
            return a;
        }
        if (t.kind == Tok::Name) {
            Next();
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
            if (m_tok.kind != Tok::Number || m_tok.number != std::floor(m_tok.number) || m_tok.number < 1 ||
                m_tok.number > 1e9)
                Fail(m_tok.first, m_tok.last, "A keyword index was expected.");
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
    std::size_t m_pos;
    std::size_t m_end;
    Program& m_program;
    Token m_tok;
    int m_depth = 0;
};

bool Truth(double v)
{
    return v != 0;
}

class Machine {
public:
    Machine(const Program& p, Source& s) : m_program(p), m_source(s) {}

    double Run(std::int32_t i)
    {
        const Node& n = m_program.nodes[static_cast<std::size_t>(i)];
        auto arg = [&](std::size_t k) { return Run(n.args[k]); };
        auto check = [&](double v) {
            if (!std::isfinite(v))
                Fail(n.first, n.last, "The result is not a finite number.");
            return v;
        };
        switch (n.op) {
        case Op::Number:
            return n.number;
        case Op::Parameter:
        case Op::Keyword: {
            double v = 0;
            std::string why;
            bool found = n.op == Op::Parameter ? m_source.Parameter(n.name, v, why)
                                               : m_source.Keyword(n.name, n.keyword, v, why);
            if (!found)
                Fail(n.first, n.last, why);
            return v;
        }
        case Op::Negate:
            return -arg(0);
        case Op::Not:
            return Truth(arg(0)) ? 0 : 1;
        case Op::Add:
            return check(arg(0) + arg(1));
        case Op::Subtract:
            return check(arg(0) - arg(1));
        case Op::Multiply:
            return check(arg(0) * arg(1));
        case Op::Divide: {
            double a = arg(0), b = arg(1);
            if (b == 0)
                Fail(m_program.nodes[n.args[1]].first, m_program.nodes[n.args[1]].last, "Division by zero.");
            return check(a / b);
        }
        case Op::Power:
            return check(std::pow(arg(0), arg(1)));
        case Op::Less:
            return arg(0) < arg(1);
        case Op::LessEqual:
            return arg(0) <= arg(1);
        case Op::Greater:
            return arg(0) > arg(1);
        case Op::GreaterEqual:
            return arg(0) >= arg(1);
        case Op::Equal:
            return arg(0) == arg(1);
        case Op::NotEqual:
            return arg(0) != arg(1);
        case Op::And:
            return Truth(arg(0)) && Truth(arg(1)) ? 1 : 0; // the right side only when needed
        case Op::Or:
            return Truth(arg(0)) || Truth(arg(1)) ? 1 : 0;
        case Op::If:
            return Truth(arg(0)) ? arg(1) : arg(2);
        case Op::Function:
            return check(Call(n));
        }
        return 0;
    }

private:
    double Call(const Node& n)
    {
        double a = Run(n.args[0]);
        switch (n.fn) {
        case Fn::Min:
        case Fn::Max:
            for (std::size_t k = 1; k < n.args.size(); ++k) {
                double b = Run(n.args[k]);
                a = n.fn == Fn::Min ? std::fmin(a, b) : std::fmax(a, b);
            }
            return a;
        case Fn::Abs:
            return std::fabs(a);
        case Fn::Sqrt:
            if (a < 0)
                Fail(n.first, n.last, "The square root of a negative number.");
            return std::sqrt(a);
        case Fn::Exp:
            return std::exp(a);
        case Fn::Ln:
        case Fn::Log10:
            if (a <= 0)
                Fail(n.first, n.last, "The logarithm of a number that is not positive.");
            return n.fn == Fn::Ln ? std::log(a) : std::log10(a);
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

    const Program& m_program;
    Source& m_source;
};

} // namespace

std::optional<Fault> Parse(std::string_view text, Program& program)
{
    program = Program{};
    if (text.size() > MaxTextLength)
        return Fault{static_cast<std::int32_t>(MaxTextLength), static_cast<std::int32_t>(text.size() - 1),
                     "The expression is longer than 4095 characters."};
    // A text between braces is the expression inside them.
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    std::size_t end = text.find_last_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return Fault{0, 0, "The expression is empty."};
    ++end;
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
    if (text.substr(begin, end - begin).find_first_not_of(" \t\r\n") == std::string_view::npos)
        return Fault{static_cast<std::int32_t>(begin > 0 ? begin - 1 : 0), static_cast<std::int32_t>(end),
                     "The expression is empty."};
    try {
        Parser parser(text, begin, end, program);
        program.root = parser.Whole();
    } catch (const FaultSignal& signal) {
        program = Program{};
        return signal.fault;
    }
    return std::nullopt;
}

std::optional<Fault> Evaluate(const Program& program, Source& source, double& result)
{
    if (program.root < 0)
        return Fault{0, 0, "The expression is empty."};
    try {
        result = Machine(program, source).Run(program.root);
    } catch (const FaultSignal& signal) {
        return signal.fault;
    }
    return std::nullopt;
}

} // namespace expriva::expr
