// KEYVANT's vocabulary cache as a damaged disk or a hand may leave it. The
// input's last four bytes are replaced by its checksum, so the tables behind
// it are reached; whatever the bytes, the cache is taken with tables every
// lookup can walk, or refused.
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
    case CacheRead::Taken:
        for (const Command& command : vocabulary.commands) {
            if (vocabulary.FindCommand(command.name) == nullptr)
                __builtin_trap(); // a name found in the table is found by name
            for (const Keyword& keyword : vocabulary.KeywordsOf(command))
                (void)vocabulary.FindKeyword(command, keyword.keywordSet, keyword.name);
            (void)vocabulary.ParentSymbolType(command, 2);
        }
        for (const SymbolType& type : vocabulary.symbolTypes)
            for (const Symbol& symbol : vocabulary.SymbolsOf(type))
                (void)vocabulary.FindSymbol(type.type, symbol.name);
        break;
    case CacheRead::Damaged:
        if (why.empty() || !vocabulary.commands.empty())
            __builtin_trap();
        break;
    default:
        break;
    }
    return 0;
}
