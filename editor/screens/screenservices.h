// What the editor's core calls of the data screens and their controls. The
// classes are declared here by name; each is defined, with its base, where
// it is first called, and completed with the screens.
#pragma once

#include "classlib.h"
#include "kapcontrols.h"

#include <cstdint>

class CLongArray;
class CWnd;

// Windows built from screen definitions and their parts.
class CKAPDlg;            // base of the screen-defined dialogs (OK 1, Cancel 2, OnDismiss 3)
class CKAPTabDlg;         // the tab dialogs 3000-3999, with a modal loop of their own
class CKAPTabDlgPage;     // one page of a CKAPTabDlg
class CPanorixFormView;   // base of the module views: diagram area above a data window
class CVLMenu;            // the main-menu view (module state 0)
class CVLNavBar;          // navigation bar (ids 0xE805, 0xE806)
class CVLDBNavBar;        // database navigation bar (id 0xE804)
class CKAPButton;         // push button of the "kapbutton" class
class CKAPEdit;           // data-bound edit
class CKAPComboBox;       // data-bound combo box
class CKAPSpread;         // data-bound grid
class CKAPIconBtn;        // icon button with highlight entries
class CNodeCtrl;          // tree-kit control wrapper
class CComponentTreeCtrl; // the component tree of the Tree List window
class CLocateScrn;        // the locate-site screen with its map

// The parent tab dialog of a CKAPTabDlgPage, else the window itself.
CWnd* GetOwnerDialog(CWnd* window);
// Appends one line per record of the data library's error list; the count.
int16_t FormatVynErrors(CString& text);
// After an edit: the components whose changed value now holds the required
// marker, less those being asked for already.
void CollectRequiredValueRefs(CLongArray& references);
int16_t UsePredefinedSymbol(int32_t symbolIndex);
int16_t EvaluateSiteParameters();
int16_t UsePredefinedSymbolAndEvalSite(int32_t reference);
BOOL IsSymbolDataType(int16_t dataType, int16_t flag);
CString& GetValueSourceText(CString& text, int32_t valueStatus);
int16_t LoadLibraryNameTable(int16_t libraryIndex);
void ResetLookupCaches(int16_t flag);
void ResetGeometryPool();

// 1 while the building views, the floor editor or the locate-site screen
// rebuild or draw; the locate-site screen then ignores WM_REBUILDSCREEN.
extern int16_t& SkipLocateRebuild;
// 1 once a module view has painted its diagram or map; cleared by whatever
// changes what the view must show.
extern int16_t& ViewPaintedFlag;

// The editor's own window messages.
inline constexpr UINT WM_GETNAVBARFLAGS = 0x8001;
inline constexpr UINT WM_GETMENUID = 0x8002;
inline constexpr UINT WM_DRAWCTRLFRAME = 0x8003;
inline constexpr UINT WM_GETVALUESTATUS = 0x8004;
inline constexpr UINT WM_RELOADGRIDS = 0x8006;
inline constexpr UINT WM_REBUILDSCREEN = 0x8007;
inline constexpr UINT WM_REFRESHVALUE = 0x8008;
inline constexpr UINT WM_REFRESHALL = 0x8009;
inline constexpr UINT WM_STOREVALUE = 0x800A;
inline constexpr UINT WM_DATACHANGED = 0x800F;
inline constexpr UINT WM_CTRLFOCUS = 0x8011;
inline constexpr UINT WM_PRESSOK = 0x8012;
inline constexpr UINT WM_PRESSCANCEL = 0x8013;
inline constexpr UINT WM_REDRAWLABEL = 0x8014;
inline constexpr UINT WM_QUERYSELCHANGE = 0x8015;
inline constexpr UINT WM_EDITCHAR = 0x8016;
inline constexpr UINT WM_REEVALUATE = 0x801C;
