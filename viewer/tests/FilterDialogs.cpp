// Hourly Results Filtering and Save Filter Data driven headless: the lists
// that follow the display period and time step, the groups shown by them,
// the season check of OK and Save Filter, Default, values out of range in
// a filter, and the names a filter file may have. Then the Data Series
// page's filter column over results files put into slots for the test: its
// list, new filters, filter files (also damaged ones), editing a filter,
// and the X-axis labels that follow the first series' filter.
#include "lumirahost.h"

#include "report/datarequest.h"
#include "report/lumiradoc.h"
#include "res/lumiraids.h"
#include "sheets/dataseriespage.h"
#include "sheets/filterdlgs.h"
#include "sheets/formatsheets.h"

#include "harness/scratch.h"
#include "seriesgrid.h"
#include "win/help.h"

#include <memory>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

HourlyFilter Filter(int period, int step, int description = 0, int userDefined = 1)
{
    HourlyFilter filter;
    SetDefaultFilter(filter);
    filter.displayPeriod = int16_t(period);
    filter.timeStep = int16_t(step);
    filter.dataDescription = int16_t(description);
    filter.userDefined = int16_t(userDefined);
    return filter;
}

class FilterDialogs : public LumiraHost {
protected:
    void SetUp() override
    {
        LumiraHost::SetUp();
        program.Drives().Map('T', scratch.Path());
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WriteReviewIniString("paths", "filterPath", "T:\\"));
        ASSERT_TRUE(WriteReviewIniString("defaultExtensions", "filterExt", ".flt"));
    }

    // Runs dialog 101 on the filter; `step` runs once it shows.
    int Run(HourlyFilter& filter, const std::function<void(CHourlyFilterDlg&)>& step)
    {
        CHourlyFilterDlg dialog(&filter, frame);
        program.WhenWindowAppears("Hourly Results Filtering", [&dialog, step](HWND) { step(dialog); });
        return static_cast<int>(dialog.DoModal());
    }

    HWND Item(CWnd& dialog, UINT id) { return ::GetDlgItem(dialog.m_hWnd, int(id)); }

    // A list's entries as it shows them.
    std::vector<std::string> Entries(CWnd& dialog, UINT id)
    {
        std::vector<std::string> texts;
        HWND list = Item(dialog, id);
        const auto count = static_cast<int>(::SendMessage(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[80] = "";
            ::SendMessage(list, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    }
    std::string Selected(CWnd& dialog, UINT id)
    {
        HWND list = Item(dialog, id);
        const auto selection = static_cast<int>(::SendMessage(list, CB_GETCURSEL, 0, 0));
        if (selection < 0)
            return "";
        char text[80] = "";
        ::SendMessage(list, CB_GETLBTEXT, WPARAM(selection), reinterpret_cast<LPARAM>(text));
        return text;
    }
    // The entry of that text chosen as a user's choice is: the list's
    // selection, then its notification.
    void Choose(CWnd& dialog, UINT id, const char* text)
    {
        HWND list = Item(dialog, id);
        const auto index =
            ::SendMessage(list, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text));
        ASSERT_GE(index, 0) << text;
        ::SendMessage(list, CB_SETCURSEL, WPARAM(index), 0);
        dialog.SendMessage(WM_COMMAND, id, MAKELPARAM(list.value(), CBN_SELCHANGE));
    }
    void SetText(CWnd& dialog, UINT id, const char* text) { ::SetWindowText(Item(dialog, id), text); }
    // Shown and enabled, or hidden and disabled; anything else fails.
    bool Shown(CWnd& dialog, UINT id)
    {
        HWND control = Item(dialog, id);
        const bool visible = ::IsWindowVisible(control) != 0;
        EXPECT_EQ(visible, ::IsWindowEnabled(control) != 0) << "control " << id;
        return visible;
    }
    // The six groups of the visibility rules, one character each (1 shown):
    // week start, User Defined, the user-given start, the period filter,
    // the data description, the description filter. Every control of a
    // group must agree.
    std::string Groups(CWnd& dialog)
    {
        const std::pair<UINT, UINT> groups[] = {
            {IDC_FILTER_WEEK_START, IDC_FILTER_WEEK_START},
            {IDC_FILTER_USER_DEFINED, IDC_FILTER_USER_DEFINED},
            {IDC_FILTER_MONTH, IDC_FILTER_HOUR},
            {IDC_FILTER_PERIOD_FILTER, IDC_FILTER_RANGE_END_HOUR},
            {IDC_FILTER_DATA_DESCRIPTION, IDC_FILTER_DESCRIPTION_END_HOUR},
            {IDC_FILTER_DESCRIPTION_FILTER, IDC_FILTER_DESCRIPTION_FILTER_END_HOUR},
        };
        std::string code;
        for (auto [first, last] : groups) {
            const bool shown = Shown(dialog, first);
            for (UINT id = first; id <= last; ++id)
                if (Shown(dialog, id) != shown)
                    return "control " + std::to_string(id) + " disagrees with its group";
            code += shown ? '1' : '0';
        }
        return code;
    }

    harness::TemporaryDirectory scratch;
};

// What one case does after the dialog opens.
enum class Action { None, Period, Step, Description, ClickUserDefined };

struct ListCase {
    const char* name;
    HourlyFilter filter;
    Action action;
    const char* choice;
    // The time steps offered and the one selected, the first and last data
    // description offered, how many period filters, and the groups shown.
    std::vector<std::string> steps;
    const char* step;
    const char* firstDescription;
    const char* lastDescription;
    size_t periodFilters;
    const char* groups;
};

TEST_F(FilterDialogs, TheListsFollowThePeriodAndStepAndTheGroupsShowByTheirRules)
{
    using namespace hourlux;
    const std::vector<std::string> weekSteps = {"Weekly", "Daily", "Hourly"};
    const std::vector<std::string> monthSteps = {"Monthly", "Weekly", "Daily", "Hourly"};
    const std::vector<std::string> yearSteps = {"Annual", "Seasonal", "Monthly", "Weekly", "Daily"};
    const std::vector<std::string> daySteps = {"Daily", "Hourly"};
    const ListCase cases[] = {
        {"the default: a week at hours, from a date", Filter(PeriodWeek, StepHourly), Action::None, nullptr,
         weekSteps, "Hourly", "Peak", "Average", 6, "111000"},
        {"a year: no User Defined, no start, no period filter; steps to Daily",
         Filter(PeriodWeek, StepHourly), Action::Period, "Year", yearSteps, "Daily", "Peak", "Daily Average",
         1, "000011"},
        {"a day at hours, then a month: Hourly stays", Filter(PeriodDay, StepHourly), Action::Period, "Month",
         monthSteps, "Hourly", "Peak", "Average", 8, "011000"},
        {"a day at hours, then a year: Hourly moves to Daily", Filter(PeriodDay, StepHourly), Action::Period,
         "Year", yearSteps, "Daily", "Peak", "Daily Average", 1, "000011"},
        {"a day at days: Single is offered", Filter(PeriodDay, StepDaily), Action::None, nullptr, daySteps,
         "Daily", "Single", "Daily Average", 4, "011011"},
        {"a day, then daily steps chosen: Single joins the descriptions", Filter(PeriodDay, StepHourly),
         Action::Step, "Daily", daySteps, "Daily", "Single", "Daily Average", 4, "011011"},
        {"weekly steps with Weekly Sum: only the description filter goes",
         Filter(PeriodMonth, StepWeekly, 11), Action::None, nullptr, monthSteps, "Weekly", "Peak",
         "Weekly Average", 8, "011010"},
        {"a daily description over weekly steps keeps the description filter",
         Filter(PeriodMonth, StepWeekly, 11), Action::Description, "Daily Sum", monthSteps, "Weekly", "Peak",
         "Weekly Average", 8, "011011"},
        {"a season passes every list rule",
         Filter(PeriodSeason, StepSeasonal, 17),
         Action::None,
         nullptr,
         {"Seasonal", "Monthly", "Weekly", "Daily"},
         "Seasonal",
         "Single",
         "Seasonal Average",
         10,
         "011010"},
        {"an hour: Hourly alone, and Single with it",
         Filter(PeriodWeek, StepDaily),
         Action::Period,
         "Hour",
         {"Hourly"},
         "Hourly",
         "Single",
         "Average",
         2,
         "011000"},
        {"User Defined cleared: the period filter in place of the start", Filter(PeriodWeek, StepHourly),
         Action::ClickUserDefined, nullptr, weekSteps, "Hourly", "Peak", "Average", 6, "110100"},
        {"a stored period filter: its group shows", Filter(PeriodWeek, StepHourly, 0, 0), Action::None,
         nullptr, weekSteps, "Hourly", "Peak", "Average", 6, "110100"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        HourlyFilter filter = c.filter;
        Run(filter, [&](CHourlyFilterDlg& dialog) {
            switch (c.action) {
            case Action::None:
                break;
            case Action::Period:
                Choose(dialog, IDC_FILTER_DISPLAY_PERIOD, c.choice);
                break;
            case Action::Step:
                Choose(dialog, IDC_FILTER_TIME_STEP, c.choice);
                break;
            case Action::Description:
                Choose(dialog, IDC_FILTER_DATA_DESCRIPTION, c.choice);
                break;
            case Action::ClickUserDefined:
                program.Send(Item(dialog, IDC_FILTER_USER_DEFINED), BM_SETCHECK, 0);
                dialog.SendMessage(WM_COMMAND, IDC_FILTER_USER_DEFINED,
                                   MAKELPARAM(Item(dialog, IDC_FILTER_USER_DEFINED).value(), BN_CLICKED));
                break;
            }
            program.PumpUntilIdle();
            EXPECT_EQ(Entries(dialog, IDC_FILTER_TIME_STEP), c.steps);
            EXPECT_EQ(Selected(dialog, IDC_FILTER_TIME_STEP), c.step);
            const std::vector<std::string> descriptions = Entries(dialog, IDC_FILTER_DATA_DESCRIPTION);
            ASSERT_FALSE(descriptions.empty());
            EXPECT_EQ(descriptions.front(), c.firstDescription);
            EXPECT_EQ(descriptions.back(), c.lastDescription);
            EXPECT_FALSE(Selected(dialog, IDC_FILTER_DATA_DESCRIPTION).empty());
            EXPECT_EQ(Entries(dialog, IDC_FILTER_PERIOD_FILTER).size(), c.periodFilters);
            EXPECT_EQ(Groups(dialog), c.groups);
            dialog.EndDialog(IDCANCEL);
        });
    }
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

// The first reason found, as the box shows it; OK and Save Filter alike
// keep the dialog open and the filter as it was, and Save Filter asks for
// no name.
TEST_F(FilterDialogs, SeasonsAreRefusedByOkAndSaveFilterWithTheFirstReason)
{
    using namespace hourlux;
    const struct {
        HourlyFilter filter;
        const char* reason;
    } cases[] = {
        {Filter(PeriodSeason, StepMonthly, 19), "Display Period = Season"},
        {Filter(PeriodYear, StepSeasonal, 19), "Time Step = Seasonal"},
        {Filter(PeriodYear, StepAnnual, 19), "Data Description = Seasonal Sum"},
        {Filter(PeriodYear, StepAnnual, 18), "Data Description = Seasonal Minimum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        HourlyFilter filter = c.filter;
        const size_t boxesBefore = program.MessageBoxesShown().size();
        bool openAfterOk = false, openAfterSave = false;
        int answer = Run(filter, [&](CHourlyFilterDlg& dialog) {
            SetText(dialog, IDC_FILTER_DESCRIPTION, "changed");
            program.AnswerMessageBox("Seasons Not Yet Implemented", IDOK);
            program.AnswerMessageBox("Seasons Not Yet Implemented", IDOK);
            program.Post(dialog.m_hWnd, WM_COMMAND, IDOK);
            program.WhenIdle([&] {
                openAfterOk = ::IsWindowVisible(dialog.m_hWnd);
                program.Post(dialog.m_hWnd, WM_COMMAND, IDC_SAVE_FILTER);
                program.WhenIdle([&] {
                    openAfterSave = ::IsWindowVisible(dialog.m_hWnd);
                    dialog.EndDialog(IDCANCEL);
                });
            });
        });
        EXPECT_EQ(answer, IDCANCEL);
        EXPECT_TRUE(openAfterOk);
        EXPECT_TRUE(openAfterSave);
        const auto& boxes = program.MessageBoxesShown();
        ASSERT_EQ(boxes.size(), boxesBefore + 2);
        for (size_t b = boxesBefore; b < boxes.size(); ++b) {
            EXPECT_EQ(boxes[b].text,
                      std::string(c.reason) +
                          "\nSeasons Not Yet Implemented,\nReset Data To a Non-Season Related Value.");
            EXPECT_EQ(boxes[b].caption, "Filter Data Error");
            EXPECT_EQ(boxes[b].type & MB_ICONMASK, UINT(MB_ICONSTOP));
        }
        EXPECT_TRUE(CompareFilters(filter, c.filter)) << "nothing written";
    }
    EXPECT_EQ(scratch.Count(), 0u) << "no filter file";
}

// OK reads every control into the filter (days less 1); the days are
// checked first. Cancel writes nothing.
TEST_F(FilterDialogs, OkWritesTheControlsIntoTheFilterAndCancelWritesNothing)
{
    HourlyFilter filter = Filter(hourlux::PeriodWeek, hourlux::StepHourly);
    const HourlyFilter before = filter;
    Run(filter, [&](CHourlyFilterDlg& dialog) {
        Choose(dialog, IDC_FILTER_DISPLAY_PERIOD, "Month");
        SetText(dialog, IDC_FILTER_DESCRIPTION, "cancelled");
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(CompareFilters(filter, before));

    program.AnswerMessageBox("between 1 and 31", IDOK);
    int answer = Run(filter, [&](CHourlyFilterDlg& dialog) {
        Choose(dialog, IDC_FILTER_DISPLAY_PERIOD, "Month");
        Choose(dialog, IDC_FILTER_MONTH, "July");
        SetText(dialog, IDC_FILTER_DAY, "32");
        SetText(dialog, IDC_FILTER_DESCRIPTION, "July at hours");
        program.Send(Item(dialog, IDC_FILTER_PERIOD_DAYS + 7), BM_SETCHECK, 0);
        program.Post(dialog.m_hWnd, WM_COMMAND, IDOK);
        program.WhenIdle([&] {
            EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd)) << "day 32 is refused";
            SetText(dialog, IDC_FILTER_DAY, "4");
            program.Post(dialog.m_hWnd, WM_COMMAND, IDOK);
        });
    });
    ASSERT_EQ(answer, IDOK);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(filter.displayPeriod, hourlux::PeriodMonth);
    EXPECT_EQ(filter.timeStep, hourlux::StepHourly);
    EXPECT_EQ(filter.month, 6);
    EXPECT_EQ(filter.day, 3);
    EXPECT_EQ(filter.periodFilterDays[7], 0);
    EXPECT_EQ(filter.periodFilterDays[6], 1);
    EXPECT_STREQ(filter.description, "July at hours");
    EXPECT_EQ(filter.kind, 1);
}

// A filter read from a file is taken as it stands; the dialog shows every
// value its list or edit cannot hold as the field's default, and OK
// writes those back.
TEST_F(FilterDialogs, ValuesOutOfRangeShowAsTheFieldsDefault)
{
    HourlyFilter filter = Filter(hourlux::PeriodMonth, hourlux::StepHourly);
    filter.hour = 24;
    filter.day = 31;
    filter.month = -1;
    filter.weekStartDay = 9;
    filter.periodFilterDays[2] = 7;
    filter.rangeEndDay = -5;
    filter.descriptionFilter = 4;
    filter.timeStep = 77;
    int answer = Run(filter, [&](CHourlyFilterDlg& dialog) {
        EXPECT_EQ(Selected(dialog, IDC_FILTER_HOUR), "12AM - 1AM");
        EXPECT_EQ(Selected(dialog, IDC_FILTER_MONTH), "January");
        EXPECT_EQ(Selected(dialog, IDC_FILTER_WEEK_START), "Sunday");
        EXPECT_EQ(Selected(dialog, IDC_FILTER_TIME_STEP), "Hourly");
        EXPECT_EQ(Selected(dialog, IDC_FILTER_DESCRIPTION_FILTER), "Peak");
        EXPECT_EQ(::IsDlgButtonChecked(dialog.m_hWnd, IDC_FILTER_PERIOD_DAYS + 2), 1u);
        char day[8] = "";
        ::GetWindowText(Item(dialog, IDC_FILTER_DAY), day, sizeof day);
        EXPECT_STREQ(day, "1");
        ::GetWindowText(Item(dialog, IDC_FILTER_RANGE_END_DAY), day, sizeof day);
        EXPECT_STREQ(day, "31");
        program.Post(dialog.m_hWnd, WM_COMMAND, IDOK);
    });
    ASSERT_EQ(answer, IDOK);
    EXPECT_EQ(filter.hour, 0);
    EXPECT_EQ(filter.day, 0);
    EXPECT_EQ(filter.month, 0);
    EXPECT_EQ(filter.timeStep, hourlux::StepHourly);
    EXPECT_EQ(filter.periodFilterDays[2], 1);
    EXPECT_EQ(filter.rangeEndDay, 30);
}

// Default resets the caller's record at once (the caller keeps a copy for
// Cancel) and shows it; a season's month list turns back into months.
TEST_F(FilterDialogs, DefaultResetsTheRecordAndTheDialog)
{
    HourlyFilter filter = Filter(hourlux::PeriodSeason, hourlux::StepMonthly, 3);
    filter.month = 2;
    std::strcpy(filter.description, "summer");
    std::vector<std::string> monthsBefore, monthsAfter;
    std::string groups;
    int answer = Run(filter, [&](CHourlyFilterDlg& dialog) {
        monthsBefore = Entries(dialog, IDC_FILTER_MONTH);
        program.Post(dialog.m_hWnd, WM_COMMAND, IDC_DEFAULT_FILTER);
        program.WhenIdle([&] {
            monthsAfter = Entries(dialog, IDC_FILTER_MONTH);
            groups = Groups(dialog);
            EXPECT_EQ(Selected(dialog, IDC_FILTER_DISPLAY_PERIOD), "Week");
            EXPECT_EQ(Entries(dialog, IDC_FILTER_TIME_STEP),
                      (std::vector<std::string>{"Weekly", "Daily", "Hourly"}));
            char text[60] = "";
            ::GetWindowText(Item(dialog, IDC_FILTER_DESCRIPTION), text, sizeof text);
            EXPECT_STREQ(text, "Hourly data for the week of Jan. 1 (default)");
            dialog.EndDialog(IDCANCEL);
        });
    });
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(monthsBefore, (std::vector<std::string>{"Winter", "Spring", "Summer", "Fall"}));
    EXPECT_EQ(monthsAfter.size(), 12u);
    EXPECT_EQ(groups, "111000");
    HourlyFilter defaults;
    SetDefaultFilter(defaults);
    EXPECT_TRUE(CompareFilters(filter, defaults)) << "Default writes the record itself";
}

// Save Filter Data refuses a name with a blank, a point, a separator, a
// drive's colon or a control character, and an empty one, each with its
// box and the dialog kept; a good name is written in the filter folder.
TEST_F(FilterDialogs, SaveFilterTakesOnlyANameThatStaysInTheFilterFolder)
{
    const char* const badCharacter = "Filename cannot contain ' ',\n'.' or '\\'.";
    const struct {
        const char* name;
        const char* message; // null: written
    } cases[] = {
        {"my.flt", badCharacter},
        {"my flt", badCharacter},
        {"a\\b", badCharacter},
        {"a/b", badCharacter},
        {"c:peak", badCharacter},
        {"a\tb", badCharacter},
        {"", "Filename must contain at\nleast one character."},
        {"peak", nullptr},
    };
    HourlyFilter filter = Filter(hourlux::PeriodDay, hourlux::StepHourly);
    std::vector<std::string> namesShown;
    HWND saveDialog{};
    Run(filter, [&](CHourlyFilterDlg& dialog) {
        SetText(dialog, IDC_FILTER_DESCRIPTION, "Peak day");
        program.Post(dialog.m_hWnd, WM_COMMAND, IDC_SAVE_FILTER);
        program.WhenWindowAppears("Save Filter Data", [&](HWND save) {
            saveDialog = save;
            for (const auto& c : cases) {
                if (c.message)
                    program.AnswerMessageBox(c.message, IDOK);
                ::SetWindowText(::GetDlgItem(save, IDC_FILTER_FILE_NAME), c.name);
                program.Send(save, WM_COMMAND, IDOK);
                program.PumpUntilIdle();
                if (c.message) {
                    EXPECT_TRUE(::IsWindow(save)) << c.name;
                }
            }
            program.WhenIdle([&] {
                EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd)) << "dialog 101 stays open";
                dialog.EndDialog(IDCANCEL);
            });
        });
    });
    const auto& boxes = program.MessageBoxesShown();
    ASSERT_EQ(boxes.size(), std::size(cases) - 1);
    for (size_t b = 0; b < boxes.size(); ++b) {
        EXPECT_EQ(boxes[b].text, cases[b].message) << cases[b].name;
        EXPECT_EQ(boxes[b].caption, "Invalid Filename");
        EXPECT_EQ(boxes[b].owner, saveDialog) << "the box holds off the dialog it refuses";
        EXPECT_EQ(boxes[b].type & MB_ICONMASK, UINT(MB_ICONSTOP));
    }
    EXPECT_EQ(scratch.Count(), 1u);
    EXPECT_NE(scratch.Read("peak.flt"), "");
    HourlyFilter loaded;
    LoadSaveFilterFile(loaded, "peak", TRUE);
    EXPECT_STREQ(loaded.description, "Peak day");
    EXPECT_EQ(loaded.displayPeriod, hourlux::PeriodDay);
    EXPECT_STREQ(filter.description, "Peak day") << "the saved dialog is in the record too";
}

// A filter folder that is not there: one box with the class library's
// write error, the dialog stays, nothing escapes.
TEST_F(FilterDialogs, SaveFilterIntoAMissingFolderReportsOnceAndStaysOpen)
{
    ASSERT_TRUE(WriteReviewIniString("paths", "filterPath", "T:\\NOSUCH\\"));
    HourlyFilter filter = Filter(hourlux::PeriodWeek, hourlux::StepHourly);
    bool open = false;
    Run(filter, [&](CHourlyFilterDlg& dialog) {
        program.Post(dialog.m_hWnd, WM_COMMAND, IDC_SAVE_FILTER);
        program.WhenWindowAppears("Save Filter Data", [&](HWND save) {
            ::SetWindowText(::GetDlgItem(save, IDC_FILTER_FILE_NAME), "lost");
            program.AnswerMessageBox("lost.flt", IDOK);
            program.Post(save, WM_COMMAND, IDOK);
            program.WhenIdle([&] {
                open = ::IsWindowVisible(dialog.m_hWnd);
                dialog.EndDialog(IDCANCEL);
            });
        });
    });
    EXPECT_TRUE(open);
    const auto& boxes = program.MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "An unexpected error occurred while writing T:\\NOSUCH\\lost.flt.");
    EXPECT_EQ(scratch.Count(), 0u);
}

// Topic Help from any control made in code opens the dialog's own topic
// and gives the focus back to the control.
TEST_F(FilterDialogs, TopicHelpFromAControlOpensTheDialogsTopic)
{
    HourlyFilter filter = Filter(hourlux::PeriodWeek, hourlux::StepHourly);
    const size_t before = help::Requests().size();
    HWND focused{}, focusAfter{};
    Run(filter, [&](CHourlyFilterDlg& dialog) {
        focused = Item(dialog, IDC_FILTER_TIME_STEP);
        ::SetFocus(focused);
        RECT place{};
        ::GetWindowRect(focused, &place);
        program.ChooseMenuItem("Topic Help");
        program.Click(place.left + 5, place.top + 5, VK_RBUTTON);
        program.WhenIdle([&] {
            focusAfter = ::GetFocus();
            dialog.EndDialog(IDCANCEL);
        });
    });
    const std::vector<help::Request> requests = help::Requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().command, UINT(HELP_CONTEXT));
    EXPECT_EQ(requests.back().context, DWORD(IDD_HOURLY_FILTER));
    EXPECT_EQ(focusAfter, focused);
}

// ---- The filter column of the Data Series page ----

class FilterColumn : public FilterDialogs {
protected:
    void SetUp() override
    {
        FilterDialogs::SetUp();
        document = std::make_unique<CLumiraDoc>();
        auto* page = new CLumiraPage;
        page->m_objects.Add(new CLumiraGraph("Loads", 0.0, 0.0, 1.0, 1.0));
        document->m_pages.Add(page);
    }
    void TearDown() override
    {
        sheet.reset();
        CloseAllResultsFiles();
        document.reset();
        FilterDialogs::TearDown();
    }

    // A results file in the next slot, known by its name and kind only.
    void OpenFile(const char* name, int16_t kind)
    {
        const int16_t slot = CountResultsFiles();
        auto* info = new ResultsFileInfo{};
        std::strcpy(info->fileName, name);
        std::strcpy(info->path, (std::string("T:\\") + name).c_str());
        info->kind = kind;
        ResultsFiles[static_cast<size_t>(slot)] = info;
    }
    // Series 0 to n - 1 read slots 0 to n - 1 with the filters given (-1 none).
    void Assign(const std::vector<int16_t>& filters)
    {
        DataRequest& request = Request();
        for (size_t series = 0; series < filters.size(); ++series) {
            request.series[series].slot = static_cast<int16_t>(series);
            request.series[series].filterIndex = filters[series];
        }
        request.seriesRowsInUse = static_cast<int16_t>(filters.size());
    }
    // A filter of the request with its description, in use by the count.
    void AddFilter(const char* description, int16_t period = hourlux::PeriodWeek,
                   int16_t step = hourlux::StepHourly)
    {
        DataRequest& request = Request();
        HourlyFilter& filter = request.filters[request.hourlyFiltersInUse++];
        SetDefaultFilter(filter);
        std::strcpy(filter.description, description);
        filter.displayPeriod = period;
        filter.timeStep = step;
    }
    // A filter file in the folder, written as Save Filter writes it.
    void WriteFilterFile(const char* name, const char* description, int16_t month)
    {
        HourlyFilter filter;
        SetDefaultFilter(filter);
        std::strcpy(filter.description, description);
        filter.displayPeriod = hourlux::PeriodMonth;
        filter.month = month;
        LoadSaveFilterFile(filter, name, FALSE);
    }

    CDataSeriesPage& Open()
    {
        sheet = std::make_unique<CFormatGraphsSheet>(document.get(), 0, frame);
        EXPECT_TRUE(sheet->Create(frame));
        program.PumpUntilIdle();
        return sheet->m_dataSeriesPage;
    }
    CDataSeriesPage& Page() { return sheet->m_dataSeriesPage; }
    DataRequest& Request() { return document->m_pages[0]->m_objects[0]->m_request; }
    CLumiraGraph& Graph() { return *static_cast<CLumiraGraph*>(document->m_pages[0]->m_objects[0]); }

    // The user chooses line `line` of the filter cell of a series.
    void ChooseFilter(int16_t series, int line)
    {
        seriesgrid::Choose(program, Page(), CDataSeriesPage::FilterColumn, series, line);
    }
    std::string FilterText(int16_t series)
    {
        return seriesgrid::Text(Page(), CDataSeriesPage::FilterColumn, series);
    }
    std::vector<std::string> FilterLines(int16_t series)
    {
        return seriesgrid::Lines(Page(), CDataSeriesPage::FilterColumn, series);
    }
    // Edit/View Filter with the grid's active cell in the series' row.
    void EditViewFilter(int16_t series)
    {
        Page().m_grid.SetActiveCell(CDataSeriesPage::FilterColumn, series + 1);
        Page().SendMessage(WM_COMMAND, IDC_EDIT_VIEW_FILTER);
        program.PumpUntilIdle();
    }

    std::unique_ptr<CLumiraDoc> document;
    std::unique_ptr<CFormatObjectsSheet> sheet;
};

// The list: the two choices, the request's filters by number (an empty
// description said so), then the folder's filter files by description and
// name; a damaged file by its name alone. The series' own filter selected.
TEST_F(FilterColumn, TheListShowsTheRequestsFiltersThenTheFolderFiles)
{
    OpenFile("run.lin", hourlux::KindHourly);
    OpenFile("run.sin", hourlux::KindHourly);
    Assign({1, 0});
    AddFilter("Week of Jan. 1");
    AddFilter("July");
    AddFilter("");
    WriteFilterFile("july", "July at hours", 6);
    scratch.Write("bad.flt", "not a filter\r\n");
    Open();
    std::vector<std::string> lines = FilterLines(0);
    ASSERT_EQ(lines.size(), 7u);
    const std::vector<std::string> fixed(lines.begin(), lines.begin() + 5);
    EXPECT_EQ(fixed,
              (std::vector<std::string>{"(unassigned)", "(create new filter)", "Filter 1:  Week of Jan. 1",
                                        "Filter 2:  July", "Filter 3:  (no description provided)"}));
    // The folder search's order is the folder's own, its names DOS names.
    std::vector<std::string> files(lines.begin() + 5, lines.end());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"BAD.FLT (BAD.FLT)", "July at hours (JULY.FLT)"}));
    EXPECT_EQ(FilterText(0), "Filter 2:  July");
    EXPECT_EQ(FilterText(1), "Filter 1:  Week of Jan. 1");
    EXPECT_EQ(FilterText(2), "") << "a row without a file";
    EXPECT_TRUE(program.MessageBoxesShown().empty()) << "listing reports nothing";
}

// "(create new filter)" takes the lowest index no other series names,
// raises the count and opens the dialog on a default filter; Cancel keeps
// that filter, assigned. Editing series 1 asks nothing.
TEST_F(FilterColumn, ANewFilterTakesAFreeIndexAndCancelKeepsTheDefaultAssigned)
{
    for (const char* name : {"a.lin", "b.lin", "c.lin", "d.lin"})
        OpenFile(name, hourlux::KindHourly);
    Assign({0, 1, 0, -1});
    AddFilter("first");
    AddFilter("second");
    std::string opened;
    program.WhenWindowAppears("Hourly Results Filtering", [&](HWND dialog) {
        char text[60] = "";
        ::GetWindowText(::GetDlgItem(dialog, IDC_FILTER_DESCRIPTION), text, sizeof text);
        opened = text;
        ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    Open();
    ChooseFilter(3, 1);
    EXPECT_EQ(opened, "Hourly data for the week of Jan. 1 (default)");
    DataRequest& request = Request();
    EXPECT_EQ(request.series[3].filterIndex, 2);
    EXPECT_EQ(request.hourlyFiltersInUse, 3);
    HourlyFilter defaults;
    SetDefaultFilter(defaults);
    EXPECT_TRUE(CompareFilters(request.filters[2], defaults));
    EXPECT_EQ(FilterText(3), "Filter 3:  Hourly data for the week of Jan. 1 (default)");
    EXPECT_EQ(document->m_nDataMissing, 1);

    // Series 1's filter edited and saved by OK: no question.
    program.WhenWindowAppears("Hourly Results Filtering", [&](HWND dialog) {
        ::SetWindowText(::GetDlgItem(dialog, IDC_FILTER_DESCRIPTION), "second, edited");
        ::PostMessage(dialog, WM_COMMAND, IDOK, 0);
    });
    EditViewFilter(1);
    EXPECT_STREQ(request.filters[1].description, "second, edited");
    EXPECT_EQ(FilterText(1), "Filter 2:  second, edited");
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

// Editing series 0's filter asks whether every series takes it; Yes gives
// it to every other series with an hourly or weather file. Cancel puts
// back what Default wrote.
TEST_F(FilterColumn, EditingTheFirstSeriesFilterOffersItToAllAndCancelUndoesDefault)
{
    OpenFile("a.lin", hourlux::KindHourly);
    OpenFile("a.bin", hourlux::KindWeather);
    OpenFile("a.lrp", hourlux::KindNonHourly);
    Assign({0, 1, -1});
    AddFilter("zero", hourlux::PeriodDay);
    AddFilter("one");
    Open();
    program.WhenWindowAppears("Hourly Results Filtering", [&](HWND dialog) {
        ::PostMessage(dialog, WM_COMMAND, IDC_DEFAULT_FILTER, 0);
        ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EditViewFilter(0);
    DataRequest& request = Request();
    EXPECT_STREQ(request.filters[0].description, "zero");
    EXPECT_EQ(request.filters[0].displayPeriod, hourlux::PeriodDay);

    program.AnswerMessageBox("Set all filters to this one?", IDYES);
    program.WhenWindowAppears("Hourly Results Filtering",
                              [&](HWND dialog) { ::PostMessage(dialog, WM_COMMAND, IDOK, 0); });
    EditViewFilter(0);
    ASSERT_EQ(program.MessageBoxesShown().size(), 1u);
    EXPECT_EQ(program.MessageBoxesShown()[0].caption, "Set Filters");
    EXPECT_EQ(program.MessageBoxesShown()[0].type & MB_ICONMASK, UINT(MB_ICONQUESTION));
    EXPECT_EQ(request.series[1].filterIndex, 0);
    EXPECT_EQ(request.series[2].filterIndex, -1) << "a non-hourly series has no filter";
    EXPECT_EQ(request.series[3].filterIndex, -1) << "a series without a file";
}

// A filter file chosen while every listed filter is taken goes into a new
// index without the dialog; every row then lists it.
TEST_F(FilterColumn, AFilterFileLoadsIntoAFreeIndexWithoutTheDialog)
{
    OpenFile("a.lin", hourlux::KindHourly);
    OpenFile("b.lin", hourlux::KindHourly);
    Assign({0, 0});
    AddFilter("taken");
    WriteFilterFile("july", "July at hours", 6);
    Open();
    ASSERT_EQ(FilterLines(1).back(), "July at hours (JULY.FLT)");
    ChooseFilter(1, 3);
    DataRequest& request = Request();
    EXPECT_EQ(request.series[1].filterIndex, 1);
    EXPECT_EQ(request.hourlyFiltersInUse, 2);
    EXPECT_EQ(request.filters[1].month, 6);
    EXPECT_STREQ(request.filters[1].description, "July at hours");
    EXPECT_EQ(FilterText(1), "Filter 2:  July at hours");
    EXPECT_EQ(FilterLines(0)[3], "Filter 2:  July at hours");
    EXPECT_EQ(document->m_nDataMissing, 1);
    EXPECT_TRUE(program.MessageBoxesShown().empty());
}

// A damaged filter file chosen: one box, the series keeps its filter, the
// count stays, the other rows fill as before.
TEST_F(FilterColumn, ADamagedFilterFileReportsOnceAndTheSeriesKeepsItsFilter)
{
    OpenFile("a.lin", hourlux::KindHourly);
    OpenFile("b.lin", hourlux::KindHourly);
    Assign({0, 0});
    AddFilter("kept");
    scratch.Write("bad.flt", "not a filter\r\n");
    Open();
    ASSERT_EQ(FilterLines(1).back(), "BAD.FLT (BAD.FLT)");
    program.AnswerMessageBox("Unexpected file format.", IDOK);
    ChooseFilter(1, 3);
    EXPECT_EQ(program.MessageBoxesShown().size(), 1u);
    DataRequest& request = Request();
    EXPECT_EQ(request.series[1].filterIndex, 0);
    EXPECT_EQ(request.hourlyFiltersInUse, 1);
    EXPECT_EQ(FilterText(1), "Filter 1:  kept");
    EXPECT_EQ(FilterText(0), "Filter 1:  kept");
}

// A row of any non-hourly file shows "(unassigned)" after a choice and
// keeps its filter index; a row without a file shows "(unassigned)".
TEST_F(FilterColumn, NonHourlyRowsOfEveryKindStayUnassigned)
{
    OpenFile("a.lrp", hourlux::KindNonHourly);
    OpenFile("a.srp", hourlux::KindNonHourly);
    OpenFile("a.erp", hourlux::KindNonHourly);
    Assign({-1, -1, -1});
    AddFilter("hourly only");
    Open();
    for (int16_t series = 0; series < 4; ++series) {
        SCOPED_TRACE(series);
        ChooseFilter(series, 2);
        EXPECT_EQ(FilterText(series), "(unassigned)");
        EXPECT_EQ(Request().series[series].filterIndex, -1);
    }
    EXPECT_EQ(document->m_nDataMissing, 0);
}

// Edit/View Filter needs an hourly or weather row with a filter.
TEST_F(FilterColumn, EditViewFilterNeedsAnHourlyRowWithAFilter)
{
    OpenFile("a.lin", hourlux::KindHourly);
    OpenFile("a.lrp", hourlux::KindNonHourly);
    Assign({-1, -1});
    Open();
    const char* const noFilter =
        "You must first select an hourly filter for the highlighted hourly data series.";
    const char* const noRow =
        "You must first highlight a spreadsheet row with a valid hourly data series and filter assignment.";
    for (auto [series, message] : {std::pair{int16_t(0), noFilter}, std::pair{int16_t(1), noRow},
                                   std::pair{int16_t(5), noRow}, std::pair{int16_t(-1), noRow}}) {
        program.AnswerMessageBox(message, IDOK);
        EditViewFilter(series);
        ASSERT_FALSE(program.MessageBoxesShown().empty());
        EXPECT_EQ(program.MessageBoxesShown().back().text, message) << series;
    }
    EXPECT_EQ(program.MessageBoxesShown().size(), 4u);
}

// The X-axis labels of a graph follow the first series' filter once it is
// chosen: month names, day numbers of a month, weekdays from the week's
// first day, hours, else point numbers.
TEST_F(FilterColumn, TheFirstSeriesFilterSetsTheXAxisLabels)
{
    using namespace hourlux;
    const struct {
        int16_t period, step, weekStart;
        int16_t style, count;
        const char* firstLabel; // null: numbers along X
    } cases[] = {
        {PeriodYear, StepMonthly, 0, 4, 12, "January"}, {PeriodYear, StepDaily, 0, 4, 12, "January"},
        {PeriodMonth, StepHourly, 0, 3, 31, nullptr},   {PeriodWeek, StepDaily, 1, 4, 7, "Monday"},
        {PeriodWeek, StepHourly, 3, 4, 7, "Wednesday"}, {PeriodDay, StepHourly, 0, 4, 25, " "},
        {PeriodMonth, StepDaily, 0, 3, 744, nullptr},
    };
    OpenFile("a.lin", hourlux::KindHourly);
    Assign({-1});
    Request().pointsPerSeries = 744;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.period) + "/" + std::to_string(c.step));
        Request().hourlyFiltersInUse = 0;
        AddFilter("f", c.period, c.step);
        Request().filters[0].weekStartDay = c.weekStart;
        InitLabelSet(Graph().m_xLabels);
        Open();
        Request().pointsPerSeries = 744;
        ChooseFilter(0, 2);
        const LabelSet& x = Graph().m_xLabels;
        EXPECT_EQ(x.style, c.style);
        if (c.firstLabel) {
            ASSERT_FALSE(x.labels.empty());
            EXPECT_EQ(std::string(x.labels.front()), c.firstLabel);
            EXPECT_EQ(x.GetLabelCount(), c.count);
        } else {
            EXPECT_EQ(x.count, c.count);
            EXPECT_EQ(x.firstValue, 1.0);
            EXPECT_EQ(x.step, 1.0);
        }
        sheet->DestroyWindow();
        sheet.reset();
    }
}

} // namespace
