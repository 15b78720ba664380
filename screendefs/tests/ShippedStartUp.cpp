// PANORIX.DLL from the installation image starting as the editor starts it:
// the keyword file, every definition table and the component libraries
// through the shipped PANORIX.INI, first from the text files, then from the
// caches that first start left in the test's own drive C.
#include "classlib.h"
#include "harness/harness.h"
#include "panorix/panorix.h"

#include "win/modules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void Start()
{
    EXPECT_TRUE(PXINITALLDATA(0));
    EXPECT_TRUE(PXINITLIBDATA(0));
}

const char* const Caches[] = {"VYNSCRN.BIN", "VYNUNITS.BIN", "VYNSYMS.BIN",  "VYNSTRS.BIN",
                              "VYNBMPS.BIN", "VYNMETA.BIN",  "VYNDEFLT.BIN", "VYNLIB.BIN"};

std::string CachePath(const char* cache)
{
    return std::string("C:\\VELORA\\PANORIX\\") + cache;
}

} // namespace

TEST(ShippedStartUp, TheEditorsStartLoadsEverythingFromTextThenFromTheCaches)
{
    harness::TestDrives drives;
    ASSERT_TRUE(AfxStartModules());
    CFileStatus status;
    ASSERT_FALSE(CFile::GetStatus("C:\\VELORA\\PANORIX\\VYNSCRN.BIN", status))
        << "no cache before the first start";

    Start();
    for (const char* cache : Caches)
        EXPECT_TRUE(CFile::GetStatus(CachePath(cache).c_str(), status)) << cache;
    // The second start takes every table from its cache.
    Start();

    EXPECT_NE(PXGETMENU(0), nullptr) << "the main screen's menu";
    EXPECT_STREQ(PXGETSTRING(101), "OK");
    ASSERT_NE(PXGETWEATHERARRAY(), nullptr);
    ASSERT_EQ(PXGETNUMBEROFLIBRARIES(), 2);
    EXPECT_STREQ(PXGETLIBRARY(0, 0)->m_strName, "Default Component Library");
    EXPECT_STREQ(PXGETLIBRARY(1, 0)->m_strName, "User Library");
    EXPECT_GT(PXGETLIBRARY(0, 0)->m_entries.GetSize(), 30);
    EXPECT_FALSE(PXGETLIBRARY(0, 0)->m_bEnglish);
    // MATERIAL (20) entries are filed under the symbols of its TYPE.
    EXPECT_GE(PXGETNUMLIBCATEGORIES(20), 3);
    EXPECT_TRUE(PXUNAMEINLIBRARY("Gypsum board 13mm", 20, 0));
    EXPECT_TRUE(PXUNAMEINLIBRARY("Triple low-e", 22, 1));

    for (
        const char* name :
        {"PXINITALLDATA",        "PXINITLIBDATA",          "PXREADSCREENDATA",        "INITLIBRARYDATA",
         "PXSAVETOLIBRARY",      "PXSAVELIBRARYBINFILE",   "PXGETNUMLIBCATEGORIES",   "PXGETLIBCATEGORYARRAY",
         "PXGETLIBRARY",         "PXGETNUMBEROFLIBRARIES", "PXLIBCATEGORYHASENTRIES", "PXUNAMEINLIBRARY",
         "PXGETDATAWINDOW",      "PXGETDIAGWINDOW",        "PXGETDATANAVWINDOW",      "PXGETMENU",
         "PXGETNAVBAR",          "PXGETDLGWINDOW",         "PXGETTABDLGWINDOW",       "PXGETTABDLGPAGE",
         "PXGETTABDLGINDEXPAGE", "PXGETTABDLGPAGEINDEX",   "PXGETWEATHERARRAY",       "PXGETVLEDIT",
         "PXGETVLCOMBO",         "PXGETVLMAPCOMBO",        "PXGETVLSPREAD",           "PXGETVLSPREADCONFIG",
         "PXGETVLSPREADHEADER",  "PXGETTREECTRL",          "PXGETTREECTRLCONFIG",     "PXGETBTNINSTALLINFO",
         "PXGETICONCASE",        "PXGETVYNCOMLIST",        "PXGETVYNPARENTCOMLIST",   "PXISINVYNCOMMANDLIST",
         "PXGETVYNCOMKEYLIST",   "PXISINVYNCOMKEYLIST",    "PXGETVYNKEYINCOMKEYLIST", "PXGETSYMBOL",
         "PXLOADSYMBOLLIST"})
        EXPECT_NE(GetProcAddress(GetModuleHandle("PANORIX.DLL"), name), nullptr) << name;
    AfxStopModules();
}
