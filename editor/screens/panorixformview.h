// The base of the module views built from screen definitions: a diagram
// area painted from the state's diagram definition above a data window, a
// band of data controls (ids from 800) along the bottom of the view, made,
// shown, refreshed and painted from the state's data-window definition.
#pragma once

#include "classlib.h"
#include "typedarrays.h"

#include <cstdint>
#include <functional>

class CPXCase;
class CPXControl;
class CPXDataWin;

// The height in pixels of a data window in a view `available` pixels high:
// its definition's height (scaled when `scaled`), or, for a negative one, all
// of the view but that many units above the band.
int16_t DataWindowPixels(const CPXDataWin& definition, int available, BOOL scaled);

class CPanorixFormView : public CFormView {
    DECLARE_DYNAMIC(CPanorixFormView)
public:
    // The view's part above the data window, and the data window, invalidated
    // (the main frame calls both while it lays out its bars).
    void InvalidateDiagramArea(BOOL erase = FALSE);
    void InvalidateDataArea(BOOL erase = FALSE);
    // Shows the controls of the data window (null: the current module's) when
    // the main frame's Data Window option is on, else hides them.
    void ShowDataControls(CPXDataWin* dataWindow);
    // Adds a (command, keyword) pair to the watched pairs of the data window
    // (diagram 0) or of the diagram (1), once.
    void WatchConditionKeyword(int16_t command, int16_t keyword, int16_t diagram);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The form's initial update, the scroll sizes of the full screen less
    // the bars, and the module's active component evaluated again.
    void OnInitialUpdate() override;

    // The data window's controls, made with `parent` as their parent.
    virtual void CreateScreenControls(CWnd* parent);
    // The derived views make their diagram's controls here.
    virtual void CreateDiagramControls(CWnd* parent);
    virtual void DestroyScreenControls();
    virtual void DestroyDiagramControls();
    // The icon buttons of the ICONBUTTON records of the screen's diagram
    // definition, with `parent` as their parent and their design units by
    // the factors, as the building view's diagrams make them; a record whose
    // button cannot be made leaves none. The number made.
    int CreateDiagramIconButtons(CWnd* parent, int16_t screen, double xFactor, double yFactor);
    // Calls `visit` for each control record of the cases of the screen's
    // diagram definition that apply, the root's first.
    void ForEachDiagramRecord(int16_t screen, const std::function<void(const CPXControl&)>& visit);
    // Every existing data-window control repainted at once.
    virtual void RedrawScreenControls();
    // The value-source box to the left of the control; with both flags 0
    // its background is cleared first.
    virtual void DrawControlFrame(int16_t id, int16_t flagA, int16_t flagB);
    // Paints the label of the data window's control record with the id.
    virtual void RedrawControlLabel(int16_t id, int16_t state);
    // The label, units and frame of one data-window control record; `view`
    // is the view's window rectangle.
    virtual void DrawItemLabel(CDC* dc, const CPXControl* record, BOOL locked, BOOL notApplicable,
                               const CRect& view);
    virtual void DrawDataWindow(CDC* dc);
    // The diagram definition of the screen and sub-screen painted above the
    // data window, its zoomed records by the zoom factors.
    virtual void DrawDiagramWindow(CDC* dc, double zoomX, double zoomY, int16_t screen, int16_t subScreen);
    virtual void OnRefreshAll();
    // The diagram screen the view paints, and with it the view's screen help
    // topic (that of the screen's diagram definition, 0 without one).
    void SetDiagramScreen(int16_t screen);

    int16_t m_nDataWindowHeight = 0;
    int32_t m_lScreenHelpTopic = 0;
    int32_t m_lDataWindowHelpTopic = 0;
    int16_t m_nNavBarFlags = 0;
    int16_t m_nDiagramScreen = 0;
    // The (command, keyword) pairs the display conditions of the data window
    // and of the diagram read; element i of one array goes with element i of
    // the other.
    CIntArray m_aDataWatchCommands;
    CIntArray m_aDataWatchKeywords;
    CIntArray m_aDiagramWatchCommands;
    CIntArray m_aDiagramWatchKeywords;
    // The map picture's edges in map coordinates and its size in pixels,
    // from the data window's map combo box (its id).
    int32_t m_lMapLeft = 0, m_lMapRight = 0, m_lMapTop = 0, m_lMapBottom = 0;
    int32_t m_lMapWidth = 0, m_lMapHeight = 0;
    int32_t m_lMapComboId = 0;

protected:
    explicit CPanorixFormView(UINT templateId) : CFormView(templateId) {}

    // Calls `visit` for each case of the current state's data window that
    // applies, the root first; false without a definition.
    template <class Visit> bool ForEachDataCase(Visit visit);
    // The same for a diagram definition.
    template <class Visit> bool ForEachDiagramCase(int16_t screen, int16_t subScreen, Visit visit);
    // The height of the bars the main frame shows for this view.
    int BarsHeight();
    // The data window's band as DrawDataWindow draws it, and the part of it
    // inside its raised edge, in client coordinates.
    CRect DataWindowBand();
    CRect DataWindowInside();
    // Destroys the windows of the cases' control records.
    template <class ForEach> void DestroyCaseControls(ForEach forEach);

    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT type);
    // The view's own background, black or white by the diagrams' option,
    // and its data-bound buttons' on the button face while `buttonFace`
    // holds, else on white; null for every other request.
    HBRUSH DiagramBackgroundColor(CDC* dc, CWnd* window, UINT type, BOOL buttonFace);
    afx_msg void OnSetFocus(CWnd* oldWindow);
    afx_msg LRESULT OnGetNavBarFlags(WPARAM, LPARAM);
    afx_msg LRESULT OnRefreshAllMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnDataChanged(WPARAM, LPARAM);
    afx_msg LRESULT OnReloadGrids(WPARAM, LPARAM);
    afx_msg LRESULT OnQuerySelChange(WPARAM, LPARAM);
    // For the derived views' maps: WM_DRAWCTRLFRAME and WM_REDRAWLABEL.
    afx_msg LRESULT OnDrawCtrlFrame(WPARAM, LPARAM);
    afx_msg LRESULT OnRedrawLabel(WPARAM, LPARAM);

public:
    DECLARE_MESSAGE_MAP()
};
