// The keyword-definition file: any text is either loaded or refused with a
// line and a message, and a refused file leaves nothing loaded.
#include "keyvant/vocabulary.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace keyvant::internal;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Vocabulary vocabulary;
    LoadError error;
    if (!ParseVocabulary(text, "C:\\QENZ\\FUZZ.DEF", vocabulary, error)) {
        if (error.message.empty() || !vocabulary.commands.empty())
            __builtin_trap();
        (void)error.Text();
    }
    return 0;
}
