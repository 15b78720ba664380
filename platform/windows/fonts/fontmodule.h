// The font engine as GDI.DLL reaches it: in a module of its own
// (GDIFONTS.DLL) with the host's font libraries (FreeType, Fontconfig and
// theirs), which GDI.DLL loads the first time a program realises a font or
// lists the faces, so that a program that never draws text never loads them.
#pragma once

#include "fontengine.h"

#include "win/exports.h"

namespace fonts::internal {

struct Engine {
    std::shared_ptr<const RealizedFont> (*realize)(const LogicalFont& request);
    std::vector<std::string> (*offeredFaces)();
    void (*setSystemFontCell)(int width, int height);
};

// The module and its one entry, which answers the engine's functions.
inline constexpr const char* EngineLibrary = "GDIFONTS.DLL";
inline constexpr const char* EngineEntry = "FontEngineOf";
using EngineFunction = const Engine* (*)();

} // namespace fonts::internal
