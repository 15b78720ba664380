// A program on the class library: it writes what it was started with to the
// file named first on its command line. Linked against TESTFAIL.DLL as
// FAILPROG.EXE (failprog.cpp), it never gets that far.
#include "classlib.h"

#include <cstdio>

class CTestProgApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        CString line(m_lpCmdLine);
        int blank = line.Find(' ');
        CString output = blank < 0 ? line : line.Left(blank);
        char directory[_MAX_PATH] = "";
        _getcwd(directory, sizeof directory);
        CStdioFile file(output, CFile::modeCreate | CFile::modeWrite);
        CString report;
        report.Format("%s|%d|%s\n", m_lpCmdLine, m_nCmdShow, directory);
        file.WriteString(report);
        file.Close();
        return FALSE;
    }
    int ExitInstance() override { return 7; }
};

CTestProgApp theApp;
