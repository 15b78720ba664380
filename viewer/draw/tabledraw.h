// A table's kit operations besides its drawing (CLumiraTable::Draw).
#pragma once

#include "report/reportobjects.h"

// A table line from (x1, y1) to (x2, y2) in kit units; nothing and false
// when the line is not drawn.
bool DrawTableLine(double x1, double y1, double x2, double y2, const TableLine& line);
