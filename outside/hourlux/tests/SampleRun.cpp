// The sample project's run as the viewer opens it: LOADRIX writes the
// results files, HOURLUX indexes each one, VERBIX names every entry, and
// every entry of the non-hourly catalogues finds its values.
#include "CatalogueReader.h"
#include "Fixtures.h"

#include "classlib.h"
#include "harness/messageboxes.h"
#include "harness/treepaths.h"
#include "keyvant/keyvant.h"
#include "loadrix/loadrix.h"
#include "resultsformat/results.h"
#include "tessaro/tessaro.h"
#include "verbix/verbix.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class SampleRun : public ::testing::Test {
protected:
    // One run for the suite: the project's standard input file written by
    // TESSARO and simulated by LOADRIX with an installed weather file.
    static void SetUpTestSuite()
    {
        folder = new fixtures::ResultsFolder;
        ASSERT_TRUE(AfxStartModules());
        const std::string source = VELORA_SOURCE_DIR;
        ASSERT_EQ(LOADVYNKEYFILE((source + "/data/QENZ/VYNKEYS.DEF").c_str(), "VYNKEYS.DEF", nullptr), 1);
        ASSERT_EQ(TESSAROINITIALIZE(), 1);
        folder->Scratch().Write("OFFICE.INP",
                                harness::ReadHostFile(source + "/data/PROJECTS/SAMPLE/SAMPLE.INP"));
        const std::string dir = folder->DosPath("");
        TESSAROINITFILEDIRINFO(dir.c_str(), "C:\\VELORA\\QENZ\\", "OFFICE.INP");
        ASSERT_EQ(READQENVYNINPUTFILE(0, 0, 0, 0), 0);
        ASSERT_EQ(TESSAROEVALALLDEPENDENCIES(0, 0, 0, 0, 0, 0, 0, 0), 0);
        ASSERT_EQ(WRITEVYNSTDFILE(), 0);
        std::string weather = "LOCATION \"SAMPLE SITE\" 52 0 0\n";
        for (int report = 1; report <= 9; ++report)
            weather += "ENTRY " + std::to_string(report) +
                       " 0 - CYCLE 2 2 1 1 1 2 4 6 8 10 12 14 15 16 16 15 13 11 "
                       "9 7 5 4 3 2\n";
        const std::string weatherPath = folder->Describe("SITE.BIN", weather);
        harness::MessageBoxRecorder boxes;
        ASSERT_EQ(
            RUNLOADSSIMULATION(dir.c_str(), "C:\\VELORA\\QENZ\\", "OFFICE", weatherPath.c_str(), nullptr, 1),
            0)
            << boxes.Texts();
    }
    static void TearDownTestSuite()
    {
        delete folder;
        AfxStopModules();
    }
    static std::unique_ptr<ResultsFileInfo> Open(const char* extension, std::int16_t kind)
    {
        auto info = fixtures::FileInfo(folder->DosPath(std::string("OFFICE") + extension), kind);
        EXPECT_EQ(GETREPORTINDICES(info.get()), 1) << extension;
        return info;
    }

    static fixtures::ResultsFolder* folder;
};
fixtures::ResultsFolder* SampleRun::folder = nullptr;

TEST_F(SampleRun, EveryFileIsIndexedAndEveryEntryNamed)
{
    auto lin = Open(".lin", hourlux::KindHourly);
    auto sin = Open(".sin", hourlux::KindHourly);
    auto bin = Open(".bin", hourlux::KindWeather);
    auto lrp = Open(".lrp", hourlux::KindNonHourly);
    auto srp = Open(".srp", hourlux::KindNonHourly);
    EXPECT_EQ(lin->weatherYear, 2026);
    EXPECT_STREQ(lin->componentNames[0], "Open office ground");
    EXPECT_STREQ(sin->componentNames[0], "Office air");
    EXPECT_GT(lrp->entryCount, 0);
    EXPECT_GT(srp->entryCount, 0);

    char name[111];
    for (const ResultsFileInfo* info : {lin.get(), sin.get()}) {
        ASSERT_GT(info->entryCount, 0);
        for (int e = 0; e < info->entryCount; ++e) {
            EXPECT_GT(info->reportNumber[e], 0);
            EXPECT_GT(info->variableNumber[e], 0);
            EXPECT_GT(GETVERBIX(info->reportNumber[e], info->variableNumber[e], name, 110), 0)
                << info->reportNumber[e] << "/" << info->variableNumber[e];
        }
    }
    ASSERT_EQ(bin->entryCount, 9);
    for (int e = 0; e < bin->entryCount; ++e)
        EXPECT_GT(GETREPORTSTRING(bin->reportNumber[e], name, 110), 0) << bin->reportNumber[e];

    // The first entries of each hourly file through the default filter.
    fixtures::Table table;
    table.slots[0] = lin.get();
    table.slots[1] = sin.get();
    table.slots[2] = bin.get();
    fixtures::Request request;
    request.Hourly(0, 0, 0, lin->reportNumber[13], lin->variableNumber[13], lin->componentNames[0]);
    request.Hourly(1, 1, 0, sin->reportNumber[1], sin->variableNumber[1], sin->componentNames[0]);
    request.Hourly(2, 2, 0, bin->reportNumber[0], bin->variableNumber[0]);
    request.Allocate(168);
    DataRequest* list[] = {request.get()};
    EXPECT_EQ(GETFILTEREDDATA(1, table.slots, list), 1);
    EXPECT_EQ(request.Series(2)[96], 2); // the weather's first hour (a Thursday)
}

// The catalogues and the run's reports agree: every record of a report is
// offered by an entry of its catalogue (for the building under an ordinary
// heading, for a component under a keyed one), and every entry reads the
// records it stands for, with as many values as the entry says.
TEST_F(SampleRun, CataloguesOfferEveryRecordOfTheReports)
{
    struct Kind {
        const char* list;
        const char* extension;
    };
    for (Kind kind : {Kind{"LOADS.LST", ".lrp"}, Kind{"SYSTEMS.LST", ".srp"}, Kind{"ECONOMIC.LST", ".erp"}}) {
        SCOPED_TRACE(kind.list);
        auto info = Open(kind.extension, hourlux::KindNonHourly);
        ASSERT_GT(info->entryCount, 0);
        const resultsformat::ResultsFile report =
            resultsformat::ReadResultsFile(folder->Scratch().File(std::string("OFFICE") + kind.extension));
        fixtures::Table table;
        table.slots[0] = info.get();
        const catalogue::Catalogue list =
            catalogue::Reader(harness::ReadHostFile(std::string(VELORA_SOURCE_DIR) + "/data/" + kind.list))
                .Read();
        for (int e = 0; e < info->entryCount; ++e) {
            const bool named = info->nameIndex[e] >= 0;
            const std::string component = named ? info->componentNames[info->nameIndex[e]] : "";
            const auto item =
                std::find_if(list.items.begin(), list.items.end(), [&](const catalogue::Item& i) {
                    return i.integers[0] == info->reportNumber[e] &&
                           i.integers[1] == info->variableNumber[e] && (i.headingKey != 0) == named;
                });
            ASSERT_NE(item, list.items.end())
                << "no entry offers record " << e << " (" << info->reportNumber[e] << ", "
                << info->variableNumber[e] << ", \"" << component << "\")";
            // An entry has as many values as its records; one by design day
            // has room for as many design days as a model may have.
            const std::vector<double>& values = report.records[std::size_t(e)].values;
            const bool byDesignDay = item->name.ends_with("by Design Day");
            EXPECT_TRUE(values.size() == std::size_t(item->integers[5]) ||
                        (byDesignDay && values.size() < std::size_t(item->integers[5])))
                << item->name << ": " << values.size() << " values";
            fixtures::Request request;
            SeriesSpec& s = request.Hourly(0, 0, -1, item->integers[0], item->integers[1], component.c_str());
            s.pointCount = std::int16_t(item->integers[5]);
            request.Allocate(item->integers[5]);
            DataRequest* requests[] = {request.get()};
            EXPECT_EQ(GETFILTEREDDATA(1, table.slots, requests), 1) << item->name;
            std::vector<double> expected = values;
            expected.resize(std::size_t(item->integers[5]), hourlux::MissingValue);
            EXPECT_EQ(request.Series(0), expected) << item->name;
        }
    }
}

} // namespace
