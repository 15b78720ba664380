// roomcheck: the include and link rules of a program made of rooms.
//
//   roomcheck <folder> [<room>[=<objects>] ...]
//       Each folder directly below <folder> is a room, and its headers are
//       included by the room's name from <folder> ("base/drawing.h"). Reads
//       every .h and .cpp file below <folder> and refuses two things: an
//       include through a "../" path, and a room that includes, through the
//       rooms it includes, itself again. Files below a room's "tests",
//       "bench" or "demo" folder are its programs, not part of it, and are
//       read for "../" paths only; files directly in <folder> likewise.
//
//       Rooms named after the folder are listed lowest first: each includes
//       no room listed after it (a folder left out of the list is a
//       program, which may include any room). A room named with its object
//       files (separated by commas) must leave undefined no symbol that only a
//       room listed after it defines: a call into a higher room goes
//       through an interface the lower room owns. The symbols are read with
//       nm.
//
//       Prints each fault with the files behind it; exit status 1 when there
//       is any.
#include <algorithm>
#include <cstdio>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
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

// One listed room: its name and the object files built from it.
struct ListedRoom {
    std::string name;
    std::vector<std::string> objects;
};

// "room" or "room=a.o,b.o".
ListedRoom ParseListedRoom(const std::string& argument)
{
    ListedRoom room;
    auto equals = argument.find('=');
    room.name = argument.substr(0, equals);
    if (equals == std::string::npos)
        return room;
    std::string objects = argument.substr(equals + 1);
    for (size_t start = 0; start <= objects.size();) {
        size_t end = objects.find(',', start);
        if (end == std::string::npos)
            end = objects.size();
        if (end > start)
            room.objects.push_back(objects.substr(start, end - start));
        start = end + 1;
    }
    return room;
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// The external symbols of the objects, as one nm run lists them: those
// they define and those they leave undefined, each with the object that
// names it first; false when nm failed.
bool ReadSymbols(const std::vector<std::string>& objects, std::map<std::string, std::string>& defined,
                 std::map<std::string, std::string>& undefined)
{
    if (objects.empty())
        return true;
    std::string command = "nm -g -A";
    for (const auto& object : objects)
        command += " " + Quoted(object);
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return false;
    std::string output;
    char buffer[65536];
    while (size_t read = fread(buffer, 1, sizeof buffer, pipe.get()))
        output.append(buffer, read);
    if (pclose(pipe.release()) != 0) {
        std::cerr << "roomcheck: nm failed\n";
        return false;
    }
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        // "object:address type name", the address blank for an undefined one.
        auto last = line.find_last_of(' ');
        if (last == std::string::npos || last < 2)
            continue;
        auto colon = line.rfind(':', last);
        if (colon == std::string::npos)
            continue;
        const char type = line[last - 1];
        const std::string object = fs::path(line.substr(0, colon)).filename().string();
        auto& symbols = type == 'U' || type == 'w' || type == 'v' ? undefined : defined;
        symbols.emplace(line.substr(last + 1), object);
    }
    return true;
}

std::string Demangled(const std::string& symbol)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : symbol;
}

// Each symbol a listed room's objects leave undefined that a room listed
// after it defines; the count of faults, or -1 when nm could not be run.
int CheckUpwardSymbols(const std::vector<ListedRoom>& listed)
{
    std::vector<std::map<std::string, std::string>> defined(listed.size()), undefined(listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        if (!ReadSymbols(listed[i].objects, defined[i], undefined[i]))
            return -1;
    }
    int faults = 0;
    for (size_t low = 0; low < listed.size(); ++low) {
        for (const auto& [symbol, object] : undefined[low]) {
            if (defined[low].count(symbol))
                continue;
            for (size_t high = low + 1; high < listed.size(); ++high) {
                auto found = defined[high].find(symbol);
                if (found == defined[high].end())
                    continue;
                std::cout << listed[low].name << "/" << object << " calls " << Demangled(symbol)
                          << ", defined in the higher room " << listed[high].name << "/" << found->second
                          << "\n";
                ++faults;
                break;
            }
        }
    }
    return faults;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: roomcheck <folder> [<room>[=<objects>] ...]\n";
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
    std::vector<ListedRoom> listed;
    std::map<std::string, size_t> rank;
    for (int i = 2; i < argc; ++i) {
        listed.push_back(ParseListedRoom(argv[i]));
        if (!rooms.count(listed.back().name)) {
            std::cerr << "roomcheck: " << listed.back().name << " is not a folder of " << root.string()
                      << "\n";
            return 2;
        }
        rank.emplace(listed.back().name, listed.size() - 1);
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
            if (targetRoom == room || !rooms.count(targetRoom))
                continue;
            edges[room][targetRoom].insert(file.string());
            auto from = rank.find(room);
            auto to = rank.find(targetRoom);
            if (from != rank.end() && to != rank.end() && to->second > from->second) {
                std::cout << file.string() << ":" << number << ": includes \"" << target << "\" of the room "
                          << targetRoom << ", which is not listed before " << room << "\n";
                ++faults;
            }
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
    const int upward = CheckUpwardSymbols(listed);
    if (upward < 0)
        return 2;
    faults += upward;
    if (faults)
        std::cout << "roomcheck: " << faults << " fault(s) in " << root.string() << "\n";
    return faults ? 1 : 0;
}
