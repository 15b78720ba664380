// The dialogs of a run's preparation: the choice of hourly results to
// report and the choice of the project's weather file. Their contents come
// later; for now each runs on its empty coded template and closes with OK
// or Cancel.
#pragma once

#include "screens/kapdlg.h"

#include <cstdint>

// 31900: the hourly reports and report blocks of the model. Start side 1
// shows the report side (the run dialog, button 31900), 0 the block side
// (button 31901). Every edit is stored as it is made.
class CHourlySelDlg : public CKAPDlg {
public:
    CHourlySelDlg(int16_t startSide, CWnd* parent);
    BOOL OnInitDialog() override;

    int16_t m_nStartSide;
};

// 31985: the installed weather files whose location lies within the
// bounds (inclusive); OK writes the chosen one into the project document.
class CWeatherDlg : public CKAPDlg {
public:
    CWeatherDlg(float latitudeMinimum, float latitudeMaximum, float longitudeMinimum, float longitudeMaximum,
                CWnd* parent);
    BOOL OnInitDialog() override;

    float m_fLatitudeMinimum;
    float m_fLatitudeMaximum;
    float m_fLongitudeMinimum;
    float m_fLongitudeMaximum;
};
