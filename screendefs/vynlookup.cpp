#include "vynlookup.h"

#include "pxexception.h"

namespace panorix {

VynInfo LookUpCommand(const CString& command, const char* context)
{
    VynInfo info;
    info.commandName = command;
    info.keywordName = nullptr;
    if (!GETVYNINFO(&info, 1))
        ThrowPXException(27, context, command);
    return info;
}

CString CommandKeywordText(const CString& command, const CString& keyword)
{
    return command + " / " + keyword;
}

VynInfo LookUpKeyword(const CString& command, const CString& keyword, int16_t qualifier, const char* context,
                      int16_t errorCode)
{
    VynInfo info;
    info.commandName = command;
    info.keywordName = keyword;
    if (!GETVYNINFO(&info, qualifier))
        ThrowPXException(errorCode, context,
                         errorCode == 27 ? command : CommandKeywordText(command, keyword));
    return info;
}

int16_t KeywordSetFlag(int16_t qualifier, int16_t command)
{
    return qualifier == 0 && GETVYNNUMKEYWORDSETS(command) >= 2 ? 1 : 0;
}

} // namespace panorix
