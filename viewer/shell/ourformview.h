// The base of the viewer's views: a form scaled from its 640 x 442 design
// size to the screen, which tells the frame its menu and its dialog bars.
#pragma once

#include "classlib.h"

#include <cstdint>

class COurFormView : public CFormView {
    DECLARE_DYNAMIC(COurFormView)
public:
    void OnInitialUpdate() override;

    // The dialog bars the view wants (the frame's bar flags).
    virtual int16_t GetBarFlags() { return 0; }
    // The menu the frame shows with the view: the application's template's.
    virtual int16_t GetMenuId();

    int16_t FormWidth = 0;
    int16_t FormHeight = 0;
    float FormScaleX = 1.0f;
    float FormScaleY = 1.0f;

protected:
    explicit COurFormView(UINT nIDTemplate) : CFormView(nIDTemplate) {}
};
