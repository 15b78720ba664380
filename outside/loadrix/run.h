// One simulation run from the project's files to its results files.
#pragma once

#include <functional>
#include <string>

namespace loadrix {

// The progress callback: phase, sub-phase, month, day, year; true stops the
// run.
using Progress = std::function<bool(int, int, int, int, int)>;

enum class RunOutcome { Written, Stopped };

// Runs the project's simulation (DOS paths; the directory ends with a
// backslash). Throws InputError when the model or the weather cannot be
// used or the results cannot be written; the results files are then, as
// after a stopped run, as they were.
RunOutcome RunSimulation(const std::string& projectDirectory, const std::string& projectName,
                         const std::string& weatherPath, const Progress& progress);

} // namespace loadrix
