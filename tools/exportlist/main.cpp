// exportlist: the list of what a module exports, made from its export
// macros, and the check of a built module against it.
//
//   exportlist script <out.map> <export header> <folder or source>...
//       Learns the export macros from the platform's export header, reads the
//       headers under the folders (folders named "tests" below them are
//       skipped) and the module's sources, and writes a linker version script: the
//       documented exports (MODULE_EXPORT, extern "C" INTERNAL_API) by name,
//       and the classes and functions marked with a macro that gives default
//       visibility (PLATFORM_API, INTERNAL_API, a deliverable's own macro) as
//       patterns over their mangled names. Everything else is local.
//   exportlist check <module> <map>
//       Compares the module's dynamic symbols with the list: every symbol it
//       exports must match an entry, and every export named exactly must be
//       there. Checks too that the module binds its own functions when it is
//       linked: no dynamic relocation of it names a function it defines, so
//       that the loader looks up only what other modules give it. Prints what
//       differs; exit status 1 when anything does.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What a version script lists.
struct ExportList {
    std::set<std::string> documented; // the documented exports, by name: each must be there
    std::set<std::string> names;      // other exact symbol names
    std::set<std::string> patterns;   // glob patterns over mangled names
};

constexpr const char* DocumentedHeading = "    /* documented */";
constexpr const char* MarkedHeading = "    /* marked */";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text without comments, with continued lines joined.
std::string WithoutComments(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"' || text[i] == '\'') {
            char quote = text[i];
            out += text[i++];
            while (i < text.size() && text[i] != quote) {
                if (text[i] == '\\' && i + 1 < text.size())
                    out += text[i++];
                out += text[i++];
            }
            if (i < text.size())
                out += text[i];
        } else if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n')
                ++i;
            out += '\n';
        } else if (text.compare(i, 2, "/*") == 0) {
            std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
            out += ' ';
        } else if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

struct Token {
    std::string text;
    bool directive = false; // a whole preprocessor line
};

std::vector<Token> Tokenize(const std::string& text)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    bool lineStart = true;
    while (i < text.size()) {
        char ch = text[i];
        if (ch == '\n') {
            lineStart = true;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(ch))) {
            ++i;
        } else if (ch == '#' && lineStart) {
            std::size_t end = text.find('\n', i);
            end = end == std::string::npos ? text.size() : end;
            tokens.push_back({text.substr(i, end - i), true});
            i = end;
        } else if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_') {
            std::size_t start = i;
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                ++i;
            tokens.push_back({text.substr(start, i - start)});
            lineStart = false;
        } else if (ch == '"' || ch == '\'') {
            std::size_t start = i++;
            while (i < text.size() && text[i] != ch)
                i += text[i] == '\\' ? 2 : 1;
            ++i;
            tokens.push_back({text.substr(start, std::min(i, text.size()) - start)});
            lineStart = false;
        } else {
            static const char* const pairs[] = {
                "::", "==", "!=", "<=", ">=", "<<", ">>", "+=", "-=", "&&", "||", "++", "--", "->", "[]"};
            std::string token(1, ch);
            for (const char* pair : pairs) {
                if (text.compare(i, 2, pair) == 0) {
                    token = pair;
                    break;
                }
            }
            i += token.size();
            tokens.push_back({token});
            lineStart = false;
        }
    }
    return tokens;
}

bool IsIdentifier(const std::string& token)
{
    return !token.empty() && (std::isalpha(static_cast<unsigned char>(token[0])) || token[0] == '_');
}

std::string Nested(const std::vector<std::string>& scope, const std::string& name)
{
    std::string out;
    for (const std::string& part : scope)
        out += std::to_string(part.size()) + part;
    return out + std::to_string(name.size()) + name;
}

const std::map<std::string, std::string>& OperatorCodes()
{
    static const std::map<std::string, std::string> codes = {
        {"+", "pl"},  {"-", "mi"},  {"*", "ml"},  {"/", "dv"},  {"%", "rm"},  {"==", "eq"}, {"!=", "ne"},
        {"<", "lt"},  {">", "gt"},  {"<=", "le"}, {">=", "ge"}, {"<<", "ls"}, {">>", "rs"}, {"=", "aS"},
        {"+=", "pL"}, {"-=", "mI"}, {"[]", "ix"}, {"()", "cl"}, {"!", "nt"},  {"&&", "aa"}, {"||", "oo"},
        {"~", "co"},  {"&", "an"},  {"|", "or"},  {"^", "eo"},  {"++", "pp"}, {"--", "mm"}, {"->", "pt"}};
    return codes;
}

class Scanner {
public:
    explicit Scanner(ExportList& list) : m_list(list) {}

    // First pass: which macros give default visibility, and which macros
    // declare a class so marked (the class named by one of their parameters).
    void LearnMacros(const std::vector<Token>& tokens)
    {
        for (const Token& token : tokens) {
            if (!token.directive)
                continue;
            std::vector<Token> words = Tokenize(token.text.substr(1));
            if (words.size() < 2 || words[0].text != "define")
                continue;
            const std::string& name = words[1].text;
            if (token.text.find("visibility(\"default\")") != std::string::npos) {
                if (token.text.find("extern \"C\"") != std::string::npos)
                    m_cMacros.insert(name);
                else
                    m_macros.insert(name);
                continue;
            }
            if (words.size() > 2 && words[2].text == "(")
                m_classMacroCandidates.push_back(words);
        }
    }

    void ResolveClassMacros()
    {
        for (const std::vector<Token>& words : m_classMacroCandidates) {
            std::vector<std::string> parameters;
            std::size_t i = 3;
            for (; i < words.size() && words[i].text != ")"; ++i) {
                if (IsIdentifier(words[i].text))
                    parameters.push_back(words[i].text);
            }
            for (; i + 2 < words.size(); ++i) {
                if ((words[i].text == "class" || words[i].text == "struct") && IsMacro(words[i + 1].text)) {
                    auto at = std::find(parameters.begin(), parameters.end(), words[i + 2].text);
                    if (at != parameters.end())
                        m_classMacros[words[1].text] = static_cast<std::size_t>(at - parameters.begin());
                }
            }
        }
    }

    // definitionsOnly: a source file, where a declaration without a body is
    // another module's export it calls.
    void Scan(const std::vector<Token>& tokens, bool definitionsOnly)
    {
        m_definitionsOnly = definitionsOnly;
        std::vector<Scope> scopes;
        std::vector<std::string> pendingNamespace;
        bool namespacePending = false;
        bool classPending = false;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const std::string& t = tokens[i].text;
            if (tokens[i].directive)
                continue;
            bool inClass = !scopes.empty() && scopes.back().kind == Scope::Class;
            bool inOther = std::any_of(scopes.begin(), scopes.end(),
                                       [](const Scope& s) { return s.kind == Scope::Other; });
            if (t == "namespace") {
                namespacePending = true;
                pendingNamespace.clear();
            } else if ((t == "class" || t == "struct" || t == "union" || t == "enum") && !namespacePending) {
                classPending = true;
                if (!inClass && !inOther && i + 2 < tokens.size() && IsMacro(tokens[i + 1].text))
                    AddClass(Names(scopes), tokens[i + 2].text);
            } else if (t == "{") {
                if (namespacePending)
                    scopes.push_back({Scope::Namespace, pendingNamespace});
                else
                    scopes.push_back({classPending ? Scope::Class : Scope::Other, {}});
                namespacePending = classPending = false;
            } else if (t == "}") {
                if (!scopes.empty())
                    scopes.pop_back();
            } else if (t == ";") {
                namespacePending = classPending = false;
            } else if (namespacePending && IsIdentifier(t)) {
                pendingNamespace.push_back(t);
            } else if (!inOther && m_classMacros.count(t) && i + 1 < tokens.size() &&
                       tokens[i + 1].text == "(") {
                std::size_t want = m_classMacros[t], argument = 0;
                for (std::size_t j = i + 2; j < tokens.size() && tokens[j].text != ")"; ++j) {
                    if (tokens[j].text == ",")
                        ++argument;
                    else if (argument == want)
                        AddClass(Names(scopes), tokens[j].text);
                }
            } else if (t == "__attribute__" && !inOther && !inClass && IsDefaultVisibility(tokens, i)) {
                AddDeclaration(Names(scopes), tokens, i + 9, false);
            } else if (!inOther && (IsMacro(t) || m_cMacros.count(t)) &&
                       (!inClass || (i > 0 && tokens[i - 1].text == "friend"))) {
                bool isC = m_cMacros.count(t) ||
                           (i >= 2 && tokens[i - 1].text == "\"C\"" && tokens[i - 2].text == "extern");
                if (i > 0 && (tokens[i - 1].text == "class" || tokens[i - 1].text == "struct"))
                    continue; // handled with the class keyword
                AddDeclaration(Names(scopes), tokens, i + 1, isC);
            }
        }
    }

private:
    struct Scope {
        enum Kind { Namespace, Class, Other } kind;
        std::vector<std::string> names;
    };

    bool IsMacro(const std::string& token) const { return m_macros.count(token) != 0; }

    // __attribute__((visibility("default"))) written out at `at`.
    static bool IsDefaultVisibility(const std::vector<Token>& tokens, std::size_t at)
    {
        static const char* const spelled[] = {"__attribute__", "(", "(", "visibility", "(",
                                              "\"default\"",   ")"};
        for (std::size_t k = 0; k < 7; ++k) {
            if (at + k >= tokens.size() || tokens[at + k].text != spelled[k])
                return false;
        }
        return at + 8 < tokens.size() && tokens[at + 7].text == ")" && tokens[at + 8].text == ")";
    }

    static std::vector<std::string> Names(const std::vector<Scope>& scopes)
    {
        std::vector<std::string> names;
        for (const Scope& scope : scopes)
            names.insert(names.end(), scope.names.begin(), scope.names.end());
        return names;
    }

    void AddClass(const std::vector<std::string>& scope, const std::string& name)
    {
        if (!IsIdentifier(name))
            return;
        std::string nested = Nested(scope, name);
        std::string type = scope.empty() ? nested : "N" + nested + "E";
        m_list.patterns.insert("_ZN" + nested + "*");
        m_list.patterns.insert("_ZNK" + nested + "*");
        for (const char* kind : {"_ZTV", "_ZTI", "_ZTS"})
            m_list.names.insert(kind + type);
    }

    // A function or variable declared from token `at` on: its name is the
    // identifier before the first "(" (or before ";" or "=").
    void AddDeclaration(const std::vector<std::string>& scope, const std::vector<Token>& tokens,
                        std::size_t at, bool isC)
    {
        std::string name;
        std::string op;
        for (std::size_t j = at; j < tokens.size(); ++j) {
            const std::string& t = tokens[j].text;
            if (t == "operator" && j + 1 < tokens.size()) {
                op = tokens[j + 1].text;
                if (op == "(" && j + 2 < tokens.size() && tokens[j + 2].text == ")")
                    op = "()";
                break;
            }
            if (t == "(" || t == ";" || t == "=" || t == "{")
                break;
            if (IsIdentifier(t))
                name = t;
        }
        bool function = false;
        bool body = false;
        for (std::size_t j = at; j < tokens.size() && tokens[j].text != ";" && tokens[j].text != "{"; ++j) {
            if (tokens[j].text != "(")
                continue;
            function = true;
            int depth = 0;
            for (; j < tokens.size(); ++j) {
                depth += tokens[j].text == "(" ? 1 : tokens[j].text == ")" ? -1 : 0;
                if (depth == 0)
                    break;
            }
            while (j < tokens.size() && tokens[j].text != ";" && tokens[j].text != "{")
                ++j;
            body = j < tokens.size() && tokens[j].text == "{";
            break;
        }
        if (m_definitionsOnly && function && !body)
            return;
        if (!op.empty()) {
            auto code = OperatorCodes().find(op);
            if (code == OperatorCodes().end())
                return;
            std::string nested;
            for (const std::string& part : scope)
                nested += std::to_string(part.size()) + part;
            m_list.patterns.insert(scope.empty() ? "_Z" + code->second + "*"
                                                 : "_ZN" + nested + code->second + "E*");
            return;
        }
        if (name.empty())
            return;
        if (isC) {
            m_list.documented.insert(name);
        } else if (!function) {
            m_list.names.insert(scope.empty() ? name : "_ZN" + Nested(scope, name) + "E");
        } else {
            // [EB]: the name's end, or an ABI tag ([abi:cxx11]) before it.
            m_list.patterns.insert(scope.empty() ? "_Z" + Nested(scope, name) + "*"
                                                 : "_ZN" + Nested(scope, name) + "[EB]*");
        }
    }

    ExportList& m_list;
    bool m_definitionsOnly = false;
    std::set<std::string> m_macros;
    std::set<std::string> m_cMacros = {"MODULE_EXPORT"};
    std::vector<std::vector<Token>> m_classMacroCandidates;
    std::map<std::string, std::size_t> m_classMacros;
};

// The headers under a folder (folders named "tests" below it skipped), or a
// single source file.
std::vector<fs::path> SourcesUnder(const fs::path& root)
{
    if (!fs::is_directory(root))
        return {root};
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && it->path().filename() == "tests") {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && it->path().extension() == ".h")
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

int WriteScript(const std::string& out, const std::string& macroHeader, const std::vector<std::string>& roots)
{
    ExportList list;
    // Symbols the sanitizers add beside every exported variable, and the
    // type records of pointers to classes: the class library's exceptions are
    // thrown and caught as pointers in every module.
    list.patterns.insert("__odr_asan[._]*");
    list.patterns.insert("_ZTIP*");
    list.patterns.insert("_ZTSP*");
    Scanner scanner(list);
    std::vector<std::pair<std::vector<Token>, bool>> files; // and whether a source file
    for (const std::string& root : roots)
        for (const fs::path& file : SourcesUnder(root))
            files.emplace_back(Tokenize(WithoutComments(ReadFile(file))), file.extension() == ".cpp");
    // The macros of the platform's export header are known to every module.
    scanner.LearnMacros(Tokenize(WithoutComments(ReadFile(macroHeader))));
    for (const auto& [tokens, source] : files)
        scanner.LearnMacros(tokens);
    scanner.ResolveClassMacros();
    for (const auto& [tokens, source] : files)
        scanner.Scan(tokens, source);

    std::ostringstream script;
    script << "/* Made by exportlist from the export macros; do not edit. */\n{\n  global:\n";
    script << DocumentedHeading << "\n";
    for (const std::string& name : list.documented)
        script << "    " << name << ";\n";
    script << MarkedHeading << "\n";
    for (const std::string& name : list.names)
        script << "    " << name << ";\n";
    for (const std::string& pattern : list.patterns)
        script << "    " << pattern << ";\n";
    script << "  local: *;\n};\n";
    // Written only when the content changes, so that modules relink only then.
    if (fs::exists(out) && ReadFile(out) == script.str())
        return 0;
    std::string temporary = out + ".new";
    {
        std::ofstream file(temporary, std::ios::binary);
        file << script.str();
        if (!file.flush()) {
            std::cerr << "exportlist: cannot write " << temporary << "\n";
            return 1;
        }
    }
    fs::rename(temporary, out);
    return 0;
}

ExportList ReadScript(const std::string& path)
{
    ExportList list;
    std::istringstream in(ReadFile(path));
    std::string line;
    bool documented = false;
    while (std::getline(in, line)) {
        if (line == DocumentedHeading || line == MarkedHeading)
            documented = line == DocumentedHeading;
        line.erase(0, line.find_first_not_of(' '));
        if (line.size() < 2 || line.back() != ';' || line.find(':') != std::string::npos || line == "};")
            continue;
        line.pop_back();
        if (line.find_first_of("*?[") != std::string::npos)
            list.patterns.insert(line);
        else if (documented)
            list.documented.insert(line);
        else
            list.names.insert(line);
    }
    return list;
}

// The lines a command prints; false when it cannot be run or fails.
bool Lines(const std::string& command, std::vector<std::string>& lines)
{
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char line[8192];
    while (std::fgets(line, sizeof line, pipe))
        lines.emplace_back(line);
    return pclose(pipe) == 0;
}

// The functions of `defined` that a dynamic relocation of the module names.
std::set<std::string> FunctionsBoundAtLoad(const std::string& module, const std::set<std::string>& defined,
                                           bool& ok)
{
    std::vector<std::string> lines;
    ok = Lines("objdump -R '" + module + "'", lines);
    std::set<std::string> bound;
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        std::string offset, type, symbol;
        if (!(fields >> offset >> type >> symbol) || type.rfind("R_", 0) != 0)
            continue;
        symbol = symbol.substr(0, symbol.find_first_of("@+"));
        if (defined.count(symbol))
            bound.insert(symbol);
    }
    return bound;
}

int Check(const std::string& module, const std::string& map)
{
    ExportList list = ReadScript(map);
    std::string command = "nm -D --defined-only '" + module + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        std::cerr << "exportlist: cannot run nm\n";
        return 1;
    }
    std::set<std::string> exported, functions;
    char line[8192];
    while (std::fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (!(fields >> address >> type >> name))
            continue;
        if (type == "A")
            continue; // the linker's own markers (_edata, _end, __bss_start)
        exported.insert(name.substr(0, name.find('@')));
        if (type == "T" || type == "W" || type == "i")
            functions.insert(name.substr(0, name.find('@')));
    }
    if (pclose(pipe) != 0) {
        std::cerr << "exportlist: nm failed on " << module << "\n";
        return 1;
    }
    int faults = 0;
    for (const std::string& name : exported) {
        bool listed = list.documented.count(name) != 0 || list.names.count(name) != 0 ||
                      std::any_of(list.patterns.begin(), list.patterns.end(), [&](const std::string& p) {
                          return fnmatch(p.c_str(), name.c_str(), 0) == 0;
                      });
        if (!listed) {
            std::cout << module << ": exports " << name << ", which its list does not name\n";
            ++faults;
        }
    }
    for (const std::string& name : list.documented) {
        if (!exported.count(name)) {
            std::cout << module << ": does not export " << name << ", which its list names\n";
            ++faults;
        }
    }
    bool read = false;
    for (const std::string& name : FunctionsBoundAtLoad(module, functions, read)) {
        std::cout << module << ": leaves its own function " << name << " to the loader\n";
        ++faults;
    }
    if (!read) {
        std::cerr << "exportlist: objdump failed on " << module << "\n";
        return 1;
    }
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 4 && args[0] == "script")
        return WriteScript(args[1], args[2], {args.begin() + 3, args.end()});
    if (args.size() == 3 && args[0] == "check")
        return Check(args[1], args[2]);
    std::cerr << "usage: exportlist script <out.map> <export header> <folder or source>...\n"
                 "       exportlist check <module> <map>\n";
    return 2;
}
