// The report header as a report file holds it, the packed file time shown,
// and the tables of results-file extensions and paper sizes.
#include "files/docheader.h"

#include "hourlux/hourlux.h"

#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <string>

// Three files under two sources: source 1 holds extensions 0 and 2, source 2 holds extension 5,
// and each source's file count follows its label. The file opened with 0 is the one written and
// the one opened with 1 is read back, both through SerializeText with 11.
TEST(DocHeader, TheHeaderIsWrittenBySourceAndReadBackWhole)
{
    harness::TemporaryDirectory scratch;
    std::string path = scratch.File("HEADER.RPT");
    CLumiraDocHeader header;
    header.Name = "Monthly";
    header.Description[0] = "A";
    header.NumSources = 2;
    header.SourceLabels.Add(ProjectSourceLabel);
    header.SourceLabels.Add(WeatherSourceLabel);
    const struct {
        int16_t source, extension;
    } files[] = {{1, 0}, {1, 2}, {2, 5}};
    for (const auto& file : files) {
        header.FileSource.Add(file.source);
        header.FileExtension.Add(file.extension);
        header.FileLabel.Add(ResultsFileLabel(file.extension));
    }
    header.NumFiles = 3;
    header.WeatherYear = 1996;
    {
        lumira::CTextRecordFile file(path.c_str(), 0);
        header.SerializeText(file, 11);
        file.Close();
    }
    // Each quoted text is padded so that a short one ends its field at eleven characters: "A"
    // takes eight blanks, "Monthly" two, "Project / Run:" only one. Numbers fill eight columns
    // right-aligned, as in "    1996". The four descriptions follow the name, empty ones as "",
    // and each file is written as its extension index and label.
    EXPECT_EQ(harness::ReadHostFile(path),
              "\"Monthly\"  ,       2,\r\n\"A\"        ,\r\n\"\"         ,\r\n\"\"         ,\r\n\"\"         "
              ",\r\n\"Project / Run:\" ,       2,\r\n       0,\"Hourly Loads:\" ,\r\n       2,\"Non-Hrly "
              "Loads:\" ,\r\n\"Weather File:\" ,       1,\r\n       5,\"Weather:\" ,\r\n\r\n    1996,\r\n");

    // Stale values are set first: FileSource[0] reading back as 1 and not 9 shows that reading
    // replaces what the header held rather than adding to it.
    CLumiraDocHeader back;
    back.Name = "stale";
    back.FileSource.Add(9);
    lumira::CTextRecordFile file(path.c_str(), 1);
    back.SerializeText(file, 11);
    EXPECT_STREQ(back.Name, "Monthly");
    EXPECT_STREQ(back.Description[0], "A");
    EXPECT_STREQ(back.Description[3], "");
    ASSERT_EQ(back.NumSources, 2);
    EXPECT_STREQ(back.SourceLabels[1], WeatherSourceLabel);
    ASSERT_EQ(back.NumFiles, 3);
    for (int16_t k = 0; k < 3; ++k) {
        EXPECT_EQ(back.FileSource[k], files[k].source);
        EXPECT_EQ(back.FileExtension[k], files[k].extension);
        EXPECT_STREQ(back.FileLabel[k], ResultsFileLabel(files[k].extension));
    }
    EXPECT_EQ(back.WeatherYear, 1996);
}

// The date holds years since 1980 from bit 9, the month in bits 5 to 8 and the day in bits 0 to 4.
// The time holds the hour from bit 11 and the minutes in bits 5 to 10. So 45, 3, 14 gives March
// 14, 2025, and an all-zero date gives January 01, 1980. The 29 in the third time's low bits shows
// nowhere, since the format has no seconds.
TEST(DocHeader, ThePackedDateAndTimeAreShownInTheListsFormat)
{
    const struct {
        uint16_t date, time;
        const char* shown;
    } cases[] = {
        {(45 << 9) | (3 << 5) | 14, (13 << 11) | (47 << 5), "Friday, March 14, 2025, 13:47"},
        {(0 << 9) | (1 << 5) | 1, 0, "Tuesday, January 01, 1980, 00:00"},
        {(19 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29, "Friday, December 31, 1999, 23:59"},
    };
    for (const auto& c : cases) {
        CLumiraDocHeader header;
        header.FileDate = c.date;
        header.FileTime = c.time;
        EXPECT_STREQ(header.FormatFileTime("%A, %B %d, %Y, %H:%M"), c.shown);
    }
}

TEST(DocHeader, ExtensionsLabelsAndKindsAgreeWithTheResultsLibrary)
{
    const struct {
        const char* extension;
        const char* label;
        int16_t kind;
    } rows[] = {
        {".lin", "Hourly Loads:", hourlux::KindHourly},
        {".sin", "Hourly HVAC:", hourlux::KindHourly},
        {".lrp", "Non-Hrly Loads:", hourlux::KindNonHourly},
        {".srp", "Non-Hrly HVAC:", hourlux::KindNonHourly},
        {".erp", "Non-Hrly Econ:", hourlux::KindNonHourly},
        {".bin", "Weather:", hourlux::KindWeather},
        {".eei", "EEI Data:", hourlux::KindEei},
        {".*", "File:", hourlux::KindOther},
    };
    // The rows follow index order, with ".*" standing for any other file.
    for (int index = 0; index < ResultsExtensionCount; ++index) {
        EXPECT_STREQ(ResultsFileExtension(index), rows[index].extension);
        EXPECT_STREQ(ResultsFileLabel(index), rows[index].label);
        EXPECT_EQ(ResultsFileKind(index), rows[index].kind) << index;
    }
    // An index past the eight rows listed still gives ".*", and a negative index gives the Other
    // kind.
    EXPECT_STREQ(ResultsFileExtension(8), ".*");
    EXPECT_EQ(ResultsFileKind(-1), hourlux::KindOther);
}

TEST(DocHeader, PaperSizesByCodeAndByName)
{
    const struct {
        int code;
        const char* name;
    } rows[] = {{1, "Letter"},
                {9, "A4"},
                {16, "10 x 14 in."},
                {20, "Envelope #10"},
                {36, "Envelope, 110 x 230 mm"},
                {38, "Envelope"},
                {41, "German Legal Fanfold"}};
    for (const auto& row : rows) {
        EXPECT_STREQ(PaperSizeName(row.code), row.name);
        EXPECT_EQ(PaperSizeId(row.name), row.code) << row.name;
    }
    // Codes without a name, such as 0 and 42, fall back to Letter, and a name that is not found
    // gives code 1. The lookup matches case, so "a4" gives 1, and "Envelope C" does not take the
    // code of "Envelope".
    EXPECT_STREQ(PaperSizeName(0), "Letter");
    EXPECT_STREQ(PaperSizeName(42), "Letter");
    EXPECT_EQ(PaperSizeId("a4"), 1) << "names compare with case";
    EXPECT_EQ(PaperSizeId("Envelope C"), 1);
}
