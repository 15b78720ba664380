// The weather file dialog on the sample project: its two lists and their
// rows, the choice written into the document, and the installation of a
// library file from the distribution disk with each of its refusals.
#include "app/mainframe.h"
#include "app/veloradoc.h"
#include "apphost.h"
#include "base/drawing.h"
#include "base/inifile.h"
#include "dialogs/rundlgs.h"
#include "screens/moduleviews.h"
#include "screens/screenservices.h"

#include "harness/drives.h"
#include "harness/scratch.h"
#include "panorix/panorix.h"
#include "panorix/pxweather.h"
#include "resultsformat/weather.h"
#include "win/atomicfile.h"
#include "win/dos.h"
#include "win/filesystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Site {
    const char* file;
    int16_t type;
    const char* location;
    float latitude;
    float longitude;
    int16_t timeZone;
};

// The weather list of PANORIX replaced by a test's own entries while the
// object lives.
class WeatherListStandIn {
public:
    // Keeps the pointers of every entry PXGETWEATHERARRAY's list holds, empties the list, then
    // adds one new CPXWeather per site in the given order. The dialog's entry number i is
    // therefore sites[i], which the refusal test depends on.
    explicit WeatherListStandIn(const std::vector<Site>& sites) : m_list(PXGETWEATHERARRAY())
    {
        // The pointers are copied before RemoveAll so that the destructor can add the same entries
        // back.
        for (int i = 0; i < m_list->GetSize(); ++i)
            m_kept.push_back(m_list->GetAt(i));
        m_list->RemoveAll();
        for (const Site& site : sites) {
            auto* entry = new CPXWeather;
            entry->m_strFileName = site.file;
            entry->m_nFileType = site.type;
            entry->m_strLocation = site.location;
            entry->m_fCoordinate1 = site.latitude;
            entry->m_fCoordinate2 = site.longitude;
            entry->m_nTimeZone = site.timeZone;
            m_list->Add(entry);
        }
    }
    // DeleteAll drops the entries this object added, then the kept entries are added back in their
    // first order, so later tests see the list as it was.
    ~WeatherListStandIn()
    {
        m_list->DeleteAll();
        for (CPXWeather* entry : m_kept)
            m_list->Add(entry);
    }
    // Copying is deleted because two objects would each add the kept entries back, leaving them in
    // the list twice.
    WeatherListStandIn(const WeatherListStandIn&) = delete;
    WeatherListStandIn& operator=(const WeatherListStandIn&) = delete;

private:
    CPXWeatherArray* m_list;
    std::vector<CPXWeather*> m_kept;
};

// Each line's text in list order. A null list gives an empty vector because the loop tests the
// pointer first. The dialog leaves a list pointer null when that list has no rows.
std::vector<std::string> Lines(CListBox* list)
{
    std::vector<std::string> lines;
    for (int i = 0; list && i < list->GetCount(); ++i) {
        CString line;
        list->GetText(i, line);
        lines.emplace_back(line.str());
    }
    return lines;
}

// The first line that ends in the tail, case ignored; -1 when none.
int LineEndingWith(CListBox* list, const std::string& tail)
{
    // A match needs the line at least as long as the tail, which keeps Right in range. For
    // example, "TMY\\CHICAGIL.BIN" matches a line ending "...\tTMY\\CHICAGIL.bin", since case is
    // ignored.
    CString wanted(tail.c_str());
    for (int i = 0; list && i < list->GetCount(); ++i) {
        CString line;
        list->GetText(i, line);
        if (line.GetLength() >= wanted.GetLength() &&
            line.Right(wanted.GetLength()).CompareNoCase(wanted) == 0)
            return i;
    }
    return -1;
}

// Commit hook for the last refusal case: it returns EIO only for a host target ending in
// "/NEW/TMY/CHICAGIL.bin" (case kept) and 0 for every other target. The copy itself is whole and
// only its taking the target's place fails.
int FailTheChicagoTarget(const std::string& target)
{
    const std::string tail = "/NEW/TMY/CHICAGIL.bin";
    return target.size() >= tail.size() && target.compare(target.size() - tail.size(), tail.size(), tail) == 0
               ? EIO
               : 0;
}

// The current directory, or an empty string when _getcwd fails. The refusal test compares it
// before and after each installation.
std::string Here()
{
    char here[_MAX_PATH] = {};
    return _getcwd(here, sizeof here) ? here : "";
}

} // namespace

// Runs over the sample project, so the document's weather file starts as the sample's
// TMY\\CHICAGIL.
class WeatherDialog : public SampleHost {
protected:
    // Runs the dialog over the bounds; `inside` is called in its modal
    // loop and closes it. The dialog's result.
    int Run(float latitudeMinimum, float latitudeMaximum, float longitudeMinimum, float longitudeMaximum,
            const std::function<void(CWeatherDlg&)>& inside)
    {
        CWeatherDlg dialog(latitudeMinimum, latitudeMaximum, longitudeMinimum, longitudeMaximum, frame);
        // The callback is queued for the first idle moment, which comes inside DoModal's loop with
        // the dialog shown. It must close the dialog, or DoModal never returns.
        program.WhenIdle([&] { inside(dialog); });
        return static_cast<int>(dialog.DoModal());
    }
    // Runs screen command 31510, whose dialog `inside` closes.
    LRESULT RunCommand(const std::function<void(CWeatherDlg&)>& inside)
    {
        // Looks for the weather dialog among the screen's dialog windows by casting each permanent
        // CWnd, so windows of other classes are skipped.
        program.WhenIdle([&] {
            for (HWND each : ScreenDialogWindows())
                if (auto* dialog = dynamic_cast<CWeatherDlg*>(CWnd::FromHandlePermanent(each)))
                    inside(*dialog);
        });
        return frame->ScreenButtonCommand(31510);
    }
    // A double click on a line, as a person gives it; it is handled once the
    // step that gave it returns.
    void DoubleClick(CListBox* list, int line)
    {
        ASSERT_NE(list, nullptr);
        ASSERT_GE(line, 0);
        // Scrolls the line to the top so its item rectangle lies in the visible part of the list.
        // Otherwise the click could land on another line.
        list->SetTopIndex(line);
        RECT item{};
        list->SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&item));
        // Five pixels in from the item's left edge and halfway down it, then turned into screen
        // coordinates.
        POINT at{static_cast<int16_t>(item.left + 5), static_cast<int16_t>((item.top + item.bottom) / 2)};
        ClientToScreen(list->m_hWnd, &at);
        // Two clicks at the same point make the double click. It is handled only once control
        // returns to the message loop.
        program.Click(at.x, at.y);
        program.Click(at.x, at.y);
    }
    // The host path of a file of the test's drive C, and of the image's.
    static std::string Installed(const std::string& relative)
    {
        // Maps a path under the test's own drive C weather directory to the host.
        return dosfs::HostPath("C:\\VELORA\\WEATHER\\" + relative);
    }
    static std::string Shipped(const std::string& relative)
    {
        // The image's weather directory, holding the installation's own copies, which the
        // installed bytes are compared with.
        return (fs::path(harness::ImageDirectory()) / "VELORA" / "WEATHER" / relative).string();
    }
    // Texts of the boxes shown from index `from` on. Passing the count taken before an action
    // gives just that action's boxes.
    std::vector<std::string> BoxTexts(std::size_t from = 0) const
    {
        std::vector<std::string> texts;
        for (std::size_t i = from; i < program.MessageBoxesShown().size(); ++i)
            texts.push_back(program.MessageBoxesShown()[i].text);
        return texts;
    }
};

TEST_F(WeatherDialog, TheListsRowsFollowTheirLines)
{
    // Nine library sites around 40 N 80 W; two of them installed in a
    // weather directory of this test's own.
    std::vector<Site> sites;
    for (int i = 0; i < 9; ++i)
        sites.push_back({"SITE", static_cast<int16_t>(i < 8 ? 1 : 0), "Site",
                         40.0f + 0.1f * static_cast<float>(i), 80.0f, 5});
    // Far outside all three cases' bounds, so it never appears in either list.
    sites.push_back({"FAR", 1, "Far away", 10.0f, 10.0f, 0});
    WeatherListStandIn list(sites);
    fs::create_directories(dosfs::HostPath("C:\\TWO\\TMY"));
    for (const char* file : {"TMY/NEWYORNY.BIN", "TMY2/PHILADPA.BIN"})
        fs::copy_file(Shipped(file), dosfs::HostPath("C:\\TWO\\TMY\\" + fs::path(file).filename().string()));
    ASSERT_TRUE(WriteIniString("paths", "WeatherPath", "C:\\TWO\\"));

    // The first case admits all nine sites and both installed files. The second admits only the
    // site at 40.0, since 40.1 is above 40.05. The third admits nothing, so both list pointers
    // stay null.
    const struct {
        float latitudeMinimum, latitudeMaximum, longitudeMinimum, longitudeMaximum;
        int libraryLines, installedLines, libraryRows, installedRows;
    } cases[] = {
        {39, 41, 70, 81, 9, 2, 7, 6},     // the larger of 7 and 2, at most 6
        {40, 40.05f, 79, 81, 1, 0, 1, 4}, // an empty installed list of at least 4 rows
        {-5, 5, -5, 5, 0, 0, 0, 0},       // neither list
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.libraryLines);
        int result = Run(
            c.latitudeMinimum, c.latitudeMaximum, c.longitudeMinimum, c.longitudeMaximum,
            [&](CWeatherDlg& dialog) {
                CListBox* installed = CWeatherDlg::m_pInstalledList;
                CListBox* library = CWeatherDlg::m_pLibraryList;
                // A list window exists only when it is given rows.
                EXPECT_EQ(installed != nullptr, c.installedRows > 0);
                EXPECT_EQ(library != nullptr, c.libraryRows > 0);
                EXPECT_EQ(Lines(installed).size(), static_cast<std::size_t>(c.installedLines));
                EXPECT_EQ(Lines(library).size(), static_cast<std::size_t>(c.libraryLines));
                for (auto [box, rows] :
                     {std::pair{installed, c.installedRows}, std::pair{library, c.libraryRows}}) {
                    if (!box)
                        continue;
                    CRect place;
                    box->GetWindowRect(&place);
                    // The height must fall within one row of the count. For 6 rows it is at most
                    // 6*ScaleY(16) and more than 5*ScaleY(16).
                    EXPECT_LE(place.Height(), rows * ScaleY(16));
                    EXPECT_GT(place.Height(), (rows - 1) * ScaleY(16));
                }
                // Only the first case has two installed lines, so the exact texts are checked
                // once.
                if (c.installedLines == 2) {
                    EXPECT_EQ(Lines(installed)[0], "New York City synth\tTime Zone: 5\tTMY\\NEWYORNY.BIN");
                    EXPECT_EQ(Lines(library)[0], "Site\tTime Zone: 5\tType: TMY\tSITE.bin");
                    // A type number beyond the directories read.
                    EXPECT_EQ(Lines(library)[8], "Site\tTime Zone: 5\tType: ???\tSITE.bin");
                    // The sample's file is not among them: nothing is selected.
                    EXPECT_EQ(installed->GetCurSel(), LB_ERR);
                }
                // Without a selection OK closes as Cancel.
                dialog.PostMessage(WM_COMMAND, IDOK, 0);
            });
        // Each case's OK came without a selection, so every run ends as Cancel.
        EXPECT_EQ(result, IDCANCEL);
    }
    // No run chose anything, so the document keeps the sample's weather file.
    EXPECT_EQ(GetCurrentDoc()->m_strWeatherFile, "TMY\\CHICAGIL");
}

TEST_F(WeatherDialog, EachRefusalOfAnInstallationIsToldInItsOrder)
{
    // Entry i here is the entry number in the cases below; the order of this list must stay
    // aligned with them.
    WeatherListStandIn list({
        {"CHICAGIL", 11, "Beyond the types", 41, 87, 6},
        {"", 1, "No name", 41, 87, 6},
        {"..\\CHICAGIL", 1, "Up a directory", 41, 87, 6},
        {"C:CHICAGIL", 1, "A drive", 41, 87, 6},
        {"CHICAGIL", 9, "Unnamed type", 41, 87, 6},
        {"CHICAGIL", 10, "Type leading out", 41, 87, 6},
        {"CHICAGIL", 1, "Chicago", 41, 87, 6},
        {"MINNEAMN", 1, "No directory", 41, 87, 6},
        {"MINNEAMN", 1, "No disk", 41, 87, 6},
        {"NOSUCH", 1, "Not on the disk", 41, 87, 6},
        {"CUT", 1, "Cut short on the disk", 41, 87, 6},
        {"CHICAGIL", 1, "Refused as it takes its place", 41, 87, 6},
    });
    // Types 9 (unnamed) and 10 (a path) besides the installation's eight.
    ASSERT_TRUE(WriteIniString("WeatherSubDirs", "NumberOfSubDirs", "10"));
    // Type 10 is named as a path leading out of the weather directory, while type 9 is counted but
    // left without a name.
    ASSERT_TRUE(WriteIniString("WeatherSubDirs", "WthrSubDir10", "..\\OUT"));
    // A disk whose one file is cut short.
    std::string cut = harness::ReadHostFile(dosfs::HostPath("D:\\VELORA\\WEATHER\\TMY\\CHICAGIL.BIN"));
    ASSERT_EQ(cut.rfind("SZDD", 0), 0u);
    // Half of the disk's CHICAGIL file, under a second disk root C:\\BROKEN, gives entry 10 a
    // source that is cut short.
    fs::create_directories(dosfs::HostPath("C:\\BROKEN\\VELORA\\WEATHER\\TMY"));
    harness::WriteHostFile(dosfs::HostPath("C:\\BROKEN\\VELORA\\WEATHER\\TMY\\CUT.bin"),
                           cut.substr(0, cut.size() / 2));
    // C:\\NEW exists without its TMY subdirectory, so the later cases must create it.
    fs::create_directories(dosfs::HostPath("C:\\NEW"));
    // A known current directory, so Here() can show that each installation leaves the current
    // drive and directory as they were.
    ASSERT_EQ(_chdir("C:\\VELORA\\PROJECTS"), 0);
    std::string before = Here();

    const struct {
        int entry;
        const char* weatherPath;
        const char* diskPath;
        const char* message;
    } cases[] = {
        {0, "C:\\VELORA\\WEATHER\\", "D:\\", "Unknown weather file type."},
        {1, "C:\\VELORA\\WEATHER\\", "D:\\", "No weather file name provided in WTHRLOCS.DAT."},
        {2, "C:\\VELORA\\WEATHER\\", "D:\\", "Invalid weather file name provided in WTHRLOCS.DAT."},
        {3, "C:\\VELORA\\WEATHER\\", "D:\\", "Invalid weather file name provided in WTHRLOCS.DAT."},
        {4, "C:\\VELORA\\WEATHER\\", "D:\\", "Weather file type string missing from VELORA.INI."},
        {5, "C:\\VELORA\\WEATHER\\", "D:\\", "Invalid weather file type string in VELORA.INI."},
        {6, "C:\\VELORA\\WEATHER\\", "D:\\",
         "Weather file 'C:\\VELORA\\WEATHER\\TMY\\CHICAGIL.bin' already installed."},
        {7, "C:\\VELORA\\VELORA.INI\\", "D:\\",
         "Error attempting to create directory: 'C:\\VELORA\\VELORA.INI\\TMY'"},
        {8, "C:\\NEW\\", "D:\\NODISK\\",
         "Installation directory not found: 'D:\\NODISK\\velora\\weather\\TMY'.  Make sure the 'CDROMPath' "
         "setting in your VELORA.INI file points to your CDROM drive and that your Velora installation CD is "
         "loaded into the CDROM drive."},
        {9, "C:\\NEW\\", "D:\\",
         "Velora weather library file not found: 'D:\\velora\\weather\\TMY\\NOSUCH.bin'"},
        {10, "C:\\NEW\\", "C:\\BROKEN\\",
         "Error copying weather file 'C:\\BROKEN\\velora\\weather\\TMY\\CUT.bin' to "
         "'C:\\NEW\\TMY\\CUT.bin'."},
        {11, "C:\\NEW\\", "D:\\",
         "Error copying weather file 'D:\\velora\\weather\\TMY\\CHICAGIL.bin' to "
         "'C:\\NEW\\TMY\\CHICAGIL.bin'."},
    };
    // The bounds take in every site at 41 N, 87, so all twelve entries are listed.
    int result = Run(-66.5f, 66.5f, -180, 180, [&](CWeatherDlg& dialog) {
        ASSERT_NE(CWeatherDlg::m_pInstalledList, nullptr);
        // Taken before any attempt; no refusal may add an installed line.
        int installed = CWeatherDlg::m_pInstalledList->GetCount();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.entry);
            // Entry 7's weather path runs through the INI file, so creating its TMY directory
            // fails. Entries 8 to 11 install into C:\\NEW.
            ASSERT_TRUE(WriteIniString("paths", "WeatherPath", c.weatherPath));
            ASSERT_TRUE(WriteIniString("paths", "CDROMPath", c.diskPath));
            std::size_t shown = program.MessageBoxesShown().size();
            // The missing disk's question is left with Cancel.
            program.AnswerMessageBox("", c.entry == 8 ? IDCANCEL : IDOK);
            // The last copy is whole, but the file cannot take its place.
            hostfs::internal::SetCommitHook(c.entry == 11 ? FailTheChicagoTarget : nullptr);
            dialog.InstallWeatherFile(c.entry);
            hostfs::internal::SetCommitHook(nullptr);
            // Exactly one box per refusal, with its exact text.
            EXPECT_EQ(BoxTexts(shown), std::vector<std::string>{c.message});
            if (program.MessageBoxesShown().size() > shown) {
                // Only the missing disk asks Retry or Cancel; every other refusal is a plain OK
                // box.
                EXPECT_EQ(program.MessageBoxesShown().back().type & MB_TYPEMASK,
                          c.entry == 8 ? MB_RETRYCANCEL : MB_OK);
            }
            EXPECT_EQ(Here(), before) << "the current drive and directory come back";
        }
        EXPECT_EQ(CWeatherDlg::m_pInstalledList->GetCount(), installed);
        dialog.PostMessage(WM_COMMAND, IDCANCEL, 0);
    });
    // Every case answered its box and the callback ended with Cancel.
    EXPECT_EQ(result, IDCANCEL);
    // Nothing was copied: a broken copy leaves no file under the target's
    // name, and no type leads out of the weather directory.
    EXPECT_FALSE(fs::exists(dosfs::HostPath("C:\\NEW\\TMY\\CUT.bin")));
    // Entry 11's copy was whole, yet no file remains under the target's name once its commit
    // failed.
    EXPECT_FALSE(fs::exists(dosfs::HostPath("C:\\NEW\\TMY\\CHICAGIL.bin")));
    EXPECT_FALSE(fs::exists(dosfs::HostPath("C:\\NEW\\TMY\\MINNEAMN.bin")));
    EXPECT_FALSE(fs::exists(dosfs::HostPath("C:\\VELORA\\OUT")));
    EXPECT_FALSE(fs::exists(dosfs::HostPath("C:\\VELORA\\WEATHER\\OUT")));
}

TEST_F(WeatherDialog, ALibraryFileIsInstalledFromTheDiskAndChosen)
{
    // The map follows the choice on the locate-site screen.
    frame->NavigateTo(1);
    // The map this screen shows is what follows the chosen site.
    ASSERT_TRUE(frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(CLocateScrn)));
    // Omaha is on the disk compressed, Kansas City as it is; neither is
    // installed yet.
    for (const char* file : {"TRY/OMAHANE.BIN", "TMY2/KANSASMO.BIN"})
        ASSERT_TRUE(fs::remove(Installed(file)));
    CVeloraDoc* document = GetCurrentDoc();
    // A degree square of the map, which centring can move anywhere.
    for (auto [id, value] : {std::pair{MapLeftSetting, 10000}, std::pair{MapTopSetting, 10000},
                             std::pair{MapRightSetting, 0}, std::pair{MapBottomSetting, 0}})
        document->SetProjectData(&value, id);

    // Installing lists the file among the installed ones, expanded to the
    // bytes of the installation's own copy; a double click on it chooses it.
    std::size_t installedLines = 0;
    // The dialog opens with the project's file selected. The installation it starts is handled
    // only after this callback returns, so its checks go in the next idle callback.
    LRESULT result = RunCommand([&](CWeatherDlg&) {
        CListBox* installed = CWeatherDlg::m_pInstalledList;
        installedLines = Lines(installed).size();
        EXPECT_EQ(LineEndingWith(installed, "TMY\\CHICAGIL.BIN"), installed->GetCurSel())
            << "the project's file is selected";
        DoubleClick(CWeatherDlg::m_pLibraryList,
                    LineEndingWith(CWeatherDlg::m_pLibraryList, "\tOMAHANE.bin"));
        // `installed` is captured by value because it is a local of the outer callback, which has
        // returned by the time this one runs.
        program.WhenIdle([&, installed] {
            // The compressed disk file must expand to exactly the installation's copy.
            EXPECT_EQ(harness::ReadHostFile(Installed("TRY/OMAHANE.bin")),
                      harness::ReadHostFile(Shipped("TRY/OMAHANE.BIN")));
            EXPECT_EQ(Lines(installed).size(), installedLines + 1);
            // Double clicking the new installed line chooses it and closes the dialog with OK.
            DoubleClick(installed, LineEndingWith(installed, "\tTRY\\OMAHANE.bin"));
        });
    });
    EXPECT_EQ(result, IDOK);
    // The chosen file's own header supplies the location and coordinates the document must now
    // hold.
    resultsformat::WeatherHeader omaha = resultsformat::ReadWeatherHeader(Installed("TRY/OMAHANE.bin"));
    EXPECT_EQ(document->m_strWeatherFile, "TRY\\OMAHANE");
    EXPECT_EQ(document->m_strWeatherLocation.str(), omaha.location);
    EXPECT_EQ(document->m_fLatitude, omaha.latitude);
    EXPECT_EQ(document->m_fLongitude, omaha.longitude);
    EXPECT_EQ(document->m_nTimeZone, 6);
    EXPECT_TRUE(document->IsModified());
    auto setting = [document](int16_t id) { return *static_cast<int32_t*>(document->GetProjectDataPtr(id)); };
    // Settings are in ten-thousandths of a degree: the centre of left and right equals the
    // longitude times 10000, so the map is centred on Omaha.
    EXPECT_EQ((setting(MapLeftSetting) + setting(MapRightSetting)) / 2,
              static_cast<int32_t>(omaha.longitude * 10000));
    EXPECT_EQ((setting(MapTopSetting) + setting(MapBottomSetting)) / 2,
              static_cast<int32_t>(omaha.latitude * 10000));

    // Installing it again is refused and copies nothing; without the disk
    // the question comes, and Retry once CDROMPath names the disk installs.
    auto installedAt = fs::last_write_time(Installed("TRY/OMAHANE.bin"));
    ASSERT_TRUE(WriteIniString("paths", "CDROMPath", "E:\\"));
    std::size_t shown = program.MessageBoxesShown().size();
    program.AnswerMessageBox("already installed", IDOK);
    // Matches only the newest box, and only when it is the missing directory's question.
    program.WhenWindowAppears(
        [this](HWND window) {
            const auto& boxes = program.MessageBoxesShown();
            return !boxes.empty() && boxes.back().box == window &&
                   boxes.back().text.find("Installation directory not found") != std::string::npos;
        },
        [](HWND box) {
            EXPECT_TRUE(WriteIniString("paths", "CDROMPath", "D:\\"));
            PostMessage(box, WM_COMMAND, IDRETRY, 0);
        });
    // The document now holds Omaha, so the dialog opens with Omaha's installed line selected.
    result = RunCommand([&](CWeatherDlg& dialog) {
        CListBox* library = CWeatherDlg::m_pLibraryList;
        EXPECT_EQ(LineEndingWith(CWeatherDlg::m_pInstalledList, "TRY\\OMAHANE.bin"),
                  CWeatherDlg::m_pInstalledList->GetCurSel());
        DoubleClick(library, LineEndingWith(library, "\tOMAHANE.bin"));
        program.WhenIdle([&, library] {
            DoubleClick(library, LineEndingWith(library, "\tKANSASMO.bin"));
            program.WhenIdle([&] {
                // Two more than at first: Omaha from the earlier run and Kansas City after the
                // retry.
                EXPECT_EQ(Lines(CWeatherDlg::m_pInstalledList).size(), installedLines + 2);
                dialog.PostMessage(WM_COMMAND, IDCANCEL, 0);
            });
        });
    });
    EXPECT_EQ(result, IDCANCEL);
    // The refusal comes first and the question second, and it names TMY2 on E:\\, the path it did
    // not find.
    EXPECT_EQ(
        BoxTexts(shown),
        (std::vector<std::string>{
            "Weather file 'C:\\VELORA\\WEATHER\\TRY\\OMAHANE.bin' already installed.",
            "Installation directory not found: 'E:\\velora\\weather\\TMY2'.  Make sure the 'CDROMPath' "
            "setting in your VELORA.INI file points to your CDROM drive and that your Velora installation "
            "CD is loaded into the CDROM drive."}));
    // An unchanged write time shows the refused installation copied nothing.
    EXPECT_EQ(fs::last_write_time(Installed("TRY/OMAHANE.bin")), installedAt);
    EXPECT_EQ(harness::ReadHostFile(Installed("TMY2/KANSASMO.bin")),
              harness::ReadHostFile(Shipped("TMY2/KANSASMO.BIN")));
    EXPECT_EQ(document->m_strWeatherFile, "TRY\\OMAHANE") << "Cancel leaves the choice";
}
