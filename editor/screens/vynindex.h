// A command, or a keyword of a command, resolved by name once: an index
// pair stays 0 while the lookup fails and is asked again at the next use.
#pragma once

#include "keyvant/keyvant.h"

#include <cstdint>

struct VynIndex {
    const char* commandName;
    const char* keywordName = nullptr; // null: the command alone
    int16_t keywordSet = 1;
    int16_t command = 0;
    int16_t keyword = 0;

    // TRUE once the command (and the keyword, when named) is resolved.
    BOOL Resolve()
    {
        if (command > 0 && (!keywordName || keyword > 0))
            return TRUE;
        VynInfo info;
        info.commandName = commandName;
        info.keywordName = keywordName;
        if (!GETVYNINFO(&info, keywordSet) || info.command <= 0 || (keywordName && info.keyword <= 0))
            return FALSE;
        command = info.command;
        keyword = keywordName ? info.keyword : int16_t{0};
        return TRUE;
    }
};
