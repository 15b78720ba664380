// The report document: the pages of graphs and tables a report holds, its
// printer paper and orientation, the black-and-white print flag and the
// header that names the report and lists the results files it draws on. It
// is read and written as a report file *.rpt. Until a report is opened the
// document is empty.
#pragma once

#include "classlib.h"
#include "files/docheader.h"
#include "report/reportpage.h"

#include <cstdint>
#include <vector>

class CKeyObject;

class CLumiraDoc : public CDocument {
    DECLARE_DYNCREATE(CLumiraDoc)
public:
    static constexpr int16_t CurrentVersion = 11;

    CLumiraDoc();
    ~CLumiraDoc() override;

    void DeleteContents() override;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;
    BOOL SaveModified() override;
    // Reports are read and written only as text.
    void Serialize(CArchive&) override {}

    void SerializeText(CReportFile& file);
    // Closes the results files no series uses, drops the sources no file
    // uses and orders the files by their project, each series keeping its
    // file.
    void PackResultsFiles();
    // The weather year: the report's, else the first results file's that
    // has one; weather files without a year of their own are given it.
    // TRUE when a weather file needs a year that neither the report nor a
    // results file gives: the view asks the user for one (SetWeatherYear)
    // before it loads; without an answer those files keep their invalid
    // years.
    BOOL SettleWeatherYear();
    // The year the user gave: the report's, and every weather file's that
    // has none of its own.
    void SetWeatherYear(int16_t year);
    // Fetches the values of every graph and table through the results
    // library, after settling the weather year as far as the report and its
    // results files know it (the view asked the user, when they do not, before
    // the load: AskWeatherYear). `page` is the page that changed,
    // -1 for the whole report as it is opened. TRUE when the values were
    // loaded or none were needed; FALSE sets the data-missing flag. Nothing
    // it meets is thrown on.
    BOOL LoadData(int16_t page);
    // Repeats a page with duplication on once per component of its key
    // object in the key file of the first non-hourly results file (page -1:
    // every such page). FALSE when a key file cannot be read, said in one
    // message naming it.
    BOOL BuildDuplicatePages(int16_t page);
    // Deletes the duplicates directly after the page (page -1: every
    // duplicate of the report).
    void RemoveDuplicatePages(int16_t page);
    // Repeats the page once per non-empty name of the key object: the page
    // itself takes the first, copies inserted after it the others, each with
    // the name in its titles and in the series the key object's number
    // chooses. The index of the last page of the run.
    int DuplicatePage(const CKeyObject& keyObject, int page);
    // [SelectedReport] and the selected lists of Lumira.INI after a save.
    static void UpdateSelectedFiles(CLumiraDoc* document);

    // Calls `visit` with every object of every page.
    template <class F> void ForEachObject(F visit)
    {
        for (int p = 0; p < m_pages.GetSize(); ++p)
            if (CLumiraPage* page = m_pages[p])
                for (int o = 0; o < page->m_objects.GetSize(); ++o)
                    if (CLumiraObject* object = page->m_objects[o])
                        visit(*object);
    }

    int16_t m_nPageWidth = 0;
    int16_t m_nPageHeight = 0;
    int16_t m_nPaperSize = 1;
    int16_t m_nOrientation = 2;
    int16_t m_nPrintInBW = 1;
    CLumiraDocHeader m_header;
    CLumiraPageArray m_pages;
    int16_t m_nDataMissing = 0;

protected:
    // Reads or writes the report through the open file under the wait
    // cursor; any exception aborts the file (a load then empties the
    // document) and is reported with `failure`, a field a report read
    // refuses with the reader's message after it, which names the file and
    // the field's text.
    BOOL TransferText(lumira::CTextRecordFile& file, LPCSTR path, UINT failure);
    // Reads the paper, orientation and page size from the printer set-up.
    void ReadPrinterPage();

    afx_msg void OnPrintInBW();
    afx_msg void OnUpdatePrintInBW(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};
