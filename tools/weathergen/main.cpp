// weathergen: the installation's synthetic weather files, made from each
// location's climate normals (METHOD.md).
//
//     weathergen WTHRLOCS.DAT NORMALS.TXT OUTDIR [FILE ...]
//
// writes OUTDIR/<type>/<FILE>.BIN for every location of the weather list (or
// for the named ones), the type being the location's type in the list. A
// file whose content has not changed is left as it is.
#include "synthesis.h"

#include "resultsformat/weather.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The comma-separated fields of a line; a quoted field keeps its commas.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted) {
            fields.push_back(field);
            field.clear();
        } else
            field += c;
    }
    fields.push_back(field);
    for (std::string& f : fields) {
        f.erase(0, f.find_first_not_of(" \t\r"));
        f.erase(f.find_last_not_of(" \t\r") + 1);
    }
    return fields;
}

// The data lines of a list file: blank and comment lines skipped, ending at END.
std::vector<std::vector<std::string>> ReadList(const std::string& path, std::size_t fieldCount)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path + ": cannot be opened");
    std::vector<std::vector<std::string>> rows;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string trimmed = line.substr(0, line.find_last_not_of(" \t\r") + 1);
        trimmed.erase(0, trimmed.find_first_not_of(" \t"));
        if (trimmed.empty() || trimmed[0] == ';')
            continue;
        if (trimmed == "END")
            return rows;
        std::vector<std::string> fields = SplitFields(trimmed);
        if (fields.size() != fieldCount)
            throw std::runtime_error(path + ":" + std::to_string(number) + ": expected " +
                                     std::to_string(fieldCount) + " fields");
        rows.push_back(std::move(fields));
    }
    throw std::runtime_error(path + ": no END");
}

float Number(const std::string& text)
{
    std::size_t used = 0;
    float value = std::stof(text, &used);
    if (used != text.size())
        throw std::runtime_error("not a number: " + text);
    return value;
}

bool SameContent(const std::string& path, const std::vector<std::byte>& bytes)
{
    std::error_code error;
    if (fs::file_size(path, error) != bytes.size() || error)
        return false;
    return resultsformat::ReadWholeFile(path) == bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: weathergen WTHRLOCS.DAT NORMALS.TXT OUTDIR [FILE ...]\n");
        return 2;
    }
    try {
        std::map<std::string, weathergen::Normals> normals;
        for (const auto& row : ReadList(argv[2], 9)) {
            weathergen::Normals n;
            n.headerName = row[1];
            n.januaryMean = Number(row[2]);
            n.julyMean = Number(row[3]);
            n.dailyRange = Number(row[4]);
            n.relativeHumidity = Number(row[5]);
            n.clearness = Number(row[6]);
            n.windSpeed = Number(row[7]);
            n.elevation = Number(row[8]);
            normals[row[0]] = n;
        }
        std::set<std::string> wanted(argv + 4, argv + argc);
        int written = 0;
        for (const auto& row : ReadList(argv[1], 7)) {
            const std::string& file = row[0];
            if (!wanted.empty() && !wanted.count(file))
                continue;
            auto found = normals.find(file);
            if (found == normals.end())
                throw std::runtime_error(std::string(argv[2]) + ": no normals for " + file);
            weathergen::Site site;
            site.fileName = file;
            site.latitude = Number(row[4]);
            site.longitude = Number(row[5]);
            site.timeZone = static_cast<int>(Number(row[6]));
            std::vector<std::byte> bytes =
                resultsformat::FormatWeatherFile(weathergen::Synthesize(site, found->second));
            fs::path directory = fs::path(argv[3]) / row[1];
            fs::create_directories(directory);
            std::string path = (directory / (file + ".BIN")).string();
            if (!SameContent(path, bytes))
                resultsformat::WriteFileAtomically(path, bytes);
            ++written;
        }
        if (written == 0)
            throw std::runtime_error("no weather file was made");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "weathergen: %s\n", error.what());
        return 1;
    }
    return 0;
}
