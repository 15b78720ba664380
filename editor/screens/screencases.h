// Display conditions of the windows built from screen definitions: which
// sub-case of a case applies on the current data, how one condition's value
// is read and how it compares. The dialogs, form views, tab pages, the
// main-menu screen and the icon buttons share them.
#pragma once

#include "classlib.h"

#include <cstdint>

class CDocument;
class CIntArray;
class CPXCase;

// The sub-case of `screenCase` to descend into next, null when the case has
// no sub-cases or none applies. Every sub-case whose condition was evaluated
// adds its (command, keyword) pair to the two arrays, once.
CPXCase* SelectScreenCase(CDocument* document, CPXCase* screenCase, CIntArray& commands, CIntArray& keywords);
// Visits the root case and each sub-case the values select below it, in
// that order, recording the conditions as `SelectScreenCase` does.
template <class Visit>
void VisitScreenCases(CDocument* document, CPXCase& root, CIntArray& commands, CIntArray& keywords, Visit visit)
{
    for (CPXCase* each = &root; each; each = SelectScreenCase(document, each, commands, keywords))
        visit(*each);
}
// Reads one value for a condition as a float into `value`: a project
// setting of the document (command 0), else the command's active
// component's value; a symbol as its value (`symbolValue` set) or index.
// The read status, 0 when nothing was read (`value` then as it was, or 0.0
// for a symbol).
int16_t EvaluateConditionValue(float& value, CDocument* document, int16_t command, int16_t keyword,
                               int16_t element, int16_t dataType, BOOL symbolValue);
// Comparison codes: 0 equal, 1 less, 2 greater, 3 less or equal, 4 greater
// or equal, 5 not equal; any other code never holds.
BOOL CompareConditionValue(int16_t code, float value, float reference);
