// The sample project open on the locate-site screen, for the tests of its
// map; the document's changes are forgotten at the end.
#pragma once

#include "app/veloradoc.h"
#include "base/inifile.h"
#include "screens/moduleviews.h"
#include "viewhost.h"

class LocateHost : public ViewHost {
protected:
    void SetUp() override
    {
        ViewHost::SetUp();
        int confirm = GetIniInt("options", "ConfirmExistence", 0);
        EXPECT_TRUE(WriteIniInt("options", "ConfirmExistence", 0));
        frame->NavigateTo(1);
        EXPECT_TRUE(WriteIniInt("options", "ConfirmExistence", confirm));
        program.PumpUntilIdle();
        locate = dynamic_cast<CLocateScrn*>(frame->GetActiveView());
        ASSERT_NE(locate, nullptr);
        document = dynamic_cast<CVeloraDoc*>(locate->GetDocument());
        ASSERT_NE(document, nullptr);
    }
    void TearDown() override
    {
        if (document)
            document->SetModifiedFlag(FALSE);
        ViewHost::TearDown();
    }
    int32_t Setting(int16_t id) { return *static_cast<int32_t*>(document->GetProjectDataPtr(id)); }

    CLocateScrn* locate = nullptr;
    CVeloraDoc* document = nullptr;
};
