// The Data Series page (template 115), first page of Format Graphs and
// Format Tables: for the object chosen in the sheet's name combo box it
// binds twelve data series and the key series to results files, to entries
// of those files and to hourly filters, in grid 698. Every choice is written
// straight into the object's data request; new results files go into the
// application's table of open files and into the report header; the graph's
// legend labels follow the series; the document is marked as missing its
// data so that the sheet's OK loads them again.
//
// Columns: 1 Results Files, 2 Data Series, 3 Hourly Data Filter (its code
// is in dataseriesfilter.cpp), 4 Final Data. Grid row r shows series r - 1;
// row 13 ("key") is the key series.
#pragma once

#include "base/spreadctrl.h"
#include "classlib.h"
#include "report/lumiradoc.h"

#include "classlib/propsheet.h"

#include <array>
#include <cstdint>
#include <vector>

struct ResultsFileInfo;

class CDataSeriesPage : public CPropertyPage {
    DECLARE_DYNAMIC(CDataSeriesPage)
public:
    // Grid columns.
    enum : int16_t { FilesColumn = 1, SeriesColumn = 2, FilterColumn = 3, FinalDataColumn = 4 };
    static constexpr int16_t Rows = 13;
    static constexpr int16_t HelpContext = 115;

    CDataSeriesPage(CLumiraDoc* document, int16_t pageIndex);

    void DoDataExchange(CDataExchange* pDX) override;
    // The class library's, then the page shown anew for the selected object.
    BOOL OnSetActive() override;
    // The class library's, then the commit of the object shown.
    BOOL OnKillActive() override;

    // ---- The object shown ----

    // The page refresh: commits the object shown, then shows the object the
    // sheet's name combo box has selected.
    void RefreshPage();
    // The request's points per series and assigned series; a graph whose
    // type changed takes the new type's defaults; a table's label lists grow
    // to the values.
    void CommitObject();
    // The object shown (null with none), as a graph or a table when it is one.
    CLumiraObject* Object() const;
    CLumiraGraph* Graph() const;
    CLumiraTable* Table() const;
    // The object's request; null with no object.
    DataRequest* Request() const;
    // The open results file of a series, or null.
    ResultsFileInfo* SeriesFile(int16_t series) const;

    // ---- Rows ----

    // All four cells of grid row `row` (1 to 13).
    void FillRow(int16_t row);
    // The Results Files list: "(open)", the open files, "(clear)".
    void FillResultsFiles(int16_t series);
    // The Data Series cell by the kind of the series' file.
    void FillDataSeriesCell(int16_t series);
    // The entries of an hourly or weather file with numbers above 0, the
    // series' entry selected; each line's entry is kept in m_entryLines.
    void FillEntryList(int16_t series);
    // "MW" for an EEI file, else empty.
    void FillFinalData(int16_t series);
    // The name of an entry of a file as its list line shows it.
    static CString EntryName(const ResultsFileInfo& file, int16_t entry);

    // ---- Choices ----

    // Results Files column: "(open)", an open file or "(clear)".
    void OnResultsFileChosen(int16_t series);
    // Runs the file-open dialog and puts the chosen file into a slot (an
    // open one of the same path, else the first free one, recorded in the
    // report header); -1 when nothing was chosen or the file was refused.
    int16_t OpenResultsFile(int16_t series);
    // Records the file of a new slot in the report header.
    void RecordResultsFile(int16_t slot);
    // Puts a new slot's file name into the Results Files lists of the other rows.
    void InsertFileIntoLists(int16_t slot, int16_t exceptSeries);
    // "(clear)": resets the series when no later one is assigned.
    void ClearSeries(int16_t series);
    // The series takes the slot; a newly assigned row takes the file's first entry.
    void AssignSlot(int16_t series, int16_t slot);
    // Data Series column of an hourly or weather series.
    void OnSeriesChosen(int16_t series);
    // The button of a non-hourly series: Select Non-Hourly Results.
    void ChooseNonHourly(int16_t series);

    // ---- Names ----

    // The legend label of a series: the entry's name by the file's kind.
    CString SeriesName(int16_t series);
    // For a graph and a data row: the graph's legend (and, for the page's
    // first object, the page's) renewed and label `series` set.
    void UpdateLegends(int16_t series);

    // ---- Hourly Data Filter column (dataseriesfilter.cpp) ----

    // Fills the filter cell of series `series`.
    void FillFilterChoices(int16_t series);
    // The filter lists of all 13 rows.
    void FillAllFilterChoices();
    // The lowest filter index that no other series with a file names; -1
    // when there is none.
    static int16_t FindFreeFilterIndex(const DataRequest& request, int16_t series);
    // The grid's change notification for column 3.
    void OnFilterChosen(int16_t series);
    // Runs the filter dialog on filter `filter` for series `series`.
    void EditFilter(int16_t filter, int16_t series);
    // The X-axis labels of a graph suited to the first series' filter.
    void SetFirstSeriesAxisLabels();

    CSpread m_grid;
    CLumiraDoc* m_pDocument = nullptr;
    int16_t m_nPage = 0;
    CLumiraPage* m_pPage = nullptr;
    int16_t m_nObject = -1;
    int16_t m_nGraphType = -1;

    // Per series: the entry index of each line of its Data Series list.
    std::array<std::vector<int16_t>, Rows> m_entryLines;
    // Per series: the number of filters its filter list was built with, and
    // the filter files it lists in order.
    std::array<int16_t, Rows> m_listedFilters{};
    std::array<std::vector<CString>, Rows> m_listedFilterFiles;

protected:
    // The data are to be loaded again, the report is modified and so is the page.
    void MarkChanged();
    // The series' grid row.
    static CSpread::Cell RowOf(int16_t series) { return series + 1; }
    // The selection of a drop-down cell; -1 with none.
    int16_t ChoiceSelection(int16_t column, int16_t series);
    // Empties a drop-down cell's list and text.
    void EmptyChoices(int16_t column, int16_t series);
    void AddChoice(int16_t column, int16_t series, const char* text);
    // The sheet's name combo box, or null.
    CComboBox* NameBox() const;

    afx_msg void OnObjectChosen();
    afx_msg LRESULT OnGridEditEnded(WPARAM wParam, LPARAM lParam);
    afx_msg void OnGridButton();
    afx_msg void OnEditViewFilter();
    afx_msg void OnTopicHelp();
    DECLARE_MESSAGE_MAP()
};
