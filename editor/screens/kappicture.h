// The picture controls of the screens: a bitmap or a placeable metafile,
// chosen by a fixed id or by a bound value.
#pragma once

#include "screens/screenpaint.h"

// The picture control of a BITMAP or METAFILE record; null while none could
// be made.
CWnd* CreatePictureControl(CWnd* parent, const CPXControl& record, const RecordPlacement& placement);
