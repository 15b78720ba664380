// The weather locations the program knows: one weather file each, with its
// type, the place, its map coordinates and time zone.
#pragma once

#include "panorix/pxarray.h"

class PANORIX_API CPXWeather : public CObject {
    DECLARE_SERIAL(CPXWeather)
public:
    ~CPXWeather() override;
    void Serialize(CArchive& ar) override;

    CString m_strFileName;
    int16_t m_nFileType = 0; // 1 TMY ... 8 WYEC2
    CString m_strLocation;
    int16_t m_nNumber = 0;
    float m_fCoordinate1 = 0.0f; // vertical map position: larger lies higher
    float m_fCoordinate2 = 0.0f; // horizontal map position: larger lies further left
    int16_t m_nTimeZone = 0;
};

PANORIX_ELEMENT_ARRAY(CPXWeatherArray, CPXWeather)
