// A one-room box as the engine's standard input file gives it, in metric
// units: a 10 x 5 m room 3 m high, its south wall (U 0.5) with a 2 x 1.5 m
// window (U 2.8, shading coefficient 0.8), a roof of one 200 mm insulating
// layer, half its lights, equipment and people on all day, 0.5 air changes,
// held between 20 and 26 C. Tests replace pieces of it where they need to.
#pragma once

#include <string>

namespace boxmodel {

// 40 N, 90 W, in the time zone six hours west of Greenwich.
inline const std::string DefaultSite = "   LATITUDE = 40\r\n   LONGITUDE = 90\r\n   TIME-ZONE = 6\r\n";

inline std::string Text(const std::string& site = DefaultSite,
                        const std::string& window = "   OVERHANG-D = 0\r\n")
{
    return "$ VYN standard input file: the building description with the values in effect\r\n"
           "$ from BOX.INP\r\n"
           "$UNITS METRIC\r\n"
           "COMPONENT SITE-PARAMETERS \"Site\"\r\n" +
           site +
           "   GROUND-T = SIM-DEFAULT\r\n"
           "   GROUND-REFLECT = 0\r\n"
           "   ..\r\n"
           "COMPONENT BUILD-PARAMETERS \"Building\"\r\n"
           "   AZIMUTH = 0\r\n"
           "   HOLIDAYS = NO-DEFAULT\r\n"
           "   ..\r\n"
           "COMPONENT RUN-PERIOD \"Year\"\r\n"
           "   BEGIN-MONTH = 1\r\n   BEGIN-DAY = 1\r\n   BEGIN-YEAR = 2026\r\n"
           "   END-MONTH = 12\r\n   END-DAY = 31\r\n   END-YEAR = 2026\r\n"
           "   ..\r\n"
           "COMPONENT SCHEDULE \"Half\"\r\n"
           "   TYPE = FRACTION\r\n"
           "   WEEK-SCHEDULES = ( \"Half week\" )\r\n"
           "   MONTH = ( 12 )\r\n"
           "   DAY = ( 31 )\r\n"
           "   ..\r\n"
           "COMPONENT SPACE \"Room\"\r\n"
           "   ZONE-TYPE = CONDITIONED\r\n"
           "   LOCATION = FLOOR-ORIGIN\r\n"
           "   POLYGON = NO-DEFAULT\r\n"
           "   AZIMUTH = 0\r\n"
           "   WIDTH = 10\r\n   DEPTH = 5\r\n   HEIGHT = 3\r\n"
           "   AREA = SIM-DEFAULT\r\n   VOLUME = SIM-DEFAULT\r\n   MULTIPLIER = 1\r\n"
           "   AREA/PERSON = 10\r\n   PEOPLE-HG-SENS = 70\r\n   PEOPLE-SCHEDULE = \"Half\"\r\n"
           "   LIGHTING-W/AREA = 10\r\n   LIGHT-SCHEDULE = \"Half\"\r\n"
           "   EQUIPMENT-W/AREA = 5\r\n   EQUIP-SCHEDULE = \"Half\"\r\n"
           "   LIGHTING-SYSTEM = NO-DEFAULT\r\n"
           "   INF-AIR-CHANGES = 0.5\r\n"
           "   ..\r\n"
           "COMPONENT EXTERIOR-WALL \"South wall\"\r\n"
           "   PARENT = \"Room\"\r\n"
           "   LOCATION = FRONT\r\n   POLYGON = NO-DEFAULT\r\n   CONSTRUCTION = \"Wall U\"\r\n"
           "   TILT = 90\r\n   WIDTH = SIM-DEFAULT\r\n   HEIGHT = SIM-DEFAULT\r\n   MULTIPLIER = 1\r\n"
           "   ..\r\n"
           "COMPONENT EXTERIOR-WALL \"Roof\"\r\n"
           "   PARENT = \"Room\"\r\n"
           "   LOCATION = TOP\r\n   CONSTRUCTION = \"Roof layers\"\r\n   TILT = 0\r\n   MULTIPLIER = 1\r\n"
           "   ..\r\n"
           "COMPONENT POLYGON \"Unused\"\r\n"
           "   V1 = ( NO-DEFAULT, NO-DEFAULT )\r\n"
           "   ..\r\n"
           "COMPONENT WINDOW \"Window\"\r\n"
           "   PARENT = \"South wall\"\r\n"
           "   GLASS-TYPE = \"Clear\"\r\n"
           "   X = 1\r\n   Y = 1\r\n   HEIGHT = 1.5\r\n   WIDTH = 2\r\n   MULTIPLIER = 1\r\n" +
           window +
           "   SHADING-DEVICE = NO-SHADE\r\n"
           "   ..\r\n"
           "COMPONENT WEEK-SCHEDULE \"Half week\"\r\n"
           "   TYPE = FRACTION\r\n"
           "   DAY-SCHEDULES = ( \"Half day\", \"Half day\", \"Half day\", \"Half day\", \"Half day\", "
           "\"Half day\", "
           "\"Half day\", \"Half day\", \"Half day\", \"Half day\" )\r\n"
           "   ..\r\n"
           "COMPONENT DAY-SCHEDULE \"Half day\"\r\n"
           "   TYPE = FRACTION\r\n"
           "   VALUES = ( 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, "
           "0.5, 0.5, "
           "0.5, 0.5, 0.5, 0.5, 0.5, 0.5 )\r\n"
           "   SCALE = 1\r\n   BIAS = 0\r\n"
           "   ..\r\n"
           "COMPONENT CONSTRUCTION \"Wall U\"\r\n"
           "   TYPE = U-VALUE\r\n   LAYERS = NO-DEFAULT\r\n   U-VALUE = 0.5\r\n   ABSORPTANCE = 0.6\r\n"
           "   ..\r\n"
           "COMPONENT CONSTRUCTION \"Roof layers\"\r\n"
           "   TYPE = LAYERS-INPUT\r\n   LAYERS = \"Roof stack\"\r\n   U-VALUE = NO-DEFAULT\r\n   "
           "ABSORPTANCE = 0.8\r\n"
           "   ..\r\n"
           "COMPONENT LAYERS \"Roof stack\"\r\n"
           "   MATERIAL = ( \"Board\" )\r\n   THICKNESS = SIM-DEFAULT\r\n   INSIDE-FILM-RES = SIM-DEFAULT\r\n"
           "   ..\r\n"
           "COMPONENT MATERIAL \"Board\"\r\n"
           "   TYPE = PROPERTIES\r\n   THICKNESS = 200\r\n   CONDUCTIVITY = 0.04\r\n   DENSITY = 30\r\n"
           "   SPECIFIC-HEAT = 1\r\n   RESISTANCE = NO-DEFAULT\r\n"
           "   ..\r\n"
           "COMPONENT GLASS-TYPE \"Clear\"\r\n"
           "   TYPE = SHADING-COEF\r\n   SHADING-COEF = 0.8\r\n   GLASS-CONDUCT = 2.8\r\n"
           "   ..\r\n"
           "COMPONENT ZONE \"Room zone\"\r\n"
           "   TYPE = CONDITIONED\r\n   SPACE = \"Room\"\r\n   DESIGN-HEAT-T = 20\r\n   DESIGN-COOL-T = "
           "26\r\n"
           "   HEAT-SCHEDULE = NO-DEFAULT\r\n   COOL-SCHEDULE = NO-DEFAULT\r\n"
           "   ..\r\n"
           "END\r\n";
}

// The box served by an electric air system "Air" whose fans run whenever
// the "Half" schedule is above 0 (all day), bringing in 10 L/s of outside
// air per occupant; `system` adds keywords to the SYSTEM.
inline std::string WithSystem(std::string text, const std::string& system = "")
{
    const std::string air = "COMPONENT SYSTEM \"Air\"\r\n"
                            "   TYPE = PSZ\r\n   HEAT-SOURCE = ELECTRIC\r\n   COOL-SOURCE = DX-COOL\r\n"
                            "   FAN-SCHEDULE = \"Half\"\r\n   MIN-OUTSIDE-AIR = SIM-DEFAULT\r\n" +
                            system + "   ..\r\n";
    text.insert(text.find("COMPONENT ZONE \"Room zone\""), air);
    const std::string zone = "   SPACE = \"Room\"\r\n";
    text.insert(text.find(zone) + zone.size(), "   OA-FLOW/PER = 10\r\n");
    const std::string head = "COMPONENT ZONE \"Room zone\"\r\n";
    text.insert(text.find(head) + head.size(), "   PARENT = \"Air\"\r\n");
    return text;
}

// The text with its first `from` replaced by `to`.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    std::size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace boxmodel
