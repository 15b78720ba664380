// The Edit menu's component commands and the creation routines behind them:
// create a component (from scratch, as a copy or link of another with its
// children and the assignments that name it, or from a library entry),
// create a default component, save components to the user library, and
// list the invalid components.
#pragma once

#include "app/appservices.h"

#include "win/types.h"

#include <cstdint>

class CLongArray;
class CMainFrame;
class CStringArray;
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
// predefined one) and links it to the entry; 1 when created. presetParent:
// the parent the library dialog starts with, 0 for none.
int16_t CreateComponentFromLibrary(int32_t command, CWnd* owner, int16_t navigate, int32_t presetParent,
                                   CMainFrame* frame);
// Saves one component as an entry of the project's user library, after the
// entries of its children (saveChildren) and of the components its keywords
// name (saveReferences) that are not in `visited` yet; the four save
// options choose the value statuses written. `names` holds the U-names of
// this save, `parentOptionList` the option list of the parent whose
// children are saved (null at the top). Above 0 the entry's header line,
// 2 when the user skipped the component, 3 when he stopped the save.
int16_t WriteLibraryEntry(int32_t command, int32_t reference, int16_t saveUserData,
                          int16_t saveUserDefaultData, int16_t saveLinkedData, int16_t saveLibraryData,
                          int16_t saveChildren, int16_t saveReferences, CWnd* owner, CLongArray& visited,
                          CStringArray& names, void* parentOptionList, CMainFrame* frame);
// Repaints the database navigation bar (its lists show a new component).
void RepaintDBNavBar(CMainFrame* frame);
// After a creation: with `navigate`, goes where the command's components
// are edited (a plant module also becomes the plant diagram) unless a
// dialog of that place is open already, and answers TRUE; without a place
// to go, repaints the database navigation bar and answers FALSE.
BOOL GoToNewComponent(int32_t command, int16_t navigate, CMainFrame* frame);
// Saves a component of the command, with the children and assigned
// components the user asks for, to the project's user library.
void SaveComponentToLibrary(int32_t command, CMainFrame* frame);

namespace commands {

// The frame's Create Component... (a type chosen, then created) and
// Attachments... (the current module's attachments dialog).
void CreateComponent(CMainFrame* frame);
void ShowAttachments(CMainFrame* frame);

} // namespace commands
