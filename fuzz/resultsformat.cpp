// Results and weather files and their text descriptions: any bytes are
// either read or refused with a FormatError; what the reader accepts the
// writer can write again, and what a description makes the reader accepts.
#include "resultsformat/description.h"
#include "resultsformat/weather.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace resultsformat;
    std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    try {
        ResultsFile file = ParseResultsFile(bytes, "F");
        (void)FormatResultsFile(file);
    } catch (const FormatError&) {
    }
    try {
        WeatherFile file = ParseWeatherFile(bytes, "F");
        (void)FormatWeatherFile(file);
    } catch (const FormatError&) {
    }
    std::vector<std::byte> made;
    try {
        made = FormatDescribedFile(std::string_view(reinterpret_cast<const char*>(data), size), "F");
    } catch (const FormatError&) {
        return 0;
    }
    (void)ParseResultsFile(made, "F"); // throws out of the target when it refuses
    return 0;
}
