// The model's commands and keywords by name, as the tests find them in the
// loaded definitions; 0 when a name is unknown.
#pragma once

#include "keyvant/keyvant.h"

inline LONG VynCommandIndex(const char* command)
{
    VynInfo info;
    info.commandName = command;
    return GETVYNINFO(&info, 0) ? info.command : 0;
}

inline LONG VynKeywordIndex(const char* command, const char* keyword)
{
    VynInfo info;
    info.commandName = command;
    info.keywordName = keyword;
    return GETVYNINFO(&info, 0) ? info.keyword : 0;
}
