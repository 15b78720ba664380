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
#include <string>
#include <string_view>
#include <vector>

namespace qenvyn::vyn {

struct Diagnostic {
    int line = 0;
    std::string message;
};

struct Element {
    enum class Kind { Empty, Default, Word, Quoted, Literal, Expression };
    Kind kind = Kind::Empty;
    std::string text; // the word, the name, the literal or the expression, without delimiters
    int line = 0;
};

struct Assignment {
    std::string keyword; // upper case
    int line = 0;
    bool parenthesized = false;
    std::vector<Element> elements;
};

struct Parameter {
    std::string name;
    Element value;
    int line = 0;
};

struct Statement {
    enum class Kind { Component, SetDefault, Parameters };
    Kind kind = Kind::Component;
    int line = 0;
    bool named = false;
    std::string name;    // the U-name, when named
    std::string command; // the command word, upper case, as written
    std::string like;    // LIKE's U-name, empty for none
    int likeLine = 0;
    std::string entry; // LIBRARY-ENTRY's name, empty for none
    int entryLine = 0;
    std::vector<Assignment> assignments;
    std::vector<Parameter> parameters;
};

struct Units {
    bool given = false;
    bool metric = false;
};

// Splits `text` into statements; what cannot be read is listed in
// `diagnostics` with its line (counted from `firstLine`), and reading goes
// on with the next line, so that nothing readable is lost.
std::vector<Statement> Parse(std::string_view text, int firstLine, std::vector<Diagnostic>& diagnostics,
                             Units* units = nullptr);

// The statement of one library entry's body: its keyword lines up to "..",
// after an optional header line of the entry's own name and command.
Statement ParseEntryBody(std::string_view text, int firstLine, std::vector<Diagnostic>& diagnostics);

} // namespace qenvyn::vyn
