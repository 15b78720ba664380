// The component-type catalogue: the kinds of building component a user can
// create, copy, load from a library or delete, addressed by a small fixed
// number (0-54, -1 for none) rather than by the command index the keyword
// definitions assign; the section commands and TITLE beside them; and the
// maps between command index and type.
#pragma once

#include "classlib.h"
#include "screens/recreationblock.h"
#include "tessaro/tessaro.h"

#include <cstdint>

inline constexpr int ComponentTypeCount = 55;
inline constexpr int SectionCommandCount = 8;

// By type: the command name, the parent's display name (empty for a type
// without a parent) and up to two possible parent types (-1: none).
extern const char* const ComponentTypeCommandNames[ComponentTypeCount];
extern const char* const ComponentTypeParentNames[ComponentTypeCount];
extern const int16_t ComponentTypeParents[ComponentTypeCount][2];
extern const char* const SectionCommandNames[SectionCommandCount];

// The command indexes the names resolve to (positive once resolved), filled
// by LoadComponentTypeTable.
extern int16_t (&ComponentTypeCommandIndex)[ComponentTypeCount];
extern int16_t (&SectionCommandIndex)[SectionCommandCount];
extern int16_t& TitleCommandIndex;
// 1 once every name has resolved; a failed load leaves it 0 and the next
// lookup loads again.
extern int16_t& ComponentTypeTableLoaded;

// Resolves every name of the catalogue through the keyword definitions; the
// new value of ComponentTypeTableLoaded (1 loaded, 0 not).
int16_t LoadComponentTypeTable();

// The first type whose command index is the command (HEAT-EXCHANGER gives
// 30, never 38); -1 when none is, or when the catalogue cannot be loaded.
int16_t CommandComponentType(int32_t command);
// The i-th (0 or 1) possible parent type of a type; -1 when there is none,
// for a type or i out of range, or when the catalogue cannot be loaded.
int16_t ComponentTypeParent(int16_t type, int16_t i);
// The text the dialogs show before a type's parent list (empty when the
// type has no parent); null for a number that is no type.
const char* ComponentTypeParentName(int16_t type);

// Writes a free default name (the type's name prefix, a blank and a number)
// and returns the number used: counting up from `start` until no component
// of the model has that name. Type -1 stands for the command's type, start
// -1 for one more than the command's number of components.
int16_t MakeDefaultComponentName(CString& name, int32_t command, int16_t type, int16_t start);

// Fills a CKAPComboBox with the components that can be the parent of a new
// component of the type: those of its first parent type, then of its
// second, each with its reference as item data, the first type's active
// component selected (else the first item). TESSARO's reference list is
// built for each parent type and emptied at the end. An empty box is
// disabled. 1 when the box holds an item; 0 then, and for a window that is
// not such a box.
int16_t FillParentComponentList(CWnd* window, int16_t type);
