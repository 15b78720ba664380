/*
 * Implements two coded dialogs. The hourly results selection shows a tree of hourly reports and
 * report blocks on the left and, right of a divider, the bound fields of the side the tree's
 * focused node belongs to. Tree focus, store and refresh notices decide whether those fields are
 * refilled in place or destroyed and rebuilt. The weather dialog lists the installed files and the
 * library files within the given bounds, sets the document's weather file from the installed list,
 * and installs a library file by copying it from the distribution disk and adding it to the
 * installed list. It keeps its controls and layout in static members, which the constructor,
 * OnInitDialog and destructor set up and clear.
 */
#include "dialogs/rundlgs.h"

#include "app/veloradoc.h"
#include "base/drawing.h"
#include "base/inifile.h"
#include "base/utilities.h"
#include "base/waitcursor.h"
#include "base/weatherlists.h"
#include "screens/controlservices.h"
#include "screens/kapbuttons.h"
#include "screens/kapcombo.h"
#include "screens/kaplistbox.h"
#include "screens/screenpaint.h"
#include "screens/treectrl.h"

#include "panorix/panorix.h"
#include "panorix/pxweather.h"
#include "win/dos.h"
#include "win/exports.h"
#include "win/lzexpand.h"
#include "tessaro/tessaro.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The hourly dialog's size and the places of its parts (design units).
constexpr int HourlyWidth = 630;
constexpr int HourlyHeight = 420;
constexpr int DividerX = 235;
constexpr int LabelX = 255;
constexpr int BoxLeft = 387;
constexpr int BoxRight = 610;
// The selection field of a combo box of a coded dialog.
constexpr int16_t ComboItemHeight = 21;
// The tree window's style: a child with a border, both scroll bars and a
// tab stop; the kit's lines joining the nodes.
constexpr WORD HourlyTreeStyleHigh = 0x50B1;
constexpr WORD HourlyTreeStyleLow = 0x0408;

// Places a coded dialog's box bound to the keyword of the active component
// and fills it; null when not made.
CKAPComboBox* MakeBoundBox(CWnd* dialog, UINT id, const CRect& place, int16_t command,
                           const HourlyReportKeywords::Keyword& keyword, int16_t keywordIndex,
                           const char* prompt, int16_t parentWidth)
{
    // A failed allocation returns null with no window made; after a failed Create, the box is
    // deleted here.
    auto* box = new (std::nothrow) CKAPComboBox;
    if (!box)
        return nullptr;
    BindingRecord binding{.command = command,
                          .keyword = keywordIndex,
                          .dataType = keyword.dataType,
                          .symbolType = keyword.symbolType,
                          .elementCount = keyword.elements,
                          .controlType = ControlTypeCombo,
                          .fontFlags = FontNormal,
                          .prompt = prompt,
                          .deleteFlag = 1,
                          .scaleFlag = 1};
    // The name keyword is bound with element -1 and every other keyword with element 0; name boxes
    // pass an empty Keyword, so their data and symbol types are 0.
    SetBindingElement(binding, keywordIndex == ComponentNameKeyword ? -1 : 0);
    if (!box->Create(0, place, dialog, id, binding, ComboItemHeight, parentWidth, 1)) {
        delete box;
        return nullptr;
    }
    // The box fills its choices and shows the active component's value at once, before the dialog
    // appears.
    box->FillList();
    box->OnRefreshValue();
    return box;
}

void DestroyControl(CWnd*& control)
{
    // The window is destroyed only while it still exists; the pointer is cleared either way, and
    // nothing is deleted here.
    if (control && ::IsWindow(control->m_hWnd))
        control->DestroyWindow();
    control = nullptr;
}

template <class Control> void DestroyControl(Control*& control)
{
    // The CWnd overload clears only its local copy, so the typed pointer is cleared here as well.
    CWnd* window = control;
    DestroyControl(window);
    control = nullptr;
}

} // namespace

BEGIN_MESSAGE_MAP(CHourlySelDlg, CKAPDlg)
ON_WM_PAINT()
ON_MESSAGE(WM_STOREVALUE, OnStoreValueNotice)
ON_MESSAGE(WM_CTRLFOCUS, OnCtrlFocus)
ON_MESSAGE(WM_REFRESHALL, OnRefreshAllNotice)
END_MESSAGE_MAP()

CHourlySelDlg::CHourlySelDlg(int16_t startSide, CWnd* parent)
    : CKAPDlg(31900, 31900, parent), m_nStartSide(startSide)
{
}

BOOL CHourlySelDlg::OnInitDialog()
{
    // Controls are built only on the first call and only when every hourly keyword resolved;
    // otherwise just the base initialisation runs, and the dialog has no controls.
    if (!m_nFirstTime || !HourlyKeywords().Loaded())
        return CDialog::OnInitDialog();
    PlaceCodedDialog(HourlyWidth, HourlyHeight);
    SetWindowText("Hourly Results Selection");
    {
        WaitCursor wait;
        // A tree whose window was not made is deleted, and m_pTree stays null, which RebuildTree
        // and OnPaint check.
        auto* tree = new (std::nothrow) CComponentTreeCtrl;
        CRect place = ScaleRect(10, 30, 210, 315);
        if (tree && tree->CNodeCtrl::Create(m_hWnd, static_cast<int16_t>(place.left),
                                            static_cast<int16_t>(place.top), static_cast<int16_t>(place.Width()),
                                            static_cast<int16_t>(place.Height()), HourlyTreeStyleHigh,
                                            HourlyTreeStyleLow, 0, 0, static_cast<int16_t>(TreeId))) {
            m_pTree = tree;
            m_pTree->Create(1, 1);
            m_pTree->CreateNodes();
        } else {
            delete tree;
        }
    }
    m_pCreateReport =
        CreateDialogButton(this, "Create Report", "Press Create Report to create a new hourly report component.", 0,
                           CRect(10, 355, 110, 380), CreateReportId, FontNormal, FALSE);
    m_pCreateBlock = CreateDialogButton(this, "Create Block",
                                        "Press Create Block to create a new hourly report block component.", 0,
                                        CRect(120, 355, 220, 380), CreateBlockId, FontNormal, FALSE);
    BuildRightSide();
    m_pDone = CreateDialogButton(this, GetPanorixString(103), "Press Done to return to Run Calculations dialog.", 1,
                                 CRect(530, 358, 610, 383), IDOK, FontNormal);
    // Cleared so that a repeated OnInitDialog does not create a second set of controls.
    m_nFirstTime = 0;
    return CDialog::OnInitDialog();
}

void CHourlySelDlg::BuildRightSide()
{
    const HourlyReportKeywords& k = HourlyKeywords();
    // Occurrence counts decide the side that opens: a report start with no reports but some
    // blocks, e.g. 0 reports and 2 blocks, opens on the block side instead.
    m_nReports = static_cast<int16_t>(GETNUMVYNCOMMANDOCCURENCES(k.reportCommand));
    m_nBlocks = static_cast<int16_t>(GETNUMVYNCOMMANDOCCURENCES(k.blockCommand));
    if (m_nStartSide == ReportSide && m_nReports == 0 && m_nBlocks > 0)
        m_nStartSide = BlockSide;
    CRect client;
    GetClientRect(&client);
    // The client width less 8 is passed to each box as its parent width.
    auto widest = static_cast<int16_t>(client.Width() - 8);
    // When neither ReportFieldsShown nor BlockFieldsShown holds, no right-side control is made,
    // and OnPaint draws the instructions instead.
    if (ReportFieldsShown()) {
        m_pReportName = MakeBoundBox(this, ReportNameId, CRect(BoxLeft, 10, BoxRight, 146), k.reportCommand, {},
                                     ComponentNameKeyword, "Enter hourly report name.", widest);
        m_pSchedule = MakeBoundBox(this, ScheduleId, CRect(BoxLeft, 35, BoxRight, 255), k.reportCommand,
                                   k.reportSchedule, k.reportSchedule.index,
                                   "Select hourly report on/off schedule from list.", widest);
        m_pOption = MakeBoundBox(this, OptionId, CRect(BoxLeft, 60, BoxRight, 255), k.reportCommand, k.option,
                                 k.option.index, "Select the desired hourly report output option.", widest);
        m_pBlockList = CreateKeywordList(this, BlockListId, CRect(375, 107, 610, 340), k.reportCommand, k.reportBlocks,
                                     "highlight all hourly report blocks assigned to this hourly report.");
    } else if (BlockFieldsShown()) {
        m_pBlockName = MakeBoundBox(this, BlockNameId, CRect(BoxLeft, 10, BoxRight, 146), k.blockCommand, {},
                                    ComponentNameKeyword, "Enter hourly report block name.", widest);
        // The ids go in subject, component and series order, as ReportBlockChoices::Create takes
        // them.
        m_block.Create(this, {SubjectId, ComponentId, SeriesId}, CRect(BoxLeft, 35, BoxRight, 285),
                       CRect(BoxLeft, 60, BoxRight, 310), CRect(275, 107, 610, 340), widest);
    }
}

void CHourlySelDlg::DestroyRightSide()
{
    DestroyControl(m_pReportName);
    DestroyControl(m_pSchedule);
    DestroyControl(m_pOption);
    DestroyControl(m_pBlockList);
    DestroyControl(m_pBlockName);
    // The block choices' controls are destroyed through the members themselves; Forget then resets
    // the shown flag that the labels read.
    DestroyControl(m_block.subjectBox);
    DestroyControl(m_block.componentBox);
    DestroyControl(m_block.seriesList);
    m_block.Forget();
}

void CHourlySelDlg::RebuildTree()
{
    if (!m_pTree)
        return;
    WaitCursor wait;
    m_pTree->CreateNodes();
}

void CHourlySelDlg::InvalidateLabels()
{
    // Covers the right side's labels and the instructions, so only that area repaints.
    CRect area = ScaleRect(240, 8, 615, 355);
    InvalidateRect(&area);
}

void CHourlySelDlg::RefreshBlockList()
{
    if (!m_pBlockList)
        return;
    // Refills the block entries from the model, then refreshes the list's shown value.
    m_pBlockList->FillList();
    m_pBlockList->OnRefreshValue();
}

BOOL CHourlySelDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == CreateReportId) {
        CreateReport();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == CreateBlockId) {
        CreateBlock();
        return TRUE;
    }
    return CKAPDlg::OnCommand(wParam, lParam);
}

void CHourlySelDlg::CreateReport()
{
    int16_t reportsBefore = m_nReports;
    // Stops when nothing was created, or when the dialog's window no longer exists after creation
    // returns.
    if (!CreateComponentsFor(HourlyKeywords().reportCommand, this, 0, 0) || !::IsWindow(m_hWnd))
        return;
    RebuildTree();
    m_nReports = static_cast<int16_t>(GETNUMVYNCOMMANDOCCURENCES(HourlyKeywords().reportCommand));
    // A report start that had no reports before is rebuilt against the new count; otherwise only
    // the tree changes.
    if (m_nStartSide == ReportSide && reportsBefore == 0) {
        DestroyRightSide();
        BuildRightSide();
        InvalidateLabels();
    }
}

void CHourlySelDlg::CreateBlock()
{
    int16_t blocksBefore = m_nBlocks;
    if (!CreateComponentsFor(HourlyKeywords().blockCommand, this, 0, 0) || !::IsWindow(m_hWnd))
        return;
    RebuildTree();
    m_nBlocks = static_cast<int16_t>(GETNUMVYNCOMMANDOCCURENCES(HourlyKeywords().blockCommand));
    // With the report fields up, the new block only needs to appear in the block list. A side that
    // had nothing to show is rebuilt. Otherwise the block side refills its fields in place.
    if (m_pBlockList) {
        RefreshBlockList();
    } else if ((m_nStartSide == ReportSide && m_nReports == 0) || (m_nStartSide == BlockSide && blocksBefore == 0)) {
        DestroyRightSide();
        BuildRightSide();
        InvalidateLabels();
    } else if (m_nStartSide == BlockSide) {
        if (m_pBlockName) {
            m_pBlockName->FillList();
            m_pBlockName->OnRefreshValue();
        }
        m_block.FillSubjects();
        m_block.FillComponents();
        m_block.FillSeries();
        InvalidateLabels();
    }
}

LRESULT CHourlySelDlg::OnStoreValueNotice(WPARAM wParam, LPARAM)
{
    switch (wParam) {
    // Stores to a name or to the block list change what the tree shows, so the tree is rebuilt.
    case ReportNameId:
    case BlockListId:
    case BlockNameId:
        RebuildTree();
        break;
    case SubjectId:
        // StoreSubject answers true when the component box was shown or hidden, which decides
        // whether the Building Component label is drawn.
        if (m_block.StoreSubject(this))
            InvalidateLabels();
        break;
    case ComponentId:
        m_block.StoreComponent(this);
        break;
    default:
        break;
    }
    return 1;
}

LRESULT CHourlySelDlg::OnCtrlFocus(WPARAM wParam, LPARAM lParam)
{
    auto reference = static_cast<int32_t>(lParam);
    // Only tree notices about a positive reference are handled; all others answer 0.
    if (wParam != TreeId || reference <= 0)
        return 0;
    // A node of the report command belongs to the report side; any other node belongs to the block
    // side.
    int16_t side = GETVYNCOMMANDFROMREFERENCE(reference) == HourlyKeywords().reportCommand ? ReportSide : BlockSide;
    if (side == m_nStartSide) {
        // Refocusing the node already shown does nothing more.
        if (reference == m_lLastNode)
            return 1;
        m_lLastNode = reference;
        // The node becomes the active reference before the fields refill, since bound boxes show
        // the active component's values.
        SETACTIVEVYNREFERENCE(reference, 0, 1);
        if (side == ReportSide) {
            for (CKAPComboBox* box : {m_pReportName, m_pSchedule, m_pOption})
                if (box) {
                    box->FillList();
                    box->OnRefreshValue();
                }
            RefreshBlockList();
        } else {
            if (m_pBlockName) {
                m_pBlockName->FillList();
                m_pBlockName->OnRefreshValue();
            }
            m_block.FillSubjects();
            m_block.FillComponents();
            m_block.FillSeries();
        }
    } else {
        m_lLastNode = reference;
        m_nStartSide = side;
        SETACTIVEVYNREFERENCE(reference, 0, 1);
        // Switching sides destroys the controls of the other side and builds those of this side.
        DestroyRightSide();
        BuildRightSide();
    }
    InvalidateLabels();
    return 1;
}

LRESULT CHourlySelDlg::OnRefreshAllNotice(WPARAM wParam, LPARAM lParam)
{
    CWnd* focus = GetFocus();
    // With a name box focused, the tree and the whole right side are rebuilt, and the base refresh
    // is skipped.
    if (focus && ((m_pReportName && focus == m_pReportName) || (m_pBlockName && focus == m_pBlockName))) {
        RebuildTree();
        DestroyRightSide();
        BuildRightSide();
        InvalidateLabels();
        return 1;
    }
    return CKAPDlg::OnRefreshAll(wParam, lParam);
}

void CHourlySelDlg::OnPaint()
{
    const HourlyReportKeywords& k = HourlyKeywords();
    // Before painting, focus on the tree moves to a create button when no report is active. It
    // goes to Create Block when no block is active either, and to Create Report otherwise.
    if (m_pCreateReport && m_pTree && GetFocus() == m_pTree && GETACTIVEVYNREFERENCE(k.reportCommand) <= 0) {
        if (m_pCreateBlock && GETACTIVEVYNREFERENCE(k.blockCommand) <= 0)
            m_pCreateBlock->SetFocus();
        else
            m_pCreateReport->SetFocus();
    }
    CPaintDC dc(this);
    FillBackground(&dc);
    if (!k.Loaded())
        return;
    dc.SetBkMode(TRANSPARENT);
    constexpr COLORREF Black = RGB(0, 0, 0);
    DrawScreenText(&dc, GetStyleFont(FontSemiBold, 0, 0), TA_LEFT, Black, ScaleX(10), ScaleY(10),
                   "Defined Reports & Blocks:");
    CRect client;
    GetClientRect(&client);
    // The pen is half of 5 scaled units wide, and at least 1: a ScaleX(5) of 7 gives 3, and one of
    // 1 gives 0, raised to 1.
    CPen line(PS_SOLID, std::max(1, ScaleX(5) / 2), Black);
    CPen* pen = dc.SelectObject(&line);
    dc.MoveTo(ScaleX(DividerX), ScaleY(15));
    dc.LineTo(ScaleX(DividerX), client.bottom - ScaleY(15));
    dc.SelectObject(pen);

    CFont* text = GetStyleFont(FontNormal, 0, 0);
    auto label = [&](int y, const char* words) {
        DrawScreenText(&dc, text, TA_LEFT, Black, ScaleX(LabelX), ScaleY(y), words);
    };
    if (ReportFieldsShown()) {
        label(13, "Hourly Report Name:");
        label(38, "On/Off Schedule:");
        label(63, "Output Option:");
        label(88, "Selected Hourly Report Blocks:");
    } else if (BlockFieldsShown()) {
        label(13, "Report Block Name:");
        label(38, "Variable Type:");
        if (m_block.componentBoxShown)
            label(63, "Building Component:");
        label(88, "Selected Hourly Results Series:");
    } else {
        const char* lines[] = {"You must create at least one hourly report block and one",
                               "hourly report before you can properly utilize this dialog.",
                               "Start by pressing the \"Create Block\" button to create an",
                               "hourly report block.  Once you are finished creating the",
                               "hourly report block, press the \"Create Report\" button to",
                               "create an hourly report."};
        CRect window;
        GetWindowRect(&window);
        // The lines are centred between the divider and the window's width, start a third of the
        // way down, and step 18 scaled units.
        int x = (ScaleX(DividerX) + window.Width()) / 2;
        int y = window.Height() / 3;
        for (const char* each : lines) {
            DrawScreenText(&dc, text, TA_CENTER, Black, x, y, each);
            y += ScaleY(18);
        }
    }
}

namespace {

constexpr int16_t WeatherDialogId = 31985;
constexpr UINT InstalledListId = 31986;
constexpr UINT LibraryListId = 31987;

// The dialog's width and the height of one list row, in design units.
constexpr int DialogWidth = 550;
constexpr int RowHeight = 16;
constexpr int MostLibraryRows = 7;
constexpr int MostInstalledRows = 6;
constexpr int FewestInstalledRows = 4;

// The free bytes an installation needs on the weather directory's drive.
constexpr long long InstallationSpace = 150000;

// A name from the weather list or VELORA.INI that is joined into a path the
// installation writes: one plain name, which cannot lead out of the
// directory it is put in.
bool IsPlainName(const CString& name)
{
    // Refuses backslashes, forward slashes, colons and any two dots in a row, so a name such as
    // x..y is refused too.
    return name.Find('\\') < 0 && name.Find('/') < 0 && name.Find(':') < 0 && name.Find("..") < 0;
}

// The types' directory names, [WeatherSubDirs] 1 up to NumberOfSubDirs,
// ending at the first that is empty.
void ReadTypeNames(CStringArray& names)
{
    // Stops at NumberOfSubDirs or at the first empty name, whichever comes first; types past a gap
    // then show the placeholder type in the library list.
    int count = GetIniInt("WeatherSubDirs", "NumberOfSubDirs", 0);
    for (int16_t k = 1; k <= count; ++k) {
        CString name;
        GetWeatherSubDir(k, name);
        if (name.IsEmpty())
            break;
        names.Add(name);
    }
}

// The free bytes of the drive that holds the directory.
long long FreeBytes(const CString& directory)
{
    unsigned drive = 0;
    // A path that starts with a drive letter picks that drive, e.g. d: gives 4; any other path
    // uses 0, the default drive, as _dos_getdiskfree numbers drives.
    if (directory.GetLength() >= 2 && directory[1] == ':')
        drive = static_cast<unsigned>(std::toupper(static_cast<unsigned char>(directory[0])) - 'A' + 1);
    diskfree_t space{};
    if (_dos_getdiskfree(drive, &space) != 0)
        return 0;
    // Computed in 64 bits; a failed query counts as no free space, so the install is refused.
    return 1LL * space.avail_clusters * space.sectors_per_cluster * space.bytes_per_sector;
}

// Copies the source, expanded when it is compressed, to the target: true
// when the whole file arrived. A target handle opened for creating replaces
// the file only once it is closed after a whole copy, so a failed or broken
// copy leaves nothing under the target's name; the target is a plain file
// handle, closed where its close can answer whether the file took its place.
bool ExpandingCopy(const CString& source, const CString& target)
{
    WaitCursor wait;
    // LZStart and LZDone bracket the copy, and the target is opened only after the source opened.
    LZStart();
    OFSTRUCT sourceInfo{};
    OFSTRUCT targetInfo{};
    HFILE from = LZOpenFile(source, &sourceInfo, OF_READ);
    HFILE to = from < 0 ? HFILE_ERROR : LZOpenFile(target, &targetInfo, OF_CREATE);
    // A failed open leaves a negative code in place of the copy's result, so the answer is false.
    LONG copied = from >= 0 && to >= 0 ? CopyLZFile(from, to) : LZERROR_BADINHANDLE;
    bool placed = to >= 0 && _lclose(to) == 0;
    if (from >= 0)
        LZClose(from);
    LZDone();
    return copied >= 0 && placed;
}

} // namespace

// Controls and layout are static and shared by every instance; the constructor sets m_bFirstInit
// so that each new dialog builds them again.
CListBox* CWeatherDlg::m_pInstalledList = nullptr;
CListBox* CWeatherDlg::m_pLibraryList = nullptr;
CKAPButton* CWeatherDlg::m_pOkButton = nullptr;
CKAPButton* CWeatherDlg::m_pCancelButton = nullptr;
int CWeatherDlg::m_nInstalledTop = 0;
int CWeatherDlg::m_nLibraryTop = 0;
int CWeatherDlg::m_nTextTop = 0;
int16_t CWeatherDlg::m_bFirstInit = 0;

BEGIN_MESSAGE_MAP(CWeatherDlg, CKAPDlg)
ON_WM_PAINT()
ON_LBN_DBLCLK(InstalledListId, OnInstalledDoubleClick)
ON_LBN_DBLCLK(LibraryListId, OnLibraryDoubleClick)
END_MESSAGE_MAP()

CWeatherDlg::CWeatherDlg(float latitudeMinimum, float latitudeMaximum, float longitudeMinimum,
                         float longitudeMaximum, CWnd* parent)
    : CKAPDlg(WeatherDialogId, WeatherDialogId, parent), m_fLatitudeMinimum(latitudeMinimum),
      m_fLatitudeMaximum(latitudeMaximum), m_fLongitudeMinimum(longitudeMinimum),
      m_fLongitudeMaximum(longitudeMaximum)
{
    m_bFirstInit = 1;
}

CWeatherDlg::~CWeatherDlg()
{
    // The lists are plain CListBox objects made with new in OnInitDialog and deleted here;
    // clearing the statics keeps the next instance from seeing them.
    delete m_pInstalledList;
    delete m_pLibraryList;
    m_pInstalledList = m_pLibraryList = nullptr;
    // The buttons delete themselves with their windows.
    m_pOkButton = m_pCancelButton = nullptr;
}

void CWeatherDlg::ListRows(int libraryLines, int installedCount, int& installedRows, int& libraryRows)
{
    // Library rows are capped at 7. Installed rows take the larger of the library rows and the
    // installed count, capped at 6 and raised to at least 4. E.g. 10 lines and 2 files give 7 and
    // 6; 1 line and 2 files give 1 and 4; 0 and 0 give 0 and 0.
    libraryRows = std::min(libraryLines, MostLibraryRows);
    installedRows = std::min(std::max(libraryRows, installedCount), MostInstalledRows);
    if (installedRows > 0 && installedRows < FewestInstalledRows)
        installedRows = FewestInstalledRows;
}

CString CWeatherDlg::InstalledLine(int index) const
{
    CString zone;
    // Location, time zone and file name are separated by tabs that the list's tab stops align.
    zone.Format("\tTime Zone: %d\t", static_cast<int>(m_aInstalledTimeZones[static_cast<int16_t>(index)]));
    return m_aInstalledLocations[index] + zone + m_aInstalledNames[index];
}

BOOL CWeatherDlg::OnInitDialog()
{
    // Everything is built only on the first call after construction.
    if (m_bFirstInit) {
        SetWindowText("Select Weather File");
        // Fills the parallel installed arrays with the files within the bounds; its answer sizes
        // the installed list.
        int installedCount =
            LoadInstalledWeatherFiles(m_aInstalledNames, m_aInstalledLocations, m_aInstalledLatitudes,
                                      m_aInstalledLongitudes, m_aInstalledTimeZones, m_fLatitudeMinimum,
                                      m_fLatitudeMaximum, m_fLongitudeMinimum, m_fLongitudeMaximum);
        CStringArray typeNames;
        ReadTypeNames(typeNames);
        CString extension;
        GetIniString(extension, "extensions", "WeatherExt");

        // The library's files within the bounds, each line knowing its entry.
        CStringArray libraryLines;
        std::vector<int> libraryEntries;
        if (CPXWeatherArray* weather = PXGETWEATHERARRAY()) {
            for (int i = 0; i < weather->GetSize(); ++i) {
                const CPXWeather* entry = weather->GetAt(i);
                // Entries outside the inclusive latitude and longitude bounds are left out; each
                // kept line records its index in the weather array for installing later.
                if (!entry || !(m_fLatitudeMinimum <= entry->m_fCoordinate1 &&
                                entry->m_fCoordinate1 <= m_fLatitudeMaximum &&
                                m_fLongitudeMinimum <= entry->m_fCoordinate2 &&
                                entry->m_fCoordinate2 <= m_fLongitudeMaximum))
                    continue;
                int type = entry->m_nFileType;
                CString line;
                line.Format("\tTime Zone: %d\tType: ", static_cast<int>(entry->m_nTimeZone));
                // A type number below 1, or beyond the type names read, shows a placeholder type.
                line = entry->m_strLocation + line +
                       (type >= 1 && type <= typeNames.GetSize() ? typeNames[type - 1] : CString("???")) +
                       "\t" + entry->m_strFileName + extension;
                libraryLines.Add(line);
                libraryEntries.push_back(i);
            }
        }

        int installedRows = 0;
        int libraryRows = 0;
        ListRows(libraryLines.GetSize(), installedCount, installedRows, libraryRows);
        // The height grows by a heading's room for each list that has rows, and by one row height
        // for each row.
        int designHeight = 130 + (installedRows > 0 ? 35 : 0) + (libraryRows > 0 ? 75 : 0) +
                           (installedRows + libraryRows) * ScaleY(RowHeight);
        PlaceCodedDialog(DialogWidth, designHeight);

        const DWORD listStyle =
            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_USETABSTOPS | LBS_NOTIFY;
        // The tab stops are computed from the dialog base width; the installed list takes the
        // first two and the library list all three.
        int baseUnit = LOWORD(GetDialogBaseUnits());
        const int stops[] = {baseUnit * 50 / 4, baseUnit * 80 / 4, baseUnit * 110 / 4};
        auto makeList = [&](UINT id, int top, int rows, int stopCount) {
            auto* list = new CListBox;
            list->Create(
                listStyle,
                CRect(ScaleX(15), top, ScaleX(DialogWidth) - ScaleX(20), top + rows * ScaleY(RowHeight)),
                this, id);
            list->SetFont(*GetStyleFont(FontNormal, 0, 0), FALSE);
            list->SendMessage(LB_SETTABSTOPS, static_cast<WPARAM>(stopCount),
                              reinterpret_cast<LPARAM>(stops));
            return list;
        };
        // Both lists start at the same top; the library list moves below the installed list only
        // when that list exists.
        m_nInstalledTop = m_nLibraryTop = ScaleY(35);
        if (installedRows > 0) {
            m_pInstalledList = makeList(InstalledListId, m_nInstalledTop, installedRows, 2);
            m_nLibraryTop = m_nInstalledTop + installedRows * ScaleY(RowHeight) + ScaleY(40);
            // The document's weather file plus the extension is compared without case to pick the
            // installed entry to select, and the first match wins.
            CString chosen = GetCurrentDoc() ? GetCurrentDoc()->m_strWeatherFile + extension : CString();
            int selected = -1;
            for (int i = 0; i < m_aInstalledNames.GetSize(); ++i) {
                m_pInstalledList->AddString(InstalledLine(i));
                if (selected < 0 && m_aInstalledNames[i].CompareNoCase(chosen) == 0)
                    selected = i;
            }
            if (selected >= 0)
                m_pInstalledList->SetCurSel(selected);
        }
        m_nTextTop = ScaleY(20);
        if (libraryRows > 0) {
            m_pLibraryList = makeList(LibraryListId, m_nLibraryTop, libraryRows, 3);
            for (int i = 0; i < libraryLines.GetSize(); ++i) {
                int at = m_pLibraryList->AddString(libraryLines[i]);
                // Item data is the weather array index, since the lines are a filtered subset and
                // a row's position is not the array index.
                m_pLibraryList->SetItemData(at,
                                            static_cast<DWORD>(libraryEntries[static_cast<std::size_t>(i)]));
            }
            // The instruction text goes below the lower list.
            m_nTextTop = m_nLibraryTop + libraryRows * ScaleY(RowHeight) + ScaleY(20);
        }

        CString ok = GetPanorixString(101);
        CString cancel = GetPanorixString(102);
        m_pOkButton = CreateDialogButton(
            this, ok, ok, 1, CRect(365, designHeight - 60, 440, designHeight - 36), IDOK, FontNormal);
        m_pCancelButton =
            CreateDialogButton(this, cancel, cancel, 0, CRect(455, designHeight - 60, 530, designHeight - 36),
                               IDCANCEL, FontNormal);
        m_bFirstInit = 0;
    }
    return CDialog::OnInitDialog();
}

void CWeatherDlg::OnPaint()
{
    CPaintDC dc(this);
    FillBackground(&dc);
    dc.SetBkMode(TRANSPARENT);
    auto write = [&dc](int x, int y, const char* text) {
        dc.TextOut(x, y, text, static_cast<int>(std::strlen(text)));
    };
    CFont* before = dc.SelectObject(GetStyleFont(FontItalicUnderlined, 0, 0));
    // Each heading is drawn 22 scaled units above its list, and only for a list that exists.
    if (m_pInstalledList)
        write(ScaleX(10), m_nInstalledTop - ScaleY(22), "Currently Installed Weather Files:");
    if (m_pLibraryList)
        write(ScaleX(10), m_nLibraryTop - ScaleY(22), "All Velora Weather Library Files:");
    dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
    // Instructions appear only when both lists exist; with neither, one line says no files are
    // known; with one list, no text is written.
    if (m_pInstalledList && m_pLibraryList) {
        const struct {
            int y;
            const char* text;
        } lines[] = {
            {0, "To select a new weather file, double-click on it in the installed weather files list or"},
            {17, "select it from the installed weather files list and press the OK button."},
            {38, "To install weather files from the Velora weather library, insert the Velora"},
            {55, "distribution CD into your CDROM drive and double-click on the desired file in the"},
            {72, "Velora Weather Library file list."},
        };
        for (const auto& line : lines)
            write(ScaleX(15), m_nTextTop + ScaleY(line.y), line.text);
    } else if (!m_pInstalledList && !m_pLibraryList) {
        write(ScaleX(15), m_nTextTop, "There are no known weather files available for this location.");
    }
    dc.SelectObject(before);
}

void CWeatherDlg::OnOK()
{
    int selected = m_pInstalledList ? m_pInstalledList->GetCurSel() : -1;
    CVeloraDoc* document = GetCurrentDoc();
    // No selection, a selection outside the names, or no open document ends the dialog with
    // FinalProcessing(2) and changes nothing.
    if (selected < 0 || selected >= m_aInstalledNames.GetSize() || !document) {
        FinalProcessing(2);
        return;
    }
    const CString& name = m_aInstalledNames[selected];
    int dot = name.Find('.');
    // The name is cut at its first dot, so CITY.WTH is stored as CITY.
    const CString weatherFile = dot < 0 ? name : name.Left(dot);
    // A path the project file cannot keep whole is refused; the dialog
    // stays open for another choice.
    if (!CVeloraDoc::FitsProjectFile(weatherFile, "weather file"))
        return;
    const auto at = static_cast<int16_t>(selected);
    document->SetWeatherFile(weatherFile, m_aInstalledLocations[selected], m_aInstalledLatitudes[at],
                             m_aInstalledLongitudes[at], static_cast<int16_t>(m_aInstalledTimeZones[at]));
    FinalProcessing(1);
}

void CWeatherDlg::OnInstalledDoubleClick()
{
    // A double-click on an installed file acts as OK.
    OnOK();
}

void CWeatherDlg::OnLibraryDoubleClick()
{
    if (!m_pLibraryList)
        return;
    int selected = m_pLibraryList->GetCurSel();
    // The item data, not the row, gives the weather array entry.
    if (selected >= 0)
        InstallWeatherFile(static_cast<int>(m_pLibraryList->GetItemData(selected)));
}

void CWeatherDlg::InstallWeatherFile(int index)
{
    CPXWeatherArray* weather = PXGETWEATHERARRAY();
    // The index is checked against the array once more, since the array is fetched afresh here.
    if (!m_pLibraryList || !weather || index < 0 || index >= weather->GetSize() || !weather->GetAt(index))
        return;
    const CPXWeather& entry = *weather->GetAt(index);
    // A type above the configured count is refused before the name checks; the type's name is
    // checked further on.
    if (GetIniInt("WeatherSubDirs", "NumberOfSubDirs", 0) < entry.m_nFileType) {
        AfxMessageBox("Unknown weather file type.", MB_OK);
        return;
    }
    if (entry.m_strFileName.IsEmpty()) {
        AfxMessageBox("No weather file name provided in WTHRLOCS.DAT.", MB_OK);
        return;
    }
    // Both names become parts of paths that the install creates and changes into, so both must
    // pass IsPlainName.
    if (!IsPlainName(entry.m_strFileName)) {
        AfxMessageBox("Invalid weather file name provided in WTHRLOCS.DAT.", MB_OK);
        return;
    }
    CString type;
    GetWeatherSubDir(entry.m_nFileType, type);
    if (type.IsEmpty()) {
        AfxMessageBox("Weather file type string missing from VELORA.INI.", MB_OK);
        return;
    }
    if (!IsPlainName(type)) {
        AfxMessageBox("Invalid weather file type string in VELORA.INI.", MB_OK);
        return;
    }
    CString root;
    CString extension;
    GetIniString(root, "paths", "WeatherPath");
    GetIniString(extension, "extensions", "WeatherExt");
    CString fileName = entry.m_strFileName + extension;
    // The root is joined as read, with no separator added, so WeatherPath must end with one.
    CString directory = root + type;
    CString target = directory + "\\" + fileName;
    // An already installed target ends the install with a message before anything is created or
    // copied.
    if (PathExists(target)) {
        AfxMessageBox("Weather file '" + target + "' already installed.", MB_OK);
        return;
    }

    // Made before the _chdir calls below, which change the working directory.
    CurrentDirectoryKeeper keeper;
    // A failed _mkdir is still accepted when the directory exists afterwards.
    if (!PathExists(directory) && _mkdir(directory) != 0 && !PathExists(directory)) {
        AfxMessageBox("Error attempting to create directory: '" + directory + "'", MB_OK);
        return;
    }
    if (FreeBytes(directory) < InstallationSpace) {
        AfxMessageBox("Cannot install weather file due to insufficient memory on hard drive.", MB_OK);
        return;
    }
    CString sourceDirectory;
    // CDROMPath is read on each try; only Retry repeats, and any other answer ends the install.
    for (;;) {
        CString disk;
        GetIniString(disk, "paths", "CDROMPath");
        sourceDirectory = disk + "velora\\weather\\" + type;
        // On success, the working directory is left in the source directory.
        if (_chdir(sourceDirectory) == 0)
            break;
        if (AfxMessageBox(
                "Installation directory not found: '" + sourceDirectory +
                    "'.  Make sure the 'CDROMPath' setting in your VELORA.INI file points to your"
                    " CDROM drive and that your Velora installation CD is loaded into the CDROM drive.",
                MB_RETRYCANCEL) != IDRETRY)
            return;
    }
    CString source = sourceDirectory + "\\" + fileName;
    if (!FileExists(source)) {
        AfxMessageBox("Velora weather library file not found: '" + source + "'", MB_OK);
        return;
    }
    if (!ExpandingCopy(source, target)) {
        AfxMessageBox("Error copying weather file '" + source + "' to '" + target + "'.", MB_OK);
        return;
    }

    // The new file's header is read where it now lies.
    if (_chdir(directory) != 0)
        return;
    // Whole-map bounds are passed so that the new file is added whatever bounds this dialog was
    // opened with; the answer is its index in the installed arrays, negative when it was not
    // added.
    int at =
        ScanWeatherDirectory(fileName, type, m_aInstalledNames, m_aInstalledLocations, m_aInstalledLatitudes,
                             m_aInstalledLongitudes, m_aInstalledTimeZones, WholeMapLatitudeMinimum,
                             WholeMapLatitudeMaximum, WholeMapLongitudeMinimum, WholeMapLongitudeMaximum);
    if (at < 0 || !m_pInstalledList)
        return;
    int count = m_pInstalledList->GetCount();
    // The arrays and the list must stay in step. An index past the list's end is refused, its end
    // appends, and any smaller index inserts at that row.
    if (at > count) {
        ::MessageBox(m_hWnd, "Illegal installed weather file list addition.", "Select Weather File", MB_OK);
        return;
    }
    if (at == count)
        m_pInstalledList->AddString(InstalledLine(at));
    else
        m_pInstalledList->InsertString(at, InstalledLine(at));
    m_pInstalledList->UpdateWindow();
}
