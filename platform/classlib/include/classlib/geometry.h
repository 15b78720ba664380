// CPoint, CSize and CRect: the system's point, size and rectangle records
// with the operations callers use. Arithmetic is done in int and stored into
// the records' 16-bit fields.
#pragma once

#include "win/exports.h"
#include "win/geometry.h"

#include <algorithm>

namespace classlib {
constexpr std::int16_t Coord(int v)
{
    return static_cast<std::int16_t>(v);
}
} // namespace classlib

class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int x, int y) : SIZE{classlib::Coord(x), classlib::Coord(y)} {}
    constexpr CSize(SIZE size) : SIZE(size) {}
    constexpr explicit CSize(DWORD packed)
        : CSize(static_cast<std::int16_t>(LOWORD(packed)), static_cast<std::int16_t>(HIWORD(packed)))
    {
    }

    friend constexpr bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
    constexpr CSize operator+(CSize other) const { return CSize(cx + other.cx, cy + other.cy); }
    constexpr CSize operator-(CSize other) const { return CSize(cx - other.cx, cy - other.cy); }
};

class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int x, int y) : POINT{classlib::Coord(x), classlib::Coord(y)} {}
    constexpr CPoint(POINT point) : POINT(point) {}
    constexpr explicit CPoint(DWORD packed) : POINT(MAKEPOINT(packed)) {}

    void Offset(int dx, int dy)
    {
        x = classlib::Coord(x + dx);
        y = classlib::Coord(y + dy);
    }
    void Offset(POINT by) { Offset(by.x, by.y); }
    void Offset(SIZE by) { Offset(by.cx, by.cy); }

    friend constexpr bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
    CPoint& operator+=(SIZE by)
    {
        Offset(by);
        return *this;
    }
    CPoint& operator-=(SIZE by)
    {
        Offset(-by.cx, -by.cy);
        return *this;
    }
    constexpr CPoint operator+(SIZE by) const { return CPoint(x + by.cx, y + by.cy); }
    constexpr CPoint operator-(SIZE by) const { return CPoint(x - by.cx, y - by.cy); }
    constexpr CSize operator-(POINT other) const { return CSize(x - other.x, y - other.y); }
    constexpr CPoint operator-() const { return CPoint(-x, -y); }
};

class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b)
        : RECT{classlib::Coord(l), classlib::Coord(t), classlib::Coord(r), classlib::Coord(b)}
    {
    }
    constexpr CRect(const RECT& rect) : RECT(rect) {}
    constexpr CRect(const RECT* rect) : RECT(*rect) {}
    constexpr CRect(POINT topLeft, SIZE size)
        : CRect(topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy)
    {
    }
    constexpr CRect(POINT topLeft, POINT bottomRight)
        : CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y)
    {
    }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return CSize(Width(), Height()); }
    constexpr CPoint TopLeft() const { return CPoint(left, top); }
    constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
    constexpr CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator RECT*() { return this; }
    operator const RECT*() const { return this; }

    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Right and bottom edges are outside the rectangle.
    constexpr bool PtInRect(POINT p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }

    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void SetRectEmpty() { *this = CRect(); }
    void CopyRect(const RECT* rect) { *this = CRect(*rect); }
    bool EqualRect(const RECT* rect) const { return *this == CRect(*rect); }

    void InflateRect(int dx, int dy) { SetRect(left - dx, top - dy, right + dx, bottom + dy); }
    void InflateRect(SIZE by) { InflateRect(by.cx, by.cy); }
    void OffsetRect(int dx, int dy) { SetRect(left + dx, top + dy, right + dx, bottom + dy); }
    void OffsetRect(POINT by) { OffsetRect(by.x, by.y); }
    void OffsetRect(SIZE by) { OffsetRect(by.cx, by.cy); }
    void NormalizeRect()
    {
        SetRect(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
    }

    // The common part; an empty result is set to all zeros, as the system does.
    bool IntersectRect(const RECT* a, const RECT* b)
    {
        CRect result(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                     std::min(a->bottom, b->bottom));
        *this = result.IsRectEmpty() ? CRect() : result;
        return !IsRectEmpty();
    }
    // The bounding rectangle; empty rectangles do not count.
    bool UnionRect(const RECT* a, const RECT* b)
    {
        CRect ra(*a), rb(*b);
        if (ra.IsRectEmpty())
            *this = rb.IsRectEmpty() ? CRect() : rb;
        else if (rb.IsRectEmpty())
            *this = ra;
        else
            SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                    std::max(ra.bottom, rb.bottom));
        return !IsRectEmpty();
    }

    friend constexpr bool operator==(const CRect& a, const CRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    CRect& operator+=(POINT by)
    {
        OffsetRect(by);
        return *this;
    }
    CRect& operator-=(POINT by)
    {
        OffsetRect(-by.x, -by.y);
        return *this;
    }
    CRect& operator&=(const RECT& other)
    {
        CRect self(*this);
        IntersectRect(&self, &other);
        return *this;
    }
    CRect& operator|=(const RECT& other)
    {
        CRect self(*this);
        UnionRect(&self, &other);
        return *this;
    }
    CRect operator&(const RECT& other) const { return CRect(*this) &= other; }
    CRect operator|(const RECT& other) const { return CRect(*this) |= other; }
};
