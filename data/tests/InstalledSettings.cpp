// PANORIX.DLL, loaded from the installation image, finds the installation's
// tables through the PANORIX.INI beside it: every directory and file name
// the settings file gives leads to a file the installation ships.
#include "classlib.h"
#include "harness/harness.h"
#include "panorix/panorix.h"

#include "keyvant/keyvant.h"
#include "win/modules.h"

#include <gtest/gtest.h>

#include <string>

TEST(InstalledSettings, PanorixReadsTheShippedTablesThroughItsSettingsFile)
{
    // A drive C of the test's own: the caches the reads write stay out of the image.
    harness::TestDrives drives;
    ASSERT_TRUE(AfxStartModules());
    ASSERT_EQ(
        LOADVYNKEYFILE("C:\\VELORA\\QENZ\\VYNKEYS.DEF", "VYNKEYS.DEF", "C:\\VELORA\\PANORIX\\VYNKEYS.BIN"),
        1);

    // Each read takes [paths] panorixPath and its [files] keys; the caches
    // they leave beside the text are the installation's run-time caches.
    EXPECT_TRUE(PXREADSTRINGDATAARRAY(0));
    EXPECT_TRUE(PXREADBITMAPDATAARRAY(0));
    EXPECT_TRUE(PXREADMETAFILEDATAARRAY(0));
    EXPECT_TRUE(PXREADDEFAULTDATAARRAY(0));

    const char* ok = PXGETSTRING(101);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(std::string(ok), "OK");
    const CString* shape = PXGETMETAFILE(128);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(*shape)), "SHPRECT.WMF");
    // Keyword 2, the first a screen may bind, has its default data.
    EXPECT_NE(PXGETDEFAULTDATA(2), nullptr);
    CFileStatus cache;
    EXPECT_TRUE(CFile::GetStatus("C:\\VELORA\\PANORIX\\VYNSTRS.BIN", cache))
        << "a cache in the test's drive C";

    AfxStopModules();
}
