#include "installed.h"

#include "win/dos.h"
#include "win/filesystem.h"
#include "win/profile.h"

namespace climavu {

namespace {

std::string IniString(const std::string& iniPath, const char* section, const std::string& key)
{
    char value[_MAX_PATH] = "";
    GetPrivateProfileString(section, key.c_str(), "", value, sizeof value, iniPath.c_str());
    return value;
}

std::string WithBackslash(std::string path)
{
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path;
}

// Reads the installed file with `read` (given its host path); a
// FormatError names the file by its DOS path, as the user knows it.
template <typename Read> auto ReadByDosPath(const std::string& dosPath, Read read)
{
    std::string hostPath = dosfs::HostPath(dosPath);
    try {
        return read(hostPath);
    } catch (const resultsformat::FormatError& error) {
        std::string problem = error.what();
        if (!hostPath.empty() && problem.rfind(hostPath, 0) == 0)
            problem.replace(0, hostPath.size(), dosPath);
        throw resultsformat::FormatError(problem);
    }
}

} // namespace

std::string WeatherExtension(const std::string& iniPath)
{
    std::string extension = IniString(iniPath, "extensions", "WeatherExt");
    return extension.empty() ? ".bin" : extension;
}

std::vector<WeatherDirectory> WeatherDirectories(const std::string& iniPath)
{
    std::vector<WeatherDirectory> directories;
    std::string base = WithBackslash(IniString(iniPath, "paths", "WeatherPath"));
    if (base.empty())
        return directories;
    directories.push_back({"", base});
    int types =
        static_cast<int>(GetPrivateProfileInt("WeatherSubDirs", "NumberOfSubDirs", 0, iniPath.c_str()));
    for (int k = 1; k <= types; ++k) {
        std::string type = IniString(iniPath, "WeatherSubDirs", "WthrSubDir" + std::to_string(k));
        if (!type.empty())
            directories.push_back({type, WithBackslash(base + type)});
    }
    return directories;
}

std::vector<InstalledWeatherFile> ListInstalledWeather(const std::string& iniPath)
{
    std::vector<InstalledWeatherFile> files;
    std::string pattern = "*" + WeatherExtension(iniPath);
    for (const WeatherDirectory& directory : WeatherDirectories(iniPath)) {
        find_t found{};
        for (unsigned result = _dos_findfirst((directory.path + pattern).c_str(), _A_NORMAL, &found);
             result == 0; result = _dos_findnext(&found)) {
            InstalledWeatherFile file;
            file.path = directory.path + found.name;
            file.type = directory.type;
            try {
                file.header = ReadByDosPath(file.path, resultsformat::ReadWeatherHeader);
            } catch (const resultsformat::FormatError& error) {
                file.problem = error.what();
            }
            files.push_back(std::move(file));
        }
    }
    return files;
}

resultsformat::WeatherFile ReadInstalledWeather(const std::string& dosPath)
{
    return ReadByDosPath(dosPath, resultsformat::ReadWeatherFile);
}

} // namespace climavu
