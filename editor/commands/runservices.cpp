/*
 * Keeps one run-services record and runs a simulation through it once installed.
 */
#include "commands/runservices.h"

RunServices& TheRunServices()
{
    static RunServices services;
    return services;
}

LRESULT RunSimulation(CMainFrame* frame, int16_t previousState)
{
    auto run = TheRunServices().runSimulation;
    return run ? run(frame, previousState) : 0;
}
