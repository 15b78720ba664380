// The floor plan of the building view: the plan tree of the active floor
// drawn into the view's plan area (the floor and spaces as patterned
// polygons, walls as coloured bands, windows and doors as thick lines), with
// a hit region recorded for each element drawn, or handed to the 3-D library
// when the plan is shown in three dimensions. The building view derives from
// CPlanDrawing beside its form-view base and lays out the fields below.
#pragma once

#include "geometry/threedbridge.h"
#include "plan/plantree.h"

#include "classlib.h"
#include "classlib/dc.h"
#include "classlib/gdi.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CDocument;

// Element codes (the pop-up list's string ids): the floor, a space by zone
// type, a wall and its openings by the wall's kind.
inline constexpr int16_t PlanCodeFloor = 150;
inline constexpr int16_t PlanCodeSpace = 140; // + zone type 0-2
inline constexpr int16_t PlanCodeWall = 143;  // + kind 0 exterior, 1 interior, 2 underground
// Class codes.
inline constexpr int16_t PlanClassFloor = 0;
inline constexpr int16_t PlanClassSpace = 148;
inline constexpr int16_t PlanClassWall = 149;
inline constexpr int16_t PlanClassWindow = 146;
inline constexpr int16_t PlanClassDoor = 147;

// A polygon region of the platform's GDI with the identity of the plan
// element drawn there.
class CKAPRgn : public CRgn {
public:
    void SetElement(int32_t command, int32_t reference);
    void SetCodes(int16_t elementCode, int16_t classCode);
    void SetPositions(int16_t space, int16_t wall, int16_t opening);

    int32_t m_lCommand = 0;
    int32_t m_lReference = 0;
    int16_t m_nElementCode = 0;
    int16_t m_nClassCode = 0;
    int16_t m_nSpace = 0;
    int16_t m_nWall = -1;
    int16_t m_nOpening = -1;
};

// One element under a point, as its region names it.
struct PlanHit {
    int16_t elementCode;
    int16_t classCode;
    int16_t space;
    int16_t wall;
    int16_t opening;
    int32_t reference;
    int32_t command;
};

// Pattern bitmaps of the program's resources (8 x 8).
inline constexpr UINT IDB_SPACE_ACTIVE_BLACK = 215;
inline constexpr UINT IDB_SPACE_BLACK = 216;
inline constexpr UINT IDB_SPACE_ACTIVE_WHITE = 217;
inline constexpr UINT IDB_SPACE_WHITE = 218;
inline constexpr UINT IDB_FLOOR_BLACK = 225;
inline constexpr UINT IDB_FLOOR_WHITE = 226;

class CPlanDrawing {
public:
    CPlanDrawing() = default;
    // Frees the region arrays and the plan-area region. The bridge is closed
    // by the view.
    virtual ~CPlanDrawing();
    CPlanDrawing(const CPlanDrawing&) = delete;
    CPlanDrawing& operator=(const CPlanDrawing&) = delete;

    // Builds the plan tree of the floor (<= 0: the active FLOOR) with the
    // zone types of the document's settings 515, 525, 535; no document: no
    // tree.
    void LoadVYNPlanData(int32_t floorReference);
    // The plan window and scale from PlanExtents and the plan area. A plan
    // area without width or height keeps the window and gives scale 0.
    void FitPlanToView();

    // The plan of the active floor in CurrentModuleState (5 to 13), with
    // the hit regions of what is clickable in that state. The regions of a
    // whole plan are kept from one paint to the next while the tree and the
    // plan's place on the screen stay the same.
    void DrawFloorPlan(CDC* dc, const RECT& rect);
    void DrawFloor(CDC* dc, BOOL makeRegion);
    // Position -1: the active space, in its own pattern. The position drawn,
    // -1 when none.
    int16_t DrawSpace(int16_t space, BOOL makeRegion, CDC* dc);
    // Both positions -1: the active wall of the state's wall command, drawn
    // as the active one.
    void DrawWall(int16_t wall, int16_t space, BOOL drawOpenings, BOOL makeRegions, CDC* dc);
    void DrawActiveWindow(CDC* dc, BOOL makeRegion);
    void DrawActiveDoor(CDC* dc, BOOL makeRegion);

    // Releases the four region arrays and clears them; the next paint makes
    // them again.
    void FreePlanRegions();
    void ClearPlanRegions();
    // The elements whose regions hold the client point: openings, walls,
    // spaces in array order, then the floor only when none of those was hit.
    std::vector<PlanHit> PlanHitTest(POINT point) const;

    // Plan to pixels: floor and space outlines truncated, wall and opening
    // ends rounded.
    POINT PlanToPixel(const PlanPoint& point) const;
    POINT PlanToPixelRounded(const PlanPoint& point) const;

    // The 3-D library's side of the view.
    CThreeDBridge m_threeD;
    // Minimum x, maximum x, minimum y, maximum y of the plan shown, in plan
    // units (PlanExtentIndex), and pixels per plan unit.
    int32_t m_planWindow[4] = {100, 200, 100, 200};
    float m_fPlanScale = 0.0f;
    // The diagram's horizontal and vertical factors.
    double m_dFactorX = 1.0;
    double m_dFactorY = 1.0;
    CRect m_threeDPlanArea;
    int16_t m_nSeparatorX = 0;
    int16_t m_nSeparatorY = 0;
    CRect m_planArea;
    // A rectangular region of the plan area; owned, made by the layout.
    CRgn* m_pPlanAreaRgn = nullptr;

    int16_t m_nOpeningRgns = 0;
    int16_t m_nWallRgns = 0;
    int16_t m_nSpaceRgns = 0;
    int16_t m_nFloorRgns = 0;
    CKAPRgn* m_pOpeningRgns = nullptr;
    CKAPRgn* m_pWallRgns = nullptr;
    CKAPRgn* m_pSpaceRgns = nullptr;
    CKAPRgn* m_pFloorRgns = nullptr;

protected:
    // The view's document; null without one.
    virtual CDocument* PlanDocument() const = 0;

private:
    // A plan point in pixels, `rounding` added before the truncation; and
    // unrounded, as a line's end.
    POINT ToPixel(const PlanPoint& point, double rounding) const;
    double EndX(const PlanPoint& point) const;
    double EndY(const PlanPoint& point) const;
    // A project setting of the view's document, 0 without it.
    int16_t PlanSetting(int16_t id) const;
    // The next region of an array, null when the array is full; the count
    // grows when the region was made (MakeRegion).
    static CKAPRgn* NextRegion(CKAPRgn* array, int16_t count, int16_t room);
    bool MakeRegion(CKAPRgn* array, int16_t& count, int16_t room, const POINT* points, int n);
    // A floor or space outline as a patterned polygon, and its region when
    // one is given: true when the region was made.
    bool DrawOutline(CDC* dc, const PlanPoint* points, SHORT count, UINT pattern, const char* method,
                     CKAPRgn* region);
    // Region points around the two pixel ends of a line at the angle.
    static void LineRegion(double x0, double y0, double x1, double y1, double angle, double radius,
                           POINT (&points)[5]);
    void DrawOpening(CDC* dc, CPen* pen, const PlanOpening& opening, const PlanWall& wall, double angle,
                     bool makeRegion, int16_t classCode, int16_t space, int16_t wallPosition,
                     int16_t position);
    void DrawActiveOpening(CDC* dc, BOOL makeRegion, bool door);
    // A region array of each element's size for the loaded tree; false
    // (reported, and every array freed) when the heap refuses one.
    bool AllocatePlanRegions();

    // What the regions of a whole plan (every space and wall drawn, not
    // the active element alone) are made from: the tree, where the plan
    // lies on the screen and whether walls are clickable.
    struct RegionSource {
        uint64_t tree = 0;
        int32_t window[4] = {};
        float scale = 0;
        int area[4] = {};
        double factorX = 0, factorY = 0;
        bool walls = false;
        bool operator==(const RegionSource&) const = default;
    };
    RegionSource RegionSourceNow(bool walls) const;
    // What the regions held were made from; empty while they belong to a
    // plan of the active element alone, or there are none.
    std::optional<RegionSource> m_regionSource;

    // Pens and brushes by what they are, kept for the drawing's life: a plan
    // of a thousand spaces asks for a handful of different ones. A paint
    // selects one for each run of elements that share it and puts the
    // shared black pen and window brush back at its end, so that none is
    // ever deleted while selected.
    struct KeptPen {
        int style = 0;
        int width = 0;
        COLORREF colour = 0;
        CPen pen;
    };
    struct KeptBrush {
        COLORREF colour = 0;
        UINT pattern = 0; // 0: a solid brush
        CBitmap bitmap;
        CBrush brush;
    };
    CPen* KeptPenOf(int style, int width, COLORREF colour);
    CBrush* KeptSolidBrush(COLORREF colour);
    CBrush* KeptPatternBrush(UINT pattern);
    std::vector<std::unique_ptr<KeptPen>> m_keptPens;
    std::vector<std::unique_ptr<KeptBrush>> m_keptBrushes;
    // What the paint under way has selected into its context; null between
    // paints.
    class Selection;
    class SelectionScope;
    Selection* m_selection = nullptr;

    int16_t m_nOpeningRoom = 0;
    int16_t m_nWallRoom = 0;
    int16_t m_nSpaceRoom = 0;
    int16_t m_nFloorRoom = 0;
};
