// One simulation run from the project's files to its results files.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace loadrix {

// The progress callback: phase, sub-phase, month, day, year; true stops the
// run.
using Progress = std::function<bool(int, int, int, int, int)>;

enum class RunOutcome { Written, Stopped };

// Runs the project's simulation (DOS paths; the directory ends with a
// backslash). Throws InputError when the model or the weather cannot be
// used or the results cannot be written; the results files are then, as
// after a stopped run, as they were. A run that wrote its results gives in
// `notSimulated` the commands of the model's components it left out
// (METHOD.md, "What is not simulated"); any other run leaves it empty.
RunOutcome RunSimulation(const std::string& projectDirectory, const std::string& projectName,
                         const std::string& weatherPath, const Progress& progress,
                         std::vector<std::string>& notSimulated);

} // namespace loadrix
