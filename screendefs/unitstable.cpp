#include "unitstable.h"

#include "cache.h"
#include "modulename.h"
#include "panorix/panorix.h"
#include "pxexception.h"
#include "tables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace panorix {

namespace {

// A line is read in pieces of at most this many characters.
constexpr int UnitsLineLength = 119;
constexpr int MaxUnitsIndex = 100;

// Columns are counted from 1; a line that ends early leaves the rest blank.
CString Columns(const char* line, int first, int last)
{
    int length = static_cast<int>(std::strlen(line));
    if (length < first)
        return CString();
    int end = length < last ? length : last;
    CString text(line + first - 1, end - first + 1);
    int start = 0;
    while (start < text.GetLength() && text[start] == ' ')
        ++start;
    int stop = text.GetLength();
    while (stop > start && std::strchr(" \t\r\n", text[stop - 1]))
        --stop;
    return text.Mid(start, stop - start);
}

std::vector<StampSource> UnitsSources()
{
    return {PanorixFile("unitsfile"), KeywordFile()};
}

void ReadUnitsLines(CPXUnitLabelArray& units)
{
    CStdioFile file(GetSettingPath("panorixPath", "unitsfile"), CFile::modeRead | CFile::typeText);
    char line[UnitsLineLength + 1];
    while (file.ReadString(line, sizeof line)) {
        if (line[0] == ';')
            continue;
        char field[4] = {};
        std::memcpy(field, line, std::min<size_t>(3, std::strlen(line))); // the first three columns
        long index = std::strtol(field, nullptr, 10);
        if (index > MaxUnitsIndex) {
            CString token(field);
            ThrowPXException(12, GetSetting("files", "unitsfile"), token);
        }
        if (index <= 0)
            continue;
        while (units.GetSize() < index)
            units.Add(new CPXUnitLabel);
        CPXUnitLabel* label = units.GetAt(static_cast<int>(index) - 1);
        label->m_strMetric = Columns(line, 8, 31);
        label->m_strEnglish = Columns(line, 32, 55);
    }
    file.Close();
}

} // namespace

BOOL ReadUnitsFile(BOOL showErrors)
{
    LibraryTables& tables = Tables();
    if (!tables.root || !tables.units)
        return FALSE;
    try {
        ReadUnitsLines(*tables.units);
        return WriteUnitsCache();
    } catch (CException* e) {
        return HandleReaderException(e, showErrors, UnexpectedScreenDataError);
    }
}

BOOL WriteUnitsCache()
{
    return WriteTableCache(Tables().units, "unitsbinfile", UnitsSources());
}

BOOL LoadUnits(BOOL showErrors)
{
    return LoadTableOrText(Tables().units, "unitsbinfile", UnitsSources(),
                           [showErrors] { return ReadUnitsFile(showErrors); });
}

} // namespace panorix

const CString* PXGETUNITSSTRING(int16_t index, int16_t metric)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> const CString* {
        CPXUnitLabelArray* units = panorix::Tables().units;
        if (!units || index < 1 || index > units->GetSize())
            return nullptr;
        CPXUnitLabel* label = units->GetAt(index - 1);
        return metric ? &label->m_strMetric : &label->m_strEnglish;
    });
}

BOOL PXREADUNITSDATA(int16_t showErrors)
{
    return win::CallExport(panorix::ModuleName, __func__, BOOL{FALSE},
                           [showErrors] { return panorix::ReadUnitsFile(showErrors); });
}
