// Reading an input file of about 5,000 components (floors, spaces, walls and
// windows, with expressions, lists and LIKE) as a new model, as a project
// is opened, paired with a plain tokenizer over the same file: its bytes
// read whole and split into words, quoted names, texts, expressions and
// punctuation, with every number among the words converted. Its target is
// to take no more than six times the tokenizer ("ratio_in_target").
#include "GeneratedBuilding.h"
#include "ModelStart.h"
#include "PairedRounds.h"
#include "classlib.h"
#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many times the tokenizer's time a read may take.
constexpr double ReadRatioTarget = 6.0;

// What each character is to the floor's tokenizer.
enum FloorClass : unsigned char { Word, Blank, Punctuation, Delimited, Comment };

constexpr std::array<unsigned char, 256> FloorClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (unsigned char ch : {' ', '\t', '\r', '\n'})
        classes[ch] = Blank;
    for (unsigned char ch : {'=', '(', ')', ','})
        classes[ch] = Punctuation;
    for (unsigned char ch : {'"', '*', '{'})
        classes[ch] = Delimited;
    classes['$'] = Comment;
    return classes;
}();

// The number of tokens of the file, 0 when it cannot be read. The file is
// read whole into a buffer kept from the last round, as the reader keeps
// its own, and every word that begins like a number is converted.
std::size_t Tokenize(const std::string& path)
{
    static std::string bytes;
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return 0;
    struct stat status {};
    bool read = ::fstat(descriptor, &status) == 0;
    if (read) {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        read = ::read(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    ::close(descriptor);
    if (!read)
        return 0;
    std::size_t tokens = 0;
    double sum = 0;
    const char* at = bytes.data();
    const char* end = at + bytes.size();
    auto skipTo = [&](char close) {
        const void* found = std::memchr(at + 1, close, static_cast<std::size_t>(end - at - 1));
        at = found ? static_cast<const char*>(found) + 1 : end;
    };
    while (at < end) {
        char ch = *at;
        switch (FloorClasses[static_cast<unsigned char>(ch)]) {
        case Blank:
            ++at;
            continue;
        case Punctuation:
            ++at;
            break;
        case Delimited:
            skipTo(ch == '{' ? '}' : ch);
            break;
        case Comment:
            skipTo('\n');
            break;
        default: {
            const char* start = at;
            while (at < end && FloorClasses[static_cast<unsigned char>(*at)] == Word)
                ++at;
            if ((ch >= '0' && ch <= '9') || ch == '-' || ch == '.') {
                double number = 0;
                if (std::from_chars(start, at, number).ec == std::errc{})
                    sum += number;
            }
            break;
        }
        }
        ++tokens;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(tokens);
    return tokens;
}

void ReadGeneratedInputFile(benchmark::State& state)
{
    if (!StartTessaro()) {
        state.SkipWithError("no model");
        return;
    }
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "reader_bench";
    std::filesystem::create_directories(folder);
    std::string path = (folder / "GEN.INP").string();
    std::ofstream(path, std::ios::binary) << generated::Building(static_cast<int>(state.range(0)));
    std::string directory = "Z:" + folder.string() + "/";
    TESSAROINITFILEDIRINFO(directory.c_str(), "C:\\VELORA\\QENZ\\", "GEN.INP");
    // The first read of a process faults the model's memory in and loads
    // the vocabulary and the libraries; the rounds time the reads after it,
    // as a project opened again is read.
    if (READQENVYNINPUTFILE(0, 0, 0, 0) != 0) {
        state.SkipWithError("the file was not read without errors");
        return;
    }
    {
        PairedRounds rounds(state);
        for (auto _ : state) {
            // Errors are listed in QENVYN.OUT in the folder.
            if (!rounds.Round([] { return READQENVYNINPUTFILE(0, 0, 0, 0) == 0; },
                              [&] { return Tokenize(path) != 0; }, "the file was not read without errors"))
                break;
        }
    }
    if (state.counters.count("ratio") != 0)
        state.counters["ratio_in_target"] = state.counters["ratio"].value <= ReadRatioTarget ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(ReadGeneratedInputFile)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);
