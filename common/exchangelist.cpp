#include "exchangelist.h"

#include "win/profile.h"

#include <algorithm>
#include <cstdio>

BOOL WriteExchangeList(const char* section, const std::vector<CString>& entries, int count,
                       const char* countKey)
{
    count = std::clamp(count, 0, static_cast<int>(entries.size()));
    char key[16];
    for (int n = 1; n <= count; ++n) {
        std::snprintf(key, sizeof key, "Entry%d", n);
        if (!WritePrivateProfileString(section, key, entries[static_cast<size_t>(n - 1)], ExchangeIniName))
            return FALSE;
    }
    if (!countKey)
        return TRUE;
    std::snprintf(key, sizeof key, "%d", count);
    return WritePrivateProfileString(section, countKey, key, ExchangeIniName);
}
