// The lists of installed weather files that the weather map and the
// weather-file selection show: five parallel lists owned by the caller,
// always of one length and ordered by path without regard to case.
#pragma once

#include "classlib.h"
#include "typedarrays.h"

#include <cstdint>
#include <string>
#include <vector>

// The bounds of the whole map, within which the weather files are listed
// when no site narrows them (degrees, longitudes west-positive).
inline constexpr float WholeMapLatitudeMinimum = -66.5f;
inline constexpr float WholeMapLatitudeMaximum = 66.5f;
inline constexpr float WholeMapLongitudeMinimum = -180.0f;
inline constexpr float WholeMapLongitudeMaximum = 180.0f;

// out := [WeatherSubDirs] "WthrSubDir<k>".
void GetWeatherSubDir(int16_t k, CString& out);

// Files every installed weather file whose location lies within the bounds;
// the number of files added.
int16_t LoadInstalledWeatherFiles(CStringArray& paths, CStringArray& locations, CFloatArray& latitudes,
                                  CFloatArray& longitudes, CIntArray& integers, float minLatitude,
                                  float maxLatitude, float minLongitude, float maxLongitude);

// Reads the header of one weather file of the current directory and files
// it into the lists: the index it was inserted at, or -1 when it was not
// added.
int16_t ScanWeatherDirectory(const char* fileName, const char* subDirectory, CStringArray& paths,
                             CStringArray& locations, CFloatArray& latitudes, CFloatArray& longitudes,
                             CIntArray& integers, float minLatitude, float maxLatitude, float minLongitude,
                             float maxLongitude);

// Puts the process's current drive and its directory back when it goes,
// whatever happened meanwhile.
class CurrentDirectoryKeeper {
public:
    CurrentDirectoryKeeper();
    ~CurrentDirectoryKeeper();
    CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
    CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

private:
    int m_drive;
    CString m_directory;
};

// An installed weather file: its path below the weather directory (type
// directory, "\" and file name) and its site in degrees.
struct InstalledWeatherSite {
    std::string path;
    float latitude = 0, longitude = 0;
};
// The installed weather files whose sites lie within the bounds (included),
// by path.
std::vector<InstalledWeatherSite> InstalledWeatherSites(float minLatitude, float maxLatitude, float minLongitude,
                                                        float maxLongitude);
