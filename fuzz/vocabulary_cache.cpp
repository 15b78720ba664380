// KEYVANT's vocabulary cache as a damaged disk or a hand may leave it. The
// input's last four bytes are replaced by its checksum, so the tables behind
// it are reached; whatever the bytes, the cache is taken with tables every
// lookup and the processor's layout can walk, or refused.
#include "cache.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace keyvant::internal;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.size() >= 4) {
        std::uint32_t sum = CacheChecksum(std::string_view(bytes).substr(0, bytes.size() - 4));
        for (int i = 0; i < 4; ++i)
            bytes[bytes.size() - 4 + static_cast<std::size_t>(i)] = static_cast<char>(sum >> (8 * i));
    }
    const SourceStamp stamp{"FUZZ.DEF", 0, 0, 0};
    Vocabulary vocabulary;
    std::string why;
    switch (ParseVocabularyCache(bytes, stamp, vocabulary, why)) {
    case CacheRead::Taken: {
        const int symbols = static_cast<int>(vocabulary.symbols.size());
        for (const Command& command : vocabulary.commands) {
            if (vocabulary.FindCommand(command.name) == nullptr)
                __builtin_trap(); // a name found in the table is found by name
            // What the processor lays out by: an alias stands for a command
            // that is there, and every keyword's cells lie in its command's block.
            if (command.IsAlias() && vocabulary.CommandAt(command.AliasTarget()) == nullptr)
                __builtin_trap();
            for (const Keyword& keyword : vocabulary.KeywordsOf(command)) {
                (void)vocabulary.FindKeyword(command, keyword.keywordSet, keyword.name);
                if (keyword.valuePosition < 1 || keyword.valueLength < 1 ||
                    keyword.valuePosition - 1LL + keyword.valueLength > command.blockLength ||
                    keyword.defaultValue.symbol < 0 || keyword.defaultValue.symbol > symbols)
                    __builtin_trap();
            }
            (void)vocabulary.ParentSymbolType(command, 2);
        }
        for (const SymbolType& type : vocabulary.symbolTypes)
            for (const Symbol& symbol : vocabulary.SymbolsOf(type))
                (void)vocabulary.FindSymbol(type.type, symbol.name);
        for (const PseudoKeyword& pseudo : vocabulary.pseudoKeywords)
            if (pseudo.command < 0 || pseudo.command > static_cast<int>(vocabulary.commands.size()))
                __builtin_trap();
        break;
    }
    case CacheRead::Damaged:
        if (why.empty() || !vocabulary.commands.empty())
            __builtin_trap();
        break;
    default:
        break;
    }
    return 0;
}
