// check1252: refuses text files that hold multi-byte UTF-8 sequences. The
// suite's text data is Windows-1252; a UTF-8 file would show its accented
// letters as two characters each. Files with a NUL byte are binary and pass.
//
// Usage: check1252 <file>...
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The length of the UTF-8 sequence of two or more bytes that starts at `i`,
// 0 when none does.
std::size_t Utf8SequenceAt(const std::string& bytes, std::size_t i)
{
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    unsigned char lead = byte(i);
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || i + length > bytes.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    return length;
}

bool Check(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "%s: cannot be opened\n", path);
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.find('\0') != std::string::npos)
        return true;
    int line = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            ++line;
        else if (Utf8SequenceAt(bytes, i) != 0) {
            std::fprintf(stderr, "%s(%d): UTF-8 text; data files are Windows-1252\n", path, line);
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bool ok = true;
    for (int i = 1; i < argc; ++i)
        ok = Check(argv[i]) && ok;
    return ok ? 0 : 1;
}
