// Starting programs. A program is started by its DOS path with a command
// line, never through a shell; it receives the show command and the
// caller's current drive and directories, and adopts them once at start.
#pragma once

#include "win/exports.h"
#include "win/types.h"

#include <optional>

inline constexpr UINT SW_HIDE = 0;
inline constexpr UINT SW_SHOWNORMAL = 1;
inline constexpr UINT SW_NORMAL = 1;
inline constexpr UINT SW_SHOWMINIMIZED = 2;
inline constexpr UINT SW_SHOWMAXIMIZED = 3;
inline constexpr UINT SW_MAXIMIZE = 3;
inline constexpr UINT SW_SHOWNOACTIVATE = 4;
inline constexpr UINT SW_SHOW = 5;
inline constexpr UINT SW_MINIMIZE = 6;
inline constexpr UINT SW_SHOWMINNOACTIVE = 7;
inline constexpr UINT SW_SHOWNA = 8;
inline constexpr UINT SW_RESTORE = 9;

// The program is the command line up to the first blank, found in the file
// namespace; the rest is its command line. 32 or more on success; 2 when the
// program file is missing, 3 when its directory is, 11 when it cannot be
// run, 0 when the system is out of resources.
PLATFORM_API UINT WinExec(LPCSTR commandLine, UINT show);

namespace programs {

// Collects the programs WinExec started that have ended; never waits.
PLATFORM_API void ReapNow();
// How many programs WinExec started are still running.
PLATFORM_API int RunningCount();
// The host process of a program WinExec started (its result), or 0.
PLATFORM_API int ProcessOf(UINT task);
// Ends every program WinExec started that is still running, with the
// programs they started (each is started as a process group of its own),
// and collects them.
PLATFORM_API void EndStartedPrograms();
// Whether the programs started from now on, and the programs they start,
// end when the program that started them ends, even when it is killed (the
// test harness's way of leaving no program behind).
PLATFORM_API void EndStartedWithStarter(bool end);

// Reads what the starting program handed over (the show command, current
// drive and directories) and clears it from the environment; called once
// when a program starts. Later calls change nothing.
PLATFORM_API void AdoptStartEnvironment();
// The show command the program was started with (SW_SHOWNORMAL by default).
PLATFORM_API UINT StartShowCommand();
// The show command a program started by WinExec gives its first main
// window, once: a value the first time it is asked after such a start,
// nothing before the start environment is adopted, or after.
PLATFORM_API std::optional<UINT> TakeFirstWindowShow();

} // namespace programs
