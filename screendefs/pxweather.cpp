#include "panorix/pxweather.h"

#include "serialize.h"

IMPLEMENT_SERIAL(CPXWeather, CObject, 1)
IMPLEMENT_SERIAL(CPXWeatherArray, CObject, 1)

CPXWeather::~CPXWeather() = default;

void CPXWeather::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    panorix::Exchange(ar, m_strFileName, m_nFileType, m_strLocation, m_nNumber, m_fCoordinate1,
                      m_fCoordinate2, m_nTimeZone);
}
