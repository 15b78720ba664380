// Rectangle arithmetic of the window manager.
#include "windowmanager/region.h"

#include "win/user.h"

#include <algorithm>

using namespace user;

void SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    if (rect)
        *rect = ToRECT(Box{left, top, right, bottom});
}

void SetRectEmpty(RECT* rect)
{
    if (rect)
        *rect = RECT{};
}

void CopyRect(RECT* to, const RECT* from)
{
    if (to && from)
        *to = *from;
}

BOOL IsRectEmpty(const RECT* rect)
{
    // A null pointer counts as empty, as does any rectangle with left >= right or top >= bottom,
    // such as {5,0,5,10}.
    return !rect || FromRECT(*rect).IsEmpty() ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* rect, POINT point)
{
    // Right and bottom are excluded: with right 10, a point at x 10 is outside.
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
                   point.y < rect->bottom
               ? TRUE
               : FALSE;
}

void OffsetRect(RECT* rect, int dx, int dy)
{
    if (rect)
        *rect = ToRECT(FromRECT(*rect).Offset(dx, dy));
}

void InflateRect(RECT* rect, int dx, int dy)
{
    if (rect)
        *rect = ToRECT(Box{rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy});
}

BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b)
{
    if (!result || !a || !b)
        return FALSE;
    // An empty intersection is stored as all zeros, not as the crossed-over box, and yields FALSE.
    Box box = FromRECT(*a).Intersect(FromRECT(*b));
    *result = box.IsEmpty() ? RECT{} : ToRECT(box);
    return box.IsEmpty() ? FALSE : TRUE;
}

BOOL UnionRect(RECT* result, const RECT* a, const RECT* b)
{
    if (!result || !a || !b)
        return FALSE;
    Box first = FromRECT(*a), second = FromRECT(*b);
    Box box;
    // An empty operand is ignored, so {0,0,0,0} with {5,5,10,10} gives {5,5,10,10}, not
    // {0,0,10,10}.
    if (first.IsEmpty())
        box = second;
    else if (second.IsEmpty())
        box = first;
    else
        box = Box{std::min(first.left, second.left), std::min(first.top, second.top),
                  std::max(first.right, second.right), std::max(first.bottom, second.bottom)};
    *result = box.IsEmpty() ? RECT{} : ToRECT(box);
    return box.IsEmpty() ? FALSE : TRUE;
}

BOOL SubtractRect(RECT* result, const RECT* a, const RECT* b)
{
    if (!result || !a || !b)
        return FALSE;
    Box box = FromRECT(*a), cut = FromRECT(*b);
    Box common = box.Intersect(cut);
    // Only a cut across a whole side leaves a rectangle.
    if (!common.IsEmpty()) {
        // E.g. box {0,0,10,10} with cut {0,0,4,10}: the common part spans the full height from the
        // left edge, so the box becomes {4,0,10,10}; a cut {3,0,6,10} touches neither side and
        // leaves the box whole.
        if (common.top == box.top && common.bottom == box.bottom) {
            if (common.left == box.left)
                box.left = common.right;
            else if (common.right == box.right)
                box.right = common.left;
        } else if (common.left == box.left && common.right == box.right) {
            if (common.top == box.top)
                box.top = common.bottom;
            else if (common.bottom == box.bottom)
                box.bottom = common.top;
        }
    }
    *result = box.IsEmpty() ? RECT{} : ToRECT(box);
    return box.IsEmpty() ? FALSE : TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    // A null pointer on either side gives FALSE, even when both are null.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom
               ? TRUE
               : FALSE;
}
