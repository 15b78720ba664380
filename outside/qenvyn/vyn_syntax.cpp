#include "vyn_syntax.h"

#include "arena.h"
#include "short_word.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>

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

// A token's text points into the text being read (or, for a token that
// cannot be finished, at the reason).
struct Token {
    TokenKind kind = TokenKind::Finish;
    std::string_view text;
    int line = 0;
};

bool EqualsUpper(std::string_view text, std::string_view upper)
{
    return text.size() == upper.size() &&
           std::equal(text.begin(), text.end(), upper.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
           });
}

// Whether the text has a letter a to z: eight characters at a time, as
// every keyword and command read is asked. In each byte below 0x80 of a
// word the test for a value between two others is exact, and bytes from
// 0x80 on are none; a text shorter than eight is taken as one word of its
// characters and zeros, read by loads that overlap.
bool HasLowercase(const char* text, std::size_t size)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t Lows = Ones * 0x7F;
    constexpr std::uint64_t Highs = Ones * 0x80;
    const auto between = [](std::uint64_t word) {
        constexpr std::uint64_t below = 'a' - 1, above = 'z' + 1;
        const std::uint64_t low = word & Lows;
        return ((Ones * (127 + above) - low) & ~word & (low + Ones * (127 - below)) & Highs) != 0;
    };
    std::uint64_t word = 0;
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 < size; at += 8) {
            std::memcpy(&word, text + at, 8);
            if (between(word))
                return true;
        }
        std::memcpy(&word, text + size - 8, 8); // the last eight, over some asked already
        return between(word);
    }
    return between(ShortWord(text, size));
}

// What each character is to the lexer, looked up rather than compared
// character by character.
enum CharClass : unsigned char { Blank = 1, EndsWordClass = 2 };

constexpr std::array<unsigned char, 256> CharClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (unsigned char ch : {' ', '\t', '\r', '\f', '\v'})
        classes[ch] = Blank | EndsWordClass;
    for (unsigned char ch : {'\n', '=', '(', ')', ',', '"', '{'})
        classes[ch] = EndsWordClass;
    return classes;
}();

bool IsBlank(char ch)
{
    return CharClasses[static_cast<unsigned char>(ch)] & Blank;
}

bool EndsWord(char ch)
{
    return CharClasses[static_cast<unsigned char>(ch)] & EndsWordClass;
}

// Splits the text into tokens one at a time, each with the line it starts
// on. A token that cannot be finished (a quote or an asterisk without its
// partner on the line, a brace never closed) is Broken, with the reason as
// its text. After the last token, Finish for ever.
class Lexer {
public:
    Lexer(std::string_view text, int firstLine) : m_text(text), m_line(firstLine) {}

    // Writes the next token into `token`, field by field: a token returned
    // whole and copied into the parser's ring would be read back wider
    // than it was written.
    void Next(Token& token) { token = NextToken(); }

private:
    Token NextToken()
    {
        // The blanks and line ends before the token, walked in a local
        // pointer (stored back once) rather than in the member.
        const char* text = m_text.data();
        const char* at = text + m_at;
        const char* end = text + m_text.size();
        for (; at < end; ++at) {
            char ch = *at;
            if (ch == '\n') {
                ++m_line;
                m_lineStart = true;
            } else if (!IsBlank(ch)) {
                break;
            }
        }
        m_at = static_cast<std::size_t>(at - text);
        if (at == end)
            return {TokenKind::Finish, {}, m_line};
        if (*at == '$' && m_lineStart)
            return {TokenKind::Directive, RestOfLine(), m_line};
        m_lineStart = false;
        return Other();
    }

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

    // The first `close` or line end from `at` on, else `end`: eight
    // characters at a time, as a quoted name is short and a call to look for
    // each costs more than the looking. A byte equal to one of them is a
    // zero byte of the word xor that character, and the test for zero bytes
    // is exact for the lowest; the last few characters one by one.
    static const char* CloseOrLineEnd(const char* at, const char* end, char close)
    {
        static_assert(std::endian::native == std::endian::little, "the lowest byte comes first");
        constexpr std::uint64_t Ones = 0x0101010101010101ull;
        constexpr std::uint64_t Highs = 0x8080808080808080ull;
        const std::uint64_t closes = Ones * static_cast<unsigned char>(close);
        constexpr std::uint64_t lineEnds = Ones * static_cast<unsigned char>('\n');
        for (; end - at >= 8; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, at, 8);
            const std::uint64_t a = word ^ closes;
            const std::uint64_t b = word ^ lineEnds;
            if (const std::uint64_t found = (((a - Ones) & ~a) | ((b - Ones) & ~b)) & Highs)
                return at + std::countr_zero(found) / 8;
        }
        while (at < end && *at != close && *at != '\n')
            ++at;
        return at;
    }

    // Text up to `close` on the same line.
    Token Delimited(TokenKind kind, char close, std::string_view broken)
    {
        int line = m_line;
        std::size_t start = ++m_at;
        // The closing character within the line, else the line's end.
        const char* text = m_text.data();
        const std::size_t end =
            static_cast<std::size_t>(CloseOrLineEnd(text + start, text + m_text.size(), close) - text);
        if (end >= m_text.size() || m_text[end] != close) {
            m_at = end;
            return {TokenKind::Broken, broken, line};
        }
        m_at = end + 1;
        return {kind, m_text.substr(start, end - start), line};
    }

    // An expression: up to the brace that closes it, over line ends, quoted
    // names passed over whole. Its text keeps any carriage returns; the
    // parser drops them.
    Token Expression()
    {
        int line = m_line;
        std::size_t start = ++m_at;
        bool quoted = false;
        for (; m_at < m_text.size(); ++m_at) {
            char ch = m_text[m_at];
            if (ch == '\n')
                ++m_line;
            if (ch == '"')
                quoted = !quoted;
            else if (ch == '}' && !quoted)
                return {TokenKind::Expression, m_text.substr(start, m_at++ - start), line};
        }
        return {TokenKind::Broken, "The expression has no closing brace.", line};
    }

    Token Other()
    {
        char ch = m_text[m_at];
        switch (ch) {
        case '=':
            return Punctuation(TokenKind::Equals);
        case '(':
            return Punctuation(TokenKind::Open);
        case ')':
            return Punctuation(TokenKind::Close);
        case ',':
            return Punctuation(TokenKind::Comma);
        case '"':
            return Delimited(TokenKind::Quoted, '"', "A name has no closing quote.");
        case '*':
            return Delimited(TokenKind::Literal, '*', "A text has no closing asterisk.");
        case '{':
            return Expression();
        default:
            break;
        }
        const char* text = m_text.data();
        const char* start = text + m_at;
        const char* end = text + m_text.size();
        const char* at = start + 1; // the first character is not one that ends a word
        while (at < end && !EndsWord(*at))
            ++at;
        m_at = static_cast<std::size_t>(at - text);
        std::string_view word(start, static_cast<std::size_t>(at - start));
        return {word == ".." ? TokenKind::End : TokenKind::Word, word, m_line};
    }

    Token Punctuation(TokenKind kind) { return {kind, m_text.substr(m_at++, 1), m_line}; }

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line;
    bool m_lineStart = true;
};

// The lexer's tokens with the few ahead that the parser looks at.
class Tokens {
public:
    explicit Tokens(Lexer lexer) : m_lexer(lexer) {}

    // Inline, since the token asked for is mostly read already; the lexer
    // runs out of line, and fills the ring whenever it runs, so that a token
    // is read back long after it was written (a read of a token just
    // written, wider than the writes, would wait for them to reach the
    // cache).
    const Token& Peek(std::size_t ahead = 0)
    {
        if (m_count <= ahead)
            Read(ahead);
        return m_ahead[(m_first + ahead) % Lookahead];
    }

    void Skip(std::size_t count = 1)
    {
        Peek(count - 1);
        m_first = (m_first + count) % Lookahead;
        m_count -= count;
    }

private:
    [[gnu::noinline]] void Read(std::size_t ahead)
    {
        while (m_count <= ahead || m_count < Lookahead)
            m_lexer.Next(m_ahead[(m_first + m_count++) % Lookahead]);
    }

    static constexpr std::size_t Lookahead = 8;
    Lexer m_lexer;
    Token m_ahead[Lookahead];
    std::size_t m_first = 0;
    std::size_t m_count = 0;
};

struct ExpectedSizes {
    std::size_t statements = 0;
    std::size_t assignments = 0;
    std::size_t elements = 0;
};

// About as many statements as the text has ".." (each ends with one, so
// this rarely falls short; one inside a text or an expression counts too,
// and "..." twice), as many assignments as it has equals signs, and as
// many elements as those and its commas together (an array's values), so
// that the tables are not copied as they grow. A text of little but signs
// reserves no more than a few megabytes.
ExpectedSizes Expected(std::string_view text)
{
    constexpr std::size_t MostStatements = 32768;
    constexpr std::size_t MostReserved = 1 << 18;
    std::size_t equals = 0, commas = 0, pairs = 0;
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t left = text.size();
    // In runs short enough for every count to fit a byte, which the
    // compiler counts many characters at a time.
    while (left > 1) {
        const std::size_t run = std::min<std::size_t>(left - 1, 255);
        unsigned char runEquals = 0, runCommas = 0, runPairs = 0;
        for (std::size_t i = 0; i < run; ++i) {
            runEquals += at[i] == '=';
            runCommas += at[i] == ',';
            runPairs += (at[i] == '.') & (at[i + 1] == '.');
        }
        equals += runEquals;
        commas += runCommas;
        pairs += runPairs;
        at += run;
        left -= run;
    }
    if (left == 1) {
        equals += *at == '=';
        commas += *at == ',';
    }
    equals = std::min(equals, MostReserved);
    return {std::min(pairs, MostStatements), equals, equals + std::min(commas, MostReserved)};
}

} // namespace

class Parser {
public:
    Parser(Lexer lexer, std::vector<Diagnostic>& diagnostics, Script& script)
        : m_tokens(lexer), m_diagnostics(diagnostics), m_script(script)
    {
        m_script.Clear();
    }

    // `expected`: the sizes to reserve, none when the tables have room
    // already.
    void File(Units* units, const std::optional<ExpectedSizes>& expected)
    {
        if (expected) {
            // A table that grows is brought into memory at one call.
            const auto reserve = [](auto& table, std::size_t size) {
                if (size > table.capacity()) {
                    table.reserve(size);
                    PopulateForWriting(table.data(), table.capacity() * sizeof table[0]);
                }
            };
            reserve(m_script.m_statements, expected->statements);
            reserve(m_script.m_starts, expected->statements);
            reserve(m_script.m_assignments, expected->assignments);
            reserve(m_script.m_elementRanges, expected->assignments);
            reserve(m_script.m_elements, expected->elements);
        }
        while (Peek().kind != TokenKind::Finish) {
            Token token = Peek();
            switch (token.kind) {
            case TokenKind::Directive:
                Directive(token.text, units);
                Skip();
                break;
            case TokenKind::Quoted:
                if (Peek(1).kind == TokenKind::Equals && Peek(2).kind == TokenKind::Word) {
                    Statement& statement = Begin(Statement::Kind::Component, token.line);
                    statement.named = true;
                    statement.name = token.text;
                    statement.command = Upper(Peek(2).text);
                    Skip(3);
                    Body(statement);
                } else {
                    Fail(token, "A U-name must be followed by \"=\" and a command.");
                }
                break;
            case TokenKind::Word:
                TopLevelWord();
                break;
            case TokenKind::Broken:
                Fail(token, std::string(token.text));
                break;
            default:
                Fail(token, "\"" + std::string(token.text) + "\" cannot begin a component.");
                break;
            }
        }
        m_script.Finish();
    }

    void EntryBody()
    {
        int line = Peek().line;
        while (Peek().kind == TokenKind::Directive)
            Skip();
        Statement& statement = Begin(Statement::Kind::Component, line);
        // The entry's own header line, when the file has one.
        if (Peek().kind == TokenKind::Quoted && Peek(1).kind == TokenKind::Equals &&
            Peek(2).kind == TokenKind::Word) {
            statement.named = true;
            statement.name = Peek().text;
            statement.command = Upper(Peek(2).text);
            Skip(3);
        }
        Body(statement);
        m_script.Finish();
    }

private:
    const Token& Peek(std::size_t ahead = 0) { return m_tokens.Peek(ahead); }
    void Skip(std::size_t count = 1)
    {
        m_lastLine = Peek(count - 1).line;
        m_tokens.Skip(count);
    }

    // A new statement at the end of the script; it stays where it is while
    // its assignments are read.
    Statement& Begin(Statement::Kind kind, int line)
    {
        // Copied from an empty one, which the compiler does with a few wide
        // moves, where making one afresh clears it with a slow string
        // instruction.
        static const Statement Empty;
        m_script.CloseLast();
        Statement& statement = m_script.m_statements.emplace_back(Empty);
        statement.kind = kind;
        statement.line = line;
        ++m_script.m_counts[static_cast<std::size_t>(kind)];
        m_script.m_starts.push_back({static_cast<std::uint32_t>(m_script.m_assignments.size()),
                                     static_cast<std::uint32_t>(m_script.m_parameters.size())});
        return statement;
    }

    // The word in upper case: the text as written when it is so already.
    std::string_view Upper(std::string_view text)
    {
        // Only a to z change (the C locale's case). The text is taken apart
        // so that it stays in registers: kept whole for the copy, it would
        // be put in memory whole and read back in halves, and wait.
        const char* data = text.data();
        const std::size_t size = text.size();
        if (!HasLowercase(data, size))
            return {data, size};
        std::string& copy = m_script.m_copies.emplace_back(data, size);
        std::transform(copy.begin(), copy.end(), copy.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
        return copy;
    }

    void Report(int line, std::string message) { m_diagnostics.push_back({line, std::move(message)}); }

    // Reports the token and goes on with the first token of a later line.
    void Fail(const Token& token, std::string message)
    {
        Report(token.line, std::move(message));
        int line = token.line;
        while (Peek().kind != TokenKind::Finish && Peek().line <= line)
            Skip();
    }

    static void Directive(std::string_view text, Units* units)
    {
        constexpr std::string_view UnitsWord = "$UNITS ";
        if (!units || units->given || text.substr(0, UnitsWord.size()) != UnitsWord)
            return; // the first units line counts
        std::string_view word = text.substr(UnitsWord.size());
        units->given = true;
        units->metric = !EqualsUpper(word.substr(0, 7), "ENGLISH");
    }

    void TopLevelWord()
    {
        Token token = Peek();
        if (EqualsUpper(token.text, "SET-DEFAULT")) {
            Statement& statement = Begin(Statement::Kind::SetDefault, token.line);
            Skip();
            if (Peek().kind == TokenKind::Word && EqualsUpper(Peek().text, "FOR") &&
                Peek(1).kind == TokenKind::Word) {
                statement.command = Upper(Peek(1).text);
                Skip(2);
            } else {
                Report(token.line, "SET-DEFAULT must be followed by FOR and a command.");
            }
            Body(statement);
            return;
        }
        if (EqualsUpper(token.text, "PARAMETER")) {
            Begin(Statement::Kind::Parameters, token.line);
            Skip();
            Parameters();
            return;
        }
        Statement& statement = Begin(Statement::Kind::Component, token.line);
        statement.command = Upper(token.text);
        Skip();
        Body(statement);
    }

    // Whether the token begins a new statement: the file lost a "..".
    bool BeginsStatement()
    {
        const Token& token = Peek();
        if (token.kind == TokenKind::Quoted)
            return Peek(1).kind == TokenKind::Equals && Peek(2).kind == TokenKind::Word &&
                   Peek(2).line == token.line;
        if (token.kind == TokenKind::Word)
            return EqualsUpper(token.text, "SET-DEFAULT") || EqualsUpper(token.text, "PARAMETER");
        return false;
    }

    void Body(Statement& statement)
    {
        for (;;) {
            const Token& token = Peek();
            if (token.kind == TokenKind::End) {
                statement.lastLine = token.line;
                Skip();
                return;
            }
            if (token.kind == TokenKind::Finish || BeginsStatement()) {
                statement.lastLine = std::max(statement.line, m_lastLine);
                Report(token.kind == TokenKind::Finish ? statement.line : token.line,
                       "The component that begins on line " + std::to_string(statement.line) +
                           " has no closing \"..\".");
                return;
            }
            if (token.kind == TokenKind::Directive) {
                Skip();
                continue;
            }
            if (token.kind != TokenKind::Word) {
                Fail(token,
                     token.kind == TokenKind::Broken ? std::string(token.text) : "A keyword was expected.");
                continue;
            }
            std::string_view keyword = Upper(token.text);
            if (keyword == "LIBRARY-ENTRY") {
                std::size_t name = Peek(1).kind == TokenKind::Equals ? 2 : 1;
                if (Peek(name).kind != TokenKind::Quoted) {
                    Fail(token, "LIBRARY-ENTRY must be followed by the entry's name in quotes.");
                    continue;
                }
                statement.entry = Peek(name).text;
                statement.entryLine = token.line;
                Skip(name + 1);
                continue;
            }
            if (Peek(1).kind != TokenKind::Equals) {
                Fail(token, "\"=\" was expected after " + std::string(token.text) + ".");
                continue;
            }
            if (keyword == "LIKE") {
                if (Peek(2).kind != TokenKind::Quoted) {
                    Fail(token, "LIKE must name a component in quotes.");
                    continue;
                }
                statement.like = Peek(2).text;
                statement.likeLine = token.line;
                Skip(3);
                continue;
            }
            // Written in its place in the table, which reading the value
            // does not grow: one made aside and copied there would be read
            // back wider than its last fields were written, and wait.
            Assignment& assignment = m_script.m_assignments.emplace_back();
            assignment.keyword = keyword;
            assignment.line = token.line;
            Skip(2);
            auto begin = static_cast<std::uint32_t>(m_script.m_elements.size());
            if (Value(assignment, begin)) {
                assignment.elements = std::span(m_script.m_elements).subspan(begin);
                m_script.m_elementRanges.push_back(
                    {begin, static_cast<std::uint32_t>(m_script.m_elements.size())});
            } else {
                m_script.m_assignments.pop_back();
                m_script.m_elements.resize(begin);
            }
        }
    }

    bool Single(Element& element)
    {
        const Token& token = Peek();
        element.line = token.line;
        switch (token.kind) {
        case TokenKind::Word:
            element.kind = EqualsUpper(token.text, "&D") ? Element::Kind::Default : Element::Kind::Word;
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
            Fail(token, std::string(token.text));
            return false;
        default:
            Fail(token, "A value was expected.");
            return false;
        }
        element.text = token.text;
        if (element.kind == Element::Kind::Expression && element.text.find('\r') != std::string_view::npos) {
            std::string& copy = m_script.m_copies.emplace_back(element.text);
            std::erase(copy, '\r');
            element.text = copy;
        }
        Skip();
        return true;
    }

    // One value or a list of them, as elements from `begin` on; false when
    // there is none.
    bool Value(Assignment& assignment, std::size_t begin)
    {
        std::vector<Element>& elements = m_script.m_elements;
        // Each element is read into its place in the table, as an
        // assignment is.
        if (Peek().kind != TokenKind::Open) {
            if (!Single(elements.emplace_back())) {
                elements.pop_back();
                return false;
            }
            return true;
        }
        assignment.parenthesized = true;
        int line = Peek().line;
        Skip();
        bool expectElement = true;
        for (;;) {
            const Token& token = Peek();
            if (token.kind == TokenKind::Close) {
                if (expectElement && elements.size() > begin)
                    elements.push_back({Element::Kind::Empty, {}, token.line});
                Skip();
                return true;
            }
            if (token.kind == TokenKind::Comma) {
                if (expectElement)
                    elements.push_back({Element::Kind::Empty, {}, token.line});
                expectElement = true;
                Skip();
                continue;
            }
            if (!expectElement || token.kind == TokenKind::End || token.kind == TokenKind::Finish ||
                token.kind == TokenKind::Equals || token.kind == TokenKind::Open) {
                Report(token.kind == TokenKind::Finish ? line : token.line,
                       "The list of values of " + std::string(assignment.keyword) +
                           " is not closed by \")\".");
                // What was read stays; the statement goes on from here.
                return elements.size() > begin;
            }
            if (!Single(elements.emplace_back())) {
                elements.pop_back();
                return elements.size() > begin;
            }
            expectElement = false;
        }
    }

    void Parameters()
    {
        int line = m_script.m_statements.back().line;
        for (;;) {
            Token token = Peek();
            if (token.kind == TokenKind::End) {
                Skip();
                return;
            }
            if (token.kind == TokenKind::Finish || (token.kind == TokenKind::Word && BeginsStatement())) {
                Report(line, "The PARAMETER block has no closing \"..\".");
                return;
            }
            if (token.kind != TokenKind::Quoted || Peek(1).kind != TokenKind::Equals) {
                Fail(token, "A parameter is written as \"name\" = value.");
                continue;
            }
            Parameter parameter;
            parameter.name = token.text;
            parameter.line = token.line;
            Skip(2);
            if (Single(parameter.value))
                m_script.m_parameters.push_back(parameter);
        }
    }

    Tokens m_tokens;
    int m_lastLine = 0; // the line of the last token read
    std::vector<Diagnostic>& m_diagnostics;
    Script& m_script;
};

Script::TableRoom Script::Room() const
{
    return {m_assignments.capacity(), m_elements.capacity(), m_parameters.capacity()};
}

void Script::Clear()
{
    m_roomAtStart = Room();
    std::fill(std::begin(m_counts), std::end(m_counts), 0);
    m_statements.clear();
    m_starts.clear();
    m_assignments.clear();
    m_elementRanges.clear();
    m_elements.clear();
    m_parameters.clear();
    m_copies.clear();
}

// The last statement begun has ended: it is given the assignments and
// parameters read since, as the tables stand now.
void Script::CloseLast()
{
    if (m_statements.empty())
        return;
    const Starts& first = m_starts.back();
    m_statements.back().assignments = std::span(m_assignments).subspan(first.assignments);
    m_statements.back().parameters = std::span(m_parameters).subspan(first.parameters);
}

// The tables have stopped growing. Each statement and assignment was given
// its part of them as it ended, which stands unless a table grew beyond its
// room since the script was emptied, and moved: then each is given its
// part again.
void Script::Finish()
{
    CloseLast();
    if (Room() == m_roomAtStart)
        return;
    for (std::size_t i = 0; i < m_statements.size(); ++i) {
        const Starts& first = m_starts[i];
        bool last = i + 1 == m_statements.size();
        std::uint32_t assignmentsEnd =
            last ? static_cast<std::uint32_t>(m_assignments.size()) : m_starts[i + 1].assignments;
        std::uint32_t parametersEnd =
            last ? static_cast<std::uint32_t>(m_parameters.size()) : m_starts[i + 1].parameters;
        m_statements[i].assignments =
            std::span(m_assignments).subspan(first.assignments, assignmentsEnd - first.assignments);
        m_statements[i].parameters =
            std::span(m_parameters).subspan(first.parameters, parametersEnd - first.parameters);
    }
    for (std::size_t i = 0; i < m_assignments.size(); ++i) {
        const Range& range = m_elementRanges[i];
        m_assignments[i].elements = std::span(m_elements).subspan(range.begin, range.end - range.begin);
    }
}

void Parse(std::string_view text, int firstLine, std::vector<Diagnostic>& diagnostics, Script& script,
           Units* units)
{
    // A script that read a text as long before has grown its tables to
    // about what this one needs (the same file read again, as a project is
    // opened again): its signs are not counted a second time.
    std::optional<ExpectedSizes> expected;
    if (text.size() > script.m_sizedFor) {
        expected = Expected(text);
        script.m_sizedFor = text.size();
    }
    Parser(Lexer(text, firstLine), diagnostics, script).File(units, expected);
}

const Statement& ParseEntryBody(std::string_view text, int firstLine, std::vector<Diagnostic>& diagnostics,
                                Script& script)
{
    Parser(Lexer(text, firstLine), diagnostics, script).EntryBody();
    return script.Statements().front();
}

} // namespace qenvyn::vyn
