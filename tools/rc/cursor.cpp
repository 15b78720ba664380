// Reading tokens and expressions.
#include "script.h"

#include <strings.h>

namespace rc {

const Token& Cursor::Next(const char* expected)
{
    if (AtEnd())
        Fail(std::string("the script ends where ") + expected + " is expected");
    return m_tokens[m_at++];
}

bool Cursor::IsKeyword(const char* keyword) const
{
    const Token* token = Peek();
    return token && token->kind == TokenKind::Identifier && ::strcasecmp(token->text.c_str(), keyword) == 0;
}

bool Cursor::IsPunctuation(char ch) const
{
    const Token* token = Peek();
    return token && token->kind == TokenKind::Punctuation && token->text[0] == ch;
}

bool Cursor::TakeKeyword(const char* keyword)
{
    if (!IsKeyword(keyword))
        return false;
    ++m_at;
    return true;
}

bool Cursor::TakePunctuation(char ch)
{
    if (!IsPunctuation(ch))
        return false;
    ++m_at;
    return true;
}

void Cursor::ExpectPunctuation(char ch, const char* context)
{
    if (!TakePunctuation(ch)) {
        std::string found = AtEnd() ? "the end of the script" : "'" + Peek()->text + "'";
        Fail(std::string("expected '") + ch + "' " + context + ", found " + found);
    }
}

std::string Cursor::ExpectString(const char* what)
{
    const Token* token = Peek();
    if (!token || token->kind != TokenKind::String)
        Fail(std::string("expected ") + what + " in quotes");
    ++m_at;
    return token->text;
}

long Cursor::Expression()
{
    return Or();
}

std::uint32_t Cursor::Style(std::uint32_t defaultStyle)
{
    std::uint32_t set = 0, cleared = 0;
    do {
        if (TakeKeyword("NOT")) {
            auto bits = static_cast<std::uint32_t>(And());
            cleared |= bits;
            set &= ~bits;
        } else {
            set |= static_cast<std::uint32_t>(And());
        }
    } while (TakePunctuation('|'));
    return (defaultStyle & ~cleared) | set;
}

long Cursor::Or()
{
    long value = And();
    while (TakePunctuation('|'))
        value |= And();
    return value;
}

long Cursor::And()
{
    long value = Sum();
    while (TakePunctuation('&'))
        value &= Sum();
    return value;
}

// Arithmetic that leaves the range of a long is reported at its operator.
namespace {

[[noreturn]] void TooLarge(const Location& where)
{
    throw ScriptError(where, "a number of the expression is too large");
}

long Negated(long value, const Location& where)
{
    long negated = 0;
    if (__builtin_sub_overflow(0L, value, &negated))
        TooLarge(where);
    return negated;
}

} // namespace

long Cursor::Sum()
{
    long value = Product();
    for (;;) {
        Location where = Where();
        if (TakePunctuation('+')) {
            if (__builtin_add_overflow(value, Product(), &value))
                TooLarge(where);
        } else if (TakePunctuation('-')) {
            if (__builtin_sub_overflow(value, Product(), &value))
                TooLarge(where);
        } else {
            return value;
        }
    }
}

long Cursor::Product()
{
    long value = Unary();
    for (;;) {
        Location where = Where();
        bool divide = IsPunctuation('/'), remainder = IsPunctuation('%');
        if (TakePunctuation('*')) {
            if (__builtin_mul_overflow(value, Unary(), &value))
                TooLarge(where);
        } else if (divide || remainder) {
            ++m_at;
            long by = Unary();
            if (by == 0)
                throw ScriptError(where, "division by zero");
            if (by == -1) // the one quotient that can leave the range
                value = divide ? Negated(value, where) : 0;
            else
                value = divide ? value / by : value % by;
        } else {
            return value;
        }
    }
}

long Cursor::Unary()
{
    // Each operator and parenthesis is a level of the reading; a script
    // that nests them beyond any real use is refused before the stack ends.
    struct Level {
        explicit Level(Cursor& cursor) : m_cursor(cursor)
        {
            if (m_cursor.m_nesting >= MaxNesting)
                m_cursor.Fail("the expression nests too deeply");
            ++m_cursor.m_nesting;
        }
        ~Level() { --m_cursor.m_nesting; }
        Cursor& m_cursor;
    } level(*this);
    Location where = Where();
    if (TakePunctuation('-'))
        return Negated(Unary(), where);
    if (TakePunctuation('~'))
        return ~Unary();
    if (TakePunctuation('!'))
        return !Unary();
    if (TakePunctuation('(')) {
        long value = Or();
        ExpectPunctuation(')', "to close the expression");
        return value;
    }
    const Token* token = Peek();
    if (!token)
        Fail("the script ends where a number is expected");
    if (token->kind == TokenKind::Number) {
        ++m_at;
        return token->value;
    }
    if (token->kind == TokenKind::Identifier) {
        if (std::optional<long> value = BuiltInSymbol(token->text)) {
            ++m_at;
            return *value;
        }
        if (unknownNamesAreZero) {
            ++m_at;
            return 0;
        }
        Fail("unknown name '" + token->text + "'");
    }
    Fail("expected a number, found '" + token->text + "'");
}

} // namespace rc
