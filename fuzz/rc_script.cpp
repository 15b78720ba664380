// Resource scripts: any text either compiles or is refused with the file and
// line of its fault, never anything else.
#include "compiler.h"
#include "script.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The script lies in a folder of this process's own, so that what it
// includes or names is looked for there and nowhere shared.
const fs::path& Folder()
{
    static const fs::path folder = [] {
        fs::path made = fs::temp_directory_path() / ("rc_script_fuzz-" + std::to_string(::getpid()));
        fs::create_directories(made);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Folder(), ignored);
        });
        return made;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fs::path script = Folder() / "FUZZ.RC";
    {
        std::ofstream out(script, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        rc::Preprocessed preprocessed = rc::Preprocess(script, {Folder()});
        rc::Location end{script.string(), 0};
        if (!preprocessed.tokens.empty())
            end = preprocessed.tokens.back().where;
        rc::Compile(preprocessed.tokens, end, {Folder()});
    } catch (const rc::ScriptError& error) {
        // "file:line: message", the file being one the script reads.
        std::string_view text = error.what();
        if (text.find(':') == std::string_view::npos)
            __builtin_trap();
    }
    return 0;
}
