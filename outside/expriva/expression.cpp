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
        : text_(text), pos_(begin), end_(end), p_(program)
    {
        Next();
    }

    std::int32_t Whole()
    {
        std::int32_t root = Expression();
        if (tok_.kind != Tok::End)
            Fail(tok_.first, tok_.last, "Unexpected '" + Shown() + "' after the end of the expression.");
        return root;
    }

private:
    std::string Shown() const { return std::string(text_.substr(tok_.first, tok_.last - tok_.first + 1)); }

    void Next()
    {
        while (pos_ < end_ && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        tok_ = Token{};
        tok_.first = tok_.last = static_cast<std::int32_t>(pos_);
        if (pos_ >= end_) {
            tok_.first = tok_.last = static_cast<std::int32_t>(end_ > 0 ? end_ - 1 : 0);
            return;
        }
        char ch = text_[pos_];
        auto at = [&](std::size_t i) { return i < end_ ? text_[i] : '\0'; };
        if (std::isdigit(static_cast<unsigned char>(ch)) ||
            (ch == '.' && std::isdigit(static_cast<unsigned char>(at(pos_ + 1))))) {
            std::size_t i = pos_;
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
            std::string digits(text_.substr(pos_, i - pos_));
            tok_.kind = Tok::Number;
            tok_.number = std::strtod(digits.c_str(), nullptr);
            tok_.last = static_cast<std::int32_t>(i - 1);
            if (!std::isfinite(tok_.number))
                Fail(tok_.first, tok_.last, "The number is too large.");
            pos_ = i;
            return;
        }
        if (std::isalpha(static_cast<unsigned char>(ch)) || ch == '_') {
            std::size_t i = pos_;
            while (std::isalnum(static_cast<unsigned char>(at(i))) || at(i) == '_')
                ++i;
            tok_.kind = Tok::Name;
            for (std::size_t j = pos_; j < i; ++j)
                tok_.text += static_cast<char>(std::tolower(static_cast<unsigned char>(text_[j])));
            tok_.last = static_cast<std::int32_t>(i - 1);
            pos_ = i;
            return;
        }
        if (ch == '"') {
            std::size_t i = pos_ + 1;
            while (i < end_ && text_[i] != '"')
                ++i;
            if (i >= end_)
                Fail(tok_.first, static_cast<std::int32_t>(end_ - 1), "The quoted name is not closed.");
            tok_.kind = Tok::String;
            tok_.text = std::string(text_.substr(pos_ + 1, i - pos_ - 1));
            tok_.last = static_cast<std::int32_t>(i);
            pos_ = i + 1;
            return;
        }
        static constexpr std::string_view Pairs[] = {"<=", ">=", "==", "!=", "<>", "&&", "||"};
        for (std::string_view pair : Pairs)
            if (text_.substr(pos_, 2) == pair && pos_ + 1 < end_) {
                tok_.kind = Tok::Symbol;
                tok_.text = std::string(pair == "<>" ? "!=" : pair);
                tok_.last = tok_.first + 1;
                pos_ += 2;
                return;
            }
        if (std::string_view("+-*/^()<>=,!").find(ch) != std::string_view::npos) {
            tok_.kind = Tok::Symbol;
            tok_.text = ch == '=' ? "==" : std::string(1, ch);
            ++pos_;
            return;
        }
        Fail(tok_.first, tok_.first, std::string("The character '") + ch + "' is not allowed here.");
    }

    bool IsSymbol(std::string_view s) const { return tok_.kind == Tok::Symbol && tok_.text == s; }
    bool IsWord(std::string_view s) const { return tok_.kind == Tok::Name && tok_.text == s; }

    void Expect(std::string_view s, const char* what)
    {
        if (!IsSymbol(s)) {
            if (tok_.kind == Tok::End)
                Fail(tok_.first, tok_.last,
                     std::string("The expression ends where ") + what + " was expected.");
            Fail(tok_.first, tok_.last, std::string(what) + " was expected, not '" + Shown() + "'.");
        }
        Next();
    }

    std::int32_t Add(Node node)
    {
        p_.nodes.push_back(std::move(node));
        return static_cast<std::int32_t>(p_.nodes.size() - 1);
    }
    std::int32_t Binary(Op op, std::int32_t a, std::int32_t b)
    {
        Node n;
        n.op = op;
        n.args = {a, b};
        n.first = p_.nodes[a].first;
        n.last = p_.nodes[b].last;
        return Add(std::move(n));
    }

    struct Deeper {
        explicit Deeper(Parser& p) : p_(p)
        {
            if (++p_.depth_ > MaxDepth)
                Fail(p_.tok_.first, p_.tok_.last, "The expression is nested too deeply.");
        }
        ~Deeper() { --p_.depth_; }
        Parser& p_;
    };

    std::int32_t Expression()
    {
        Deeper guard(*this);
        if (IsWord("if")) {
            std::int32_t first = tok_.first;
            Next();
            std::int32_t c = Expression();
            if (!IsWord("then"))
                Fail(tok_.first, tok_.last, "'then' was expected.");
            Next();
            std::int32_t a = Expression();
            if (!IsWord("else"))
                Fail(tok_.first, tok_.last, "'else' was expected.");
            Next();
            std::int32_t b = Expression();
            Node n;
            n.op = Op::If;
            n.args = {c, a, b};
            n.first = first;
            n.last = p_.nodes[b].last;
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
                        Fail(tok_.first, tok_.last, "Comparisons cannot be chained; use 'and'.");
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
            std::int32_t first = tok_.first;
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
            n.last = p_.nodes[a].last;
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
        Token t = tok_;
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
            std::int32_t close = tok_.last;
            Expect(")", "')'");
            // A fault in the group is shown with its parentheses.
            p_.nodes[static_cast<std::size_t>(a)].first = t.first;
            p_.nodes[static_cast<std::size_t>(a)].last = close;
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
                 "Unknown name '" + std::string(text_.substr(t.first, t.last - t.first + 1)) + "'.");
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
        n.last = tok_.last;
        if (static_cast<int>(n.args.size()) < f.minArgs || static_cast<int>(n.args.size()) > f.maxArgs)
            Fail(t.first, tok_.last, std::string("Wrong number of arguments to ") + f.name + ".");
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
            if (tok_.kind != Tok::String || tok_.text.empty() || tok_.text.size() > 32)
                Fail(tok_.first, tok_.last, "A parameter's name in quotes was expected.");
            n.name = tok_.text;
            Next();
        } else {
            n.op = Op::Keyword;
            if (tok_.kind != Tok::Number || tok_.number != std::floor(tok_.number) || tok_.number < 1 ||
                tok_.number > 1e9)
                Fail(tok_.first, tok_.last, "A keyword index was expected.");
            n.keyword = static_cast<std::int32_t>(tok_.number);
            Next();
            if (IsSymbol(",")) {
                Next();
                if (tok_.kind != Tok::String || tok_.text.empty() || tok_.text.size() > 32)
                    Fail(tok_.first, tok_.last, "A component's name in quotes was expected.");
                n.name = tok_.text;
                Next();
            }
        }
        n.last = tok_.last;
        Expect(")", "')'");
        return Add(std::move(n));
    }

    std::string_view text_;
    std::size_t pos_;
    std::size_t end_;
    Program& p_;
    Token tok_;
    int depth_ = 0;
};

bool Truth(double v)
{
    return v != 0;
}

class Machine {
public:
    Machine(const Program& p, Source& s) : p_(p), s_(s) {}

    double Run(std::int32_t i)
    {
        const Node& n = p_.nodes[static_cast<std::size_t>(i)];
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
            bool found =
                n.op == Op::Parameter ? s_.Parameter(n.name, v, why) : s_.Keyword(n.name, n.keyword, v, why);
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
                Fail(p_.nodes[n.args[1]].first, p_.nodes[n.args[1]].last, "Division by zero.");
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

    const Program& p_;
    Source& s_;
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
