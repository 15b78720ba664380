// What the building views build from the model's geometry and keep from one
// paint to the next (the 3-D scene, the floor plan's tree) follows the
// model: the model counts the changes of its geometry, whichever control,
// dialog or command made them, and what was kept goes when the count moved
// since it was built.
#pragma once

// The 3-D scene and the plan tree go, to be built again from the model's
// geometry as it now is; the view that drew them owes a paint of the whole
// view, which it pays when it next draws itself whole or once the program
// is at rest. Not at once: the command or dialog that changed the geometry
// may still be refreshing the view's controls, which its paint would cover.
void ForgetGeometryViews();
// While the active view draws the building or a floor plan: when the
// model's geometry changed since the views last built from it, they forget
// what they kept. Costs a compare of the model's count when nothing
// changed; does nothing while geometry updates are held off (a dialog that
// moves the geometry many times over has it worked out once it closes).
void BringGeometryViewsUpToDate();
// The building view drew its building or plan whole.
void NoteGeometryViewDrawn();
// The program at rest: the views brought up to date, and the whole view
// painted again when a paint is owed.
void BringGeometryViewsUpToDateAtRest();
