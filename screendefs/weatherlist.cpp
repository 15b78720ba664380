#include "weatherlist.h"

#include "keywords.h"
#include "panorix/pxweather.h"
#include "pxexception.h"
#include "settings.h"
#include "tables.h"

#include <memory>

namespace panorix {

namespace {

// The list ends at a token whose first three characters are these.
bool IsEndMarker(const CString& token)
{
    return token.GetLength() >= 3 && token.Left(3) == "END";
}

void ReadLocations(CTextRecordFile& file, const char* path, CPXWeatherArray& locations)
{
    if (!file.Open(path, CTextRecordFile::modeLoad))
        AfxThrowFileException(CFileException::fileNotFound, -1, path);
    CString token;
    file.ReadToken(token, 1);
    while (!IsEndMarker(token)) {
        auto location = std::make_unique<CPXWeather>();
        location->m_strFileName = token;
        location->m_nFileType = ReadWeatherFileType(file);
        file >> location->m_strLocation >> location->m_nNumber >> location->m_fCoordinate1 >>
            location->m_fCoordinate2 >> location->m_nTimeZone;
        locations.Add(location.release());
        file.ReadToken(token, 1);
    }
    file.Close();
}

} // namespace

BOOL ReadWeatherListFrom(const char* path, CPXWeatherArray& locations, BOOL showErrors)
{
    CTextRecordFile file;
    try {
        ReadLocations(file, path, locations);
        return TRUE;
    } catch (CException* e) {
        file.Abort();
        return HandleReaderException(e, showErrors, UnexpectedScreenDataError);
    }
}

BOOL ReadWeatherList(BOOL showErrors)
{
    CPanorixData* root = Tables().root;
    if (!root)
        return FALSE;
    return ReadWeatherListFrom(GetSettingPath("panorixPath", "weatherfile"), root->m_weather, showErrors);
}

} // namespace panorix
