// The sample project run as VELORA's Run Calculations runs it: TESSARO
// writes the standard input file of the installed sample and LOADRIX
// simulates its year with an installed weather file, leaving the results
// files beside C:\VELORA\PROJECTS\SAMPLE\SAMPLE.VLP on the test's drive C,
// with the key file VELORA writes after the run.
#pragma once

#include <string>

namespace samplerun {

inline constexpr const char* Folder = "C:\\VELORA\\PROJECTS\\SAMPLE\\";
inline constexpr const char* Weather = "C:\\VELORA\\WEATHER\\TMY\\CHICAGIL.BIN";

// Empty when the run succeeded, else what went wrong; with another installed
// weather file the run's results are another year's.
std::string Run(const char* weather = Weather);

// Lumira.INI's choices: the sample's run and its weather file.
void ChooseSample(const std::string& driveC);

} // namespace samplerun
