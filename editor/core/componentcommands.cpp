#include "componentcommands.h"

#include "win/exports.h"

void CheckComponents()
{
    win::SayUnfinished("VELORA", "CheckComponents", "the list of invalid components");
}
