#include "run/nonhourlykey.h"

#include "app/veloraapp.h"
#include "base/drawing.h"
#include "base/editorstate.h"
#include "base/inifile.h"
#include "base/utilities.h"

#include "exchangelist.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"
#include "win/atomicfile.h"
#include "win/exports.h"
#include "win/filesystem.h"
#include "win/profile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

constinit int16_t& NonHourlyKeyID = TheCoreState.NonHourlyKeyID;

namespace {

constexpr const char* KeySection = "NonHourlyKey";
constexpr int RecentEntryLength = 260;
constexpr int DefaultRecentResults = 6;

void AppendLine(std::string& text, const char* line)
{
    text += line;
    text += "\r\n";
}

// Reads entries 1, 2, ... up to MaxKey into the current entry and hands each
// to `write`, stopping at the first empty command name or when `write`
// answers false. The entry after the last one written is left current.
template <typename Write> void ForEachKeyEntry(int maxKey, Write write)
{
    int16_t entry = 1;
    ReadNonHourlyKeyEntry(entry);
    while (entry <= maxKey && !NonHourlyKeyCommand.IsEmpty()) {
        if (!write())
            return;
        ReadNonHourlyKeyEntry(++entry);
    }
}

void WriteKeyListLine(std::string& text)
{
    CString line;
    line.Format(";   %d     %s", NonHourlyKeyID, static_cast<const char*>(NonHourlyKeyCommand));
    AppendLine(text, line);
}

// The names the symbol list holds, in list order; a count outside the
// list's capacity is read as far as the list goes.
std::vector<std::string> SymbolListNames(const BYTE* list)
{
    int32_t count = 0;
    std::memcpy(&count, list + VynSymbolListCountOffset, sizeof count);
    count = std::clamp(count, 0, VynSymbolListCapacity);
    std::vector<std::string> names;
    names.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(list + i * VynSymbolListEntrySize);
        names.emplace_back(name, strnlen(name, VynSymbolListNameLength));
    }
    return names;
}

// The key object of the current entry: its key line, one line per name of
// the command's components, two empty lines. False when the command is not
// one of the vocabulary's.
bool WriteKeyObject(std::string& text)
{
    VynInfo info;
    info.commandName = NonHourlyKeyCommand;
    if (!GETVYNINFO(&info, 1) || info.command <= 0) {
        win::DebugLine(win::FailureChannel, "VELORA", "WriteNonHourlyKeyFile",
                       "no command " + NonHourlyKeyCommand.str());
        return false;
    }
    if (!SymbolListBuffer)
        return true;
    // The list is shared with the screens: a processor that cannot fill it
    // must not leave their names behind in the file.
    std::memset(SymbolListBuffer + VynSymbolListCountOffset, 0, sizeof(int32_t));
    VYNLOADSYMBOLLIST(SymbolListBuffer, GETSYMBOLTYPEFROMVYNCOMMAND(info.command), 1, 0, 0, 0, 0, 0, 1);
    std::vector<std::string> names = SymbolListNames(SymbolListBuffer);
    CString line;
    line.Format("KEYOBJ,  %d,  \"%s\",  %d", NonHourlyKeyID, static_cast<const char*>(NonHourlyKeyText),
                static_cast<int>(names.size()));
    AppendLine(text, line);
    for (const std::string& name : names)
        AppendLine(text, ("      \"" + name + "\"").c_str());
    text += "\r\n\r\n";
    return true;
}

[[nodiscard]] BOOL WriteExchangeInt(const char* key, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return WritePrivateProfileString("RecentResults", key, text, ExchangeIniName);
}

CString ExchangeEntry(const char* section, int entry)
{
    char key[16];
    std::snprintf(key, sizeof key, "Entry%d", entry);
    char value[RecentEntryLength + 1] = {};
    GetPrivateProfileString(section, key, "", value, sizeof value, ExchangeIniName);
    return value;
}

// The highest number n of an "Entry<n>" key of [RecentResults]: every entry
// numbered above it reads as empty, so a count beyond it reads nothing more.
int HighestRecentEntry()
{
    // A cut list ends two short of the buffer: it is read again into one twice as large.
    std::vector<char> keys(4096);
    while (GetPrivateProfileString("RecentResults", nullptr, "", keys.data(), static_cast<int>(keys.size()),
                                   ExchangeIniName) == static_cast<int>(keys.size()) - 2)
        keys.resize(keys.size() * 2);
    int highest = 0;
    for (const char* key = keys.data(); *key; key += std::strlen(key) + 1) {
        CString name(key);
        std::string digits = name.Mid(5).str();
        if (name.Left(5).CompareNoCase("Entry") != 0 || digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        highest = std::max(highest, std::stoi(digits));
    }
    return highest;
}

} // namespace

void ReadNonHourlyKeyEntry(int16_t entry)
{
    char key[16];
    std::snprintf(key, sizeof key, "KeyID%d", entry);
    NonHourlyKeyID = static_cast<int16_t>(GetIniInt(KeySection, key, 0));
    std::snprintf(key, sizeof key, "KeyCom%d", entry);
    GetIniString(NonHourlyKeyCommand, KeySection, key);
    std::snprintf(key, sizeof key, "KeySID%d", entry);
    GetIniString(NonHourlyKeyText, KeySection, key);
}

int16_t WriteNonHourlyKeyFile(const CString& directory, const CString& name)
{
    const CString path = directory + name + ".NHK";
    const int maxKey = GetIniInt(KeySection, "MaxKey", 0);

    std::string text;
    AppendLine(text, "; Key to building component name storage");
    AppendLine(text, ";");
    AppendLine(text, ";   KeyID    VYN Command");
    AppendLine(text, ";   ---------------------------");
    ForEachKeyEntry(maxKey, [&] {
        WriteKeyListLine(text);
        return true;
    });
    text += "\r\n\r\n";

    bool ok = true;
    ForEachKeyEntry(maxKey, [&] { return ok = WriteKeyObject(text); });
    text += "END";

    // The whole file replaces the old one at once, so a run that stops
    // half-way leaves the viewer the previous run's names.
    if (int error = hostfs::AtomicFile::WriteWhole(dosfs::HostPath(path.str()), text.data(), text.size())) {
        win::DebugLine(win::FailureChannel, "VELORA", "WriteNonHourlyKeyFile",
                       path.str() + ": " + std::strerror(error));
        return 0;
    }
    return ok ? 1 : 0;
}

CString& GetViewerIniPath(CString& out)
{
    for (const char* key : {"LUMIRAPath", "defaultPath"}) {
        CString directory;
        out = GetIniString(directory, "paths", key) + ExchangeIniName;
        if (FileExists(out))
            return out;
    }
    out.Empty();
    return out;
}

int16_t UpdateRecentResults(const CString& directory, const CString& name, const CString& weatherPath)
{
    const CString projectFile = directory + name + ".VLP";
    if (!FileExists(projectFile) || !FileExists(weatherPath))
        return 0;

    CString viewerIni;
    const int maxEntries = static_cast<int>(
        GetPrivateProfileInt("options", "RecentResults", DefaultRecentResults, GetViewerIniPath(viewerIni)));
    const int count = std::min(
        static_cast<int>(GetPrivateProfileInt("RecentResults", "NumRecentResults", 0, ExchangeIniName)),
        HighestRecentEntry());
    int newEntries =
        static_cast<int>(GetPrivateProfileInt("RecentResults", "NewEntries", 0, ExchangeIniName));

    std::vector<CString> results{projectFile};
    std::vector<CString> weather{weatherPath};
    // Entries that would fall off the end of the list are not read at all.
    for (int i = 1; i <= count && static_cast<int>(results.size()) < maxEntries; ++i) {
        CString entry = ExchangeEntry("RecentResults", i);
        if (entry.IsEmpty() || !FileExists(entry) || entry.CompareNoCase(projectFile) == 0)
            continue;
        results.push_back(entry);
        weather.push_back(ExchangeEntry("RecentWeather", i));
    }

    const int n = std::min(static_cast<int>(results.size()), maxEntries);
    if (n <= 0)
        return 0;
    // One more, at most the maximum, however large the old count.
    newEntries = std::min(newEntries, maxEntries - 1) + 1;
    // The entries first and the count last, so that the count never takes
    // in an entry not yet written.
    if (!WriteExchangeList("RecentResults", results, n, nullptr) ||
        !WriteExchangeList("RecentWeather", weather, n, nullptr))
        return 0;
    if (!WriteExchangeInt("NewEntries", newEntries) || !WriteExchangeInt("NumRecentResults", n))
        return 0;
    return 1;
}
