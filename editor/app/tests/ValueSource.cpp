// The value-source label of the status pane: a source word by pairs of
// statuses with a value or expression suffix, the project settings' word
// alone, nothing for a control without a stored value, "undefined" else.
#include "screens/screenservices.h"

#include <gtest/gtest.h>

TEST(ValueSourceText, NamesTheSourceAndWhetherAValueOrAnExpressionIsStored)
{
    struct Case {
        int32_t status;
        const char* text;
    };
    const Case cases[] = {
        {1, "Default Val"}, {2, "Default Exp"}, {3, "Library Val"},  {4, "Library Exp"},
        {5, "Entered Val"}, {6, "Entered Exp"}, {7, "UDefault Val"}, {8, "UDefault Exp"},
        {9, "Linked Val"},  {10, "Linked Exp"}, {100, "Velora"},     {0, "undefined"},
        {11, "undefined"},  {99, "undefined"},  {-3, "undefined"},   {0x10005, "undefined"},
        {-1, ""},           {-2, ""},
    };
    for (const Case& c : cases) {
        CString text = "left over";
        EXPECT_STREQ(static_cast<LPCSTR>(GetValueSourceText(text, c.status)), c.text)
            << "status " << c.status;
    }
}
