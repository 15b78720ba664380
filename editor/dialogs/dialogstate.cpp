#include "dialogstate.h"

#include <memory>

DialogsState TheDialogsState;

void ResetDialogsState()
{
    // Made anew in place, so that the references bound to its members stay.
    std::destroy_at(&TheDialogsState);
    std::construct_at(&TheDialogsState);
}
