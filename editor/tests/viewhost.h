// The sample project open in the editor, with the view its controls are
// made on in the tests.
#pragma once

#include "apphost.h"

class ViewHost : public AppHost {
protected:
    void SetUp() override
    {
        AppHost::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_NE(frame, nullptr);
        view = frame->GetActiveView();
        ASSERT_NE(view, nullptr);
    }

    CView* view = nullptr;
};
