/*
 * Splits the standard file's text into lines and turns them into components, each with the keyword
 * values written under it. LineReader walks one line with a cursor and skips blanks and tabs
 * before each token; any failure throws InputError naming the line. ParseStandardInput opens a
 * component on a COMPONENT line, adds each KEYWORD = value line to it until "..", and stops
 * reading at END. A line whose first character is $ only sets the units. Keyword lookups scan a
 * component's values in order, while StandardInput::Find keeps a lazily built hash index that
 * grows as components are added.
 */
#include "standard_input.h"

#include "units.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace loadrix {

namespace {

// The cursor m_at only moves forward; a value may span no more than its own line.
class LineReader {
public:
    LineReader(std::string_view line, int number) : m_line(line), m_number(number) {}

    void SkipBlanks()
    {
        while (m_at < m_line.size() && (m_line[m_at] == ' ' || m_line[m_at] == '\t'))
            ++m_at;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return m_at >= m_line.size();
    }
    bool Take(char c)
    {
        SkipBlanks();
        if (m_at < m_line.size() && m_line[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // A word up to a blank, "=", "," or ")".
    std::string Word()
    {
        SkipBlanks();
        std::size_t start = m_at;
        while (m_at < m_line.size() && m_line[m_at] != ' ' && m_line[m_at] != '\t' && m_line[m_at] != '=' &&
               m_line[m_at] != ',' && m_line[m_at] != ')')
            ++m_at;
        return std::string(m_line.substr(start, m_at - start));
    }
    // The text runs to the next quote character with no escape, so a value cannot hold its own
    // quote; blanks inside it are kept.
    std::string Quoted(char quote)
    {
        if (!Take(quote))
            Fail("a name in double quotes was expected");
        std::size_t end = m_line.find(quote, m_at);
        if (end == std::string_view::npos)
            Fail("a quoted value is not closed");
        std::string text(m_line.substr(m_at, end - m_at));
        m_at = end + 1;
        return text;
    }
    // Recursive for lists: "()" gives an empty list and "(1, A)" gives a Number and a Code. A word
    // becomes a Number only when from_chars reads all of it as a finite value, so "1.5E" or "+3"
    // stay codes.
    Value ReadValue()
    {
        SkipBlanks();
        if (m_at >= m_line.size())
            Fail("a value is missing");
        Value value;
        char c = m_line[m_at];
        if (c == '(') {
            ++m_at;
            value.kind = Value::Kind::List;
            if (Take(')'))
                return value;
            do
                value.items.push_back(ReadValue());
            while (Take(','));
            if (!Take(')'))
                Fail("a list is not closed");
            return value;
        }
        if (c == '"') {
            value.kind = Value::Kind::Name;
            value.text = Quoted('"');
            return value;
        }
        if (c == '*') {
            value.kind = Value::Kind::Text;
            value.text = Quoted('*');
            return value;
        }
        std::string word = Word();
        if (word.empty())
            Fail("a value is missing");
        double number = 0;
        auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
        if (error == std::errc() && end == word.data() + word.size() && std::isfinite(number)) {
            value.kind = Value::Kind::Number;
            value.number = number;
        } else {
            value.kind = Value::Kind::Code;
            value.text = word;
        }
        return value;
    }
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw InputError("The standard input file cannot be read: line " + std::to_string(m_number) + ": " +
                         what + ".");
    }

private:
    std::string_view m_line;
    int m_number;
    std::size_t m_at = 0;
};

} // namespace

// Linear scan; when a keyword is written twice, the first one wins.
const Value* Component::Find(std::string_view keyword) const
{
    for (const auto& [name, value] : values)
        if (name == keyword)
            return &value;
    return nullptr;
}

std::optional<double> Component::Number(std::string_view keyword) const
{
    const Value* value = Find(keyword);
    if (value && value->IsNumber())
        return value->number;
    return std::nullopt;
}

std::string Component::Name(std::string_view keyword) const
{
    const Value* value = Find(keyword);
    return value && value->IsName() ? value->text : std::string();
}

std::string Component::Code(std::string_view keyword) const
{
    const Value* value = Find(keyword);
    return value && value->kind == Value::Kind::Code ? value->text : std::string();
}

// The pointers point into components and are only good while that vector is not resized.
std::vector<const Component*> StandardInput::All(std::string_view command) const
{
    std::vector<const Component*> found;
    for (const Component& component : components)
        if (component.command == command)
            found.push_back(&component);
    return found;
}

namespace {

// Find's key of a command and a name (neither holds a NUL).
std::string CommandAndName(std::string_view command, std::string_view name)
{
    std::string key;
    key.reserve(command.size() + 1 + name.size());
    key.append(command).push_back('\0');
    key.append(name);
    return key;
}

} // namespace

// Indexes only the components added since the last call. try_emplace keeps the earliest place, so
// a repeated command and name resolves to the first.
const Component* StandardInput::Find(std::string_view command, std::string_view name) const
{
    // A shrunk vector may have left stale places in the index, so the index is rebuilt from the
    // start.
    if (components.size() < m_indexed) {
        m_firstOf.clear();
        m_indexed = 0;
    }
    for (; m_indexed < components.size(); ++m_indexed)
        m_firstOf.try_emplace(CommandAndName(components[m_indexed].command, components[m_indexed].name),
                              m_indexed);
    auto found = m_firstOf.find(CommandAndName(command, name));
    return found == m_firstOf.end() ? nullptr : &components[found->second];
}

StandardInput ParseStandardInput(std::string_view text)
{
    StandardInput input;
    input.english = true; // a file that says nothing of its units is in English units
    bool unitsGiven = false;
    Component* open = nullptr;
    bool ended = false;
    int number = 0;
    std::size_t at = 0;
    while (at < text.size() && !ended) {
        std::size_t end = text.find('\n', at);
        std::string_view line =
            text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        at = end == std::string_view::npos ? text.size() : end + 1;
        ++number;
        // Strips the CR from CRLF line ends so it does not end up in the last token.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        LineReader reader(line, number);
        if (reader.AtEnd())
            continue;
        if (line.front() == '$') {
            // The first units line counts; anything but ENGLISH is metric.
            constexpr std::string_view UnitsWord = "$UNITS ";
            // "$UNITS ENGLISH" keeps English units and "$UNITS SI" switches to metric; any later
            // units line is ignored.
            if (!unitsGiven && line.starts_with(UnitsWord)) {
                unitsGiven = true;
                input.english = line.substr(UnitsWord.size()).starts_with("ENGLISH");
            }
            continue;
        }
        std::string word = reader.Word();
        // Inside an open component, every non-blank line must be ".." or KEYWORD = value with
        // nothing after the value.
        if (open) {
            if (word == "..") {
                open = nullptr;
                continue;
            }
            if (!reader.Take('='))
                reader.Fail("\"=\" was expected after " + word);
            Value value = reader.ReadValue();
            if (!reader.AtEnd())
                reader.Fail("the line goes on after the value of " + word);
            // PARENT goes to its own field only when it holds a name; any other PARENT value stays
            // among the values, and LIKE is dropped.
            if (word == "PARENT" && value.IsName())
                open->parent = value.text;
            else if (word != "LIKE")
                open->values.emplace_back(std::move(word), std::move(value));
        } else if (word == "COMPONENT") {
            // Expected form: COMPONENT command "name", with nothing after the name.
            Component component;
            component.command = reader.Word();
            component.name = reader.Quoted('"');
            component.line = number;
            if (component.command.empty() || !reader.AtEnd())
                reader.Fail("a component line is malformed");
            input.components.push_back(std::move(component));
            // A new component is read only when none is open, so this pointer is cleared before
            // the next push_back can move the vector.
            open = &input.components.back();
        } else if (word == "PARAMETER") {
            continue; // their values are already in the components that use them
        } else if (word == "END") {
            // Nothing after the END line is read.
            ended = true;
        } else {
            reader.Fail("\"" + word + "\" was not expected here");
        }
    }
    if (open)
        throw InputError("The standard input file cannot be read: the component \"" + open->name +
                         "\" is not closed.");
    if (!ended)
        throw InputError("The standard input file cannot be read: it ends before its END line.");
    // Conversion runs once the whole file has been read, using the units from the first units line
    // wherever that line appeared.
    ToEngineUnits(input);
    return input;
}

} // namespace loadrix
