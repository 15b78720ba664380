// The class library's own resources, found behind the program's.
#include "classlib.h"
#include "classlib/frameworkids.h"
#include "win/commondialogids.h"

#include <gtest/gtest.h>

namespace {

std::string StringOf(UINT id)
{
    char text[256];
    int length = ::LoadString(AfxGetInstanceHandle(), id, text, sizeof text);
    return std::string(text, static_cast<std::size_t>(length));
}

} // namespace

TEST(FrameworkResources, TheFrameworksStringsAreFoundThroughTheProgram)
{
    struct Case {
        UINT id;
        const char* text;
    };
    const Case cases[] = {
        {61984, "OK\n50"},
        {61985, "Cancel\n50"},
        {61986, "&Apply\n50"},
        {AFX_IDP_ASK_TO_SAVE, "Save Changes to %1?"},
        {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
        {AFX_IDS_HELPMODEMESSAGE, "Select an object on which to get Help"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringOf(c.id), c.text) << c.id;
}

// The program's string wins; the framework's neighbour in the same table
// block is still found.
TEST(FrameworkResources, AProgramsOwnStringOverridesTheFrameworks)
{
    EXPECT_EQ(StringOf(AFX_IDS_IDLEMESSAGE), "Waiting for the model");
    char text[64];
    ::LoadString(::GetModuleHandle("CLASSLIB.DLL"), AFX_IDS_IDLEMESSAGE, text, sizeof text);
    EXPECT_STREQ(text, "Ready");
}

TEST(FrameworkResources, TheFrameworksDialogTemplatesAreTheLibrarys)
{
    for (WORD id : {WORD(AFX_IDD_PREVIEW_TOOLBAR), WORD(AFX_IDD_PRINTDLG), WORD(FILEOPENORD),
                    WORD(PRINTDLGORD), WORD(PRNSETUPDLGORD), WORD(FORMATDLGORD31)}) {
        HRSRC found = ::FindResource(AfxGetInstanceHandle(), MAKEINTRESOURCE(id), RT_DIALOG);
        ASSERT_TRUE(found) << id;
        EXPECT_EQ(resources::ModuleOfResource(found), ::GetModuleHandle("CLASSLIB.DLL"));
    }
}

// A bitmap loads from the resources of the module that asks for it.
TEST(FrameworkResources, ABitmapLoadsFromTheCallingModule)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap("ProgramBitmap"));
    BITMAP description{};
    bitmap.GetObject(sizeof description, &description);
    EXPECT_EQ(description.bmWidth, 2);
    EXPECT_EQ(description.bmHeight, 2);
    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap("NoSuchBitmap"));
}
