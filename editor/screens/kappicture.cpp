#include "screens/kappicture.h"

CWnd* CreatePictureControl(CWnd*, const CPXControl&, const RecordPlacement&)
{
    return nullptr;
}
