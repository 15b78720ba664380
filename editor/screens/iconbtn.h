// The owner-drawn component buttons of the building view's diagrams: each
// stands for a kind of equipment or a component, shows its icon while it
// is installed and a plain face otherwise, labels itself beside its face,
// selects or activates its component (directly or from a pop-up list of
// its group's components) and leads to that component's diagram or screen.
#pragma once

#include "classlib.h"
#include "screens/controlbinding.h"

#include <cstdint>
#include <utility>
#include <vector>

class CDocument;
class CPanorixFormView;
class CKAPElemListBox;
class CPXControl;

// The control record type of the icon buttons.
inline constexpr int16_t ControlTypeIconButton = 18;
// The pop-up lists' ids: a choice in 501 selects, in 502 activates.
inline constexpr UINT ElementListSelectId = 501;
inline constexpr UINT ElementListActivateId = 502;

// One line of the labels beside a button: its text starts (left alignment),
// ends (right) or is centred at x, its top at y.
struct IconLabelLine {
    int x = 0;
    int y = 0;
    UINT alignment = 0; // TA_LEFT, TA_RIGHT or TA_CENTER
    int line = 0;       // which of the button's label lines
};

// Where the label lines go beside the button rectangle (parent client
// pixels) by position code 0-11: above (0-2), right (3-5), below (6-8) or
// left (9-11), `lineHeight` apart, moved by the offsets in pixels. Lines
// at a negative position, or all of them when the x position is negative,
// are left out. `lines` are the three texts; the empty ones at the end,
// and an empty first one, are not counted.
std::vector<IconLabelLine> PlaceIconLabels(const CRect& button, int16_t position, const CString (&lines)[3],
                                           int lineHeight, int dx, int dy);

// The line, whose text is `width` pixels wide, moved along x so that the
// text lies within 0..`clientWidth` and IconLabelMargin clear of either edge
// where it fits so, else as far in as the window allows (a text wider than
// the window starts at 0); it is then aligned at its left end. A text right
// against the window's edge looks cut by it.
inline constexpr int IconLabelMargin = 3;
void KeepIconLabelInside(IconLabelLine& line, int width, int clientWidth);

// The pop-up list's rectangle in screen pixels for a button at `button`
// (screen pixels): right of the button, or ending at its left edge when its
// right edge lies beyond the middle of the screen; from its top, or ending
// at its bottom when its top lies below the middle.
CRect PlaceElementList(const CRect& button, int width, int height, int screenWidth, int screenHeight);

class CKAPIconBtn : public CBitmapButton {
    DECLARE_DYNAMIC(CKAPIconBtn)
public:
    // One install condition: the keyword's value of the active component
    // compared with `value`, or its kind's reserved value.
    struct InstallCondition {
        int32_t command = 0;
        int32_t keyword = 0;
        int16_t element = 0;
        int16_t comparison = 0;
        int16_t kind = 0;
        float value = 0;
    };

    // From an ICONBUTTON record, its design units by the factors. The
    // record's words: value the icon-case key; target the activation target
    // with its setting (element count the id, element the value); precision
    // the selection target with its setting (spare 1 the id, data type the
    // value); command the install definition (0 none); second command the
    // label position; second element and second data type the label
    // offsets; texts 1-3 the label lines, 4-6 the face lines, 7 the status
    // text, 8 the icon's bitmap. Nonzero when the window was made and its
    // bitmaps loaded.
    BOOL CreateFromItem(CWnd* parent, const CPXControl& item, double xFactor, double yFactor);
    // A new button made from the item, deleting itself with its window; null
    // (and nothing left) when it could not be made.
    static CKAPIconBtn* CreateForItem(CWnd* parent, const CPXControl& item, double xFactor, double yFactor);
    // Creation in code (the plant schematic): the rectangle is in pixels and
    // grows by the border on every side; such a button is always installed.
    // The record gives the target, the component, the help ids, the status
    // text and whether the button is enabled; the creator sets the stack,
    // label and setting members before. Nonzero when the window was made.
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                const BindingRecord& binding);
    // Adapts the positional creation words: sets the members the record
    // leaves out, then creates from the record (the topic help id stays).
    BOOL Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, const char* statusText,
                int16_t flags, UINT id, int16_t target, int16_t activationTarget, int16_t selectSettingValue,
                int16_t activateSettingValue, int32_t reference, int16_t group, int16_t listRows,
                int16_t itemHelpId, int16_t labelPosition, const char* label1, const char* label2,
                const char* label3, int16_t labelOffsetX, int16_t enabled, int16_t selectSettingId,
                int16_t activateSettingId);
    // Takes the installed state and repaints at once, when it differs and the
    // button has an install definition.
    void SetHighlight(int16_t state);
    // Whether the install definition holds on the document's active
    // components: 1 without a definition or off a screen form view.
    int16_t EvaluateInstalled(CDocument* document) const;
    // Selects the component (0: the button's own, or the pop-up list of its
    // group); 1 when done, 0 when refused or a list was opened instead. The
    // diagram may be switched in place, which destroys this button.
    int16_t SelectComponent(int32_t reference);
    // Activates the component (0: the button's own, or the pop-up list of
    // its group) and goes to the activation target; `force` activates
    // without a component chosen. 1 when done.
    int16_t Activate(int32_t reference, int16_t force);
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // The labels beside the button, on its parent's device context.
    void DrawLabels(CDC* dc);
    // The label lines as DrawLabels draws them on the device context (of the
    // parent), kept within the parent's client area, each with the
    // rectangle its text covers.
    std::vector<std::pair<IconLabelLine, CRect>> PlacedLabels(CDC* dc);

    // The pop-up list open now, null when none.
    static CKAPElemListBox* OpenElementList();
    // Closes and deletes the pop-up list, when one is open.
    static void CloseElementList();

    int16_t m_bAutoDelete = 1;
    BindingRecord m_binding{.reference = 0};
    int16_t m_nActivationTarget = 0;
    int16_t m_nGroup = 0;
    int16_t m_nListRows = 0;
    int16_t m_nSelectSettingId = 10000;
    int16_t m_nSelectSettingValue = 0;
    int16_t m_nActivateSettingId = 10000;
    int16_t m_nActivateSettingValue = 0;
    int16_t m_nFlags = 1;
    int16_t m_nBorder = 0;
    double m_dXFactor = 1.0;
    double m_dYFactor = 1.0;
    CString m_strBitmapName;
    int16_t m_nLabelPosition = 0;
    CString m_strLabelLines[3];
    CString m_strFaceLines[3];
    int16_t m_nLabelOffsetX = 0;
    int16_t m_nLabelOffsetY = 0;
    int16_t m_nInstalled = 1;
    int16_t m_nInstallInfoId = 0; // 0: no install definition, always installed
    int16_t m_nExpectedResult = 0;
    int16_t m_nConditionCount = 0;
    int16_t m_nCombineMode = 0; // 0: a true condition gives 1; 1: a false one gives 0
    InstallCondition m_conditions[5];
    int16_t m_nExtraWords[4] = {};

protected:
    void PostNcDestroy() override;
    // The steps of CreateFromItem: the icon case the keyword's value
    // chooses, the record's other words, and its install definition.
    void ChooseIconCase(int32_t caseSet, CPanorixFormView* view, CDocument* document);
    void ReadItemWords(const CPXControl& item);
    void ReadInstallDefinition(const CPXControl& item, CPanorixFormView* view);
    // Loads the icon, its mask and the two plain faces of the size.
    BOOL LoadFaces(int height, int width);
    // Opens the pop-up list of the group for selecting or activating.
    void OpenList(UINT id);
    // Drops the button's messages until the mouse button of `upMessage` is
    // released; a quit request met on the way is posted again.
    void DropMessagesUntilReleased(UINT upMessage, int virtualKey);
    void ShowQuickMenu();
    // The key's press when the target or activation target takes it; false
    // for keys it leaves to the default handling.
    bool PressByKey(UINT key);

    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg LRESULT OnMButtonDblClkMessage(WPARAM, LPARAM);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnSetFocus(CWnd* previous);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()
};
