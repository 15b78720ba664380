// The catalogue of the component libraries, kept by the library itself.
#pragma once

#include "classlib.h"

namespace panorix {

// Deletes the catalogue's libraries and category sets.
void DeleteLibraryCatalogue();

} // namespace panorix
