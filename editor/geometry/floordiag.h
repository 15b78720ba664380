// The floor diagram of the floor editing screen (child 31155): the floor
// that was active when it was made, its spaces and their walls in plan over
// a dot grid with the world axes; fitted to the window, zoomed around the
// point of the last right click, its grid and extent kept in the project
// settings 2051-2054; the world coordinates under the mouse, exact and on
// the nearest grid point, reported to the parent.
#pragma once

#include "geometry/flooreditgeom.h"

#include "classlib.h"
#include "classlib/wnd.h"

#include <cstdint>

inline constexpr UINT FloorDiagramId = 31155;
inline constexpr UINT FloorDiagramCursor = 430;
// The project settings of the diagram: grid step, lower-left x and y,
// width, all in world units.
inline constexpr int16_t FloorGridSetting = 2051;

// A fitted view: grid step, lower-left corner and width in world units.
struct FloorFit {
    float grid = 2.0f;
    float llx = -4.0f;
    float lly = -4.0f;
    float width = 160.0f;
};
// A round grid step near the raw one: 1 to 10 rounded to a whole number,
// else its mantissa rounded and scaled back (0.0123 gives 0.01, 96 gives
// 100).
double NiceGridStep(double raw);
// The fit of the box (min x, min y, max x, max y) to a window of W x H
// pixels: about 7 pixels a grid step along the governing axis with 15 %
// room; the defaults while the box is empty or still at its seeds.
FloorFit FitFloorBox(float minX, float minY, float maxX, float maxY, int width, int height);

// The mapping of a fitted view to a window of W x H pixels: pixels per
// unit, grid step in pixels, the width made a whole number of grid steps,
// and the decimals the coordinates are reported with.
struct FloorViewMapping {
    float width = 0;
    float unitsPerPixel = 0;
    float scale = 0;
    int16_t gridPx = 0;
    int16_t maxPx = 0;
    int16_t maxPy = 0;
    int16_t precision = 0;
};
FloorViewMapping MapFloorView(const FloorFit& view, int width, int height);
// A world value as the diagram reports it: x 100, rounded away from zero.
int32_t FloorReportValue(double world);

class CFloorDiag : public CWnd {
    DECLARE_DYNAMIC(CFloorDiag)
public:
    CFloorDiag() = default;
    ~CFloorDiag() override;

    // Makes the window, fits it (storing 2051-2054) and loads the floor,
    // its spaces and their walls. Nonzero when the window exists.
    BOOL Create(CWnd* parent, const RECT& rect, int16_t id, int16_t idWord, int16_t reserved, int32_t floorReference,
                int32_t extraReference, int16_t autoDelete);
    // With the flag, fits the settings to the geometry; always, takes the
    // settings and remaps everything when they changed.
    void FitFloorDiagram(int16_t fit);
    void DrawDiagram();

    int WorldToPixelX(float x) const;
    int WorldToPixelY(float y) const;
    // Column c, and d pixels above the bottom row, in world units.
    float PixelToWorldX(int c) const;
    float PixelToWorldY(int d) const;
    int SnapToGridX(int c) const;
    int SnapToGridY(int r) const;

    int16_t m_nId = 0;
    int16_t m_nReserved = 0;
    int32_t m_lFloorReference = 0;
    int32_t m_lExtraReference = 0;
    float m_fGrid = -9999.0f;
    float m_fLlx = 0;
    float m_fLly = 0;
    float m_fWidth = -9999.0f;
    int16_t m_nMaxPx = 0;
    int16_t m_nMaxPy = 0;
    int16_t m_nPrecision = 0;
    float m_fUnitsPerPixel = 0;
    float m_fScale = 0;
    int16_t m_nGridPx = 0;
    CPoint m_lastPoint;
    int16_t m_nLoaded = 0;
    CEdFlrPolygon m_floor;
    int16_t m_nSpaceCount = 0;
    CEdFlrPolygonArray m_spaces;
    int16_t m_nWallCount = 0;
    CWallSegmentArray m_walls;
    int16_t m_nAutoDelete = 0;

protected:
    void PostNcDestroy() override;
    FloorMapping Mapping() const;
    CDocument* Document() const;
    float Setting(int16_t offset) const;
    void StoreSettings(const FloorFit& view);
    void ExtendBounds(int32_t reference, bool withChildren, float (&box)[4]) const;

    afx_msg void OnPaint();
    afx_msg LRESULT OnDiagToWorldX(WPARAM, LPARAM);
    afx_msg LRESULT OnDiagToWorldY(WPARAM, LPARAM);
    afx_msg LRESULT OnDiagramCommand(WPARAM, LPARAM);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
