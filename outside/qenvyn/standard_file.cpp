#include "standard_file.h"

#include "component_values.h"
#include "win/atomicfile.h"
#include "win/filesystem.h"

#include <algorithm>
#include <charconv>
#include <unistd.h>

namespace qenvyn {

namespace {

// The reserved markers by name, in ReservedValues order.
constexpr const char* MarkerNames[4] = {"REQUIRED", "UNUSED", "NO-DEFAULT", "SIM-DEFAULT"};
// Symbol types below this name components; the others are code lists.
constexpr std::int32_t FirstCodeListType = 100;

const char* MarkerName(std::int32_t bits)
{
    float value = std::bit_cast<float>(bits);
    for (int i = 0; i < 4; ++i)
        if (ReservedValues[i] == value)
            return MarkerNames[i];
    return nullptr;
}

// The shortest text that reads back as the same float.
std::string Number(std::int32_t bits)
{
    char text[32];
    auto [end, error] = std::to_chars(std::begin(text), std::end(text), std::bit_cast<float>(bits));
    return error == std::errc{} ? std::string(text, end) : std::string("0");
}

std::string Trimmed(std::string_view field)
{
    return std::string(TrimmedText(field));
}

// A name field of the block: up to its NUL, without the blanks that pad it
// in front or behind.
std::string NameField(const ProcessorBlock& block, std::size_t offset)
{
    const char* field = reinterpret_cast<const char*>(block.data() + offset);
    std::string_view text(field, strnlen(field, block::NameWidth));
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string{} : Trimmed(text.substr(first));
}

class StandardWriter {
public:
    explicit StandardWriter(const Model& model) : m_model(model), m_layout(model.GetLayout()) {}

    std::string Text()
    {
        ProcessorBlock block = m_model.Block();
        std::string inputName = NameField(block, block::ThirdName);
        m_out += "$ VYN standard input file: the building description with the values in effect\n";
        m_out += "$ from " + (inputName.empty() ? std::string("a new model") : inputName) + "\n";
        bool metric = LoadInt32(m_model.View().base + m_layout.unitFlags) == 1;
        m_out += metric ? "$UNITS METRIC\n" : "$UNITS ENGLISH\n";
        WriteParameters();
        for (int c = 1; c <= m_layout.commandCount; ++c)
            WriteCommand(c);
        m_out += "END\n";
        return std::move(m_out);
    }

private:
    void WriteParameters()
    {
        std::byte* table = m_model.View().base + m_layout.parameterTable;
        std::int32_t count = std::clamp(LoadInt32(table + parameter::TableCount), 0,
                                        LoadInt32(table + parameter::TableCapacity));
        for (std::int32_t i = 0; i < count; ++i) {
            ParameterRecord record(table + parameter::FirstRecord + std::size_t(i) * parameter::Size);
            std::string value =
                record.ValueType() == 1
                    ? Number(record.Int32(parameter::Value))
                    : "\"" + Trimmed(record.Text(parameter::Value, parameter::ValueWidth)) + "\"";
            m_out += "PARAMETER \"" + Trimmed(record.Name()) + "\" = " + value + "\n";
        }
    }

    void WriteCommand(int c)
    {
        CommandRecord command = m_model.Command(c);
        if (command.InstanceLimit() < 0 || command.SymbolType() <= 0 || c == parameter::Command)
            return;
        const CommandLayout& place = m_layout.Command(c);
        std::int32_t count = std::clamp(command.InstanceCount(), 0, place.referenceCount);
        for (std::int32_t r = place.firstReference; r < place.firstReference + count; ++r)
            WriteComponent(c, command, r);
    }

    std::string NameOf(std::int32_t r) const
    {
        SymbolRecord symbol = m_model.Symbol(m_model.Reference(r).Symbol());
        return symbol ? Trimmed(symbol.Name()) : std::string{};
    }

    void WriteComponent(int c, const CommandRecord& command, std::int32_t r)
    {
        ComponentValues values(m_model, c, r);
        if (!values.Valid())
            return;
        ReferenceRecord record = m_model.Reference(r);
        m_out += "COMPONENT " + Trimmed(command.Name()) + " \"" + NameOf(r) + "\"\n";
        if (record.Parent() > 0)
            m_out += "   PARENT = \"" + NameOf(record.Parent()) + "\"\n";
        if (record.Linkage() > 0)
            m_out += "   LIKE = \"" + NameOf(record.Linkage()) + "\"\n";
        std::int32_t first = command.FirstKeyword() - m_layout.firstKeywordRecord + 1;
        std::int32_t n = command.KeywordCount();
        if (command.TypeIndicator() < -1) {
            SymbolRecord type = m_model.Symbol(values.Symbol(first));
            if (type && type.Value() >= 1 && type.Value() <= command.KeywordSets())
                first += (type.Value() - 1) * n;
        }
        for (std::int32_t j = 0; j < n; ++j) {
            KeywordRecord keyword = m_model.Keyword(first + j);
            std::string name = Trimmed(keyword.Text(0, command::NameWidth));
            if (name.empty() || name[0] == '*')
                continue;
            if (j > 0 && keyword.ValuePosition() <= m_model.Keyword(first + j - 1).ValuePosition())
                continue;
            std::string value = Value(command, values.Base(), keyword);
            if (!value.empty())
                m_out += "   " + name + " = " + value + "\n";
        }
        m_out += "   ..\n";
    }

    // The value in effect of a keyword, spelled; empty for a keyword that
    // holds no number, text or symbol.
    std::string Value(const CommandRecord& command, std::int32_t base, const KeywordRecord& keyword) const
    {
        std::int32_t type = keyword.DataType();
        bool text = IsTextDataType(type);
        bool number = IsNumberDataType(type);
        bool symbolic = IsSymbolDataType(type);
        if (!text && !number && !symbolic)
            return {};
        std::int32_t L = command.BlockLength();
        std::int32_t status = ComponentCell(base, command.FirstValueOffset(), keyword.ValuePosition(), 0, L);
        std::int32_t effective = status + 2 * L;
        if (LoadInt32(m_model.Cell(status)) % StatusModulus == StatusNone)
            return "UNSET";
        if (text && !IsListDataType(type)) {
            std::string chars;
            for (std::int32_t i = 0; i < keyword.ValueLength(); ++i)
                chars += LoadText(m_model.Cell(effective + i), 4);
            return "*" + Trimmed(chars) + "*";
        }
        if (IsListDataType(type)) {
            std::int32_t anchor = LoadInt32(m_model.Cell(effective));
            if (const char* marker = MarkerName(anchor))
                return marker;
            std::byte* defined = anchor > 0 ? m_model.Cell(anchor - 1) : nullptr;
            std::byte* capacity = anchor > 0 ? m_model.Cell(anchor) : nullptr;
            std::int32_t elements =
                defined && capacity ? std::clamp(LoadInt32(defined), 0, LoadInt32(capacity)) : 0;
            std::string list = "(";
            for (std::int32_t e = 0; e < elements; ++e)
                list += (e > 0 ? ", " : " ") + Element(LoadInt32(m_model.Cell(anchor + 1 + e)), number);
            return list + " )";
        }
        if (keyword.ValueLength() <= 1)
            return Element(LoadInt32(m_model.Cell(effective)), number);
        std::string array = "(";
        for (std::int32_t e = 0; e < keyword.ValueLength(); ++e) {
            bool given = LoadInt32(m_model.Cell(status + e)) % StatusModulus != StatusNone;
            array += (e > 0 ? ", " : " ") +
                     (given ? Element(LoadInt32(m_model.Cell(effective + e)), number) : std::string("UNSET"));
        }
        return array + " )";
    }

    std::string Element(std::int32_t bits, bool number) const
    {
        if (const char* marker = MarkerName(bits))
            return marker;
        if (number)
            return Number(bits);
        SymbolRecord symbol = m_model.Symbol(bits);
        if (!symbol)
            return "UNSET";
        std::string name = Trimmed(symbol.Name());
        return symbol.Type() < FirstCodeListType ? "\"" + name + "\"" : name;
    }

    const Model& m_model;
    const Layout& m_layout;
    std::string m_out;
};

} // namespace

std::string StandardFileText(const Model& model)
{
    return StandardWriter(model).Text();
}

std::int32_t WriteStandardFile(const Model& model)
{
    constexpr std::int32_t Failed = -1;
    std::string directory = NameField(model.Block(), block::FirstName);
    if (!directory.empty() && directory.back() != '\\' && directory.back() != ':')
        directory += '\\';
    std::string host = dosfs::HostPath(directory + StandardFileName);
    if (host.empty())
        return Failed;
    std::string text = StandardFileText(model);
    // Lines end in CR LF, as every text file of the system.
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (char ch : text) {
        if (ch == '\n')
            crlf += '\r';
        crlf += ch;
    }
    // A failed write leaves the old file as it was.
    return hostfs::AtomicFile::WriteWhole(host, crlf.data(), crlf.size()) == 0 ? 0 : Failed;
}

} // namespace qenvyn
