// The graphics layer's regions, by their short names inside the layer.
#pragma once

#include "win/gdiregion.h"

namespace gdi {

using internal::CombineSpans;
using internal::Rect;
using internal::Region;
using internal::Span;
using internal::SpanList;

} // namespace gdi
