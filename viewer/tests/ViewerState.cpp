// The viewer's state kept in records: one reset puts every room's record
// back to a new process's values, and the names the code uses stay bound to
// the records' members.
#include "base/viewerstate.h"
#include "base/graphkitcalls.h"
#include "base/shared.h"
#include "files/filesstate.h"
#include "report/reportstate.h"
#include "shell/mainview.h"
#include "shell/shellstate.h"

#include "hourlux/hourlux.h"

#include <gtest/gtest.h>

#include <vector>

// The test compares addresses, not values: each global name the viewer's code uses must be the
// very member of its room's record, so anything written through the name is what ResetViewerState
// later clears.
TEST(ViewerState, TheNamesTheCodeUsesAreTheRecordsMembers)
{
    EXPECT_EQ(&ScreenWidth, &TheBaseState.ScreenWidth);
    EXPECT_EQ(&SharedPens, &TheBaseState.SharedPens);
    EXPECT_EQ(&ProjectList, &TheFilesState.ProjectList);
    EXPECT_EQ(&WeatherList, &TheFilesState.WeatherList);
    EXPECT_EQ(&ResultsFiles, &TheReportState.ResultsFiles);
    EXPECT_EQ(&ReportSelectionPending, &TheShellState.ReportSelectionPending);
}

// Every room is dirtied first (base metrics, the kit call log, the files lists, a report slot and
// a shell flag), so the one reset call must reach all of them.
TEST(ViewerState, OneResetPutsEveryRoomsRecordBackToANewProcesssValues)
{
    ScreenWidth = 1024;
    ScreenScaleX = 2.0f;
    SysCharHeight = 20;
    std::vector<KitCall> log;
    GraphKit::SetCallLog(&log);
    ProjectList.m_nSortMode = CProjectList::byFileTime;
    WeatherList.AddTail(new CWeatherListElement("CHICAGO.BIN", "C:\\WEATHER\\CHICAGO.BIN"));
    TheFilesState.LoadsNHLDat.m_categories.Add(new CKeyObjectName);
    ResultsFileInfo info{};
    // The slot points at a stack object; the reset must leave it null rather than keep this
    // address.
    ResultsFiles[0] = &info;
    ReportSelectionPending = 1;

    ResetViewerState();

    EXPECT_EQ(ScreenWidth, 0);
    // The scale goes back to 1.0, not 0, because a new process starts with a scale of one.
    EXPECT_EQ(ScreenScaleX, 1.0f);
    EXPECT_EQ(SysCharHeight, 0);
    EXPECT_EQ(TheBaseState.KitCallLog, nullptr);
    // Compared with a freshly built list, so the check holds whatever default sort mode the
    // constructor picks.
    EXPECT_EQ(ProjectList.m_nSortMode, CProjectList().m_nSortMode);
    EXPECT_TRUE(WeatherList.IsEmpty());
    EXPECT_EQ(TheFilesState.LoadsNHLDat.m_categories.GetSize(), 0);
    EXPECT_EQ(ResultsFiles[0], nullptr);
    EXPECT_EQ(ReportSelectionPending, 0);
}
