// The VYN input language as the processor reads it: an input file, or the
// body of one library entry, split into statements before anything is
// stored, so that a component may name another that stands further down.
//
//   "U-name" = COMMAND          a component (COMMAND may end in "-VL")
//   COMMAND                     a component without a U-name of its own
//      LIKE = "U-name"          it follows another component of its type
//      LIBRARY-ENTRY "name"     it takes the values of a library entry
//      KEYWORD = value          one value, or ( v1, v2, ... ) for an array
//      ..                       or a list; an element may be empty or &D
//   SET-DEFAULT FOR COMMAND     defaults of the command's components,
//      TYPE = SYMBOL            for the keyword set of that TYPE
//      KEYWORD = value
//      ..
//   PARAMETER                   parameters: a number, or a text in quotes
//      "name" = value  ..
//
// Values: a number, a symbol's name (bare; a component's U-name in double
// quotes), a text between asterisks (*text*), an expression between braces
// ({ ... }, over several lines if need be), &D for the default. A line whose
// first character is "$" is a comment; "$UNITS METRIC" or "$UNITS ENGLISH"
// says which units the file's numbers are in (the first such line counts;
// without one they are in the caller's units). Words are read without
// regard to case; U-names, texts and expressions are kept as written.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qenvyn::vyn {

struct Diagnostic {
    int line = 0;
    std::string message;
    // A notice: the line was read all the same (a component kept without
    // the parent it would have had), nothing of it is missing from the model.
    bool notice = false;
    // The lines the model goes without, when more than the line itself: a
    // statement refused whole, from its first line to its last.
    int firstLeftOut = 0;
    int lastLeftOut = 0;
};

// The texts of a parse view the text parsed (or, for a word that had to be
// put in upper case or an expression that lost its carriage returns, the
// script's own copy): that text must outlive the script's use.
struct Element {
    enum class Kind { Empty, Default, Word, Quoted, Literal, Expression };
    Kind kind = Kind::Empty;
    std::string_view text; // the word, the name, the literal or the expression, without delimiters
    int line = 0;
};

struct Assignment {
    std::string_view keyword; // upper case
    int line = 0;
    bool parenthesized = false;
    std::span<const Element> elements;
};

struct Parameter {
    std::string_view name;
    Element value;
    int line = 0;
};

struct Statement {
    enum class Kind { Component, SetDefault, Parameters };
    Kind kind = Kind::Component;
    int line = 0;
    bool named = false;
    // The line of its "..", or without one the line of the last token read
    // before the statement that follows it or the end of the file.
    int lastLine = 0;
    std::string_view name;    // the U-name, when named
    std::string_view command; // the command word, upper case, as written
    std::string_view like;    // LIKE's U-name, empty for none
    int likeLine = 0;
    std::string_view entry; // LIBRARY-ENTRY's name, empty for none
    int entryLine = 0;
    std::span<const Assignment> assignments;
    std::span<const Parameter> parameters;
};

struct Units {
    bool given = false;
    bool metric = false;
};

// The statements of one parse, in tables that a script parsed again reuses:
// reading file after file allocates nothing once the tables are as large as
// the files need.
class Script {
public:
    const std::vector<Statement>& Statements() const { return m_statements; }
    // How many of the statements are of `kind`.
    std::size_t Count(Statement::Kind kind) const { return m_counts[static_cast<std::size_t>(kind)]; }
    // Empties the script; its tables keep their room.
    void Clear();

private:
    friend class Parser;
    // Where a statement's assignments and parameters begin, and where an
    // assignment's elements begin and end, in the tables while these grow.
    struct Starts {
        std::uint32_t assignments = 0;
        std::uint32_t parameters = 0;
    };
    struct Range {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };
    void CloseLast();
    void Finish();

    std::vector<Statement> m_statements;
    std::vector<Starts> m_starts; // one a statement
    std::vector<Assignment> m_assignments;
    std::vector<Range> m_elementRanges; // one an assignment
    std::vector<Element> m_elements;
    std::vector<Parameter> m_parameters;
    std::deque<std::string> m_copies; // texts that differ from what was written
    // The room of the tables that statements and assignments view, when the
    // script was emptied: a table that grew beyond it moved, and left views
    // behind.
    struct TableRoom {
        std::size_t assignments = 0;
        std::size_t elements = 0;
        std::size_t parameters = 0;
        bool operator==(const TableRoom&) const = default;
    };
    TableRoom Room() const;
    TableRoom m_roomAtStart;
    std::size_t m_counts[3] = {}; // by kind
    // The length of the longest text the tables were reserved for.
    std::size_t m_sizedFor = 0;
    friend void Parse(std::string_view, int, std::vector<Diagnostic>&, Script&, Units*);
};

// Splits `text` into the statements of `script` (emptied first); what
// cannot be read is listed in `diagnostics` with its line (counted from
// `firstLine`), and reading goes on with the next line, so that nothing
// readable is lost.
void Parse(std::string_view text, int firstLine, std::vector<Diagnostic>& diagnostics, Script& script,
           Units* units = nullptr);

// The statement of one library entry's body (the one statement of `script`):
// its keyword lines up to "..", after an optional header line of the entry's
// own name and command.
const Statement& ParseEntryBody(std::string_view text, int firstLine, std::vector<Diagnostic>& diagnostics,
                                Script& script);

} // namespace qenvyn::vyn
