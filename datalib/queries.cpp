// What the model's vocabulary says: commands, components and the reference
// list, symbols, keyword definitions. Every answer is read in place from the
// processor's tables.
#include "processor.h"
#include "tessaro/tessaro.h"

#include <cmath>
#include <cstring>

using namespace qenvyn;
using namespace tessaro;

namespace {

// A keyword definition of the valid model, or an empty view.
KeywordRecord ValidKeyword(LONG k)
{
    return HasModel() ? KeywordAt(k) : KeywordRecord{};
}

// One field of a keyword definition; 0 outside the valid model's keywords.
template <typename Value> Value KeywordField(LONG k, Value (KeywordRecord::*field)() const)
{
    KeywordRecord record = ValidKeyword(k);
    return record ? (record.*field)() : Value{};
}

LONG FirstReferenceOfCommand1()
{
    CommandRecord first = CommandAt(1);
    return first ? first.FirstReference() : 0;
}

// The symbol named by the TYPE keyword of component `r` of `command`, 0 when
// its value cannot be read.
LONG TypeSymbolOf(LONG c, const CommandRecord& command, LONG r)
{
    CellValue type = ReadKeywordCell(c, GlobalFirstKeyword(command), r, 0, -1, 2);
    return type.status > 0 ? type.bits : 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------

SHORT ISVALIDVYNCOMMAND(LONG command)
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT { return ValidCommand(command) ? 1 : 0; });
}

LONG GETVYNCOMMANDFROMREFERENCE(LONG reference)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        if (!HasModel() || reference < FirstReferenceOfCommand1())
            return 0;
        for (LONG c = 1; c <= TheProcessor().commandCount; ++c) {
            CommandRecord command = CommandAt(c);
            if (reference >= command.FirstReference() &&
                std::int64_t{reference} < std::int64_t{command.FirstReference()} + command.InstanceLimit())
                return c;
        }
        return 0;
    });
}

LONG GETVYNCOMMANDFROMKEYWORD(LONG keyword)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        if (!HasModel())
            return 0;
        LONG n = TheProcessor().commandCount;
        for (LONG c = 1; c <= n; ++c) {
            CommandRecord command = CommandAt(c);
            LONG first = GlobalFirstKeyword(command);
            if (keyword >= first &&
                std::int64_t{keyword} < first + std::int64_t{command.KeywordCount()} * command.KeywordSets())
                return c;
        }
        return n;
    });
}

LONG GETVYNCOMMANDFROMSYMBOLTYPE(LONG symbolType)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        if (!HasModel() || symbolType < 1)
            return 0;
        for (LONG c = 1; c <= TheProcessor().commandCount; ++c) {
            CommandRecord command = CommandAt(c);
            if (command.InstanceLimit() >= 0 && command.SymbolType() == symbolType)
                return c;
        }
        return 0;
    });
}

LONG GETVYNCOMMANDFROMSYMBOLIDX(LONG symbol)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        SymbolRecord record = HasModel() ? SymbolAt(symbol) : SymbolRecord{};
        if (!record || record.Type() <= 0)
            return 0;
        return GETVYNCOMMANDFROMSYMBOLTYPE(record.Type());
    });
}

LONG GETSYMBOLTYPEFROMVYNCOMMAND(LONG command)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        if (!ValidCommand(command))
            return 0;
        CommandRecord governing = CommandAt(GoverningCommand(command));
        return governing ? governing.SymbolType() : 0;
    });
}

LONG GETVYNFIRSTREFERENCEINDEX(LONG command)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        return ValidCommand(command) ? CommandAt(command).FirstReference() : 0;
    });
}

LONG GETNUMKEYWORDSFROMVYNCOMMAND(LONG command)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        CommandRecord record = CommandAt(command);
        return record ? record.KeywordCount() : 0;
    });
}

LONG VYNGETTYPECOMMANDKEYWORDIDX(LONG command)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        if (!ValidCommand(command))
            return 0;
        CommandRecord record = CommandAt(command);
        return record.TypeIndicator() != 0 ? GlobalFirstKeyword(record) : 0;
    });
}

LONG GETFIRSTVYNKEYWORD(LONG command, LONG reference)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        if (!ValidCommand(command))
            return 0;
        CommandRecord record = CommandAt(command);
        LONG first = record.FirstKeyword();
        LONG result = first;
        if (record.TypeIndicator() < -1 && reference != 0) {
            result = 0;
            LONG r = ResolveReference(command, reference, false);
            LONG symbol = r > 0 ? TypeSymbolOf(command, record, r) : 0;
            SymbolRecord type = SymbolAt(symbol);
            // A value outside the command's sets (or -999) selects no set.
            if (type && type.Value() >= 1 && type.Value() <= record.KeywordSets())
                result = first + (type.Value() - 1) * record.KeywordCount();
        }
        return result > 0 ? result - TheProcessor().firstKeywordRecord + 1 : 0;
    });
}

LONG GETCOMMANDTYPEOFFSETKEYWORDINDEX(LONG command, LONG keyword, LONG reference)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        if (!ValidCommand(command))
            return 0;
        if (keyword <= 0 || keyword > MaxKeywordIndex)
            return keyword;
        LONG first = GETFIRSTVYNKEYWORD(command, reference);
        // A component whose TYPE chooses no set keeps the first set's keywords.
        if (first == 0)
            return keyword;
        return keyword + first - GlobalFirstKeyword(CommandAt(command));
    });
}

// ---------------------------------------------------------------------------
// Components and the reference list
// ---------------------------------------------------------------------------

LONG GETVYNREFIDXFROMCOMSYMIDXS(LONG command, LONG symbol)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        if (!ValidCommand(command) || symbol == 0)
            return 0;
        CommandRecord governing = CommandAt(GoverningCommand(command));
        if (!governing)
            return 0;
        LONG first = governing.FirstReference();
        for (LONG r = first; r < first + governing.InstanceCount(); ++r) {
            ReferenceRecord record = ReferenceAt(r);
            if (!record)
                break;
            if (record.Symbol() == symbol)
                return r;
        }
        return 0;
    });
}

SHORT CREATEVYNREFERENCELIST(LONG command, LONG typeValue)
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT {
        Processor& p = TheProcessor();
        p.referenceList.clear();
        if (!ValidCommand(command))
            return 0;
        if (command == parameter::Command && typeValue == -1) {
            LONG parameters = p.parameterTable ? LoadInt32(p.parameterTable + parameter::TableCount) : 0;
            for (LONG i = 1; i <= parameters; ++i)
                p.referenceList.push_back(i);
            return static_cast<SHORT>(p.referenceList.size());
        }
        CommandRecord record = CommandAt(command);
        bool filter = typeValue != -1 && record.TypeIndicator() != 0;
        LONG first = record.FirstReference() == 0 ? 1 : record.FirstReference();
        for (LONG r = first; r < first + record.InstanceCount(); ++r) {
            if (filter) {
                SymbolRecord type = SymbolAt(TypeSymbolOf(command, record, r));
                if (!type || type.Value() != typeValue)
                    continue;
            }
            p.referenceList.push_back(r);
        }
        return static_cast<SHORT>(p.referenceList.size());
    });
}

void DELETEVYNREFERENCELIST()
{
    win::CallExport(ModuleName, __func__, [&] { TheProcessor().referenceList.clear(); });
}

LONG GETVYNREFERENCEINLIST(SHORT position)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        const auto& list = TheProcessor().referenceList;
        return position >= 0 && static_cast<std::size_t>(position) < list.size()
                   ? list[static_cast<std::size_t>(position)]
                   : 0;
    });
}

LONG GETVYNPARENTREFIDX(LONG reference)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        if (!HasModel() || reference < FirstReferenceOfCommand1())
            return 0;
        ReferenceRecord record = ReferenceAt(reference);
        return record ? record.Parent() : 0;
    });
}

LONG GETVYNREFERRORFLAG(LONG reference)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        if (reference < FirstReferenceOfCommand1())
            return 0;
        ReferenceRecord record = ReferenceAt(reference);
        return record ? record.Flags() % reference::ErrorFlagModulus : 0;
    });
}

LONG GETVYNREFERRORFLAG(LONG command, LONG value, SHORT listFlag)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        Processor& p = TheProcessor();
        if (value < FirstReferenceOfCommand1()) {
            if (listFlag && value >= 0 && value < static_cast<LONG>(p.referenceList.size()))
                value = p.referenceList[static_cast<std::size_t>(value)];
            if ((value == 0 || value == -1) && ValidCommand(command))
                value = ResolveReference(command, value, false);
        }
        return GETVYNREFERRORFLAG(value);
    });
}

LONG VYNREFERRORFLAGRESET(LONG reference, LONG flag)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        ReferenceRecord record = ReferenceAt(reference);
        if (!record)
            return 0;
        // Only the low 7 bits change; the flag cannot reach the bits above.
        LONG flags = record.Flags() / reference::ErrorFlagModulus * reference::ErrorFlagModulus +
                     (flag & (reference::ErrorFlagModulus - 1));
        NoteModelChanged();
        record.SetInt32(reference::Flags, flags);
        return flags;
    });
}

// ---------------------------------------------------------------------------
// Symbols
// ---------------------------------------------------------------------------

SHORT ISVALIDVYNSYMBOL(LONG symbol)
{
    return win::CallExport(ModuleName, __func__,
                           [&]() -> SHORT { return HasModel() && SymbolAt(symbol) ? 1 : 0; });
}

LONG VYNSYMBOLINDEXTOVALUE(LONG symbol)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        SymbolRecord record = HasModel() ? SymbolAt(symbol) : SymbolRecord{};
        return record ? record.Value() : -1;
    });
}

LONG VYNSYMBOLINDEXTOTYPE(LONG symbol)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        SymbolRecord record = HasModel() ? SymbolAt(symbol) : SymbolRecord{};
        return record ? record.Type() : -1;
    });
}

SHORT VYNSYMBOLINDEXTONAME(LONG symbol, LPSTR out)
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT {
        SymbolRecord record = HasModel() ? SymbolAt(symbol) : SymbolRecord{};
        if (!record || !out)
            return 0;
        std::string_view name = TrimmedText(record.Name());
        std::memcpy(out, name.data(), name.size());
        out[name.size()] = '\0';
        return 1;
    });
}

LONG VYNSYMBOLNAMETOINDEX(LPCSTR name, LONG symbolType)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        if (!HasModel() || !name)
            return 0;
        std::size_t n = std::strlen(name);
        if (n == 0 || n > symbol::NameWidth)
            return 0;
        return FirstSymbolWhere([&](LONG, const SymbolRecord& record) {
            std::string_view field = record.Name();
            return field.compare(0, n, name, n) == 0 && (n == symbol::NameWidth || field[n] == ' ') &&
                   (symbolType <= 0 || record.Type() == symbolType);
        });
    });
}

LONG VYNSYMBOLVALUETYPETOINDEX(LONG value, LONG symbolType)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        if (!HasModel())
            return 0;
        return FirstSymbolWhere([&](LONG, const SymbolRecord& record) {
            return record.Value() == value && record.Type() == symbolType;
        });
    });
}

LONG VYNCOMREFTOSYMBOLINDEX(LONG command, LONG reference, SHORT listFlag, LONG hop, LONG keyword,
                            SHORT element, SHORT listElement)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        if (!ValidCommand(command))
            return 0;
        CommandRecord record = CommandAt(command);
        if (record.InstanceCount() <= 0 || record.SymbolType() <= 0)
            return 0;
        LONG r = reference;
        if (listFlag)
            r = GETVYNREFERENCEINLIST(static_cast<SHORT>(r & 0xFFFF));
        r = ResolveReference(command, r, false);
        if (r <= 0)
            return 0;
        if (hop > 0) {
            CellValue value = ReadKeywordCell(command, keyword, r, element, listElement, 2);
            return value.status > 0 ? value.bits : 0;
        }
        ReferenceRecord component = ReferenceAt(r);
        return component ? component.Symbol() : 0;
    });
}

SHORT ISVYNUSERSYMBOL(LONG command, LONG reference, SHORT listFlag, LONG hop, LONG keyword, SHORT element,
                      SHORT listElement)
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT {
        LONG s = VYNCOMREFTOSYMBOLINDEX(command, reference, listFlag, hop, keyword, element, listElement);
        if (s == 0)
            return 1;
        if (s > SymbolCount())
            return 0;
        return s > PredefinedSymbolCount() ? 1 : 0;
    });
}

// ---------------------------------------------------------------------------
// Keyword definitions
// ---------------------------------------------------------------------------

LONG VYNGETKEYTYPE(LONG keyword)
{
    return win::CallExport(ModuleName, __func__,
                           [&]() -> LONG { return KeywordField(keyword, &KeywordRecord::DataType); });
}

LONG VYNGETKEYVALUELENGTH(LONG keyword)
{
    return win::CallExport(ModuleName, __func__,
                           [&]() -> LONG { return KeywordField(keyword, &KeywordRecord::ValueLength); });
}

float VYNGETKEYMINVALUE(LONG keyword)
{
    return win::CallExport(ModuleName, __func__,
                           [&]() -> float { return KeywordField(keyword, &KeywordRecord::Minimum); });
}

float VYNGETKEYMAXVALUE(LONG keyword)
{
    return win::CallExport(ModuleName, __func__,
                           [&]() -> float { return KeywordField(keyword, &KeywordRecord::Maximum); });
}

LONG VYNGETKEYSYMBOLTYPE(LONG keyword)
{
    return win::CallExport(ModuleName, __func__,
                           [&]() -> LONG { return KeywordField(keyword, &KeywordRecord::SymbolType); });
}

LONG VYNGETKEYUNITSINDEX(LONG keyword)
{
    return win::CallExport(ModuleName, __func__,
                           [&]() -> LONG { return KeywordField(keyword, &KeywordRecord::Units); });
}

LONG VYNGETKEYVALUEPOS(LONG keyword)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        // A 16-bit number, widened.
        return static_cast<SHORT>(KeywordField(keyword, &KeywordRecord::ValuePosition));
    });
}

SHORT VYNCANLOADFROMLIBRARY(LONG keyword)
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT {
        KeywordRecord record = ValidKeyword(keyword);
        return record && record.LibraryCode() == keyword::LibraryCode ? 1 : 0;
    });
}

LONG GETSYMBOLTYPEFROMVYNKEYWORD(LONG keyword)
{
    return win::CallExport(ModuleName, __func__, [&]() -> LONG {
        KeywordRecord record = ValidKeyword(keyword);
        return record && IsSymbolDataType(record.DataType()) ? record.SymbolType() : 0;
    });
}

SHORT VYNRANGECHECK(LONG keyword, float value, float* limit)
{
    return win::CallExport(ModuleName, __func__, [&]() -> SHORT {
        KeywordRecord record = ValidKeyword(keyword);
        // Other data types keep a symbol type or library code in the limit fields.
        if (!record || !IsNumberDataType(record.DataType()))
            return 0;
        float minimum = record.Minimum();
        float maximum = record.Maximum();
        if (std::ceil(minimum) == 0.0f && std::ceil(maximum) == 0.0f)
            return 0;
        bool typeOne = record.DataType() == 1;
        if (value < minimum) {
            if (limit)
                *limit = minimum;
            return typeOne ? 3 : 1;
        }
        if (value > maximum) {
            if (limit)
                *limit = maximum;
            return typeOne ? 4 : 2;
        }
        return 0;
    });
}
