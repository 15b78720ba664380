// A strict reader of the non-hourly catalogue list files, for checking the
// shipped ones: fields as the viewer's record file reads them (keywords
// followed directly by ",", quoted strings of at most 80 characters, whole
// integers, ";" comments) and the structure rules of a catalogue (a
// HEADING1 first, each HEADINGn under a HEADING(n-1), items under a heading,
// END last). It throws std::runtime_error naming the line of a fault.
#pragma once

#include <array>
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace catalogue {

struct Item {
    std::string name;
    std::array<int, 13> integers{};
    int headingKey = 0; // the key of the nearest keyed heading above it; 0 none
};

struct Catalogue {
    std::vector<Item> items;
    std::vector<int> keyLists; // numbers of its KEYLIST entries
    std::vector<int> keys;     // every key number its headings and items use
};

class Reader {
public:
    explicit Reader(std::string text) : m_text(std::move(text)) {}

    Catalogue Read()
    {
        Catalogue result;
        std::array<int, 6> levelKey{}; // key of each heading level; 0 when not keyed
        int level = 0;                 // headings read so far on the current path
        bool first = true;
        for (;;) {
            const std::string keyword = Token();
            if (keyword == "END") {
                if (first)
                    Fail("a catalogue must not begin with END");
                return result;
            }
            if (keyword.size() == 8 && keyword.starts_with("HEADING") && keyword[7] >= '1' &&
                keyword[7] <= '6') {
                const int n = keyword[7] - '0';
                if (n > level + 1)
                    Fail(keyword + " without a HEADING" + std::to_string(n - 1) + " before it");
                String();
                const int count = Integer();
                std::vector<int> keys;
                for (int i = 0; i < count; ++i)
                    keys.push_back(Integer());
                levelKey[std::size_t(n - 1)] = keys.size() == 1 ? keys[0] : 0;
                if (keys.size() == 1)
                    result.keys.push_back(keys[0]);
                level = n;
            } else if (keyword == "ITEM") {
                if (level == 0)
                    Fail("an ITEM before any heading");
                Item item;
                item.name = String();
                String();
                for (int& value : item.integers)
                    value = Integer();
                for (int l = level - 1; l >= 0 && !item.headingKey; --l)
                    item.headingKey = levelKey[std::size_t(l)];
                if (item.integers[9])
                    result.keys.push_back(item.integers[9]);
                result.items.push_back(item);
            } else if (keyword == "KEYLIST") {
                result.keyLists.push_back(Integer());
                String();
                const int count = Integer();
                for (int i = 0; i < count; ++i) {
                    String();
                    String();
                    Integer();
                }
            } else if (keyword != "KEYOBJ" && keyword != "KEYITEM") {
                Fail("Invalid Control Heading: '" + keyword + "'");
            }
            first = false;
        }
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw std::runtime_error("line " + std::to_string(m_line) + ": " + what);
    }
    int Next()
    {
        if (m_at >= m_text.size())
            Fail("the file ends before END");
        const char c = m_text[m_at++];
        if (c == '\n')
            ++m_line;
        return static_cast<unsigned char>(c);
    }
    bool AtLineEnd() const { return m_at >= m_text.size() || m_text[m_at] == '\r' || m_text[m_at] == '\n'; }
    void SkipBlanks()
    {
        for (;;) {
            const int c = Next();
            if (c == ';') {
                while (Next() != '\n') {
                }
            } else if (!std::isspace(c) && c != ',') {
                --m_at;
                return;
            }
        }
    }
    // A field's text up to its separator, which must follow at once.
    std::string Until(bool quoted)
    {
        std::string text;
        while (!AtLineEnd() && m_text[m_at] != (quoted ? '"' : ','))
            text += char(Next());
        if (quoted && (AtLineEnd() || Next() != '"'))
            Fail("a string without its closing quote");
        if (AtLineEnd() || Next() != ',')
            Fail("'" + text + "' is not followed directly by ','");
        return text;
    }
    std::string Token()
    {
        SkipBlanks();
        const int c = m_text[m_at];
        if (std::isdigit(c) || c == '-' || c == '"')
            Fail("a keyword was expected");
        return Until(false);
    }
    std::string String()
    {
        SkipBlanks();
        if (Next() != '"')
            Fail("a quoted string was expected");
        std::string text = Until(true);
        if (text.size() > 80)
            Fail("a string of more than 80 characters");
        return text;
    }
    int Integer()
    {
        SkipBlanks();
        const std::string text = Until(false);
        std::size_t used = 0;
        int value = 0;
        try {
            value = std::stoi(text, &used);
        } catch (const std::exception&) {
            Fail("'" + text + "' is not an integer");
        }
        if (used != text.size())
            Fail("'" + text + "' is not an integer");
        return value;
    }

    std::string m_text;
    std::size_t m_at = 0;
    int m_line = 1;
};

} // namespace catalogue
