#include "dialogs/rundlgs.h"

#include "app/veloradoc.h"
#include "base/drawing.h"
#include "base/inifile.h"
#include "base/utilities.h"
#include "base/waitcursor.h"
#include "base/weatherlists.h"
#include "screens/kapbuttons.h"

#include "panorix/panorix.h"
#include "panorix/pxweather.h"
#include "win/dos.h"
#include "win/exports.h"
#include "win/lzexpand.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

CHourlySelDlg::CHourlySelDlg(int16_t startSide, CWnd* parent)
    : CKAPDlg(31900, 31900, parent), m_nStartSide(startSide)
{
}

BOOL CHourlySelDlg::OnInitDialog()
{
    BOOL result = CKAPDlg::OnInitDialog();
    SetWindowText("Hourly Results Selection");
    win::SayUnfinished("VELORA", "CHourlySelDlg::OnInitDialog", "the component tree and the report fields");
    return result;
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
    return name.Find('\\') < 0 && name.Find('/') < 0 && name.Find(':') < 0 && name.Find("..") < 0;
}

// The types' directory names, [WeatherSubDirs] 1 up to NumberOfSubDirs,
// ending at the first that is empty.
void ReadTypeNames(CStringArray& names)
{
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
    if (directory.GetLength() >= 2 && directory[1] == ':')
        drive = static_cast<unsigned>(std::toupper(static_cast<unsigned char>(directory[0])) - 'A' + 1);
    diskfree_t space{};
    if (_dos_getdiskfree(drive, &space) != 0)
        return 0;
    return 1LL * space.avail_clusters * space.sectors_per_cluster * space.bytes_per_sector;
}

// Copies the source, expanded when it is compressed, to the target: true
// when the whole file arrived. A target handle opened for creating replaces
// the file only once it is closed after a whole copy, so a failed or broken
// copy leaves nothing under the target's name.
bool ExpandingCopy(const CString& source, const CString& target)
{
    WaitCursor wait;
    LZStart();
    OFSTRUCT sourceInfo{};
    OFSTRUCT targetInfo{};
    HFILE from = LZOpenFile(source, &sourceInfo, OF_READ);
    HFILE to = from < 0 ? HFILE_ERROR : LZOpenFile(target, &targetInfo, OF_CREATE);
    LONG copied = from >= 0 && to >= 0 ? CopyLZFile(from, to) : LZERROR_BADINHANDLE;
    if (to >= 0)
        LZClose(to);
    if (from >= 0)
        LZClose(from);
    LZDone();
    return copied >= 0;
}

} // namespace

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
    delete m_pInstalledList;
    delete m_pLibraryList;
    m_pInstalledList = m_pLibraryList = nullptr;
    // The buttons delete themselves with their windows.
    m_pOkButton = m_pCancelButton = nullptr;
}

void CWeatherDlg::ListRows(int libraryLines, int installedCount, int& installedRows, int& libraryRows)
{
    libraryRows = std::min(libraryLines, MostLibraryRows);
    installedRows = std::min(std::max(libraryRows, installedCount), MostInstalledRows);
    if (installedRows > 0 && installedRows < FewestInstalledRows)
        installedRows = FewestInstalledRows;
}

CString CWeatherDlg::InstalledLine(int index) const
{
    CString zone;
    zone.Format("\tTime Zone: %d\t", static_cast<int>(m_aInstalledTimeZones[static_cast<int16_t>(index)]));
    return m_aInstalledLocations[index] + zone + m_aInstalledNames[index];
}

BOOL CWeatherDlg::OnInitDialog()
{
    if (m_bFirstInit) {
        SetWindowText("Select Weather File");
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
                if (!entry || !(m_fLatitudeMinimum <= entry->m_fCoordinate1 &&
                                entry->m_fCoordinate1 <= m_fLatitudeMaximum &&
                                m_fLongitudeMinimum <= entry->m_fCoordinate2 &&
                                entry->m_fCoordinate2 <= m_fLongitudeMaximum))
                    continue;
                int type = entry->m_nFileType;
                CString line;
                line.Format("\tTime Zone: %d\tType: ", static_cast<int>(entry->m_nTimeZone));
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
        int designHeight = 130 + (installedRows > 0 ? 35 : 0) + (libraryRows > 0 ? 75 : 0) +
                           (installedRows + libraryRows) * ScaleY(RowHeight);
        PlaceCodedDialog(DialogWidth, designHeight);

        const DWORD listStyle =
            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_USETABSTOPS | LBS_NOTIFY;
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
        m_nInstalledTop = m_nLibraryTop = ScaleY(35);
        if (installedRows > 0) {
            m_pInstalledList = makeList(InstalledListId, m_nInstalledTop, installedRows, 2);
            m_nLibraryTop = m_nInstalledTop + installedRows * ScaleY(RowHeight) + ScaleY(40);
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
                m_pLibraryList->SetItemData(at,
                                            static_cast<DWORD>(libraryEntries[static_cast<std::size_t>(i)]));
            }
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
    if (m_pInstalledList)
        write(ScaleX(10), m_nInstalledTop - ScaleY(22), "Currently Installed Weather Files:");
    if (m_pLibraryList)
        write(ScaleX(10), m_nLibraryTop - ScaleY(22), "All Velora Weather Library Files:");
    dc.SelectObject(GetStyleFont(FontNormal, 0, 0));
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
    if (selected < 0 || selected >= m_aInstalledNames.GetSize() || !document) {
        FinalProcessing(2);
        return;
    }
    const CString& name = m_aInstalledNames[selected];
    int dot = name.Find('.');
    document->m_strWeatherFile = dot < 0 ? name : name.Left(dot);
    document->m_strWeatherLocation = m_aInstalledLocations[selected];
    document->m_fLatitude = m_aInstalledLatitudes[static_cast<int16_t>(selected)];
    document->m_fLongitude = m_aInstalledLongitudes[static_cast<int16_t>(selected)];
    document->m_nTimeZone = static_cast<int16_t>(m_aInstalledTimeZones[static_cast<int16_t>(selected)]);
    // The choice is the project's: it is saved with it, or asked about.
    document->SetModifiedFlag(TRUE);
    FinalProcessing(1);
}

void CWeatherDlg::OnInstalledDoubleClick()
{
    OnOK();
}

void CWeatherDlg::OnLibraryDoubleClick()
{
    if (!m_pLibraryList)
        return;
    int selected = m_pLibraryList->GetCurSel();
    if (selected >= 0)
        InstallWeatherFile(static_cast<int>(m_pLibraryList->GetItemData(selected)));
}

void CWeatherDlg::InstallWeatherFile(int index)
{
    CPXWeatherArray* weather = PXGETWEATHERARRAY();
    if (!m_pLibraryList || !weather || index < 0 || index >= weather->GetSize() || !weather->GetAt(index))
        return;
    const CPXWeather& entry = *weather->GetAt(index);
    if (GetIniInt("WeatherSubDirs", "NumberOfSubDirs", 0) < entry.m_nFileType) {
        AfxMessageBox("Unknown weather file type.", MB_OK);
        return;
    }
    if (entry.m_strFileName.IsEmpty()) {
        AfxMessageBox("No weather file name provided in WTHRLOCS.DAT.", MB_OK);
        return;
    }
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
    CString directory = root + type;
    CString target = directory + "\\" + fileName;
    if (PathExists(target)) {
        AfxMessageBox("Weather file '" + target + "' already installed.", MB_OK);
        return;
    }

    CurrentDirectoryKeeper keeper;
    if (!PathExists(directory) && _mkdir(directory) != 0 && !PathExists(directory)) {
        AfxMessageBox("Error attempting to create directory: '" + directory + "'", MB_OK);
        return;
    }
    if (FreeBytes(directory) < InstallationSpace) {
        AfxMessageBox("Cannot install weather file due to insufficient memory on hard drive.", MB_OK);
        return;
    }
    CString sourceDirectory;
    for (;;) {
        CString disk;
        GetIniString(disk, "paths", "CDROMPath");
        sourceDirectory = disk + "velora\\weather\\" + type;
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
    int at =
        ScanWeatherDirectory(fileName, type, m_aInstalledNames, m_aInstalledLocations, m_aInstalledLatitudes,
                             m_aInstalledLongitudes, m_aInstalledTimeZones, WholeMapLatitudeMinimum,
                             WholeMapLatitudeMaximum, WholeMapLongitudeMinimum, WholeMapLongitudeMaximum);
    if (at < 0 || !m_pInstalledList)
        return;
    int count = m_pInstalledList->GetCount();
    if (at > count) {
        ::MessageBox(m_hWnd, "Illegal installed weather file list addition.", "", MB_OK);
        return;
    }
    if (at == count)
        m_pInstalledList->AddString(InstalledLine(at));
    else
        m_pInstalledList->InsertString(at, InstalledLine(at));
    m_pInstalledList->UpdateWindow();
}
