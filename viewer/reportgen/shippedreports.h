// The reports the installation ships in its report folder, built as
// documents over the results of the sample project's run (the loads report
// and hourly loads LOADRIX writes beside the project) and the installed
// weather files.
#pragma once

#include "report/lumiradoc.h"

#include <memory>
#include <string>
#include <vector>

struct ShippedReport {
    std::string fileName; // in the report folder
    std::unique_ptr<CLumiraDoc> document;
};

std::vector<ShippedReport> MakeShippedReports();
