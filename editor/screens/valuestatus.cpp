// The long labels of the value statuses: a source word, and for the stored
// values a suffix that says whether the value or an expression is stored.
#include "screens/screenservices.h"

namespace {

struct SourceLabel {
    const char* word;
    const char* suffix;
};

// Statuses 1-10: the source by pairs, value then expression.
constexpr const char* SourceWords[] = {"Default", "Library", "Entered", "UDefault", "Linked"};

SourceLabel LongLabel(int32_t status)
{
    if (status >= 1 && status <= 10)
        return {SourceWords[(status - 1) / 2], status % 2 ? " Val" : " Exp"};
    if (status == 100) // a project setting
        return {"Velora", ""};
    if (status == -1 || status == -2) // a control with no stored value to show
        return {"", ""};
    return {"undefined", ""};
}

} // namespace

CString& GetValueSourceText(CString& text, int32_t valueStatus)
{
    SourceLabel label = LongLabel(valueStatus);
    text = label.word;
    text += label.suffix;
    return text;
}
