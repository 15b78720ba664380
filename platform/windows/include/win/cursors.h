// What a display needs of the cursor: what any cursor looks like, and word
// the moment the cursor shown changes.
#pragma once

#include "win/userinternal.h"

#include <functional>

namespace user::internal {

// What any cursor shows, a module's or one of the system's (which have
// pictures of their own); null for a handle that is no cursor.
INTERNAL_API std::optional<CursorPicture> CursorPictureOf(HCURSOR cursor);

// Called at once whenever the cursor shown (CurrentCursor) changes: SetCursor
// with another cursor, ShowCursor hiding or showing it. The pointer takes
// its new shape while the program works on without looking at its queue,
// as under a wait cursor.
using CursorHandler = std::function<void()>;
INTERNAL_API CursorHandler SetCursorHandler(CursorHandler handler);

} // namespace user::internal
