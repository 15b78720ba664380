// EPW weather files brought in by CLIMAVU: any text is either converted or
// refused with an ImportError; what is converted the weather-file writer
// accepts.
#include "epw.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    resultsformat::WeatherFile weather;
    try {
        weather = climavu::ConvertEpw(std::string_view(reinterpret_cast<const char*>(data), size), "F.EPW");
    } catch (const climavu::ImportError&) {
        return 0;
    }
    (void)resultsformat::FormatWeatherFile(weather); // throws out of the target when it refuses
    return 0;
}
