// The pop-up menus a test opens, read as they are tracked.
#pragma once

#include "classlib.h"
#include "win/menu.h"

#include <functional>
#include <string>
#include <vector>

// The texts of the items of the menus tracked while `open` runs, each closed
// at once; `owner` (when given) gets the window the last one was tracked for.
inline std::vector<std::string> TrackedMenuItems(const std::function<void()>& open, HWND* owner = nullptr)
{
    std::vector<std::string> tracked;
    menus::Handler previous = menus::SetHandler([&](const menus::Request& request) {
        if (owner)
            *owner = request.owner;
        CMenu* popup = CMenu::FromHandle(request.menu);
        for (UINT i = 0; i < popup->GetMenuItemCount(); ++i) {
            char text[64] = "";
            popup->GetMenuString(i, text, sizeof text, MF_BYPOSITION);
            tracked.emplace_back(text);
        }
        request.close();
        return true;
    });
    open();
    menus::SetHandler(previous);
    return tracked;
}
