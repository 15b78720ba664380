// roomcheck: the include rules of a program made of rooms.
//
//   roomcheck <folder>
//       Each folder directly below <folder> is a room, and its headers are
//       included by the room's name from <folder> ("base/drawing.h"). Reads
//       every .h and .cpp file below <folder> and refuses two things: an
//       include through a "../" path, and a room that includes, through the
//       rooms it includes, itself again. Files below a room's "tests",
//       "bench" or "demo" folder are its programs, not part of it, and are
//       read for "../" paths only; files directly in <folder> likewise.
//       Prints each fault with the files behind it; exit status 1 when there
//       is any.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The files of one room that include another room, by the included room.
using RoomEdges = std::map<std::string, std::map<std::string, std::set<std::string>>>;

bool IsSource(const fs::path& path)
{
    return path.extension() == ".h" || path.extension() == ".cpp";
}

// A file of a room's own programs: below a folder named tests, bench or demo.
bool IsRoomProgram(const fs::path& relative)
{
    auto part = relative.begin();
    for (++part; part != relative.end(); ++part) {
        if (*part == "tests" || *part == "bench" || *part == "demo")
            return std::next(part) != relative.end();
    }
    return false;
}

// Whether a cycle is reached from `room`; if so `path` holds it, from a room
// of it back to the same room.
bool FindCycle(const RoomEdges& edges, const std::string& room, std::vector<std::string>& path,
               std::set<std::string>& done)
{
    auto onPath = std::find(path.begin(), path.end(), room);
    if (onPath != path.end()) {
        path.erase(path.begin(), onPath);
        path.push_back(room);
        return true;
    }
    if (done.count(room))
        return false;
    path.push_back(room);
    if (auto found = edges.find(room); found != edges.end()) {
        for (const auto& [target, files] : found->second) {
            if (FindCycle(edges, target, path, done))
                return true;
        }
    }
    path.pop_back();
    done.insert(room);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: roomcheck <folder>\n";
        return 2;
    }
    const fs::path root = argv[1];
    if (!fs::is_directory(root)) {
        std::cerr << "roomcheck: " << root.string() << " is not a folder\n";
        return 2;
    }
    std::set<std::string> rooms;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.is_directory())
            rooms.insert(entry.path().filename().string());
    }

    const std::regex include(R"(^\s*#\s*include\s*"([^"]*)\")");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && IsSource(entry.path()))
            files.push_back(fs::relative(entry.path(), root));
    }
    std::sort(files.begin(), files.end());

    int faults = 0;
    RoomEdges edges;
    for (const auto& file : files) {
        std::ifstream in(root / file);
        const bool inGraph = std::distance(file.begin(), file.end()) > 1 && !IsRoomProgram(file);
        const std::string room = file.begin()->string();
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            const std::string target = match[1];
            if (target.rfind("../", 0) == 0 || target.find("/../") != std::string::npos) {
                std::cout << file.string() << ":" << number << ": includes \"" << target
                          << "\" through a ../ path; name the room instead\n";
                ++faults;
                continue;
            }
            auto slash = target.find('/');
            if (!inGraph || slash == std::string::npos)
                continue;
            const std::string targetRoom = target.substr(0, slash);
            if (targetRoom != room && rooms.count(targetRoom))
                edges[room][targetRoom].insert(file.string());
        }
    }

    // Each cycle is reported once, then its first edge is set aside so that
    // the next search can find another.
    for (const auto& room : rooms) {
        for (;;) {
            std::vector<std::string> path;
            std::set<std::string> done;
            if (!FindCycle(edges, room, path, done))
                break;
            std::cout << "rooms include each other:";
            for (size_t i = 0; i + 1 < path.size(); ++i) {
                std::cout << "\n  " << path[i] << " -> " << path[i + 1] << " by";
                for (const auto& file : edges[path[i]][path[i + 1]])
                    std::cout << " " << file;
            }
            std::cout << "\n";
            ++faults;
            edges[path[0]].erase(path[1]);
        }
    }
    if (faults)
        std::cout << "roomcheck: " << faults << " fault(s) in " << root.string() << "\n";
    return faults ? 1 : 0;
}
