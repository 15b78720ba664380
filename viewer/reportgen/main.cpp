// Writes the shipped reports into a folder (the repository's data/REPORTS):
//     lumira_reportgen <host folder>
#include "shippedreports.h"

#include "classlib.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumira_reportgen <folder>\n");
        return 2;
    }
    if (!AfxStartModules())
        return 1;
    int failed = 0;
    for (ShippedReport& report : MakeShippedReports()) {
        // The host folder through the drive that reaches the whole host.
        const std::string path = std::string("Z:") + argv[1] + "/" + report.fileName;
        if (!report.document->OnSaveDocument(path.c_str())) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            failed = 1;
        }
    }
    AfxStopModules();
    return failed;
}
