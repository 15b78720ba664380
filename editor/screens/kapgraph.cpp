#include "screens/kapgraph.h"

CWnd* CreateGraphControl(CWnd*, const CPXControl&, const RecordPlacement&)
{
    return nullptr;
}
