// The resource compiler's view of a script: its tokens after the
// preprocessor (includes, macros, conditions), each with the file and line
// it came from, and the reading of expressions over them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

struct Location {
    std::string file;
    int line = 0;
};

// A fault of the script, reported as "file:line: message".
class ScriptError : public std::runtime_error {
public:
    ScriptError(const Location& where, const std::string& message)
        : std::runtime_error(where.file + ":" + std::to_string(where.line) + ": " + message)
    {
    }
};

enum class TokenKind { Identifier, Number, String, Punctuation };

struct Token {
    TokenKind kind = TokenKind::Punctuation;
    std::string text; // a string's bytes after its escapes; the spelling of the rest
    std::string raw;  // a string as written between its quotes
    long value = 0;   // a number's value
    Location where;
};

struct Preprocessed {
    std::vector<Token> tokens;
    std::set<std::filesystem::path> filesRead; // the script, its includes and the files it names
};

// Reads a script and what it includes. Headers (".h") give only their
// directives: the rest of a header shared with C++ code is skipped.
Preprocessed Preprocess(const std::filesystem::path& script,
                        const std::vector<std::filesystem::path>& includeDirs);

// The system's names that scripts use without defining them (styles, keys,
// command ids); nothing for an unknown name.
std::optional<long> BuiltInSymbol(const std::string& name);

// Walks the tokens of a script.
class Cursor {
public:
    Cursor(const std::vector<Token>& tokens, Location end) : m_tokens(tokens), m_end(std::move(end)) {}

    bool AtEnd() const { return m_at >= m_tokens.size(); }
    const Token* Peek() const { return AtEnd() ? nullptr : &m_tokens[m_at]; }
    const Token& Next(const char* expected);
    Location Where() const { return AtEnd() ? m_end : m_tokens[m_at].where; }

    // Is the next token this keyword (without case) or punctuation?
    bool IsKeyword(const char* keyword) const;
    bool IsPunctuation(char ch) const;
    bool TakeKeyword(const char* keyword);
    bool TakePunctuation(char ch);
    void ExpectPunctuation(char ch, const char* context);
    std::string ExpectString(const char* what);

    // A numeric expression: numbers, the system's names, ( ), unary - and ~,
    // * / % + - & |. In a condition of the preprocessor an unknown name is 0.
    // A result beyond the range of a long, or nesting deeper than any
    // script needs, is a fault of the script.
    long Expression();
    // A style: terms joined by |, where "NOT term" takes the term's bits out
    // of the default.
    std::uint32_t Style(std::uint32_t defaultStyle);

    bool unknownNamesAreZero = false;

    [[noreturn]] void Fail(const std::string& message) const { throw ScriptError(Where(), message); }

private:
    long Or();
    long And();
    long Sum();
    long Product();
    long Unary();

    static constexpr int MaxNesting = 256;

    const std::vector<Token>& m_tokens;
    std::size_t m_at = 0;
    int m_nesting = 0; // operators and parentheses being read
    Location m_end;
};

} // namespace rc
