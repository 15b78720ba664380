// Case rules and sort keys of Windows-1252.
#include "win/text.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace text1252 {

namespace {

// Character classes in sort order: every control sorts before every
// punctuation mark, every punctuation mark before every digit, every digit
// before every letter.
enum Class : std::uint16_t { Control = 1, Punctuation, Digit, Letter };

enum Accent : std::uint8_t {
    Plain = 0,
    Acute,
    Grave,
    Circumflex,
    Diaeresis,
    Tilde,
    Ring,
    Cedilla,
    Stroke,
    Caron,
    Hook,
    Eth,
    Superscript,
    Ordinal,
    Ligature,
};

struct Element {
    std::uint16_t primary = 0;
    std::uint8_t accent = Plain;
    std::uint8_t upper = 0;
};

struct Character {
    Element elements[2];
    int count = 1;
    char upper = 0;
    char lower = 0;
    bool letter = false;
};

constexpr std::uint16_t LetterWeight(char base)
{
    return static_cast<std::uint16_t>(Letter << 8 | (base - 'a'));
}

constexpr std::uint16_t DigitWeight(int digit)
{
    return static_cast<std::uint16_t>(Digit << 8 | digit);
}

constexpr std::uint16_t ThornWeight = Letter << 8 | 26;

class Table {
public:
    Table()
    {
        for (int b = 0; b < 256; ++b) {
            Character& c = m_characters[b];
            c.upper = c.lower = static_cast<char>(b);
            bool control =
                b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
            c.elements[0].primary = static_cast<std::uint16_t>((control ? Control : Punctuation) << 8 | b);
        }
        for (int d = 0; d < 10; ++d)
            Set('0' + d, {{DigitWeight(d), Plain, 0}});
        Set(0xB9, {{DigitWeight(1), Superscript, 0}});
        Set(0xB2, {{DigitWeight(2), Superscript, 0}});
        Set(0xB3, {{DigitWeight(3), Superscript, 0}});
        for (char l = 'a'; l <= 'z'; ++l)
            Pair(l - 'a' + 'A', l, l, Plain);

        // Accented capitals 0xC0-0xDE pair with the small letters 0x20 above.
        static constexpr struct {
            char base;
            Accent accent;
        } Latin1[31] = {
            {'a', Grave},      {'a', Acute},     {'a', Circumflex}, {'a', Tilde},      {'a', Diaeresis},
            {'a', Ring},       {'a', Ligature},  {'c', Cedilla},    {'e', Grave},      {'e', Acute},
            {'e', Circumflex}, {'e', Diaeresis}, {'i', Grave},      {'i', Acute},      {'i', Circumflex},
            {'i', Diaeresis},  {'d', Eth},       {'n', Tilde},      {'o', Grave},      {'o', Acute},
            {'o', Circumflex}, {'o', Tilde},     {'o', Diaeresis},  {0, Plain}, // multiplication sign
            {'o', Stroke},     {'u', Grave},     {'u', Acute},      {'u', Circumflex}, {'u', Diaeresis},
            {'y', Acute},      {'t', Plain}, // thorn, a letter of its own after z
        };
        for (int i = 0; i < 31; ++i) {
            if (Latin1[i].base == 0)
                continue;
            Pair(0xC0 + i, 0xE0 + i, Latin1[i].base, Latin1[i].accent);
        }
        m_characters[0xDE].elements[0].primary = m_characters[0xFE].elements[0].primary = ThornWeight;
        // Ligatures sort as their two letters.
        Expand(0xC6, 0xE6, 'a', 'e');
        Pair(0x8C, 0x9C, 'o', Ligature);
        Expand(0x8C, 0x9C, 'o', 'e');
        Pair(0x8A, 0x9A, 's', Caron);
        Pair(0x8E, 0x9E, 'z', Caron);
        Pair(0x9F, 0xFF, 'y', Diaeresis);
        SetLetter(0xDF, {{LetterWeight('s'), Ligature, 0}, {LetterWeight('s'), Ligature, 0}}, 2);
        SetLetter(0x83, {{LetterWeight('f'), Hook, 0}});
        SetLetter(0xAA, {{LetterWeight('a'), Ordinal, 0}});
        SetLetter(0xBA, {{LetterWeight('o'), Ordinal, 0}});
    }

    const Character& operator[](unsigned char b) const { return m_characters[b]; }

private:
    void Set(int b, std::initializer_list<Element> elements, int count = 1)
    {
        Character& c = m_characters[b];
        int i = 0;
        for (const Element& e : elements)
            c.elements[i++] = e;
        c.count = count;
    }

    void SetLetter(int b, std::initializer_list<Element> elements, int count = 1)
    {
        Set(b, elements, count);
        m_characters[b].letter = true;
    }

    void Pair(int upper, int lower, char base, Accent accent)
    {
        SetLetter(upper, {{LetterWeight(base), accent, 1}});
        SetLetter(lower, {{LetterWeight(base), accent, 0}});
        m_characters[upper].lower = m_characters[lower].lower = static_cast<char>(lower);
        m_characters[upper].upper = m_characters[lower].upper = static_cast<char>(upper);
    }

    void Expand(int upper, int lower, char first, char second)
    {
        for (int b : {upper, lower}) {
            Character& c = m_characters[b];
            c.elements[0] = {LetterWeight(first), Ligature, c.elements[0].upper};
            c.elements[1] = {LetterWeight(second), Ligature, c.elements[0].upper};
            c.count = 2;
        }
    }

    std::array<Character, 256> m_characters{};
};

const Table& Characters()
{
    static const Table table;
    return table;
}

std::vector<Element> SortKey(std::string_view s)
{
    std::vector<Element> key;
    key.reserve(s.size());
    for (char ch : s) {
        const Character& c = Characters()[static_cast<unsigned char>(ch)];
        key.insert(key.end(), c.elements, c.elements + c.count);
    }
    return key;
}

template <class Field>
int CompareLevel(const std::vector<Element>& a, const std::vector<Element>& b, Field field)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (field(a[i]) != field(b[i]))
            return field(a[i]) < field(b[i]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

} // namespace

char Upper(char c)
{
    return Characters()[static_cast<unsigned char>(c)].upper;
}

char Lower(char c)
{
    return Characters()[static_cast<unsigned char>(c)].lower;
}

int Compare(std::string_view a, std::string_view b, bool ignoreCase)
{
    std::vector<Element> ka = SortKey(a), kb = SortKey(b);
    if (int r = CompareLevel(ka, kb, [](const Element& e) { return e.primary; }))
        return r;
    if (int r = CompareLevel(ka, kb, [](const Element& e) { return e.accent; }))
        return r;
    if (ignoreCase)
        return 0;
    if (int r = CompareLevel(ka, kb, [](const Element& e) { return e.upper; }))
        return r;
    int r = a.compare(b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    }
    return true;
}

bool IsLetter(char c)
{
    return Characters()[static_cast<unsigned char>(c)].letter;
}

} // namespace text1252

namespace {

bool CarriesCharacter(LPCSTR text)
{
    return (reinterpret_cast<std::uintptr_t>(text) >> 16) == 0;
}

template <class Convert> LPSTR ConvertString(LPSTR text, Convert convert)
{
    if (CarriesCharacter(text)) {
        auto c = static_cast<char>(reinterpret_cast<std::uintptr_t>(text) & 0xFF);
        return reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(static_cast<unsigned char>(convert(c))));
    }
    for (LPSTR p = text; *p; ++p)
        *p = convert(*p);
    return text;
}

} // namespace

int lstrcmp(LPCSTR a, LPCSTR b)
{
    return text1252::Compare(a ? a : "", b ? b : "", false);
}

int lstrcmpi(LPCSTR a, LPCSTR b)
{
    return text1252::Compare(a ? a : "", b ? b : "", true);
}

LPSTR lstrcpy(LPSTR to, LPCSTR from)
{
    if (!to)
        return nullptr;
    std::strcpy(to, from ? from : "");
    return to;
}

LPSTR lstrcpyn(LPSTR to, LPCSTR from, int size)
{
    if (!to || size <= 0)
        return to;
    int i = 0;
    for (; from && i < size - 1 && from[i]; ++i)
        to[i] = from[i];
    to[i] = 0;
    return to;
}

LPSTR lstrcat(LPSTR to, LPCSTR from)
{
    if (!to)
        return nullptr;
    std::strcat(to, from ? from : "");
    return to;
}

int lstrlen(LPCSTR text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

LPSTR AnsiUpper(LPSTR text)
{
    return ConvertString(text, text1252::Upper);
}

LPSTR AnsiLower(LPSTR text)
{
    return ConvertString(text, text1252::Lower);
}

UINT AnsiUpperBuff(LPSTR text, UINT length)
{
    for (UINT i = 0; text && i < length; ++i)
        text[i] = text1252::Upper(text[i]);
    return length;
}

UINT AnsiLowerBuff(LPSTR text, UINT length)
{
    for (UINT i = 0; text && i < length; ++i)
        text[i] = text1252::Lower(text[i]);
    return length;
}

LPSTR AnsiNext(LPCSTR current)
{
    if (!current)
        return nullptr;
    return const_cast<LPSTR>(*current ? current + 1 : current);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR current)
{
    if (!current)
        return nullptr;
    return const_cast<LPSTR>(current > start ? current - 1 : current);
}

BOOL IsCharAlpha(char c)
{
    return text1252::IsLetter(c);
}

BOOL IsCharAlphaNumeric(char c)
{
    return text1252::IsLetter(c) || (c >= '0' && c <= '9');
}

BOOL IsCharUpper(char c)
{
    return text1252::IsLetter(c) && text1252::Lower(c) != c;
}

BOOL IsCharLower(char c)
{
    return text1252::IsLetter(c) && text1252::Lower(c) == c;
}
