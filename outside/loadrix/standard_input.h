// The engine's standard input file as the simulation reads it: every
// component of the model with its values in effect, in the text QENVYN
// writes (outside/qenvyn/standard-file.txt). The reader knows nothing of
// the vocabulary: it keeps each component's keywords and values as written
// and leaves their meaning to the building model.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace loadrix {

// The standard file's name in the project directory. QENVYN writes it into
// the input file's directory, which is the project directory when a run
// starts, under this one fixed name; LOADRIX reads it from there.
inline constexpr const char* StandardFileName = "VYNSTD.INP";

// A model or weather file the simulation cannot use; the text says why, in
// words for the user.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Value {
    enum class Kind {
        Number, // 3.2
        Text,   // *text*
        Name,   // "U-NAME": a component
        Code,   // a value of a code list, or a reserved marker (SIM-DEFAULT)
        List,   // ( v1, v2, ... )
    };
    Kind kind = Kind::Code;
    double number = 0;
    std::string text; // the text, the name or the code
    std::vector<Value> items;

    bool IsNumber() const { return kind == Kind::Number; }
    bool IsName() const { return kind == Kind::Name; }
    bool IsCode(std::string_view code) const { return kind == Kind::Code && text == code; }
};

struct Component {
    std::string command;
    std::string name;
    std::string parent; // empty: none
    int line = 0;       // where it starts in the file
    std::vector<std::pair<std::string, Value>> values;

    const Value* Find(std::string_view keyword) const;
    // The number a keyword holds; nothing for a marker, a name or a list.
    std::optional<double> Number(std::string_view keyword) const;
    // The component a keyword names; empty when it names none.
    std::string Name(std::string_view keyword) const;
    // The code a keyword holds ("" for anything else).
    std::string Code(std::string_view keyword) const;
};

struct StandardInput {
    std::vector<Component> components; // in file order
    bool english = false;              // the file's numbers were in English units

    // The components of a command, in file order.
    std::vector<const Component*> All(std::string_view command) const;
    // The first component of the command with the name, null when none.
    const Component* Find(std::string_view command, std::string_view name) const;

private:
    // Find's index: the place of the first component of each command and
    // name among the first `m_indexed` components (whose commands and names
    // are never changed once read). Components added since are indexed by
    // the next Find; fewer components than indexed start it anew.
    mutable std::unordered_map<std::string, std::size_t> m_firstOf;
    mutable std::size_t m_indexed = 0;
};

// Reads the text of a standard file, its numbers brought to the
// simulation's units (units.h). Throws InputError naming the line of
// anything it cannot read.
StandardInput ParseStandardInput(std::string_view text);

} // namespace loadrix
