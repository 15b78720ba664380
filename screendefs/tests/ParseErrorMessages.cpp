#include "harness/messageboxes.h"
#include "platformservices.h"
#include "pxexception.h"

#include "win/messagebox.h"

#include <gtest/gtest.h>

using namespace panorix;

TEST(ParseErrorMessages, EachCodeShowsItsTextWithFileAndInsert)
{
    struct Case {
        int16_t code;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {0, "FOO", "C:\\VELORA\\SCREENS.TXT \nInvalid Control Heading: 'FOO'"},
        {2, "2501", "C:\\VELORA\\SCREENS.TXT \nWindow Height must be <= 480. Control ID: '2501'"},
        {6, "3001", "C:\\VELORA\\SCREENS.TXT \nWindow Height must be <= 370. Control ID: '3001'"},
        {7, "3001", "C:\\VELORA\\SCREENS.TXT \nWindow Width must be <= 610. Control ID: '3001'"},
        {11, "abc", "C:\\VELORA\\SCREENS.TXT \nInvalid Parameter: 'abc' Missing ending quote."},
        {24, "ignored", "C:\\VELORA\\SCREENS.TXT \nENDCASE Must Have A Corresponding CASE"},
        {27, "WALL", "C:\\VELORA\\SCREENS.TXT \nInvalid Command Name: WALL"},
        {31, "ignored", "Error loading library file: C:\\VELORA\\SCREENS.TXT.  Unable to create category."},
        {32, "12", "Invalid library entry in file: C:\\VELORA\\SCREENS.TXT. Line: 12"},
        {36, "ignored",
         "C:\\VELORA\\SCREENS.TXT \nLibrary Units indication not found.  Using default English units."},
        {40, "maybe", "C:\\VELORA\\SCREENS.TXT \nInvalid condition type: maybe"},
    };
    for (const Case& c : cases) {
        CPXException e(c.code, "C:\\VELORA\\SCREENS.TXT", c.text);
        EXPECT_EQ(std::string(FormatPXMessage(e)), c.expected) << "code " << c.code;
    }
}

TEST(ParseErrorMessages, ThrownByIdCarriesTheNumberAndReportsInItsOwnBox)
{
    harness::MessageBoxRecorder boxes;
    try {
        ThrowPXExceptionId(2, "T:\\SCREENS.TXT", 2501);
    } catch (CPXException* e) {
        classlib::ExceptionOwner owner(e);
        EXPECT_EQ(e->GetErrorCode(), 2);
        EXPECT_STREQ(e->GetText(), "2501");
        ReportPXException(*e);
    }
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "T:\\SCREENS.TXT \nWindow Height must be <= 480. Control ID: '2501'");
    EXPECT_EQ(boxes.Shown()[0].caption, "Panorix Exception");
    EXPECT_EQ(boxes.Shown()[0].type, BoxIconStop | BoxOk);
}

TEST(ParseErrorMessages, ReadersReportParseErrorsOnlyWhenAskedAndFileErrorsNever)
{
    struct Case {
        const char* what;
        CException* (*make)();
        BOOL showErrors;
        std::vector<std::string> captions;
    };
    const Case cases[] = {
        {"parse error shown",
         [] { return static_cast<CException*>(new CPXException(12, "F", "x")); },
         TRUE,
         {"Panorix Exception"}},
        {"parse error silent",
         [] { return static_cast<CException*>(new CPXException(12, "F", "x")); },
         FALSE,
         {}},
        {"end of file",
         [] { return static_cast<CException*>(new CFileException(CFileException::endOfFile)); },
         TRUE,
         {}},
        {"user exception", [] { return static_cast<CException*>(new CUserException); }, TRUE, {}},
        {"other exception, always shown",
         [] { return static_cast<CException*>(new CArchiveException(CArchiveException::generic)); },
         FALSE,
         {"panorix.dll"}},
    };
    for (const Case& c : cases) {
        harness::MessageBoxRecorder boxes;
        EXPECT_EQ(HandleReaderException(c.make(), c.showErrors, "Unexpected error Reading Screen Data"),
                  FALSE);
        std::vector<std::string> captions;
        for (const auto& box : boxes.Shown())
            captions.push_back(box.caption);
        EXPECT_EQ(captions, c.captions) << c.what;
        if (!boxes.Shown().empty() && boxes.Shown()[0].caption == "panorix.dll") {
            EXPECT_EQ(boxes.Shown()[0].text, "Unexpected error Reading Screen Data");
        }
    }
}

TEST(ParseErrorMessages, TheBoxIsTheSystemsOwnWithNoOwnerWindow)
{
    harness::MessageBoxRecorder boxes;
    ReportPXException(CPXException(16, "T:\\CTRL.TXT", "HUGE"));
    const std::vector<messagebox::Request>& shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].owner == 0);
    EXPECT_EQ(shown[0].caption, "Panorix Exception");
    EXPECT_EQ(shown[0].text, "T:\\CTRL.TXT \nInvalid Font Type: 'HUGE'");
    EXPECT_EQ(shown[0].type, MB_ICONSTOP | MB_OK);
}
