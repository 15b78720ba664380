// The component a window built from a screen definition shows for each
// command it is bound to: the command's active component.
#pragma once

#include <cstdint>

class CPXCase;

// A type outside the component tree has no active component until one is
// chosen: when the model holds components of the command and none is
// active, the first becomes the active one, as a choice of it would make it.
void ActivateFirstComponent(int32_t command);
// The same for the command of each edit, combo box and graph of the case.
void ActivateCaseComponents(const CPXCase& screenCase);
