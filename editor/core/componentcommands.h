// The Edit menu's component commands.
#pragma once

// Lists the components whose data is not valid (Edit, Invalid Components).
void CheckComponents();
