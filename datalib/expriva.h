// The evaluator's calls TESSARO makes. EXPRIVA keeps the expression
// dependencies of the model; until its library joins the build these calls
// have nothing to clear.
#pragma once

#include "win/types.h"

namespace tessaro {

// Clears the evaluator's dependency data (VYNEXPCLEARDEPLISTDATA).
void ClearDependencyData(SHORT a, SHORT b);

} // namespace tessaro
