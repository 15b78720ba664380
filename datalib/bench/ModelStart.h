// The start every model benchmark shares: the modules, the installation's
// vocabulary and TESSARO, once per program.
#pragma once

// True once the modules, the vocabulary and TESSARO have started.
bool StartTessaro();
// StartTessaro, then a new empty model.
bool StartModel();
