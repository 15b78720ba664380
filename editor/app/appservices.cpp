/*
 * Forwards each call to the function in the shared AppServices record; an unfilled entry does
 * nothing, and the progress report then returns 0.
 */
#include "app/appservices.h"

AppServices& TheAppServices()
{
    // Built on the first call, so the code that fills the record and every caller share this one
    // instance.
    static AppServices services;
    return services;
}

void CheckComponents(CMainFrame* frame)
{
    if (auto check = TheAppServices().checkComponents)
        check(frame);
}

void ShowModelAgain(BOOL resetSelections)
{
    if (auto show = TheAppServices().showModelAgain)
        show(resetSelections);
}

LONG SimProgressCallback(LONG phase, LONG subPhase, LONG month, LONG day, LONG year)
{
    auto callback = TheAppServices().simProgressCallback;
    return callback ? callback(phase, subPhase, month, day, year) : 0;
}
