// PNG snapshots of surfaces, and the module that writes picture files.
#include "dc.h"
#include "picturefiles.h"

#include "win/besidesystem.h"

#include <dlfcn.h>

#include <string>

namespace gdi::internal {

namespace {

const PictureFiles* LoadedPictureFiles()
{
    void* library = ::dlopen(BesideSystem(PictureFilesLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* cause = ::dlerror();
        win::DebugLine(win::FailureChannel, "GDI", "picture files", cause ? cause : PictureFilesLibrary);
        return nullptr;
    }
    // Kept to the program's end: the library keeps caches of its own.
    auto entry = reinterpret_cast<PictureFilesFunction>(::dlsym(library, PictureFilesEntry));
    if (!entry) {
        win::DebugLine(win::FailureChannel, "GDI", "picture files",
                       std::string(PictureFilesLibrary) + " has no " + PictureFilesEntry);
        return nullptr;
    }
    return entry();
}

} // namespace

const PictureFiles* LoadPictureFiles()
{
    static const PictureFiles* files = LoadedPictureFiles();
    return files;
}

BOOL WriteSurfacePng(const Surface& surface, const RECT& area, const std::string& hostPath)
{
    Rect part = Rect{area.left, area.top, area.right, area.bottom}.Normalized().Intersect(
        Rect{0, 0, surface.Width(), surface.Height()});
    if (part.IsEmpty())
        return FALSE;
    const PictureFiles* files = LoadPictureFiles();
    return files && files->writePng(surface, part, hostPath.c_str()) ? TRUE : FALSE;
}

namespace {

RECT Whole(const Surface& surface)
{
    RECT all{0, 0, static_cast<std::int16_t>(surface.Width()), static_cast<std::int16_t>(surface.Height())};
    return all;
}

} // namespace

BOOL WriteBitmapPng(HBITMAP bitmap, const std::string& hostPath)
{
    const Surface* surface = SurfaceOfBitmap(bitmap);
    return surface ? WriteSurfacePng(*surface, Whole(*surface), hostPath) : FALSE;
}

BOOL WriteDCPng(HDC hdc, const std::string& hostPath)
{
    DeviceContext* dc = LookupDC(hdc);
    Surface* surface = dc ? dc->Target() : nullptr;
    if (!surface)
        return FALSE;
    if (dc->kind == DcKind::Memory)
        return WriteSurfacePng(*surface, Whole(*surface), hostPath);
    Rect bounds = dc->visible ? dc->visible->Bounds() : Rect{0, 0, surface->Width(), surface->Height()};
    RECT area{static_cast<std::int16_t>(bounds.left), static_cast<std::int16_t>(bounds.top),
              static_cast<std::int16_t>(bounds.right), static_cast<std::int16_t>(bounds.bottom)};
    return WriteSurfacePng(*surface, area, hostPath);
}

} // namespace gdi::internal
