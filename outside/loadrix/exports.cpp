// LOADRIX's entries: each one through the export adapter, so that no
// exception leaves it.
#include "loadrix/loadrix.h"
#include "run.h"
#include "standard_input.h"

#include "win/messagebox.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr std::string_view ModuleName = "LOADRIX";

// Set by LOADRIXINIT and cleared by SIMCLEANUP; it is used only when RUNLOADSSIMULATION is handed
// no callback.
SIMPROGRESSPROC g_callback = nullptr;
// The commands the last run that wrote its results left out.
std::vector<std::string> g_notSimulated;

} // namespace

SHORT LOADRIXINIT(SIMPROGRESSPROC callback)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        g_callback = callback;
        return SHORT{1};
    });
}

SHORT RUNLOADSSIMULATION(LPCSTR projectDirectory, LPCSTR /*engineDirectory*/, LPCSTR projectName,
                         LPCSTR weatherPath, SIMPROGRESSPROC callback, SHORT /*reserved*/)
{
    return win::CallExport(ModuleName, __func__, SHORT{-1}, [&] {
        SIMPROGRESSPROC report = callback ? callback : g_callback;
        // Only an answer of exactly 1 stops the run; with no callback at all the run never stops.
        auto progress = [report](int phase, int sub, int month, int day, int year) {
            return report && report(phase, sub, month, day, year) == 1;
        };
        // Emptied first, so a run that stops or fails reports no names.
        g_notSimulated.clear();
        try {
            loadrix::RunOutcome outcome = loadrix::RunSimulation(
                projectDirectory ? projectDirectory : "", projectName ? projectName : "",
                weatherPath ? weatherPath : "", progress, g_notSimulated);
            // Every outcome other than Written answers 1.
            return outcome == loadrix::RunOutcome::Written ? SHORT{0} : SHORT{1};
        } catch (const loadrix::InputError& error) {
            win::DebugLine(win::FailureChannel, ModuleName, __func__, error.what());
            MessageBox(HWND{}, error.what(), "Simulation", MB_OK | MB_ICONSTOP);
            return SHORT{-1};
        }
    });
}

SHORT LOADRIXNOTSIMULATED(LPSTR buffer, SHORT size)
{
    return win::CallExport(ModuleName, __func__, SHORT{0}, [&] {
        std::string names;
        for (const std::string& command : g_notSimulated)
            names += (names.empty() ? "" : " ") + command;
        if (buffer && size > 0) {
            // At most size-1 characters are copied, leaving room for the zero: size 5 with "AB
            // CDEF" gives "AB C".
            std::size_t length = std::min<std::size_t>(names.size(), std::size_t(size) - 1);
            names.copy(buffer, length);
            buffer[length] = '\0';
        }
        // The count is answered even when the buffer is null or too small.
        return static_cast<SHORT>(g_notSimulated.size());
    });
}

void SIMCLEANUP()
{
    win::CallExport(ModuleName, __func__, [] { g_callback = nullptr; });
}
