// Block transfers: a source rectangle, the context's brush and the
// destination combined by a ternary raster operation, stretched when the
// rectangles differ in size.
#pragma once

#include "raster.h"

namespace gdi {

// How source pixels become destination pixels when the formats differ.
struct SourceColours {
    enum class Rule { AsIs, MonoToColour, ColourToMono, ByBrightness } rule = Rule::AsIs;
    Pixel foreground = 0; // MonoToColour: black source pixels
    Pixel background = 0; // MonoToColour: white source pixels; ColourToMono: becomes white
};

// The rule for blitting from `source` to `destination` as the system does:
// monochrome to colour through the destination's text and background
// colours, colour to monochrome by the source's background colour.
SourceColours ColoursBetween(DeviceContext& destination, DeviceContext& source);

// Destination and source rectangles are in surface coordinates and
// normalised; the flags mirror the source. `source` may be null when the
// operation does not use it.
void Blit(DeviceContext& destination, const Rect& target, const Surface* source, const Rect& from,
          bool mirrorX, bool mirrorY, DWORD rop, const SourceColours& colours);

} // namespace gdi
