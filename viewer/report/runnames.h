// Run references in labels: "##RUN" and a slot digit 1-8 stand for the
// title of the project whose results file is open in that slot.
#pragma once

#include "classlib.h"

// Replaces every valid reference in the label, scanning on after each; a
// reference to an empty slot, or to a file of no project in the project
// list, stays as it is. Nothing changes while the frame shows no view.
void ReplaceRunNames(CString& label);
