// Profile files: the cost of one GetPrivateProfileString as the file grows
// from 50 to 1,000 keys, reading keys spread over the whole file.
#include "harness/scratch.h"
#include "win/kernel.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A drive of its own holding SETTINGS.INI with `keys` keys in one section
// among a few others, as a program's settings file grows.
class ProfileDrive {
public:
    explicit ProfileDrive(int keys)
    {
        std::ofstream file(m_root.File("SETTINGS.INI"), std::ios::binary);
        file << "[Window]\r\nx=10\r\ny=20\r\n\r\n[Settings]\r\n";
        for (int i = 0; i < keys; ++i)
            file << "Key" << i << "=value number " << i << "\r\n";
        file << "\r\n[Recent]\r\nFile1=C:\\VELORA\\PROJECTS\\OFFICE.VLP\r\n";
        file.close();
        dosfs::MapDrive('P', m_root.Path());
    }
    ~ProfileDrive() { dosfs::MapDrive('P', ""); }

private:
    harness::TemporaryDirectory m_root;
};

void ReadOneKey(benchmark::State& state)
{
    int keys = static_cast<int>(state.range(0));
    ProfileDrive drive(keys);
    char buffer[128];
    char key[32];
    int i = 0;
    for (auto _ : state) {
        std::snprintf(key, sizeof key, "key%d", (i++ * 7919) % keys); // spread over the file, any case
        benchmark::DoNotOptimize(
            GetPrivateProfileString("settings", key, "", buffer, sizeof buffer, "P:\\SETTINGS.INI"));
    }
}
BENCHMARK(ReadOneKey)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

void ReadOneKeyAfterEachWrite(benchmark::State& state)
{
    int keys = static_cast<int>(state.range(0));
    ProfileDrive drive(keys);
    char buffer[128];
    int i = 0;
    for (auto _ : state) {
        if (!WritePrivateProfileString("Window", "x", std::to_string(i++).c_str(), "P:\\SETTINGS.INI")) {
            state.SkipWithError("the profile cannot be written");
            break;
        }
        benchmark::DoNotOptimize(
            GetPrivateProfileString("Settings", "Key1", "", buffer, sizeof buffer, "P:\\SETTINGS.INI"));
    }
}
BENCHMARK(ReadOneKeyAfterEachWrite)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
