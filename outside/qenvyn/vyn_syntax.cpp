#include "vyn_syntax.h"

#include <algorithm>
#include <cctype>

namespace qenvyn::vyn {

namespace {

enum class TokenKind {
    Word,
    Quoted,
    Literal,
    Expression,
    Equals,
    Open,
    Close,
    Comma,
    End,
    Directive,
    Broken,
    Finish
};

struct Token {
    TokenKind kind = TokenKind::Finish;
    std::string text;
    int line = 0;
};

std::string Upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return out;
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\f' || ch == '\v';
}

bool EndsWord(char ch)
{
    return IsBlank(ch) || ch == '\n' || ch == '=' || ch == '(' || ch == ')' || ch == ',' || ch == '"' ||
           ch == '{';
}

// Splits the text into tokens, each with the line it starts on. A token that
// cannot be finished (a quote or an asterisk without its partner on the
// line, a brace never closed) is Broken, with the reason as its text.
class Lexer {
public:
    Lexer(std::string_view text, int firstLine) : m_text(text), m_line(firstLine) {}

    std::vector<Token> Run()
    {
        std::vector<Token> tokens;
        bool lineStart = true;
        while (m_at < m_text.size()) {
            char ch = m_text[m_at];
            if (ch == '\n') {
                ++m_line;
                ++m_at;
                lineStart = true;
                continue;
            }
            if (IsBlank(ch)) {
                ++m_at;
                continue;
            }
            if (ch == '$' && lineStart) {
                tokens.push_back({TokenKind::Directive, std::string(RestOfLine()), m_line});
                continue;
            }
            lineStart = false;
            tokens.push_back(Next());
        }
        tokens.push_back({TokenKind::Finish, {}, m_line});
        return tokens;
    }

private:
    std::string_view RestOfLine()
    {
        std::size_t end = m_text.find('\n', m_at);
        if (end == std::string_view::npos)
            end = m_text.size();
        std::string_view rest = m_text.substr(m_at, end - m_at);
        m_at = end;
        while (!rest.empty() && IsBlank(rest.back()))
            rest.remove_suffix(1);
        return rest;
    }

    // Text up to `close` on the same line.
    Token Delimited(TokenKind kind, char close, const char* broken)
    {
        int line = m_line;
        std::size_t start = ++m_at;
        std::size_t end = start;
        while (end < m_text.size() && m_text[end] != close && m_text[end] != '\n')
            ++end;
        if (end >= m_text.size() || m_text[end] != close) {
            m_at = end;
            return {TokenKind::Broken, broken, line};
        }
        m_at = end + 1;
        return {kind, std::string(m_text.substr(start, end - start)), line};
    }

    // An expression: up to the brace that closes it, over line ends, quoted
    // names passed over whole; carriage returns are dropped.
    Token Expression()
    {
        int line = m_line;
        std::string text;
        ++m_at;
        bool quoted = false;
        for (; m_at < m_text.size(); ++m_at) {
            char ch = m_text[m_at];
            if (ch == '\n')
                ++m_line;
            if (ch == '"')
                quoted = !quoted;
            else if (ch == '}' && !quoted) {
                ++m_at;
                return {TokenKind::Expression, text, line};
            }
            if (ch != '\r')
                text += ch;
        }
        return {TokenKind::Broken, "The expression has no closing brace.", line};
    }

    Token Next()
    {
        char ch = m_text[m_at];
        switch (ch) {
        case '=':
            ++m_at;
            return {TokenKind::Equals, "=", m_line};
        case '(':
            ++m_at;
            return {TokenKind::Open, "(", m_line};
        case ')':
            ++m_at;
            return {TokenKind::Close, ")", m_line};
        case ',':
            ++m_at;
            return {TokenKind::Comma, ",", m_line};
        case '"':
            return Delimited(TokenKind::Quoted, '"', "A name has no closing quote.");
        case '*':
            return Delimited(TokenKind::Literal, '*', "A text has no closing asterisk.");
        case '{':
            return Expression();
        default:
            break;
        }
        std::size_t start = m_at;
        while (m_at < m_text.size() && !EndsWord(m_text[m_at]))
            ++m_at;
        std::string word(m_text.substr(start, m_at - start));
        return {word == ".." ? TokenKind::End : TokenKind::Word, word, m_line};
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line;
};

class Parser {
public:
    Parser(std::vector<Token> tokens, std::vector<Diagnostic>& diagnostics)
        : m_tokens(std::move(tokens)), m_diagnostics(diagnostics)
    {
    }

    std::vector<Statement> File(Units* units)
    {
        std::vector<Statement> statements;
        while (Peek().kind != TokenKind::Finish) {
            const Token& token = Peek();
            switch (token.kind) {
            case TokenKind::Directive:
                Directive(token.text, units);
                ++m_at;
                break;
            case TokenKind::Quoted:
                if (Peek(1).kind == TokenKind::Equals && Peek(2).kind == TokenKind::Word) {
                    Statement statement = Header(Statement::Kind::Component, token.line);
                    statement.named = true;
                    statement.name = token.text;
                    statement.command = Upper(Peek(2).text);
                    m_at += 3;
                    Body(statement);
                    statements.push_back(std::move(statement));
                } else {
                    Fail(token, "A U-name must be followed by \"=\" and a command.");
                }
                break;
            case TokenKind::Word:
                statements.push_back(TopLevelWord());
                break;
            case TokenKind::Broken:
                Fail(token, token.text);
                break;
            default:
                Fail(token, "\"" + token.text + "\" cannot begin a component.");
                break;
            }
        }
        return statements;
    }

    Statement EntryBody()
    {
        int line = Peek().line;
        while (Peek().kind == TokenKind::Directive)
            ++m_at;
        Statement statement = Header(Statement::Kind::Component, line);
        // The entry's own header line, when the file has one.
        if (Peek().kind == TokenKind::Quoted && Peek(1).kind == TokenKind::Equals &&
            Peek(2).kind == TokenKind::Word) {
            statement.named = true;
            statement.name = Peek().text;
            statement.command = Upper(Peek(2).text);
            m_at += 3;
        }
        Body(statement);
        return statement;
    }

private:
    const Token& Peek(std::size_t ahead = 0) const
    {
        return m_tokens[std::min(m_at + ahead, m_tokens.size() - 1)];
    }

    static Statement Header(Statement::Kind kind, int line)
    {
        Statement statement;
        statement.kind = kind;
        statement.line = line;
        return statement;
    }

    void Report(int line, std::string message) { m_diagnostics.push_back({line, std::move(message)}); }

    // Reports the token and goes on with the first token of a later line.
    void Fail(const Token& token, std::string message)
    {
        Report(token.line, std::move(message));
        int line = token.line;
        while (Peek().kind != TokenKind::Finish && Peek().line <= line)
            ++m_at;
    }

    static void Directive(std::string_view text, Units* units)
    {
        constexpr std::string_view UnitsWord = "$UNITS ";
        if (!units || units->given || text.substr(0, UnitsWord.size()) != UnitsWord)
            return; // the first units line counts
        std::string word = Upper(text.substr(UnitsWord.size()));
        units->given = true;
        units->metric = word.rfind("ENGLISH", 0) != 0;
    }

    Statement TopLevelWord()
    {
        const Token& token = Peek();
        std::string word = Upper(token.text);
        if (word == "SET-DEFAULT") {
            Statement statement = Header(Statement::Kind::SetDefault, token.line);
            ++m_at;
            if (Peek().kind == TokenKind::Word && Upper(Peek().text) == "FOR" &&
                Peek(1).kind == TokenKind::Word) {
                statement.command = Upper(Peek(1).text);
                m_at += 2;
            } else {
                Report(token.line, "SET-DEFAULT must be followed by FOR and a command.");
            }
            Body(statement);
            return statement;
        }
        if (word == "PARAMETER") {
            Statement statement = Header(Statement::Kind::Parameters, token.line);
            ++m_at;
            Parameters(statement);
            return statement;
        }
        Statement statement = Header(Statement::Kind::Component, token.line);
        statement.command = word;
        ++m_at;
        Body(statement);
        return statement;
    }

    // Whether the token begins a new statement: the file lost a "..".
    bool BeginsStatement() const
    {
        const Token& token = Peek();
        if (token.kind == TokenKind::Quoted)
            return Peek(1).kind == TokenKind::Equals && Peek(2).kind == TokenKind::Word &&
                   Peek(2).line == token.line;
        if (token.kind == TokenKind::Word) {
            std::string word = Upper(token.text);
            return word == "SET-DEFAULT" || word == "PARAMETER";
        }
        return false;
    }

    void Body(Statement& statement)
    {
        for (;;) {
            const Token& token = Peek();
            if (token.kind == TokenKind::End) {
                ++m_at;
                return;
            }
            if (token.kind == TokenKind::Finish || BeginsStatement()) {
                Report(token.kind == TokenKind::Finish ? statement.line : token.line,
                       "The component that begins on line " + std::to_string(statement.line) +
                           " has no closing \"..\".");
                return;
            }
            if (token.kind == TokenKind::Directive) {
                ++m_at;
                continue;
            }
            if (token.kind != TokenKind::Word) {
                Fail(token, token.kind == TokenKind::Broken ? token.text : "A keyword was expected.");
                continue;
            }
            std::string keyword = Upper(token.text);
            if (keyword == "LIBRARY-ENTRY") {
                std::size_t name = Peek(1).kind == TokenKind::Equals ? 2 : 1;
                if (Peek(name).kind != TokenKind::Quoted) {
                    Fail(token, "LIBRARY-ENTRY must be followed by the entry's name in quotes.");
                    continue;
                }
                statement.entry = Peek(name).text;
                statement.entryLine = token.line;
                m_at += name + 1;
                continue;
            }
            if (Peek(1).kind != TokenKind::Equals) {
                Fail(token, "\"=\" was expected after " + token.text + ".");
                continue;
            }
            if (keyword == "LIKE") {
                if (Peek(2).kind != TokenKind::Quoted) {
                    Fail(token, "LIKE must name a component in quotes.");
                    continue;
                }
                statement.like = Peek(2).text;
                statement.likeLine = token.line;
                m_at += 3;
                continue;
            }
            Assignment assignment;
            assignment.keyword = keyword;
            assignment.line = token.line;
            m_at += 2;
            if (Value(assignment))
                statement.assignments.push_back(std::move(assignment));
        }
    }

    bool Single(Element& element)
    {
        const Token& token = Peek();
        element.line = token.line;
        switch (token.kind) {
        case TokenKind::Word:
            element.kind = Upper(token.text) == "&D" ? Element::Kind::Default : Element::Kind::Word;
            break;
        case TokenKind::Quoted:
            element.kind = Element::Kind::Quoted;
            break;
        case TokenKind::Literal:
            element.kind = Element::Kind::Literal;
            break;
        case TokenKind::Expression:
            element.kind = Element::Kind::Expression;
            break;
        case TokenKind::Broken:
            Fail(token, token.text);
            return false;
        default:
            Fail(token, "A value was expected.");
            return false;
        }
        element.text = token.text;
        ++m_at;
        return true;
    }

    bool Value(Assignment& assignment)
    {
        if (Peek().kind != TokenKind::Open) {
            Element element;
            if (!Single(element))
                return false;
            assignment.elements.push_back(std::move(element));
            return true;
        }
        assignment.parenthesized = true;
        int line = Peek().line;
        ++m_at;
        bool expectElement = true;
        for (;;) {
            const Token& token = Peek();
            if (token.kind == TokenKind::Close) {
                if (expectElement && !assignment.elements.empty())
                    assignment.elements.push_back({Element::Kind::Empty, {}, token.line});
                ++m_at;
                return true;
            }
            if (token.kind == TokenKind::Comma) {
                if (expectElement)
                    assignment.elements.push_back({Element::Kind::Empty, {}, token.line});
                expectElement = true;
                ++m_at;
                continue;
            }
            if (!expectElement || token.kind == TokenKind::End || token.kind == TokenKind::Finish ||
                token.kind == TokenKind::Equals || token.kind == TokenKind::Open) {
                Report(token.kind == TokenKind::Finish ? line : token.line,
                       "The list of values of " + assignment.keyword + " is not closed by \")\".");
                // What was read stays; the statement goes on from here.
                return !assignment.elements.empty();
            }
            Element element;
            if (!Single(element))
                return !assignment.elements.empty();
            assignment.elements.push_back(std::move(element));
            expectElement = false;
        }
    }

    void Parameters(Statement& statement)
    {
        for (;;) {
            const Token& token = Peek();
            if (token.kind == TokenKind::End) {
                ++m_at;
                return;
            }
            if (token.kind == TokenKind::Finish || (token.kind == TokenKind::Word && BeginsStatement())) {
                Report(statement.line, "The PARAMETER block has no closing \"..\".");
                return;
            }
            if (token.kind != TokenKind::Quoted || Peek(1).kind != TokenKind::Equals) {
                Fail(token, "A parameter is written as \"name\" = value.");
                continue;
            }
            Parameter parameter;
            parameter.name = token.text;
            parameter.line = token.line;
            m_at += 2;
            if (Single(parameter.value))
                statement.parameters.push_back(std::move(parameter));
        }
    }

    std::vector<Token> m_tokens;
    std::size_t m_at = 0;
    std::vector<Diagnostic>& m_diagnostics;
};

} // namespace

std::vector<Statement> Parse(std::string_view text, int firstLine, std::vector<Diagnostic>& diagnostics,
                             Units* units)
{
    return Parser(Lexer(text, firstLine).Run(), diagnostics).File(units);
}

Statement ParseEntryBody(std::string_view text, int firstLine, std::vector<Diagnostic>& diagnostics)
{
    return Parser(Lexer(text, firstLine).Run(), diagnostics).EntryBody();
}

} // namespace qenvyn::vyn
