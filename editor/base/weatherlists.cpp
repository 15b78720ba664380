/*
 * Lists installed weather files whose site lies inside a latitude and longitude box.
 * LoadInstalledWeatherFiles walks the WeatherPath directory and each configured subdirectory,
 * making each one current in turn. ScanCurrentDirectory finds the files there that match the
 * weather extension. ScanWeatherDirectory reads each file's header and inserts its path, location,
 * coordinates and time zone at the same index of five parallel arrays, kept sorted by path without
 * regard to case. CurrentDirectoryKeeper restores the drive and directory the walk changes.
 */
#include "base/weatherlists.h"

#include "base/inifile.h"

#include "resultsformat/weather.h"
#include "win/dos.h"

#include <cctype>
#include <cstddef>
#include <optional>

namespace {

const char* const UnexpectedWeatherError = "Unexpected error loading installed weather files";

// The site at the head of a weather file, or nullopt for a file shorter
// than it. A file that cannot be opened or read throws the class library's
// file exception.
std::optional<resultsformat::WeatherHeader> ReadWeatherSite(const char* fileName)
{
    CFile file(fileName, CFile::modeRead | CFile::typeBinary);
    std::byte head[resultsformat::WeatherSiteSize] = {};
    // A short read means the file is smaller than the site header.
    if (file.Read(head, sizeof head) < sizeof head)
        return std::nullopt;
    return resultsformat::WeatherSiteOf(head);
}

int16_t ScanCurrentDirectory(const CString& pattern, const CString& subDirectory, CStringArray& paths,
                             CStringArray& locations, CFloatArray& latitudes, CFloatArray& longitudes,
                             CIntArray& integers, float minLatitude, float maxLatitude, float minLongitude,
                             float maxLongitude)
{
    int16_t count = 0;
    try {
        find_t found{};
        // Found names are relative to the current directory, which the caller has already set.
        for (unsigned result = _dos_findfirst(pattern, _A_NORMAL, &found); result == 0;
             result = _dos_findnext(&found)) {
            // Files that are out of the box or unreadable return -1 and are not counted.
            if (ScanWeatherDirectory(found.name, subDirectory, paths, locations, latitudes, longitudes,
                                     integers, minLatitude, maxLatitude, minLongitude, maxLongitude) >= 0)
                ++count;
        }
    } catch (CException* e) {
        classlib::ExceptionOwner owner(e);
        // Any other class-library exception ends this directory's scan after one message; files
        // already inserted stay in the arrays.
        AfxMessageBox(UnexpectedWeatherError, MB_OK);
    }
    return count;
}

} // namespace

CurrentDirectoryKeeper::CurrentDirectoryKeeper() : m_drive(_getdrive())
{
    char directory[_MAX_PATH] = {};
    // The directory is restored later only if it could be read now.
    if (_getcwd(directory, sizeof directory))
        m_directory = directory;
}

CurrentDirectoryKeeper::~CurrentDirectoryKeeper()
{
    // The drive is restored first, so the directory change that follows applies to that drive.
    _chdrive(m_drive);
    if (!m_directory.IsEmpty())
        _chdir(m_directory);
}

void GetWeatherSubDir(int16_t k, CString& out)
{
    CString key;
    // Keys are numbered: k 2 reads WthrSubDir2 of [WeatherSubDirs].
    key.Format("WthrSubDir%d", k);
    GetIniString(out, "WeatherSubDirs", key);
}

int16_t ScanWeatherDirectory(const char* fileName, const char* subDirectory, CStringArray& paths,
                             CStringArray& locations, CFloatArray& latitudes, CFloatArray& longitudes,
                             CIntArray& integers, float minLatitude, float maxLatitude, float minLongitude,
                             float maxLongitude)
{
    // Only the header's site is read: a file of another writer is listed
    // too, and one whose weather cannot be read is refused where it is
    // used. A file that cannot be opened or read, or is shorter than its
    // header, is skipped.
    std::optional<resultsformat::WeatherHeader> site;
    try {
        site = ReadWeatherSite(fileName);
        if (!site)
            return -1;
    } catch (CFileException* e) {
        classlib::ExceptionOwner owner(e);
        return -1;
    } catch (CUserException* e) {
        classlib::ExceptionOwner owner(e);
        return -1;
    } catch (CException* e) {
        classlib::ExceptionOwner owner(e);
        AfxMessageBox(UnexpectedWeatherError, MB_OK);
        return -1;
    }
    const resultsformat::WeatherHeader& header = *site;
    // The bounds are inclusive. A NaN coordinate fails every comparison, so its file is left out.
    if (!(minLatitude <= header.latitude && header.latitude <= maxLatitude &&
          minLongitude <= header.longitude && header.longitude <= maxLongitude))
        return -1;

    CString path(fileName);
    // A file in a subdirectory is recorded relative to the weather base, such as SUB\X.WTH.
    if (subDirectory && *subDirectory)
        path = CString(subDirectory) + "\\" + path;
    int index = 0;
    // Inserts after every path that compares lower or equal, so the arrays stay sorted without
    // case and equal names keep their arrival order.
    while (index < paths.GetSize() && paths[index].CompareNoCase(path) <= 0)
        ++index;
    paths.InsertAt(index, path);
    CString location(header.location.c_str());
    location.TrimLeft();
    location.TrimRight();
    locations.InsertAt(index, location);
    latitudes.InsertAt(static_cast<int16_t>(index), header.latitude);
    longitudes.InsertAt(static_cast<int16_t>(index), header.longitude);
    // Only the low 16 bits of the time zone are kept.
    integers.InsertAt(static_cast<int16_t>(index), static_cast<int16_t>(header.timeZone & 0xFFFF));
    return static_cast<int16_t>(index);
}

int16_t LoadInstalledWeatherFiles(CStringArray& paths, CStringArray& locations, CFloatArray& latitudes,
                                  CFloatArray& longitudes, CIntArray& integers, float minLatitude,
                                  float maxLatitude, float minLongitude, float maxLongitude)
{
    CurrentDirectoryKeeper keeper;

    CString extension;
    CString base;
    GetIniString(extension, "extensions", "WeatherExt");
    GetIniString(base, "paths", "WeatherPath");
    // An extension of .WTH gives the pattern *.WTH.
    CString pattern = "*" + extension;
    if (!base.IsEmpty())
        base = base.Left(base.GetLength() - 1);
    int subDirectories = GetIniInt("WeatherSubDirs", "NumberOfSubDirs", 0);

    CString sub;
    CString dir = base;
    int16_t count = 0;
    bool driveChosen = false;
    // k 0 scans the base itself, and k from 1 to NumberOfSubDirs scans base\sub. An empty base
    // ends the walk at once, so no subdirectory is scanned.
    for (int16_t k = 0; !dir.IsEmpty();) {
        // A directory that cannot be entered is skipped, but the subdirectory index still
        // advances.
        if (_chdir(dir) == 0) {
            // _chdir with a drive letter does not make that drive current, so the drive is
            // switched once, after the first successful change.
            if (!driveChosen && dir.GetLength() >= 2 && dir[1] == ':') {
                _chdrive(std::toupper(static_cast<unsigned char>(dir[0])) - 'A' + 1);
                driveChosen = true;
            }
            count = static_cast<int16_t>(
                count + ScanCurrentDirectory(pattern, sub, paths, locations, latitudes, longitudes, integers,
                                             minLatitude, maxLatitude, minLongitude, maxLongitude));
        }
        ++k;
        if (k <= subDirectories) {
            GetWeatherSubDir(k, sub);
            dir = base + "\\" + sub;
        } else {
            dir.Empty();
        }
    }
    return count;
}

std::vector<InstalledWeatherSite> InstalledWeatherSites(float minLatitude, float maxLatitude,
                                                        float minLongitude, float maxLongitude)
{
    CStringArray paths, locations;
    CFloatArray latitudes, longitudes;
    CIntArray timeZones;
    LoadInstalledWeatherFiles(paths, locations, latitudes, longitudes, timeZones, minLatitude, maxLatitude,
                              minLongitude, maxLongitude);
    std::vector<InstalledWeatherSite> sites;
    // The location and time zone are dropped; only the path and coordinates are kept.
    for (int i = 0; i < paths.GetSize(); ++i)
        sites.push_back({static_cast<const char*>(paths[i]), latitudes[i], longitudes[i]});
    return sites;
}
