#include "screenstate.h"

#include <memory>

ScreensState TheScreensState;

void ResetScreensState()
{
    // Made anew in place, so that the references bound to its members stay.
    std::destroy_at(&TheScreensState);
    std::construct_at(&TheScreensState);
}
