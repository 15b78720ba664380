// The labels of the value statuses: a source word, and for the stored
// values a suffix that says whether the value or an expression is stored;
// their short letters drawn beside a control and their text colours.
#include "screens/screenservices.h"
#include "screens/valuetext.h"

#include "base/drawing.h"

namespace {

struct SourceLabel {
    const char* word;
    const char* suffix;
};

// Statuses 1-10: the source by pairs, value then expression.
constexpr const char* SourceWords[] = {"Default", "Library", "Entered", "UDefault", "Linked"};
constexpr const char* SourceLetters[] = {"D", "L", "E", "U", "L"};

BOOL IsStoredStatus(int32_t status)
{
    return status >= 1 && status <= 10;
}

SourceLabel LongLabel(int32_t status)
{
    if (IsStoredStatus(status))
        return {SourceWords[(status - 1) / 2], status % 2 ? " Val" : " Exp"};
    if (status == StatusProjectSetting)
        return {"Velora", ""};
    if (status == StatusDisabled || status == StatusUnbound) // a control with no stored value to show
        return {"", ""};
    return {"undefined", ""};
}

// Linked values and project settings have a source letter only.
SourceLabel ShortLabel(int32_t status)
{
    if (IsStoredStatus(status))
        return {SourceLetters[(status - 1) / 2], status >= 9 ? "" : status % 2 ? "V" : "X"};
    if (status == StatusProjectSetting)
        return {"P", ""};
    return {"", ""};
}

} // namespace

CString& GetValueSourceText(CString& text, int32_t valueStatus)
{
    SourceLabel label = LongLabel(valueStatus);
    text = label.word;
    text += label.suffix;
    return text;
}

CString& GetValueSourceLabel(CString& text, int16_t& verticalOffset, int32_t valueStatus, BOOL wordPart,
                             BOOL shortForm)
{
    SourceLabel label = shortForm ? ShortLabel(valueStatus) : LongLabel(valueStatus);
    text = wordPart ? label.word : label.suffix;
    BOOL oneLine = valueStatus == 9 || valueStatus == 10 || valueStatus == StatusProjectSetting;
    verticalOffset = oneLine ? static_cast<int16_t>(GetStyleFontHeight(FontSmall, 0, 0) / 2) : int16_t{0};
    return text;
}

CString& AppendValueSource(CString& text, int32_t valueStatus)
{
    CString source;
    if (!GetValueSourceText(source, valueStatus).IsEmpty())
        text += "   (" + source + ")";
    return text;
}

COLORREF GetValueStatusColor(int32_t valueStatus)
{
    // Rows of the colour tables: the statuses -2 to 10, then the project's.
    int row = valueStatus == StatusProjectSetting                 ? TextColorStates - 1
              : valueStatus >= StatusUnbound && valueStatus <= 10 ? valueStatus + 2
                                                                  : 2;
    return RGB(TextColorRed[row], TextColorGreen[row], TextColorBlue[row]);
}

BOOL IsExpressionStatus(int32_t valueStatus)
{
    return IsStoredStatus(valueStatus) && valueStatus % 2 == 0;
}
