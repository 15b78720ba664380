// rc: the resource compiler. Compiles a module's resource script to a C++
// source that holds the resources in the system's binary forms and
// registers them with the module that links it.
//
//   rc [-I folder]... [-d depfile] <script.rc> <output.cpp>
//
// A malformed script is reported as "file:line: message" and nothing is
// written.
#include "compiler.h"
#include "script.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A C++ string literal of the bytes.
std::string Literal(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char ch : text) {
        if (ch == '"' || ch == '\\' || ch == '?' || ch < 0x20 || ch >= 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", ch);
            out += escape;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out + "\"";
}

std::string Source(const rc::Compiled& compiled, const std::string& scriptName)
{
    std::ostringstream out;
    out << "// Compiled from " << scriptName << " by the resource compiler; do not edit.\n"
        << "#include \"win/resources.h\"\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < compiled.resources.size(); ++i) {
        const auto& bytes = compiled.resources[i].bytes;
        out << "const BYTE resource" << i << "[] = {";
        for (std::size_t b = 0; b < bytes.size(); ++b)
            out << (b % 20 == 0 ? "\n    " : " ") << static_cast<int>(bytes[b]) << ",";
        if (bytes.empty())
            out << "0"; // an array is never empty; the entry's size says 0
        out << "\n};\n";
    }
    out << "\nconst resources::Entry entries[] = {\n";
    for (std::size_t i = 0; i < compiled.resources.size(); ++i) {
        const rc::Resource& resource = compiled.resources[i];
        auto id = [](const rc::Id& value) {
            return std::to_string(value.ordinal) + ", " +
                   (value.name.empty() ? "nullptr" : Literal(value.name));
        };
        out << "    {" << id(resource.type) << ", " << id(resource.name) << ", resource" << i << ", "
            << resource.bytes.size() << "},\n";
    }
    if (compiled.resources.empty())
        out << "    {0, nullptr, 0, nullptr, nullptr, 0},\n";
    out << "};\n\n"
        << "const resources::ModuleResources table(entries, " << compiled.resources.size()
        << ", entries);\n\n"
        << "} // namespace\n";
    return out.str();
}

// A make rule naming what the output was made from, for the build to watch.
std::string DependencyRule(const std::string& output, const std::set<fs::path>& files)
{
    auto escaped = [](const std::string& path) {
        std::string out;
        for (char ch : path) {
            if (ch == ' ' || ch == '#' || ch == '$')
                out += '\\';
            out += ch;
        }
        return out;
    };
    std::string rule = escaped(output) + ":";
    for (const fs::path& file : files)
        rule += " \\\n  " + escaped(file.string());
    return rule + "\n";
}

bool WriteFile(const fs::path& path, const std::string& text)
{
    fs::path temporary = path;
    temporary += ".tmp";
    bool written;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        written = static_cast<bool>(out.flush());
    }
    std::error_code error;
    if (written)
        fs::rename(temporary, path, error);
    if (!written || error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

int Usage()
{
    std::cerr << "usage: rc [-I folder]... [-d depfile] <script.rc> <output.cpp>\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<fs::path> includeDirs;
    std::vector<std::string> files;
    std::string depfile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-I" && i + 1 < argc)
            includeDirs.emplace_back(argv[++i]);
        else if (arg.rfind("-I", 0) == 0 && arg.size() > 2)
            includeDirs.emplace_back(arg.substr(2));
        else if (arg == "-d" && i + 1 < argc)
            depfile = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            return Usage();
        else
            files.push_back(arg);
    }
    if (files.size() != 2)
        return Usage();
    const fs::path script = files[0];
    const std::string output = files[1];
    try {
        rc::Preprocessed preprocessed = rc::Preprocess(script, includeDirs);
        rc::Location end{script.string(), 0};
        if (!preprocessed.tokens.empty())
            end = preprocessed.tokens.back().where;
        rc::Compiled compiled = rc::Compile(preprocessed.tokens, end, includeDirs);
        if (!WriteFile(output, Source(compiled, script.filename().string()))) {
            std::cerr << output << ": cannot write the output\n";
            return 1;
        }
        if (!depfile.empty()) {
            std::set<fs::path> read = preprocessed.filesRead;
            read.insert(compiled.filesRead.begin(), compiled.filesRead.end());
            if (!WriteFile(depfile, DependencyRule(output, read))) {
                std::cerr << depfile << ": cannot write the dependencies\n";
                return 1;
            }
        }
    } catch (const rc::ScriptError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
