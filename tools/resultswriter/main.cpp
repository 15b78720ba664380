// resultswriter: writes a results or weather file from its text description
// (outside/resultsformat/FORMATS.md), for test fixtures and hand-made files.
//
//     resultswriter DESCRIPTION OUTPUT
#include "resultsformat/description.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: resultswriter DESCRIPTION OUTPUT\n");
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in)
            throw resultsformat::FormatError(std::string(argv[1]) + ": cannot be opened");
        std::ostringstream text;
        text << in.rdbuf();
        resultsformat::WriteFileAtomically(argv[2], resultsformat::FormatDescribedFile(text.str(), argv[1]));
    } catch (const resultsformat::FormatError& error) {
        std::fprintf(stderr, "resultswriter: %s\n", error.what());
        return 1;
    }
    return 0;
}
