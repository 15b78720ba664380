#include "lumiradoc.h"

IMPLEMENT_DYNCREATE(CLumiraDoc, CDocument)
