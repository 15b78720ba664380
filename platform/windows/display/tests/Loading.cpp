// What the display loads: a headless program never loads the host window's
// module or SDL2; a program that opens a host window loads both then. Each
// test runs in a process of its own, as a program starts its display once.
#include "harness/headless.h"

#include "win/display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>

namespace {

bool Loaded(const char* library)
{
    void* handle = ::dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        ::dlclose(handle);
    return handle != nullptr;
}

constexpr const char* HostModule = "DISPHOST.DLL";
constexpr const char* Sdl = "libSDL2-2.0.so.0";

TEST(HeadlessStart, LoadsNeitherTheHostWindowNorSdl)
{
    harness::HeadlessProgram program;
    ASSERT_FALSE(Loaded(HostModule));
    ASSERT_FALSE(Loaded(Sdl));
    EXPECT_EQ(display::Start("test"), display::Kind::Headless);
    EXPECT_FALSE(Loaded(HostModule));
    EXPECT_FALSE(Loaded(Sdl));
}

TEST(HostStart, LoadsTheHostWindowWithSdlWhenAWindowIsOpened)
{
    harness::HeadlessProgram program;
    ::setenv("VELORA_DISPLAY", "sdl", 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1); // a framebuffer in memory: no window is shown
    EXPECT_EQ(display::Start("test"), display::Kind::HostWindow);
    ::setenv("VELORA_DISPLAY", "headless", 1);
    EXPECT_TRUE(Loaded(HostModule));
    EXPECT_TRUE(Loaded(Sdl));
    display::Stop();
    EXPECT_EQ(display::Current(), display::Kind::Headless);
}

} // namespace
