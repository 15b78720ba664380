// The model's commands, keywords and components by name, as the tests find
// them in the loaded definitions and model; 0 when a name is unknown.
#pragma once

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"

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

// The component of that command and name.
inline LONG ComponentNamed(const char* command, const char* name)
{
    LONG c = VynCommandIndex(command);
    LONG symbol = VYNSYMBOLNAMETOINDEX(name, GETSYMBOLTYPEFROMVYNCOMMAND(c));
    return symbol > 0 ? GETVYNREFIDXFROMCOMSYMIDXS(c, symbol) : 0;
}

// Deletes the sample project's water-side plant (its meter, equipment,
// loops and pumps) for the tests of a model without one; true when none of
// it is left.
inline bool DeleteSamplePlant()
{
    bool gone = true;
    for (const char* name : {"CHW-METER", "CHILLER", "HEAT-REJECTION", "BOILER", "CIRCULATION-LOOP", "PUMP"}) {
        LONG command = VynCommandIndex(name);
        for (LONG reference; GETNUMVYNCOMMANDOCCURENCES(command) > 0 &&
                             (reference = GETVYNFIRSTREFERENCEINDEX(command)) > 0 &&
                             DELETEVYNCOMPONENT(command, reference) == 0;) {
        }
        gone = gone && GETNUMVYNCOMMANDOCCURENCES(command) == 0;
    }
    return gone;
}
