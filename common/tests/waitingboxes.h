// What the tests of both programs use to find a box the program waits on,
// to click beside it as a person does, and to leave the program by its
// File menu.
#pragma once

#include "harness/headless.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace waitingboxes {

// The text a message box shows; empty for any other window.
inline std::string BoxText(HWND window)
{
    char text[256] = {};
    if (HWND shown = GetDlgItem(window, 0xFFFF); shown && !(GetWindowLong(window, GWL_STYLE) & WS_CHILD))
        GetWindowText(shown, text, sizeof text);
    return text;
}

// File Exit, chosen from the menu bar as a person chooses it.
inline void FileExit(harness::HeadlessProgram& program, HWND frame)
{
    program.ChooseMenuItem("Exit");
    program.Post(frame, WM_SYSCOMMAND, SC_KEYMENU, 'f');
    program.PumpUntilIdle();
}

// What the step at the box saw.
struct Seen {
    bool asked = false;   // the box came
    bool inFront = false; // after the click beside it, it was on top and active
};

// Once the box of the text shows: a click at the point `beside` gives
// (a screen point outside the box), whether the box then stands in front
// with the keyboard, then Esc.
inline void ClickBesideThenEscape(harness::HeadlessProgram& program, const std::string& text,
                                  std::function<POINT()> beside, Seen& seen)
{
    program.WhenWindowAppears([text](HWND window) { return BoxText(window) == text; },
                              [&program, beside, &seen](HWND box) {
                                  seen.asked = true;
                                  RECT place{};
                                  GetWindowRect(box, &place);
                                  const POINT at = beside();
                                  ASSERT_FALSE(PtInRect(&place, at)) << "the click goes beside the box";
                                  program.Click(at.x, at.y);
                                  program.PumpUntilIdle();
                                  seen.inFront = GetWindow(GetDesktopWindow(), GW_CHILD) == box &&
                                                 GetActiveWindow() == box;
                                  program.Key(VK_ESCAPE);
                              });
}

// A point of the window's menu bar, `x` pixels in from its left edge.
inline POINT OnMenuBar(HWND frame, int x)
{
    RECT place{};
    GetWindowRect(frame, &place);
    const int middle = place.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) +
                       GetSystemMetrics(SM_CYMENU) / 2;
    return POINT{static_cast<int16_t>(place.left + x), static_cast<int16_t>(middle)};
}

} // namespace waitingboxes
