// The installation's weather files, found as VELORA finds them: in the
// directory [paths] WeatherPath of VELORA.INI and in the directories of its
// weather types below it ([WeatherSubDirs] WthrSubDir1 to NumberOfSubDirs),
// every file with the extension [extensions] WeatherExt.
#pragma once

#include "resultsformat/weather.h"

#include <string>
#include <vector>

namespace climavu {

// A directory that holds weather files.
struct WeatherDirectory {
    std::string type; // the weather type it holds ("TMY"), empty for WeatherPath itself
    std::string path; // its DOS path, ending in a backslash
};

struct InstalledWeatherFile {
    std::string path; // its DOS path
    std::string type; // the weather type of its directory
    resultsformat::WeatherHeader header;
    // Why the file cannot be listed (short, foreign, of another version or
    // not whole), empty when it can; then only the path and type are known.
    std::string problem;
};

// The weather directories named by an INI file (a DOS path): WeatherPath,
// then each weather type's, in the order of their numbers.
std::vector<WeatherDirectory> WeatherDirectories(const std::string& iniPath);

// The weather files of the directories, directory by directory, each by
// name, with their headers; only the headers are read.
std::vector<InstalledWeatherFile> ListInstalledWeather(const std::string& iniPath);

// A year of weather from an installed file (a DOS path); a FormatError names
// the file by that path.
resultsformat::WeatherFile ReadInstalledWeather(const std::string& dosPath);

// The weather file's extension that the INI file names (".bin" when it
// names none).
std::string WeatherExtension(const std::string& iniPath);

} // namespace climavu
