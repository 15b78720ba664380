// Reading an input file of about 5,000 components (floors, spaces, walls and
// windows, with expressions, lists and LIKE) as a new model, as a project
// is opened, paired with a plain tokenizer over the same file: its bytes
// read whole and split into words, quoted names, texts, expressions and
// punctuation.
#include "GeneratedBuilding.h"
#include "ModelStart.h"
#include "PairedRounds.h"
#include "classlib.h"
#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The number of tokens of the file, 0 when it cannot be read.
std::size_t Tokenize(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    std::string bytes(std::filesystem::file_size(path), '\0');
    bool read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    if (!read)
        return 0;
    std::size_t tokens = 0;
    const char* at = bytes.data();
    const char* end = at + bytes.size();
    auto skipTo = [&](char close) {
        const void* found = std::memchr(at + 1, close, static_cast<std::size_t>(end - at - 1));
        at = found ? static_cast<const char*>(found) + 1 : end;
    };
    while (at < end) {
        char ch = *at;
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
            ++at;
            continue;
        }
        ++tokens;
        if (ch == '"' || ch == '*' || ch == '{') {
            skipTo(ch == '{' ? '}' : ch);
        } else if (ch == '=' || ch == '(' || ch == ')' || ch == ',') {
            ++at;
        } else if (ch == '$') {
            skipTo('\n');
        } else {
            while (at < end && !std::strchr(" \t\r\n=(),\"{", *at))
                ++at;
        }
    }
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
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(ReadGeneratedInputFile)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);
