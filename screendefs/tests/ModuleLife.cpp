// PANORIX.DLL as a loaded module: it starts with the other libraries,
// offers its calls by name and ends cleanly.
#include "classlib.h"
#include "panorix/panorix.h"

#include "win/modules.h"

#include <gtest/gtest.h>

TEST(PanorixModule, StartsOffersItsCallsAndStops)
{
    ASSERT_TRUE(AfxStartModules());
    HINSTANCE panorix = GetModuleHandle("PANORIX.DLL");
    ASSERT_TRUE(panorix != 0);
    char path[260] = {};
    GetModuleFileName(panorix, path, sizeof path);
    EXPECT_STREQ(path, "C:\\VELORA\\PANORIX.DLL");
    for (const char* name :
         {"PXGETUNITSSTRING", "PXREADUNITSDATA", "PXREADSTRINGDATAARRAY", "PXGETSTRING",
          "PXREADBITMAPDATAARRAY", "PXGETBITMAP", "PXREADMETAFILEDATAARRAY", "PXGETMETAFILE",
          "PXREADDEFAULTDATAARRAY", "PXGETDEFAULTDATA", "PXWRITEDATAWINIDFILE", "PXWRITECOMKEYLISTING"})
        EXPECT_NE(GetProcAddress(panorix, name), nullptr) << name;
    // No table exists before the screen data are read.
    EXPECT_EQ(PXGETUNITSSTRING(1, 1), nullptr);
    EXPECT_EQ(PXREADUNITSDATA(0), FALSE);
    EXPECT_EQ(PXGETSTRING(101), nullptr);
    EXPECT_EQ(PXGETBITMAP(1), nullptr);
    EXPECT_EQ(PXGETDEFAULTDATA(1), nullptr);
    EXPECT_EQ(PXWRITEDATAWINIDFILE(10, 200), FALSE);
    AfxStopModules();
}
