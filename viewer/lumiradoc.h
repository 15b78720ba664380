// The report document: the report a report page shows. Until a report is
// opened the document is empty.
#pragma once

#include "classlib.h"

class CLumiraDoc : public CDocument {
    DECLARE_DYNCREATE(CLumiraDoc)
};
