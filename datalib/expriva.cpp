#include "expriva.h"

namespace tessaro {

void ClearDependencyData(SHORT, SHORT)
{
    // No dependency data is kept yet: the evaluator has none to clear.
}

} // namespace tessaro
