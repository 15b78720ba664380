// Text on a device context: the selected font realised at the context's
// scale, the layout of a run of characters and its output.
#pragma once

#include "dc.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

// The font engine, reached through its module, which is loaded the first
// time one of these needs it (fontmodule.h): a realisation, null when no
// installed face can serve the request or the module cannot be loaded; the
// faces it offers; the system font's cell (7 x 16 unless set).
std::shared_ptr<const fonts::RealizedFont> RealizeFont(const fonts::LogicalFont& request);
std::vector<std::string> OfferedFaces();
int SystemFontWidth();
int SystemFontHeight();

// The selected font at the context's scale; null only when no installed
// face can serve it.
const fonts::RealizedFont* SelectedFont(DeviceContext& dc);

// Lengths between the logical units of a context and pixels.
int LengthToDevice(const DeviceContext& dc, int length, bool vertical);
int LengthToLogical(const DeviceContext& dc, int length, bool vertical);

// A run of characters laid out in device pixels: each character's advance
// (with the context's character extra and justification, or the caller's
// widths) and their sum.
struct TextRun {
    std::vector<int> advances;
    int width = 0;
};
TextRun LayOutRun(DeviceContext& dc, const fonts::RealizedFont& font, std::string_view text,
                  const int* logicalWidths = nullptr);

struct TextOutput {
    int x = 0, y = 0; // the reference point, logical
    UINT options = 0; // ETO_OPAQUE, ETO_CLIPPED
    const RECT* rect = nullptr;
    std::string_view text;
    const int* widths = nullptr;
};
// Draws a run as TextOut and ExtTextOut do, and moves the current position
// when the alignment says so.
void DrawTextRun(DeviceContext& dc, const TextOutput& output);

} // namespace gdi
