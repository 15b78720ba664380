// KEYVANT's documented calls over the one vocabulary of the process.
#include "cache.h"
#include "keyvant/keyvant.h"
#include "keyvant/vocabulary.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace keyvant::internal {

namespace {

struct LoadedState {
    std::unique_ptr<Vocabulary> current;
    // Vocabularies replaced by a later load. Callers may still hold names and
    // records of them, so they live until the process ends.
    std::vector<std::unique_ptr<Vocabulary>> replaced;
    LoadError lastError;
};

LoadedState& State()
{
    static LoadedState state;
    return state;
}

constexpr std::string_view NotImplementedName = "NOTIMP";

void ClearAnswer(VynInfo& info)
{
    info.command = 0;
    info.keyword = 0;
    info.dataType = 0;
    info.units = 0;
    info.elements = 0;
    info.symbolType = 0;
    info.reserved = 0;
}

void FillFromKeyword(VynInfo& info, const Keyword& keyword)
{
    info.keyword = static_cast<SHORT>(keyword.index);
    info.dataType = static_cast<SHORT>(keyword.dataType);
    info.units = static_cast<SHORT>(keyword.units);
    info.elements = static_cast<SHORT>(keyword.elements);
    info.symbolType = static_cast<SHORT>(IsSymbolType(keyword.dataType) ? keyword.symbolType : 0);
}

int PseudoSymbolType(const Vocabulary& vocabulary, const Command* command, const PseudoKeyword& pseudo)
{
    if (pseudo.relativeGenerations < 0)
        return pseudo.symbolType;
    return command ? vocabulary.ParentSymbolType(*command, pseudo.relativeGenerations) : 0;
}

void FillFromPseudo(VynInfo& info, const Vocabulary& vocabulary, const Command* command,
                    const PseudoKeyword& pseudo)
{
    info.keyword = static_cast<SHORT>(pseudo.index);
    info.dataType = static_cast<SHORT>(pseudo.dataType);
    info.units = static_cast<SHORT>(pseudo.units);
    info.elements = static_cast<SHORT>(pseudo.elements);
    info.symbolType = static_cast<SHORT>(PseudoSymbolType(vocabulary, command, pseudo));
}

void FillNotImplemented(VynInfo& info)
{
    info.keyword = VYN_NOT_IMPLEMENTED_INDEX;
    info.elements = 1;
}

bool BelongsTo(const Vocabulary& vocabulary, const Command& command, int keyword)
{
    const Command& owner = vocabulary.KeywordOwner(command);
    return keyword >= owner.firstKeyword && keyword < owner.firstKeyword + owner.TotalKeywords();
}

const Command* CommandAtPosition(SHORT position)
{
    const Vocabulary* vocabulary = LoadedVocabulary();
    return vocabulary ? vocabulary->CommandAt(position + 1) : nullptr;
}

const Keyword* KeywordAtIndex(int index)
{
    const Vocabulary* vocabulary = LoadedVocabulary();
    return vocabulary ? vocabulary->KeywordAt(index) : nullptr;
}

SHORT GetInfo(VynInfo& info, SHORT qualifier)
{
    ClearAnswer(info);
    const Vocabulary* vocabulary = LoadedVocabulary();
    if (!info.commandName) {
        info.command = VYN_UNKNOWN_INDEX;
        return 0;
    }
    std::string_view commandName(info.commandName);
    if (commandName == NotImplementedName) {
        info.command = VYN_NOT_IMPLEMENTED_INDEX;
        FillNotImplemented(info);
        return 1;
    }
    const Command* command = vocabulary ? vocabulary->FindCommand(commandName) : nullptr;
    if (!command) {
        info.command = VYN_UNKNOWN_INDEX;
        info.keyword = info.keywordName ? VYN_UNKNOWN_INDEX : 0;
        return 0;
    }
    info.command = static_cast<SHORT>(command->index);
    if (!info.keywordName) {
        // The command alone: its index and the symbol type of its components.
        info.elements = 1;
        info.symbolType = static_cast<SHORT>(command->symbolType);
        return 1;
    }
    std::string_view keywordName(info.keywordName);
    if (keywordName == NotImplementedName) {
        FillNotImplemented(info);
        return 1;
    }
    // Qualifier 0 (a binding relative to the command type) and a command
    // without keyword sets both mean the first set.
    const Command& owner = vocabulary->KeywordOwner(*command);
    int set = (qualifier <= 0 || owner.keywordSets < 2) ? 1 : qualifier;
    if (int index = vocabulary->FindKeyword(*command, set, keywordName)) {
        FillFromKeyword(info, *vocabulary->KeywordAt(index));
        return 1;
    }
    if (const PseudoKeyword* pseudo = vocabulary->FindPseudoKeyword(*command, keywordName)) {
        FillFromPseudo(info, *vocabulary, command, *pseudo);
        return 1;
    }
    info.keyword = VYN_UNKNOWN_INDEX;
    return 0;
}

SHORT GetInfoFromKeywordIndex(VynInfo& info)
{
    SHORT keyword = info.keyword;
    SHORT command = info.command;
    ClearAnswer(info);
    info.keyword = keyword;
    info.command = command;
    const Vocabulary* vocabulary = LoadedVocabulary();
    if (!vocabulary)
        return 0;
    if (const Keyword* record = vocabulary->KeywordAt(keyword)) {
        FillFromKeyword(info, *record);
        return 1;
    }
    if (keyword == VYN_NOT_IMPLEMENTED_INDEX) {
        FillNotImplemented(info);
        return 1;
    }
    if (const PseudoKeyword* pseudo = vocabulary->PseudoKeywordAt(keyword)) {
        FillFromPseudo(info, *vocabulary, vocabulary->CommandAt(command), *pseudo);
        return 1;
    }
    return 0;
}

} // namespace

const Vocabulary* LoadedVocabulary()
{
    return State().current.get();
}

LoadError LastLoadError()
{
    return State().lastError;
}

} // namespace keyvant::internal

using namespace keyvant::internal;

namespace {

// The library's name on the debug channels, for the adapter at its exports.
constexpr std::string_view ModuleName = "KEYVANT";

} // namespace

// The vocabulary of the keyword file, from the cache when the cache was made
// from the file as it is now; else read from the text and kept in the cache
// for the next load. A damaged cache, or one that cannot be written, costs
// only the time of reading the text, and says so on the failure channel.
SHORT LOADVYNKEYFILE(LPCSTR path, LPCSTR fileName, LPCSTR cachePath)
{
    const std::string_view what = __func__;
    return win::CallExport(ModuleName, what, SHORT{0}, [&]() -> SHORT {
        LoadedState& state = State();
        if (!path) {
            state.lastError = LoadError{"", 0, "no keyword-definition file was named"};
            return 0;
        }
        auto vocabulary = std::make_unique<Vocabulary>();
        SourceStamp stamp;
        const bool cached = cachePath && *cachePath && StampOf(path, fileName ? fileName : "", stamp);
        std::string why;
        CacheRead read =
            cached ? ReadVocabularyCache(cachePath, stamp, *vocabulary, why) : CacheRead::Missing;
        if (read == CacheRead::Damaged)
            win::DebugLine(win::FailureChannel, ModuleName, what,
                           std::string("the cache ") + cachePath + " is damaged (" + why +
                               "): the keyword file is read instead");
        if (read != CacheRead::Taken) {
            LoadError error;
            if (!ReadVocabularyFile(path, *vocabulary, error)) {
                std::fprintf(stderr, "KEYVANT: %s\n", error.Text().c_str());
                state.lastError = error;
                return 0;
            }
            if (cached && !WriteVocabularyCache(cachePath, stamp, *vocabulary, why))
                win::DebugLine(win::FailureChannel, ModuleName, what,
                               std::string("the cache ") + cachePath + " cannot be written: " + why);
        }
        if (state.current)
            state.replaced.push_back(std::move(state.current));
        state.current = std::move(vocabulary);
        state.lastError = LoadError{};
        return 1;
    });
}

SHORT GETVYNINFO(VynInfo* info, SHORT qualifier)
{
    return win::CallExport(ModuleName, __func__, SHORT{0},
                           [&]() -> SHORT { return info ? GetInfo(*info, qualifier) : 0; });
}

SHORT GETVYNINFOFROMKEYIDX(VynInfo* info)
{
    return win::CallExport(ModuleName, __func__, SHORT{0},
                           [&]() -> SHORT { return info ? GetInfoFromKeywordIndex(*info) : 0; });
}

SHORT GETVYNNUMKEYWORDSETS(SHORT command)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&]() -> SHORT {
        const Vocabulary* vocabulary = LoadedVocabulary();
        const Command* record = vocabulary ? vocabulary->CommandAt(command) : nullptr;
        return record ? static_cast<SHORT>(vocabulary->KeywordOwner(*record).keywordSets) : 0;
    });
}

SHORT GETVYNSYMBOLTYPE(SHORT command, SHORT keyword)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&]() -> SHORT {
        const Vocabulary* vocabulary = LoadedVocabulary();
        const Command* record = vocabulary ? vocabulary->CommandAt(command) : nullptr;
        if (!record)
            return 0;
        if (const Keyword* definition = vocabulary->KeywordAt(keyword))
            return BelongsTo(*vocabulary, *record, keyword) && IsSymbolType(definition->dataType)
                       ? static_cast<SHORT>(definition->symbolType)
                       : 0;
        if (const PseudoKeyword* pseudo = vocabulary->PseudoKeywordAt(keyword))
            return static_cast<SHORT>(PseudoSymbolType(*vocabulary, record, *pseudo));
        return 0;
    });
}

SHORT GETVYNSYMBOLINDEX(SHORT symbolType, LPCSTR name)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&]() -> SHORT {
        const Vocabulary* vocabulary = LoadedVocabulary();
        return vocabulary && name ? static_cast<SHORT>(vocabulary->FindSymbol(symbolType, name)) : 0;
    });
}

SHORT KVTGETNUMCOMMANDS()
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, []() -> SHORT {
        const Vocabulary* vocabulary = LoadedVocabulary();
        return vocabulary ? static_cast<SHORT>(vocabulary->commands.size()) : 0;
    });
}

LPCSTR KVTGETCOMMANDNAME(SHORT position, SHORT form)
{
    return win::CallExport(ModuleName, __func__, LPCSTR{nullptr}, [&]() -> LPCSTR {
        const Command* command = CommandAtPosition(position);
        if (!command)
            return nullptr;
        return form == 0 ? command->longName.c_str() : command->name.c_str();
    });
}

SHORT KVTGETNUMKEYWORDS(SHORT commandPosition, SHORT flag)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&]() -> SHORT {
        const Command* command = CommandAtPosition(commandPosition);
        if (!command)
            return 0;
        return static_cast<SHORT>(flag == 0 ? command->keywordsPerSet : command->TotalKeywords());
    });
}

LONG KVTGETFIRSTKEYWORDIDX(SHORT commandPosition, SHORT /*form*/)
{
    return win::CallExport(ModuleName, __func__, LONG{0}, [&]() -> LONG {
        const Command* command = CommandAtPosition(commandPosition);
        return command ? command->firstKeyword : 0;
    });
}

LPCSTR KVTGETKEYWORDNAME(SHORT position, SHORT form)
{
    return win::CallExport(ModuleName, __func__, LPCSTR{nullptr}, [&]() -> LPCSTR {
        const Keyword* keyword = KeywordAtIndex(position + 1);
        if (!keyword)
            return nullptr;
        return form == 0 ? keyword->longName.c_str() : keyword->name.c_str();
    });
}

SHORT KVTGETKEYWORDTYPE(SHORT keyword)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&]() -> SHORT {
        const Vocabulary* vocabulary = LoadedVocabulary();
        if (!vocabulary)
            return 0;
        if (const Keyword* definition = vocabulary->KeywordAt(keyword))
            return static_cast<SHORT>(definition->dataType);
        const PseudoKeyword* pseudo = vocabulary->PseudoKeywordAt(keyword);
        return pseudo ? static_cast<SHORT>(pseudo->dataType) : 0;
    });
}
