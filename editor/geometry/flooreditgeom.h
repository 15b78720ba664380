// The floor editor's own copy of the geometry its diagram shows: the active
// floor's outline, its spaces' outlines and the lines of their walls, in
// world units, mapped to pixels of the diagram window, with hit regions, and
// drawn. Read from the data library; nothing here writes to the model.
#pragma once

#include "classlib.h"
#include "classlib/collections.h"
#include "classlib/dc.h"
#include "classlib/gdi.h"

#include <cstdint>
#include <vector>

// A pixel of the diagram from a value in pixels, rounded half away from
// zero (the outlines); the wall band's corners round by adding 0.5 and
// truncating toward zero instead (WallCornerPixel), so -2.5 gives -3 here
// and -2 there.
int16_t RoundHalfAway(double value);
int16_t WallCornerPixel(double value);

// The diagram's mapping: world x, y of the window's lower-left corner,
// pixels per world unit, and the window's last column and row.
struct FloorMapping {
    float llx = 0;
    float lly = 0;
    float scale = 0;
    int16_t maxPx = 0;
    int16_t maxPy = 0;
};

class CVertex : public CObject {
    DECLARE_SERIAL(CVertex)
public:
    CVertex() = default;
    CVertex(float x, float y, int16_t px, int16_t py, int16_t visible)
        : m_x(x), m_y(y), m_px(px), m_py(py), m_visible(visible)
    {}

    // The pixel black, its neighbours at 1 and 2 straight up, down, left
    // and right and its four diagonal neighbours in the colour, then a
    // diamond of radius 3 in the current pen.
    void DrawMarker(CDC* dc, COLORREF colour) const;

    float m_x = 0.0f;
    float m_y = 0.0f;
    int16_t m_px = 0;
    int16_t m_py = 0;
    int16_t m_visible = 0;
};

// The arrays own their elements: emptying one deletes them.
class CVertexArray : public CObArray {
    DECLARE_SERIAL(CVertexArray)
public:
    ~CVertexArray() override;
    void RemoveAll();
    CVertex* GetAt(int i) const { return static_cast<CVertex*>(CObArray::GetAt(i)); }
};

// Each vertex's pixel and visible flag by the mapping; with 3 vertices or
// more, the polygon region of the pixels (winding fill), else none and the
// vertices keep their pixels. Null too when the region cannot be made.
CRgn* MakePixelPolygon(CVertexArray& vertices, const FloorMapping& mapping);

// A FLOOR's or SPACE's outline. Kind: 0 the floor; a space's ZONE-TYPE
// value 1, 2 or 3, else 1.
class CEdFlrPolygon : public CObject {
    DECLARE_SERIAL(CEdFlrPolygon)
public:
    ~CEdFlrPolygon() override;

    // Reads the component's name, kind and outline and maps it. A reference
    // of 0 or less gets only a default name and a kind; the result is then
    // the number that name used less the one proposed. 0 otherwise.
    int16_t Load(int32_t command, int32_t reference, int16_t nameOffset, const FloorMapping& mapping);
    void MapToPixels(const FloorMapping& mapping);
    // Position -1 appends; otherwise inserts before the vertex at the
    // position, or appends at the count; any other position does nothing.
    void InsertVertex(float x, float y, int16_t px, int16_t py, int16_t visible, int16_t position);
    void Fill(CDC* dc) const;
    void DrawMarkers(CDC* dc) const;

    CString m_name;
    int16_t m_nCommand = 0;
    int32_t m_lReference = 0;
    int16_t m_nKind = 0;
    int16_t m_nState = 0;
    CVertexArray m_vertices;
    CRgn* m_pRegion = nullptr;
};

class CEdFlrPolygonArray : public CObArray {
    DECLARE_SERIAL(CEdFlrPolygonArray)
public:
    ~CEdFlrPolygonArray() override;
    void RemoveAll();
    CEdFlrPolygon* GetAt(int i) const { return static_cast<CEdFlrPolygon*>(CObArray::GetAt(i)); }
    // Fills (with the flag), then marks (with the flag) the polygons whose
    // kind is the key; key -1 takes every polygon.
    void Draw(CDC* dc, int16_t fill, int16_t markers, int16_t key) const;
};

// A wall of a space: its line in world units and, for a line of two
// vertices, the band drawn around it and a thin hit quad.
class CWallSegment : public CObject {
    DECLARE_SERIAL(CWallSegment)
public:
    ~CWallSegment() override;

    // Reads the wall's line (a zero-thickness rectangle reduced to its two
    // distinct corners) and maps it.
    void Load(int16_t wallCommand, int32_t reference, CEdFlrPolygon* owner, const FloorMapping& mapping);
    void MapToPixels(const FloorMapping& mapping);
    // The band's polygon (4 corners), else the line's (more than 2
    // vertices), in the plan colour of the wall's command.
    void Fill(CDC* dc, int16_t active) const;
    void DrawMarkers(CDC* dc) const;

    CEdFlrPolygon* m_pOwner = nullptr;
    CVertexArray m_line;
    CVertexArray m_outline; // pixels only
    CRgn* m_pRegion = nullptr;
    int16_t m_nWallCommand = 0;
    int32_t m_lReference = 0;
};

class CWallSegmentArray : public CObArray {
    DECLARE_SERIAL(CWallSegmentArray)
public:
    ~CWallSegmentArray() override;
    void RemoveAll();
    CWallSegment* GetAt(int i) const { return static_cast<CWallSegment*>(CObArray::GetAt(i)); }
    // As the polygons' Draw, the key compared with the wall's command.
    void Draw(CDC* dc, int16_t fill, int16_t markers, int16_t key) const;
};

// The x and y of each vertex of a geometry block of the data library (an
// int32 count, then x, y, z floats a vertex); empty for a null block or one
// of fewer than 2 vertices.
struct BlockVertex {
    float x, y;
};
std::vector<BlockVertex> GeometryBlockVertices(const void* block);
// The data library's geometry kind of a wall command: 4 exterior, 5
// interior, 6 underground, 18 any other command.
int16_t WallGeometryKind(int32_t command);
// The line of a wall's block: every vertex, except that a rectangle of no
// thickness (corners equal within 0.01) gives its two distinct corners.
std::vector<BlockVertex> WallLineOf(const std::vector<BlockVertex>& block);
