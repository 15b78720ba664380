// The preprocessor of resource scripts: comments, continued lines,
// #include, object-like #define and #undef, #if/#ifdef/#ifndef/#elif/#else/
// #endif, and the tokens of the lines that remain.
#include "script.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

namespace rc {

namespace fs = std::filesystem;

namespace {

// Turns a resource script and the files it includes into one flat list of tokens, each tagged with
// the file and line it came from. ReadLines strips comments and joins continued lines.
// Preprocessor::ReadFile then walks those lines, acting on directives and tokenizing only the
// lines in active branches. Tokenize expands object-like macros through Expand and checks each
// string with HasUtf8Sequence and Unescape. Every nested ReadFile call shares the macro table, the
// chain of names being expanded, the include depth and the result, so a header's #define is seen
// by the lines after its #include. Preprocess builds one Preprocessor, reads the script and takes
// the result once.
struct Line {
    std::string text;
    int number = 0;
};

// The file's lines without comments, continued lines joined (numbered by
// their first line).
std::vector<Line> ReadLines(const fs::path& path, const Location& from)
{
    // Binary mode keeps the \r bytes, so the loop below drops them itself in the same way on every
    // platform.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ScriptError(from, "cannot open \"" + path.string() + "\"");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();

    std::vector<Line> lines;
    // current collects the line being built, and number counts the physical lines read so far, so
    // a line joined from several keeps the number of its first.
    Line current{"", 1};
    int number = 1;
    bool inBlockComment = false;
    // The line where the open block comment began, used for the error when the text ends inside
    // it.
    int commentLine = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (inBlockComment) {
            if (ch == '*' && i + 1 < text.size() && text[i + 1] == '/') {
                inBlockComment = false;
                ++i;
                current.text += ' ';
            } else if (ch == '\n') {
                ++number;
            }
            continue;
        }
        // A string is copied whole, so comment markers and backslashes inside it are kept rather
        // than acted on.
        if (ch == '"') { // a string, with "" and \" inside it
            current.text += ch;
            for (++i; i < text.size() && text[i] != '\n'; ++i) {
                current.text += text[i];
                // A backslash takes the next byte with it unless that byte is a newline, so "\""
                // does not end the string, and a backslash cannot continue a string onto the next
                // line.
                if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] != '\n') {
                    current.text += text[++i];
                } else if (text[i] == '"') {
                    // A doubled quote is kept and the string goes on, while a single quote ends it
                    // with i left on the quote, which the outer ++i passes.
                    if (i + 1 < text.size() && text[i + 1] == '"')
                        current.text += text[++i];
                    else
                        break;
                }
            }
            // The inner loop stops on the newline without consuming it, and stepping back lets the
            // outer ++i land on it so it still ends the line.
            if (i < text.size() && text[i] == '\n')
                --i; // the unterminated string is reported by the tokenizer
            continue;
        }
        // The line comment is skipped up to, but not including, its newline, so the line still
        // ends there.
        if (ch == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i + 1 < text.size() && text[i + 1] != '\n')
                ++i;
            continue;
        }
        if (ch == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            inBlockComment = true;
            commentLine = number;
            ++i;
            continue;
        }
        // A backslash just before \n or \r\n joins the next physical line: both are skipped and
        // the count advances without starting a new Line. substr returns less or nothing near the
        // end instead of reading past it.
        if (ch == '\\' && (text.substr(i + 1, 1) == "\n" || text.substr(i + 1, 2) == "\r\n")) {
            i += text[i + 1] == '\r' ? 2 : 1;
            ++number;
            continue;
        }
        if (ch == '\n') {
            lines.push_back(std::move(current));
            current = Line{"", ++number};
            continue;
        }
        // This drops every \r, including the one of a \r\n line end, whose \n then ends the line.
        if (ch == '\r')
            continue;
        current.text += ch;
    }
    if (inBlockComment)
        throw ScriptError({path.string(), commentLine}, "a comment has no end");
    // The last line is always pushed, so a file ending in a newline yields a final empty Line.
    lines.push_back(std::move(current));
    return lines;
}

// The casts to unsigned char keep bytes above 0x7F, which are negative as char, in the range
// <cctype> accepts.
bool IsNameStart(char ch)
{
    return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_';
}
bool IsNameChar(char ch)
{
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
}

// Gives the value 0 to 15 of a hexadecimal digit in either case, or -1. NumberValue also uses it
// for decimal and octal digits and checks the result against the base.
int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
}

// The bytes a string stands for: C escapes, and "" for a quote.
std::string Unescape(const std::string& raw, const Location& where)
{
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char ch = raw[i];
        // The tokenizer keeps a doubled quote as two quote bytes in raw, so the second one is
        // skipped: a""b gives a"b.
        if (ch == '"') { // only ever doubled inside a string
            out += '"';
            ++i;
            continue;
        }
        if (ch != '\\') {
            out += ch;
            continue;
        }
        if (++i >= raw.size())
            throw ScriptError(where, "a string ends in a lone backslash");
        switch (char escape = raw[i]) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'a':
            out += '\a';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'v':
            out += '\v';
            break;
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case '\'':
            out += '\'';
            break;
        // \x takes at most two hex digits, so "\x414" is the byte 0x41 followed by '4'.
        case 'x': {
            int value = 0, digits = 0;
            while (digits < 2 && i + 1 < raw.size() && HexDigit(raw[i + 1]) >= 0) {
                value = value * 16 + HexDigit(raw[++i]);
                ++digits;
            }
            if (digits == 0)
                throw ScriptError(where, "\\x without hexadecimal digits");
            out += static_cast<char>(value);
            break;
        }
        default:
            // An octal escape takes up to three digits, and only the low byte is kept: "\777" is
            // 511, stored as 0xFF.
            if (escape >= '0' && escape <= '7') {
                int value = escape - '0';
                for (int digits = 1;
                     digits < 3 && i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7'; ++digits)
                    value = value * 8 + (raw[++i] - '0');
                out += static_cast<char>(value & 0xFF);
            } else {
                throw ScriptError(where, std::string("unknown escape \\") + escape);
            }
        }
    }
    return out;
}

// A multi-byte UTF-8 sequence: a lead byte and its continuation bytes. A
// script in Windows-1252 may hold single bytes above 0x7F, but a UTF-8 one
// would put two or more bytes where one character was meant.
bool HasUtf8Sequence(const std::string& text)
{
    // Leads 0xC2 to 0xDF start two bytes, 0xE0 to 0xEF three, and 0xF0 to 0xF4 four. Any other
    // byte starts nothing, and a sequence that would run past the end is skipped. "\xC2\xB0" as
    // two raw bytes is found, while a lone 0xB0 is not.
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
        if (length == 0 || i + length > text.size())
            continue;
        bool continued = true;
        for (std::size_t k = 1; k < length; ++k)
            continued = continued && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (continued)
            return true;
    }
    return false;
}

// tokens is the replacement as tokenized at #define, unexpanded. takesArguments marks
// function-like macros and those whose body could not be tokenized, and either kind is refused
// only when used.
struct Macro {
    std::vector<Token> tokens;
    bool takesArguments = false;
};

class Preprocessor {
public:
    // RC_INVOKED is defined as 1 before any file is read, so #ifdef and defined() see it and it
    // expands to the number 1.
    explicit Preprocessor(std::vector<fs::path> includeDirs) : m_includeDirs(std::move(includeDirs))
    {
        // Headers shared with C++ hide what the compiler must not read.
        Token one;
        one.kind = TokenKind::Number;
        one.text = "1";
        one.value = 1;
        m_macros["RC_INVOKED"] = Macro{{one}, false};
    }

    void ReadFile(const fs::path& path, const Location& from)
    {
        // The check comes before the increment, so files nest at most 33 deep. A script that
        // includes itself is refused at the #include line.
        if (m_depth > 32)
            throw ScriptError(from, "includes nest too deeply");
        ++m_depth;
        // The absolute, normalized path makes one file reached through different relative
        // spellings a single entry.
        m_result.filesRead.insert(fs::absolute(path).lexically_normal());
        std::string ext = path.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        // The extension is compared without case, so "RES.H" is also a header whose lines give
        // only their directives.
        bool headerOnly = ext == ".h" || ext == ".hpp" || ext == ".hh";
        std::string name = path.string();

        // taken stops later #elif and #else branches once one branch was read. outerActive keeps
        // every branch off inside a skipped region.
        struct Condition {
            bool active;      // lines are read
            bool taken;       // a branch of this #if was active
            bool outerActive; // the #if sits in read lines
            Location where;
        };
        std::vector<Condition> conditions;
        auto active = [&] { return conditions.empty() || conditions.back().active; };

        for (const Line& line : ReadLines(path, from)) {
            Location where{name, line.number};
            std::size_t start = line.text.find_first_not_of(" \t\f\v");
            // A directive is a line whose first non-blank character is '#'. Directives are
            // recognized even in skipped regions, but only the conditional ones act there.
            if (start != std::string::npos && line.text[start] == '#') {
                std::size_t nameStart = line.text.find_first_not_of(" \t", start + 1);
                std::size_t nameEnd = nameStart;
                while (nameEnd < line.text.size() && IsNameChar(line.text[nameEnd]))
                    ++nameEnd;
                // A lone "#" gives an empty directive name, which is accepted below.
                std::string directive =
                    nameStart == std::string::npos ? "" : line.text.substr(nameStart, nameEnd - nameStart);
                // rest starts right after the name, leading blanks included.
                std::string rest = nameEnd >= line.text.size() ? "" : line.text.substr(nameEnd);
                if (directive == "if" || directive == "ifdef" || directive == "ifndef") {
                    bool outer = active();
                    // In a skipped region the condition is never evaluated, so its faults do not
                    // matter, and value and outer both false keep every branch of it off.
                    bool value = outer && ConditionHolds(directive, rest, where);
                    conditions.push_back({value, value, outer, where});
                } else if (directive == "elif") {
                    if (conditions.empty())
                        throw ScriptError(where, "#elif without #if");
                    Condition& c = conditions.back();
                    // Thanks to short-circuiting, the condition is evaluated only when the
                    // enclosing region is read and no earlier branch was taken.
                    c.active = c.outerActive && !c.taken && ConditionHolds("if", rest, where);
                    c.taken = c.taken || c.active;
                } else if (directive == "else") {
                    if (conditions.empty())
                        throw ScriptError(where, "#else without #if");
                    Condition& c = conditions.back();
                    c.active = c.outerActive && !c.taken;
                    c.taken = true;
                } else if (directive == "endif") {
                    if (conditions.empty())
                        throw ScriptError(where, "#endif without #if");
                    conditions.pop_back();
                } else if (!active()) {
                    continue;
                } else if (directive == "include") {
                    Include(path, rest, where);
                } else if (directive == "define") {
                    Define(rest, where);
                } else if (directive == "undef") {
                    std::vector<Token> tokens = Tokenize(rest, where, false);
                    if (tokens.size() != 1 || tokens[0].kind != TokenKind::Identifier)
                        throw ScriptError(where, "#undef needs one name");
                    // Erasing a name that is not defined does nothing and is not an error.
                    m_macros.erase(tokens[0].text);
                } else if (directive == "pragma" || directive == "line" || directive.empty()) {
                    // nothing the compiler needs
                } else if (directive == "error") {
                    // rest keeps its leading blank, so the message reads "#error text".
                    throw ScriptError(where, "#error" + rest);
                } else {
                    throw ScriptError(where, "unknown directive #" + directive);
                }
                continue;
            }
            if (headerOnly || !active())
                continue;
            // Tokens are appended in reading order, so an included file's tokens land where its
            // #include stood.
            std::vector<Token> tokens = Tokenize(line.text, where, true);
            m_result.tokens.insert(m_result.tokens.end(), tokens.begin(), tokens.end());
        }
        // Conditions are local to each ReadFile call, so an #if must close in its own file, and
        // the innermost open one is reported.
        if (!conditions.empty())
            throw ScriptError(conditions.back().where, "#if without #endif");
        --m_depth;
    }

    // Moves the result out, so it is called once, after ReadFile.
    Preprocessed Take() { return std::move(m_result); }

private:
    // A line's tokens, with macros expanded when asked.
    std::vector<Token> Tokenize(const std::string& text, const Location& where, bool expand)
    {
        std::vector<Token> tokens;
        for (std::size_t i = 0; i < text.size();) {
            char ch = text[i];
            if (std::isspace(static_cast<unsigned char>(ch))) {
                ++i;
                continue;
            }
            Token token;
            token.where = where;
            if (IsNameStart(ch)) {
                std::size_t end = i;
                while (end < text.size() && IsNameChar(text[end]))
                    ++end;
                token.kind = TokenKind::Identifier;
                token.text = text.substr(i, end - i);
                i = end;
                // A defined macro's tokens replace its name, and the name itself is not kept. Any
                // other identifier falls through and is pushed.
                if (expand && Expand(token, tokens))
                    continue;
            } else if (std::isdigit(static_cast<unsigned char>(ch))) {
                // A number runs over letters and digits too, so "0x1FL" is one token, and
                // NumberValue refuses a spelling such as "12ab".
                std::size_t end = i;
                while (end < text.size() && IsNameChar(text[end]))
                    ++end;
                token.kind = TokenKind::Number;
                token.text = text.substr(i, end - i);
                token.value = NumberValue(token.text, where);
                i = end;
            } else if (ch == '"') {
                std::string raw;
                std::size_t j = i + 1;
                bool closed = false;
                for (; j < text.size(); ++j) {
                    // A backslash and the byte after it both stay in raw, and a doubled quote
                    // stays doubled, leaving Unescape to decode them.
                    if (text[j] == '\\' && j + 1 < text.size()) {
                        raw += text[j];
                        raw += text[++j];
                    } else if (text[j] == '"' && j + 1 < text.size() && text[j + 1] == '"') {
                        raw += "\"\"";
                        ++j;
                    } else if (text[j] == '"') {
                        closed = true;
                        break;
                    } else {
                        raw += text[j];
                    }
                }
                if (!closed)
                    throw ScriptError(where, "a string has no closing quote");
                token.kind = TokenKind::String;
                token.raw = raw;
                // The check runs on the bytes as written, so a byte given by an escape such as
                // \xB0 is not counted.
                if (HasUtf8Sequence(raw))
                    throw ScriptError(where, "a string holds UTF-8: resources are Windows-1252, write the "
                                             "character as an escape such as \\xB0");
                token.text = Unescape(raw, where);
                i = j + 1;
            } else if (std::string_view(",|(){}+-~&*/%!<>=").find(ch) != std::string_view::npos) {
                token.kind = TokenKind::Punctuation;
                token.text = std::string(1, ch);
                ++i;
            } else {
                // Any other character, such as '.', ';' or a quote mark ', is refused.
                throw ScriptError(where, std::string("unexpected character '") + ch + "'");
            }
            tokens.push_back(std::move(token));
        }
        return tokens;
    }

    static long NumberValue(const std::string& spelling, const Location& where)
    {
        std::string digits = spelling;
        // Suffixes L and U in any mix and case are stripped from the end: "10UL" reads as "10".
        while (!digits.empty() && (std::toupper(static_cast<unsigned char>(digits.back())) == 'L' ||
                                   std::toupper(static_cast<unsigned char>(digits.back())) == 'U'))
            digits.pop_back();
        int base = 10;
        std::size_t at = 0;
        // "0x" needs at least one digit after it. A bare "0x" falls to the octal branch, where 'x'
        // is refused.
        if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            base = 16;
            at = 2;
        } else if (digits.size() > 1 && digits[0] == '0') {
            base = 8;
            at = 1;
        }
        unsigned long value = 0;
        if (at >= digits.size() && base == 16)
            throw ScriptError(where, "'" + spelling + "' is not a number");
        for (; at < digits.size(); ++at) {
            int digit = HexDigit(digits[at]);
            if (digit < 0 || digit >= base)
                throw ScriptError(where, "'" + spelling + "' is not a number");
            value = value * static_cast<unsigned long>(base) + static_cast<unsigned long>(digit);
            // The range is checked after each digit, so "0xFFFFFFFF" (4294967295) is accepted and
            // "0x100000000" is refused.
            if (value > 0xFFFFFFFFul)
                throw ScriptError(where, "'" + spelling + "' does not fit 32 bits");
        }
        return static_cast<long>(value);
    }

    // Macros name macros at most this deep, and a line's expansion holds at
    // most this many tokens: far beyond any header, and a script whose
    // macros double at each level is refused at once, not after hours.
    static constexpr std::size_t MaxExpansionDepth = 256;
    static constexpr std::size_t MaxLineTokens = 100000;

    // Replaces a macro's name by its tokens (at the place of use).
    bool Expand(const Token& name, std::vector<Token>& into)
    {
        auto found = m_macros.find(name.text);
        // A name that is no macro, or one already being expanded (as in #define A A), is left as
        // it is: false tells the caller to keep the identifier.
        if (found == m_macros.end() || m_expanding.count(name.text))
            return false;
        if (found->second.takesArguments)
            throw ScriptError(name.where,
                              "the macro " + name.text + " takes arguments, which scripts cannot use");
        // m_expanding holds exactly the chain of macros being expanded, so its size is the current
        // depth.
        if (m_expanding.size() >= MaxExpansionDepth)
            throw ScriptError(name.where, "macros name macros too deeply");
        m_expanding.insert(name.text);
        // Each replacement token is a copy given the location of the use, so faults point at the
        // line that used the macro. Identifiers in the body are expanded in turn.
        for (Token token : found->second.tokens) {
            token.where = name.where;
            if (token.kind != TokenKind::Identifier || !Expand(token, into))
                into.push_back(std::move(token));
            // into is the whole line's token list so far, so the limit covers all expansions on
            // the line together.
            if (into.size() > MaxLineTokens)
                throw ScriptError(name.where, "macros expand the line to too many tokens");
        }
        // The name leaves the chain once expanded, so a later use on the same line expands again.
        m_expanding.erase(name.text);
        return true;
    }

    void Define(const std::string& rest, const Location& where)
    {
        std::size_t start = rest.find_first_not_of(" \t");
        if (start == std::string::npos || !IsNameStart(rest[start]))
            throw ScriptError(where, "#define needs a name");
        std::size_t end = start;
        while (end < rest.size() && IsNameChar(rest[end]))
            ++end;
        Macro macro;
        // A macro is function-like only when '(' directly follows the name: "#define F (1)" is
        // object-like, with the body "(1)".
        macro.takesArguments = end < rest.size() && rest[end] == '(';
        if (!macro.takesArguments) {
            // A header's macros for C++ alone (attributes, keywords) never
            // reach a script; they are read only when used.
            try {
                // The body stays unexpanded, so the macros it names are expanded at each use,
                // under the definitions current then.
                macro.tokens = Tokenize(rest.substr(end), where, false);
            } catch (const ScriptError&) {
                // A body that cannot be tokenized still defines the name for #ifdef and defined,
                // but any use of it is refused.
                macro.takesArguments = true;
            }
        }
        // Defining a name again replaces its earlier definition without complaint.
        m_macros[rest.substr(start, end - start)] = std::move(macro);
    }

    bool ConditionHolds(const std::string& directive, const std::string& rest, const Location& where)
    {
        // The condition is tokenized without expansion, so #ifdef sees the name itself and the
        // operand of defined is not replaced before it is looked up.
        std::vector<Token> raw = Tokenize(rest, where, false);
        if (directive != "if") {
            if (raw.size() != 1 || raw[0].kind != TokenKind::Identifier)
                throw ScriptError(where, "#" + directive + " needs one name");
            bool defined = m_macros.count(raw[0].text) > 0;
            return directive == "ifdef" ? defined : !defined;
        }
        // defined NAME and defined(NAME) first, then the macros.
        std::vector<Token> tokens;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i].kind == TokenKind::Identifier && raw[i].text == "defined") {
                bool parenthesised = i + 1 < raw.size() && raw[i + 1].text == "(";
                std::size_t at = i + (parenthesised ? 2 : 1);
                if (at >= raw.size() || raw[at].kind != TokenKind::Identifier ||
                    (parenthesised && (at + 1 >= raw.size() || raw[at + 1].text != ")")))
                    throw ScriptError(where, "defined needs a name");
                Token value = raw[at];
                value.kind = TokenKind::Number;
                // Any entry in the table counts, function-like macros included.
                value.value = m_macros.count(raw[at].text) ? 1 : 0;
                tokens.push_back(value);
                // This leaves i on the name or the ')' after it, and the loop's ++i moves past.
                i = at + (parenthesised ? 1 : 0);
            } else if (raw[i].kind != TokenKind::Identifier || !Expand(raw[i], tokens)) {
                tokens.push_back(raw[i]);
            }
        }
        Cursor cursor(tokens, where);
        cursor.unknownNamesAreZero = true;
        long value = cursor.Expression();
        // Tokens left after the expression are refused, as in "#if 1 2".
        if (!cursor.AtEnd())
            cursor.Fail("unexpected '" + cursor.Peek()->text + "' in a condition");
        return value != 0;
    }

    void Include(const fs::path& from, const std::string& rest, const Location& where)
    {
        std::size_t start = rest.find_first_not_of(" \t");
        // Macros are not expanded in the file name, which must be written in quotes or <>.
        if (start == std::string::npos || (rest[start] != '"' && rest[start] != '<'))
            throw ScriptError(where, "#include needs a file name in quotes or <>");
        char close = rest[start] == '"' ? '"' : '>';
        // The name has no escapes and ends at the first closing character.
        std::size_t end = rest.find(close, start + 1);
        if (end == std::string::npos)
            throw ScriptError(where, "the file name of #include has no end");
        std::string name = rest.substr(start + 1, end - start - 1);
        std::vector<fs::path> places;
        // A quoted name is looked for first in the including file's folder, then in the include
        // directories in order, while <> searches only the directories. A relative from with no
        // folder gives an empty parent, so the name is tried as given.
        if (close == '"')
            places.push_back(from.parent_path());
        places.insert(places.end(), m_includeDirs.begin(), m_includeDirs.end());
        // A name the system refuses (one too long, say) names no file here.
        for (const fs::path& place : places) {
            fs::path candidate = place / name;
            // The error_code overload reports failure instead of throwing, and a failed check
            // counts as no file in that place.
            std::error_code refused;
            if (fs::is_regular_file(candidate, refused)) {
                ReadFile(candidate, where);
                return;
            }
        }
        // The system's names are built in.
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // Only the <> form of this name, in any case, is skipped. A quoted "windows.h" must be
        // found.
        if (close == '>' && lower == "windows.h")
            return;
        throw ScriptError(where, "cannot find the include file \"" + name + "\"");
    }

    std::vector<fs::path> m_includeDirs;
    // One table serves the script and all its includes, for the whole run.
    std::map<std::string, Macro> m_macros;
    std::set<std::string> m_expanding;
    Preprocessed m_result;
    // The number of files being read, used by the nesting limit in ReadFile.
    int m_depth = 0;
};

} // namespace

Preprocessed Preprocess(const fs::path& script, const std::vector<fs::path>& includeDirs)
{
    Preprocessor preprocessor(includeDirs);
    preprocessor.ReadFile(script, {script.string(), 0});
    return preprocessor.Take();
}

} // namespace rc
