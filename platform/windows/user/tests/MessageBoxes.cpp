#include "win/messagebox.h"

#include <gtest/gtest.h>

TEST(MessageBoxes, TheDefaultButtonFollowsTheTypeAndTheDefaultFlag)
{
    struct Case {
        UINT type;
        int button;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messagebox::DefaultButton(c.type), c.button) << std::hex << c.type;
}

TEST(MessageBoxes, WithoutAHandlerTheBoxGoesToStandardErrorWithItsCaption)
{
    testing::internal::CaptureStderr();
    int button = MessageBox(HWND(), "File X does not exist", "panorix.dll", MB_OKCANCEL | MB_DEFBUTTON2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "panorix.dll: File X does not exist\n");
    EXPECT_EQ(button, IDCANCEL);
}

TEST(MessageBoxes, AHandlerSeesEveryBoxAndChoosesTheButton)
{
    std::vector<messagebox::Request> seen;
    messagebox::SetHandler([&](const messagebox::Request& r) {
        seen.push_back(r);
        return IDNO;
    });
    EXPECT_EQ(MessageBox(HWND(), "Save changes?", nullptr, MB_YESNO), IDNO);
    messagebox::SetHandler({});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Error") << "a box without caption is captioned Error";
    EXPECT_EQ(seen[0].type, MB_YESNO);
}
