// Icons: 32 by 32 images drawn through two masks, as the system draws them.
// The screen is ANDed with the mask, then XORed with the image, so each
// pixel shows the image's colour, the screen (transparent) or the screen
// inverted.
#pragma once

#include "win/exports.h"
#include "win/handles.h"
#include "win/resources.h"
#include "win/types.h"

#include <optional>
#include <span>

// The system's icons, as resource numbers for LoadIcon(NULL, ...).
inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline const LPCSTR IDI_HAND = MAKEINTRESOURCE(32513);
inline const LPCSTR IDI_QUESTION = MAKEINTRESOURCE(32514);
inline const LPCSTR IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline const LPCSTR IDI_ASTERISK = MAKEINTRESOURCE(32516);

// A system icon without a module; a module's icon from its resources. An
// icon loaded twice is the same handle, and lives as long as the program.
PLATFORM_API HICON LoadIcon(HINSTANCE instance, LPCSTR name);
// Draws the icon with its top left corner at (x, y).
PLATFORM_API BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// An icon from device-dependent bits, rows top down, each a whole number of
// 16-bit words: the AND mask at one bit a pixel, then the image in one
// plane of 1 (black and white) or 24 bits a pixel (blue, green, red).
PLATFORM_API HICON CreateIcon(HINSTANCE instance, int width, int height, BYTE planes, BYTE bitsPixel,
                              const void* andBits, const void* xorBits);
// Frees an icon CreateIcon made; loaded icons stay.
PLATFORM_API BOOL DestroyIcon(HICON icon);

namespace user::internal {

// An icon from one image of an icon resource (or an icon file's entry): a
// BITMAPINFOHEADER of twice the icon's height, the colour table, the image's
// rows and the mask's, bottom up. Null when the image is malformed.
INTERNAL_API HICON IconFromImage(std::span<const BYTE> image);
// The resource number of the image an icon group's directory offers that
// suits the screen best: the system's icon size, then the most colours.
INTERNAL_API std::optional<WORD> PickIconImage(std::span<const BYTE> directory);

} // namespace user::internal
