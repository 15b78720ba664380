#include "weatherlist.h"
#include "harness/messageboxes.h"
#include "install.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace panorix;
using namespace panorix::testing;

TEST(WeatherList, LocationsUpToTheEndMarker)
{
    const std::string longName(131, 'L');
    struct Case {
        const char* what;
        std::string content;
        BOOL result;
        std::string locations;
        std::string box;
    };
    const Case cases[] = {
        {"only the end marker", "END\n", TRUE, "", ""},
        {"two locations",
         "; file, type, place, number, coordinates, zone\n"
         "CHICAGO.BIN, TMY2, \"Chicago, Illinois\", 94846, 41.78, 87.75, 6\n"
         "4BOSTON.BIN, WYEC2, \"Boston\", 14739, 42.37, 71.03, 5\n"
         "END",
         TRUE,
         "CHICAGO.BIN 6 Chicago, Illinois 29310 41.78 87.75 6|4BOSTON.BIN 8 Boston 14739 42.37 71.03 5|", ""},
        {"a file name beginning with END ends the list",
         "A.BIN, TMY, \"A\", 1, 1, 1, 1\nENDURANCE.BIN, TMY, \"E\", 1, 1, 1, 1\nB.BIN, TMY, \"B\", 1, 1, 1, "
         "1\n",
         TRUE, "A.BIN 1 A 1 1 1 1|", ""},
        {"a file type the list does not know", "A.BIN, EPW, \"A\", 1, 1, 1, 1\nEND\n", FALSE, "",
         "WEATHER.TXT \nInvalid Control Heading: 'EPW'"},
        {"no end marker", "A.BIN, TMY, \"A\", 1, 1, 1, 1\n", FALSE, "A.BIN 1 A 1 1 1 1|", ""},
        {"a description of 131 characters", "A.BIN, TMY, \"" + longName + "\", 1, 1, 1, 1\nEND\n", FALSE, "",
         "WEATHER.TXT \nInvalid Parameter: '" + std::string(130, 'L') + "' Missing ending quote."},
    };
    for (const Case& c : cases) {
        ScratchInstall install;
        install.Write("WEATHER.TXT", c.content);
        harness::MessageBoxRecorder boxes;
        EXPECT_EQ(ReadWeatherList(TRUE), c.result) << c.what;
        std::ostringstream out;
        const CPXWeatherArray& array = Tables().root->m_weather;
        for (int i = 0; i < array.GetSize(); ++i) {
            const CPXWeather* w = array.GetAt(i);
            out << w->m_strFileName << " " << w->m_nFileType << " " << w->m_strLocation << " " << w->m_nNumber
                << " " << w->m_fCoordinate1 << " " << w->m_fCoordinate2 << " " << w->m_nTimeZone << "|";
        }
        EXPECT_EQ(out.str(), c.locations) << c.what;
        std::string expectedBox = c.box.empty() ? "" : install.dir.File("") + c.box;
        EXPECT_EQ(boxes.Shown().empty() ? "" : boxes.Shown()[0].text, expectedBox) << c.what;
    }
}
