#include "nonhourlykey.h"

#include "win/exports.h"

int16_t WriteNonHourlyKeyFile(const CString&, const CString&)
{
    win::SayUnfinished("VELORA", "WriteNonHourlyKeyFile", "the non-hourly key file");
    return 0;
}

int16_t UpdateRecentResults(const CString&, const CString&, const CString&)
{
    win::SayUnfinished("VELORA", "UpdateRecentResults", "the viewer's recent-results lists");
    return 0;
}
