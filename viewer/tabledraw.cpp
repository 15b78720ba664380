/*
 * Draws one table rule only when it is marked drawn, succeeding when the graphics call returns
 * zero.
 */
#include "tabledraw.h"

#include "graphkitcalls.h"
#include "textitems.h"

bool DrawTableLine(double x1, double y1, double x2, double y2, const TableLine& line)
{
    if (!line.drawn)
        return false;
    return GraphKit::Line(x1, y1, x2, y2, 4, line.width, line.color) == 0;
}

BOOL CLumiraTable::Draw()
{
    return FALSE;
}
