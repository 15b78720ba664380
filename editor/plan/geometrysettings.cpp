#include "plan/geometrysettings.h"

namespace {

// Indexed by id - 2011; the int16 settings keep an unused slot here.
float FloatSettings[44] = {
    0,    0,     0,     0,      0, 0, 0, 0, 0, 0, // 2011-2020: the shape's dimensions
    2.0f, -4.0f, -4.0f, 160.0f, 0, 0, 0, 0, 0, 0, // 2021-2030
    0,    0,     0,     0,      0, 0, 0, 0, 0, 0, // 2031-2040
    0,    0,     0,     0,                        // 2041-2044
};
float FloorDiagramSettings[4] = {}; // 2051-2054: grid step, lower left x and y, width
int16_t ShortSettings[4] = {};      // 2025, 2026, 2031, 2041
int16_t FloorEditorSetting = 0;     // 10001

bool IsFloatSettingId(int16_t id)
{
    return (id >= 2011 && id <= 2016) || (id >= 2021 && id <= 2029 && id != 2025 && id != 2026) ||
           (id >= 2032 && id <= 2035) || (id >= 2042 && id <= 2044);
}

} // namespace

float* GeometryFloatSetting(int16_t id)
{
    if (id >= 2051 && id <= 2054)
        return &FloorDiagramSettings[id - 2051];
    return IsFloatSettingId(id) ? &FloatSettings[id - 2011] : nullptr;
}

int16_t* GeometryShortSetting(int16_t id)
{
    switch (id) {
    case 2025:
        return &ShortSettings[0];
    case 2026:
        return &ShortSettings[1];
    case 2031:
        return &ShortSettings[2];
    case 2041:
        return &ShortSettings[3];
    case 10001:
        return &FloorEditorSetting;
    default:
        return nullptr;
    }
}
