// The steps of a creation that work on the RecreationEntry block alone: how
// a saved relation hangs on the entries before it, which entries share one
// new component, and the order in which the components are created.
#pragma once

#include "screens/componenttypes.h"

#include <cstdint>
#include <vector>

// Entry i hangs on the nearest entry before it that stands for the
// component at its Ref: Idx is that entry, iLvl one deeper than it. The
// deepest level reached so far is kept in `deepest`.
void LinkRecreationEntry(RecreationBlock& block, int i, int16_t& deepest);
// Entries after entry 0 that stand for the same existing component create it
// once: all but one representative get Cr8Idx = the representative (a child
// is preferred to an assignment, then the shallower entry, then the first).
// The number of components to create.
int16_t ShareRecreationEntries(RecreationBlock& block);
// The entries that create a component, in creation order: the assignments
// from the deepest level up to level 0 (each level in array order), then
// the children in array order, each after the entry that creates the
// component it hangs on.
std::vector<int16_t> RecreationOrder(const RecreationBlock& block, int16_t deepest);
