// The Edit menu's component commands and the creation routines behind them:
// create a component (from scratch, as a copy or link of another with its
// children and the assignments that name it, or from a library entry),
// create a default component, save components to the user library, and
// list the invalid components.
#pragma once

#include "win/types.h"

#include <cstdint>

class CMainFrame;
class CWnd;

// Runs the Create Component dialog for the command and creates what it
// chose; 1 when a component was created (it is then the type's active
// component). presetOption: 0 new, 1 link, 2 copy; presetParent 0 for none.
int16_t CreateComponents(int32_t command, CWnd* owner, int16_t navigate, int16_t presetOption,
                         int32_t presetParent, CMainFrame* frame);
// Creates "Default " + the command's name and asks its required values; 1
// when created.
int16_t CreateDefaultComponent(int32_t command, CWnd* owner, CMainFrame* frame);
// Creates a component from an entry of a component library (or takes a
// predefined one) and links it to the entry; 1 when created.
int16_t CreateComponentFromLibrary(int32_t command, CWnd* owner, int16_t navigate, WORD extra,
                                   CMainFrame* frame);
// Saves a component of the command, with the children and assigned
// components the user asks for, to the project's user library.
void SaveComponentToLibrary(int32_t command, CMainFrame* frame);
// Lists the components whose data is not valid (Edit, Invalid Components)
// and goes to the one the user picks.
void CheckComponents(CMainFrame* frame);
