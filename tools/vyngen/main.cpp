// vyngen: writes the files that repeat the vocabulary's indexes, from the
// keyword-definition file:
//   - PANORIX's symbols file: every predefined symbol list (types 100 and
//     above), each symbol with its vocabulary symbol index as its value;
//   - PANORIX's default-data file: one record per keyword, in global keyword
//     order, qualified by the keyword's set.
// A file is rewritten only when its content changes, so that what depends on
// its time (PANORIX's caches) is not invalidated by a rebuild.
//
// Usage: vyngen <keyword file> <symbols file> <default-data file>
#include "keyvant/vocabulary.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

using namespace keyvant::internal;

namespace {

// Both files are read by PANORIX's field stream: every field is followed by
// a comma, quoted fields never cross a line and lines stay below 300
// characters.
constexpr std::size_t MaxLine = 299;

class RecordWriter {
public:
    void Comment(const std::string& text) { m_out << ";" << text << "\n"; }

    void Bare(const std::string& text) { Field(text + ","); }
    void Quoted(const std::string& text) { Field("\"" + text + "\","); }
    void Integer(long value) { Field(std::to_string(value) + ","); }

    // Ends the record's line.
    void EndRecord()
    {
        m_out << m_line << "\n";
        m_line.clear();
    }

    std::string Text() const { return m_out.str(); }

private:
    void Field(const std::string& field)
    {
        if (!m_line.empty() && m_line.size() + 1 + field.size() > MaxLine) {
            m_out << m_line << "\n";
            m_line = "    ";
        } else if (!m_line.empty()) {
            m_line += ' ';
        }
        m_line += field;
    }

    std::ostringstream m_out;
    std::string m_line;
};

std::string SymbolsFile(const Vocabulary& vocabulary)
{
    RecordWriter writer;
    writer.Comment(" Predefined symbol lists of the VYN vocabulary: label, symbol type, value, name.");
    writer.Comment(" Generated from " + std::filesystem::path(vocabulary.sourceName).filename().string() +
                   "; the value is the symbol's index in the vocabulary. Do not edit.");
    for (const SymbolType& type : vocabulary.symbolTypes)
        for (const Symbol& symbol : vocabulary.SymbolsOf(type)) {
            writer.Quoted(type.name);
            writer.Integer(type.type);
            writer.Integer(symbol.index);
            writer.Quoted(symbol.name);
            writer.EndRecord();
        }
    writer.Quoted("END_SYMBOL_TABLE");
    writer.EndRecord();
    return writer.Text();
}

std::string DefaultDataFile(const Vocabulary& vocabulary)
{
    RecordWriter writer;
    writer.Comment(" Default data of every VYN keyword, in keyword order: command, keyword set, keyword,");
    writer.Comment(" label, help number and three values, prompt. Generated from " +
                   std::filesystem::path(vocabulary.sourceName).filename().string() + ". Do not edit.");
    for (const Keyword& keyword : vocabulary.keywords) {
        writer.Bare(vocabulary.commands[keyword.command - 1].name);
        writer.Integer(keyword.keywordSet);
        writer.Bare(keyword.name);
        writer.Quoted(keyword.label);
        for (int value : keyword.presentation)
            writer.Integer(value);
        writer.Quoted(keyword.prompt);
        writer.EndRecord();
    }
    writer.Bare("END");
    writer.EndRecord();
    return writer.Text();
}

bool WriteIfChanged(const std::filesystem::path& path, const std::string& content)
{
    {
        std::ifstream existing(path, std::ios::binary);
        if (existing) {
            std::string old((std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
            if (old == content)
                return true;
        }
    }
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::filesystem::path temporary = path;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out.flush()) {
            std::fprintf(stderr, "vyngen: cannot write %s\n", temporary.c_str());
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::fprintf(stderr, "vyngen: cannot replace %s: %s\n", path.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: vyngen <keyword file> <symbols file> <default-data file>\n");
        return 2;
    }
    // A host program with host paths: the file is read here, not through the
    // DOS namespace of the programs.
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "%s: cannot be opened\n", argv[1]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Vocabulary vocabulary;
    LoadError error;
    if (!ParseVocabulary(text, argv[1], vocabulary, error)) {
        std::fprintf(stderr, "%s\n", error.Text().c_str());
        return 1;
    }
    bool ok = WriteIfChanged(argv[2], SymbolsFile(vocabulary));
    ok = WriteIfChanged(argv[3], DefaultDataFile(vocabulary)) && ok;
    return ok ? 0 : 1;
}
