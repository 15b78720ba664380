#include "idranges.h"

#include <cstdlib>
#include <cstring>

namespace panorix {

const std::array<IdRange, 12> ListedIdRanges = {{
    {2000, 2499, "Window ID Ranges:"},
    {2500, 2999, "Dialog ID Ranges:"},
    {3000, 3999, "Tab Dialog ID Ranges:"},
    {10000, 10199, "Menu Button ID Ranges:"},
    {10200, 10999, "Button ID Ranges:"},
    {11000, 11499, "Database Navigation ID Ranges:"},
    {11500, 11999, "Spreadsheet ID Ranges:"},
    {12000, 18999, "VYN ID Ranges:"},
    {19000, 25999, "VYN Draw ID Ranges:"},
    {26000, 28999, "Velora Draw ID Ranges:"},
    {29000, 30999, "Velora ID Ranges:"},
    {50000, 50999, "Menu ID Ranges:"},
}};

namespace {

constexpr const char* ModuleStateNames[ModuleStateCount] = {
    "MAIN",         "LOCATE",          "BUILDING",        "BLDG_SPR",      "BLDG_3D",      "BLDG_FLR_SPC",
    "BLDG_FLR",     "BLDG_FLR_XW",     "BLDG_FLR_XW_W",   "BLDG_FLR_XW_D", "BLDG_FLR_IW",  "BLDG_FLR_IW_W",
    "BLDG_FLR_UW",  "BLDG_ZON",        "BLDG_EDF_FLR",    "BLDG_EDF_SPC",  "BLDG_EDF_PLN", "BLDG_LOP",
    "BLDG_LOP_LPR", "BLDG_LOP_SCL",    "BLDG_LOP_ZCL",    "BLDG_LOP_CHL",  "BLDG_LOP_BOI", "BLDG_LOP_DWH",
    "BLDG_LOP_HTR", "BLDG_LOP_TFC",    "BLDG_LOP_ELG",    "BLDG_LOP_PMP",  "BLDG_LOP_STO", "BLDG_LOP_HTX",
    "BLDG_LOP_GLP", "BLDG_LOP_STMMTR", "BLDG_LOP_CHWMTR", "BLDG_SEQ",      "BLDG_SEQ_ZEQ", "BLDG_SRV",
    "CALCULATE",    "REVIEW",
};

} // namespace

int16_t ModuleStateFromText(const CString& token)
{
    const char* text = token;
    if ((text[0] >= '0' && text[0] <= '9') || text[0] == '-')
        return static_cast<int16_t>(std::atoi(text));
    for (int state = 0; state < ModuleStateCount; ++state) {
        if (std::strcmp(ModuleStateNames[state], text) == 0)
            return static_cast<int16_t>(state);
    }
    return -1;
}

} // namespace panorix
