// GDIFONTS.DLL: the font engine with the host's font libraries, for GDI.DLL
// to load on first use (fontmodule.h).
#include "fontmodule.h"

// The entry the drawing module looks up when it loads this one.
extern "C" INTERNAL_API const fonts::internal::Engine* FontEngineOf()
{
    static const fonts::internal::Engine engine{fonts::Realize, fonts::OfferedFaces,
                                                fonts::SetSystemFontCell};
    return &engine;
}
