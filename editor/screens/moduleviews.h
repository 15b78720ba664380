// The module views the main frame switches between: the locate-site screen
// (state 1); the building views (states 3-13 and 17-35) and the floor editor
// (states 14-16) are the geometry's (geometry/bldgscrn.h,
// geometry/editflrscrn.h). Each is a screen-built form on the module-view
// template and answers the navigation-bar flags of the current module.
#pragma once

#include "screens/panorixformview.h"
#include "screens/sitemap.h"

#include <set>
#include <string>

class CKAPComboBox;
class CPXVLMapCombo;

// The empty form every module view is made on, as the main menu is.
inline constexpr UINT ModuleViewTemplate = 101;

// A module view whose bars follow the frame's flags for the current module.
// Its first initial update builds the state's data window, later ones
// refresh it; it paints the data window while the frame shows it and the
// diagram definition of its diagram screen above it.
class CModuleView : public CPanorixFormView {
    DECLARE_DYNAMIC(CModuleView)
public:
    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;

protected:
    // `buildFlag`: the class's own flag that the next initial update builds
    // the controls, set here.
    CModuleView(const char* name, int16_t& buildFlag);

    // The first steps of every initial update: the bars' flags, the form
    // view's own update and the data window's height.
    void BeginInitialUpdate();
    // The screen whose diagram definition the view paints.
    virtual int16_t DiagramScreenOf(int16_t state) const;
    // The zoom factors of the diagram's zoomed records.
    virtual void DiagramFactors(double& x, double& y) const;
    // What the view draws above the data window.
    virtual void DrawDiagram(CDC* dc);
    // The height left for the view below the menu and the bars, less the
    // data window while the frame shows it.
    int DiagramHeight();

    const char* m_pszName;
    int16_t& m_bBuildControls;

public:
    DECLARE_MESSAGE_MAP()
};

// The visible part of the map lives in four project settings, in map
// coordinates (degrees x 10000; values grow upward and leftward), with the
// index of the map list's chosen entry beside them.
inline constexpr int16_t MapLeftSetting = 172;
inline constexpr int16_t MapTopSetting = 182;
inline constexpr int16_t MapRightSetting = 192;
inline constexpr int16_t MapBottomSetting = 202;
inline constexpr int16_t MapSelectionSetting = 161;

class CLocateScrn : public CModuleView {
    DECLARE_DYNCREATE(CLocateScrn)
public:
    // Loads the pin bitmaps.
    CLocateScrn();
    void OnInitialUpdate() override;
    // Centres the visible part of the map, keeping its size, on the
    // project's site, pushed back inside the map; stores it, shows the map
    // list's last entry (a part of the user's choosing) and redraws.
    void UpdateMapWindow();
    // The map list's chosen region, unless its last entry (a part of the
    // user's choosing), becomes the visible part of the map.
    void ApplyMapSelection();

    // The part of the view that shows the map, in view pixels.
    CRect m_mapArea;
    // The corners of the zoom rectangle while the left button drags it.
    CPoint m_anchor, m_current;
    int16_t m_bDragging = 0;

    // The zoom measure of the last paint: the visible fraction of the map's
    // area x 256.
    static int16_t ZoomMeasure;

protected:
    void DrawDiagram(CDC* dc) override;
    afx_msg LRESULT OnRebuildScreen(WPARAM, LPARAM);
    afx_msg LRESULT OnMapDataChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnReportMissingMap(WPARAM, LPARAM);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT type);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    // The map combo box the data window made; null without one.
    CKAPComboBox* MapList();
    // The map combo box's configuration; null without the box or it.
    const CPXVLMapCombo* MapConfiguration();
    // The visible part as the settings hold it.
    MapPart StoredPart();
    void StorePart(const MapPart& part);
    // Stores the part the selected region or the view's size gives: no
    // change of the person's, so the project stays as changed as it was.
    void StoreShownPart(const MapPart& part);
    // Plays the map into the map area over a blue sea, stores the part it
    // shows and draws the sites and regions on it.
    void PaintMap();
    void DrawSites(CDC& dc, const MapPart& part);
    void DrawPin(CDC& dc, const MapPart& part, MapPoint site, PinKind kind);
    void DrawZoomRectangle();

    CBitmap m_pins[8]; // resources 155-162
    // A map file missing or unreadable is reported once, after the paint
    // that found it: the reports shown, and the one waiting.
    std::set<std::string> m_mapReportsShown;
    std::string m_mapReport;

    static int16_t BuildControls;
};
