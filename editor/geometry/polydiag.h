// CKAPPolyDiag: the polygon diagram, child 31040 of the polygon dialog. On a
// white ground with the world axes and a dot grid it draws a background
// outline (a floor with its spaces, a space or a polygon) and the edited
// polygon, the active POLYGON, in world coordinates with its current vertex;
// it previews a vertex about to be added or a segment about to be split,
// converts between pixels, world and polygon coordinates, and hands clicks
// to EditPolygonVertex by the dialog's mode. The view (grid, lower-left
// corner, width) and the polygon origin are the settings 2021-2029, shared
// by every diagram and the dialog.
#pragma once

#include "geometry/polyrecord.h"

#include "classlib.h"
#include "classlib/wnd.h"

#include <cstdint>
#include <memory>
#include <vector>

inline constexpr UINT PolygonDiagramId = 31040;

// The modes of the polygon dialog, which decide what a click does.
enum PolygonDialogMode : int16_t {
    PolyModeDisplayOptions = 0,
    PolyModeSelectShape = 1,
    PolyModeAddDeleteVertex = 2,
    PolyModeSplitSegment = 3,
};

// The diagram's settings: grid step, lower-left x and y, overall width (all
// world units); background kind (0 none, 1 floor, 2 space, 3 polygon) and
// the floor's spaces shown; the polygon origin x, y and azimuth (degrees).
inline constexpr int16_t PolygonGridSetting = 2021;
inline constexpr int16_t PolygonLowerLeftXSetting = 2022;
inline constexpr int16_t PolygonLowerLeftYSetting = 2023;
inline constexpr int16_t PolygonWidthSetting = 2024;
inline constexpr int16_t PolygonBackgroundSetting = 2025;
inline constexpr int16_t PolygonChildrenSetting = 2026;
inline constexpr int16_t PolygonOriginXSetting = 2027;
inline constexpr int16_t PolygonOriginYSetting = 2028;
inline constexpr int16_t PolygonOriginAzimuthSetting = 2029;
// The project's: snap new vertices to the grid; pick radii (pixels) of the
// edited polygon's and the background's vertices.
inline constexpr int16_t PolygonSnapSetting = 660;
inline constexpr int16_t PolygonPickRadiusSetting = 661;
inline constexpr int16_t BackgroundPickRadiusSetting = 662;

// A diagram view as the settings 2021-2024 hold it.
struct PolygonDiagramView {
    float grid = 2.0f;
    float lowerLeftX = -4.0f;
    float lowerLeftY = -4.0f;
    float width = 160.0f;
};

// The view fitted to the vertices of the two records in a diagram of
// `pixelWidth` x `pixelHeight`: about 7 pixels a grid step along the
// governing direction with 5 % room, centred on whole grid steps. With
// `onlyWhenNeeded` it is `current` itself when the outlines lie strictly
// inside it already (`fitted` false); with `keepGrid` the grid stays
// current's. The defaults while the records have no extent.
PolygonDiagramView FitPolygonView(const CPolyRecord& background, const CPolyRecord& edited, int pixelWidth,
                                  int pixelHeight, const PolygonDiagramView& current, int16_t onlyWhenNeeded,
                                  int16_t keepGrid, bool* fitted = nullptr);
// The decimals coordinates are shown with for a diagram of the width: 2
// below 100, 1 below 1000, else none.
int16_t PolygonCoordinatePrecision(float width);
// A world value rounded to hundredths, halves away from zero.
float RoundToHundredths(double value);

class CKAPPolyDiag;

// What the diagram asks of the polygon dialog that owns it; without such a
// parent it draws and converts, but clicks do nothing and nothing is shown
// beside it.
class PolyDiagramOwner {
public:
    virtual ~PolyDiagramOwner() = default;
    virtual int16_t PolygonEditMode() const = 0;
    // The decimals of the dialog's coordinates (PolygonCoordinatePrecision).
    virtual void SetCoordinatePrecision(int16_t decimals) = 0;
    // A fit stored a new view: the Display Options fields and the height
    // readout show it.
    virtual void OnDiagramViewChanged() = 0;
    // The mouse position (the diagram's m_fMouse... fields) moved.
    virtual void ShowMouseReadouts(CKAPPolyDiag* diagram) = 0;
    // The current vertex changed: its readout is drawn again.
    virtual void ShowCurrentVertex() = 0;
    virtual void ClearVertexEntry(int16_t all, int16_t refresh) = 0;
    virtual void CountPolygonVertices() = 0;
    virtual void DrawSplitRanges() = 0;
};

class CKAPPolyDiag : public CWnd {
    DECLARE_DYNAMIC(CKAPPolyDiag)
public:
    CKAPPolyDiag();
    ~CKAPPolyDiag() override;

    // Makes the window (crosshair cursor), loads the active POLYGON and the
    // background (with its children when asked), fits the view through the
    // owner when `notify` is set and computes the transform. Nonzero when
    // the window exists.
    BOOL Create(CWnd* parent, const RECT& rect, UINT id, int32_t backgroundReference, int16_t loadChildren,
                int16_t autoDelete, int16_t notify);

    // The background outline (reference 0 or below: none) and, with
    // `loadChildren`, its children placed by their X, Y and AZIMUTH; only
    // when the reference changed unless forced.
    void LoadBackground(int32_t reference, int16_t loadChildren, int16_t force);
    // The origin settings, and the active POLYGON in world coordinates when
    // it changed (or forced); without an active POLYGON the last outline
    // stays.
    void LoadEditedPolygon(int16_t force);
    // Takes over the view settings when grid or width changed: the scale,
    // the grid in whole pixels and a width of whole grid steps.
    void ComputeTransform();
    // Fits the view to the outlines (FitPolygonView), stores it in 2021-2024
    // and tells the owner; with `redraw` also computes the transform and
    // draws. 1 when it drew.
    int16_t FitPolygonDiagram(int16_t onlyWhenNeeded, int16_t redraw, int16_t keepGrid);

    int16_t WorldToPixelX(float x) const;
    int16_t WorldToPixelY(float y) const;
    // The world point of the pixel, rounded to hundredths, into the mouse
    // world position, and the same in polygon coordinates.
    void PixelToWorld(int16_t column, int16_t row);
    // Polygon coordinates to world and back, in place; only with an origin.
    void LocalToWorld(float& x, float& y) const;
    void WorldToLocal(float& x, float& y) const;
    // The nearest grid pixel.
    int16_t SnapPixelX(int16_t column) const;
    int16_t SnapPixelY(int16_t row) const;

    // 1 when every vertex of the edited polygon (also none) falls inside
    // the client area.
    int16_t AllVerticesVisible() const;
    // Paints the whole diagram.
    void Draw();

    // The dialog that owns the diagram, or null.
    PolyDiagramOwner* Owner() const;
    int16_t ChildCount() const { return static_cast<int16_t>(m_children.size()); }

    float m_fGrid = -9999.0f;
    float m_fLowerLeftX = 0;
    float m_fLowerLeftY = 0;
    float m_fWidth = -9999.0f;
    int16_t m_nMaxRow = 0;
    float m_fOriginX = 0;
    float m_fOriginY = 0;
    float m_fOriginAzimuth = 0;
    int16_t m_nOriginOn = 0;
    float m_fUnitsPerPixel = 0;
    float m_fPixelsPerUnit = 0;
    int16_t m_nGridPixels = 0;
    int16_t m_nLastMouseX = 0;
    int16_t m_nLastMouseY = 0;
    float m_fMouseWorldX = 0;
    float m_fMouseWorldY = 0;
    float m_fMousePolyX = 0;
    float m_fMousePolyY = 0;
    CPolyRecord m_background;
    // The background's children (a floor's spaces), as many as it has.
    std::vector<std::unique_ptr<CPolyRecord>> m_children;
    int32_t m_lCachedPolygon = 0;
    CPolyRecord m_edited; // world coordinates
    int16_t m_nClosed = 0;
    int16_t m_nCurrentVertex = -1;
    float m_fCurrentX = 0;
    float m_fCurrentY = 0;
    int16_t m_nAutoDelete = 0;

protected:
    void PostNcDestroy() override;
    // The vertices' pixels into their status words, and whether each lies
    // inside the client area.
    void PlaceVertices(CPolyRecord& record, const CRect& client) const;
    void DrawBackgroundRecord(CDC* dc, CPolyRecord& record, const CRect& client) const;
    void DrawPreview(CDC* dc, const CRect& client) const;
    void DrawEditedPolygon(CDC* dc) const;
    void OnAddDeleteClick(CPoint point);

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
