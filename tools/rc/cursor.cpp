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

long Cursor::Sum()
{
    long value = Product();
    for (;;) {
        if (TakePunctuation('+'))
            value += Product();
        else if (TakePunctuation('-'))
            value -= Product();
        else
            return value;
    }
}

long Cursor::Product()
{
    long value = Unary();
    for (;;) {
        bool divide = IsPunctuation('/'), remainder = IsPunctuation('%');
        if (TakePunctuation('*')) {
            value *= Unary();
        } else if (divide || remainder) {
            ++m_at;
            long by = Unary();
            if (by == 0)
                Fail("division by zero");
            value = divide ? value / by : value % by;
        } else {
            return value;
        }
    }
}

long Cursor::Unary()
{
    if (TakePunctuation('-'))
        return -Unary();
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
