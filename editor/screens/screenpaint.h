// What every window built from screen definitions does alike, whether a
// dialog or a module view: the data-bound control made for a control record,
// the texts, edit frames and status letters painted beside the controls, the
// STATIC values, and the value-status colours of the controls' text.
#pragma once

#include "classlib.h"
#include "screens/controlbinding.h"

#include <cstdint>
#include <functional>
#include <vector>

class CIntArray;
class CPXCase;
class CPXControl;
struct VynBinding;

// Where and how a window places the controls it makes from records.
struct RecordPlacement {
    int16_t yOffset = 0; // added to every record's y (pixels)
    // Combo boxes and buttons by the full-screen factors first, then by
    // the character ratios; edits by the character ratios alone.
    int16_t scaleFlag = 1;
    int16_t stretchFlag = 0;
    // References in pixels of coordinates counted from the right or bottom
    // edge: of edits, and of combo boxes and buttons.
    int editWidth = 0, editHeight = 0;
    int controlWidth = 0, controlHeight = 0;
    BOOL bitmapButtons = FALSE; // BMPBUTTON records make buttons too
    BOOL grids = FALSE;         // SPREAD records make grids
    int gridWidth = 0, gridHeight = 0;
};

// The data-bound control of the record, made with the window as parent and
// deleting itself with its window; null for the record types that make none
// here (and when it could not be made).
CWnd* CreateRecordControl(CWnd* parent, const CPXControl& record, const RecordPlacement& placement);

// The controls of a case's records, made with the window as parent by
// CreateRecordControl. The id of the first record that is not a picture is
// the one to give the focus: it is put in `focusId` unless one was chosen.
void CreateCaseControls(CWnd* parent, const CPXCase& screenCase, const RecordPlacement& placement,
                        int16_t& focusId, bool& focusChosen);

// The record types whose label the control paints itself.
bool PaintsOwnLabel(int16_t type);

// The units label of the index in the model's unit system; empty for none.
CString UnitsLabel(int16_t unitsIndex);

// Text drawn at a point in the font (null: the one selected), alignment and
// colour.
void DrawScreenText(CDC* dc, CFont* font, UINT alignment, COLORREF colour, int x, int y, const CString& text);

// The black frame of an EDIT around its window, with a band in its
// background colour (button face when locked) inside it: along the top and
// left, and with `bottomBand` along the bottom too.
void DrawEditFrame(CDC* dc, CWnd* edit, BOOL locked, BOOL bottomBand = FALSE);
// The sunken frame of an edit of a coded dialog: the same black frame with
// the shadow along the inside of its top and left edges.
void DrawSunkenEditFrame(CDC* dc, CWnd* edit);
// The raised frame of a NAVEDIT.
void DrawNavEditFrame(CDC* dc, CWnd* edit);

// The short source and kind letters of the control's value status,
// right-aligned at `right` - 1 from `top` (the first line `lineStep` above
// the second); nothing while its list is dropped down or for a status of 0
// or below.
void DrawValueSourceLetters(CDC* dc, CWnd* control, int right, int top, int lineStep);

// A STATIC record's text: its label, bound value, suffix and units.
CString StaticValueText(const CPXControl& record);
// The text at (x, y) in the record's font; with a width, clipped to a box
// that wide and 1.5 font heights tall: centred on x (justification 6),
// ending at x (justification 2, `rightEndsAtX`) or at x + the width, else
// starting at x.
void DrawStaticValue(CDC* dc, const CPXControl& record, int x, int y, BOOL rightEndsAtX);
// The same at (x, y) of the record's position, where a negative position
// counts from the right or bottom edge of `window`, the owner's client area.
void DrawStaticRecord(CDC* dc, const CPXControl* record, const CRect& window, int x, int y);

// The first control record of the case with the id; null for none.
const CPXControl* FindCaseControl(const CPXCase& screenCase, int16_t id);

// Whether the current edit modified one of the (command, keyword) pairs.
bool AnyKeywordModified(const CIntArray& commands, const CIntArray& keywords);
// After a data change: every data-bound edit and combo box of the owner
// whose keyword was modified (bound to a command from `lowestCommand` up)
// shows its value again, and the owner is posted the redraw of its status
// letters, the reload of its grids (ids 11500-11999) or the hour-value
// change (ids 31570-31593).
void RefreshModifiedControls(CWnd* owner, int16_t lowestCommand = 0);
// Every grid child of the owner loads itself again with the flag.
void ReloadGrids(CWnd* owner, int16_t flag);

// The data-bound edit's or combo box's binding; null for any other window.
const BindingRecord* DataBinding(CWnd* window);
// The child windows now, so that a walk survives their destruction.
std::vector<HWND> ChildWindows(CWnd* parent);

// The colours of a data-bound edit's or combo box's text and background
// (a combo box's own edit and list ask for the combo box): a NAVEDIT or a
// locked control on the button face, the text in its value status's colour.
// `brush` is the owner's answer otherwise. A dialog leaves the text colour
// of keyword 1 alone (`skipKeywordOne`).
HBRUSH ValueStatusCtlColor(CWnd* owner, CDC* dc, CWnd* window, UINT type, HBRUSH brush, BOOL skipKeywordOne);

// Paints a case of a screen definition on its owner's client area, where
// `window` is the reference (0, 0, width, height): its boxes, its lines (a
// coordinate of -1 reaching the reference's width or height), its STATIC
// records, every other record through `paintRecord`, then its labels.
void PaintScreenCase(CDC* dc, const CPXCase& screenCase, const CRect& window,
                     const std::function<void(const CPXControl&)>& paintRecord);
// The caption of a screen dialog or tab dialog: the title, then the values
// of the first binding and, when the first is bound, of the second.
CString ScreenCaption(const CString& title, const VynBinding& first, const VynBinding& second);
