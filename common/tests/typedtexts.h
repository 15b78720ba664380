// What a person can type or paste into a text that a text record file
// keeps, and what the text then holds (kepttext.h): a cell copied from a
// table, other control characters, a pasted cell's line end and the row
// after it, double quotes typed and pasted, characters above 127 typed and
// pasted, and cells past the most the control takes. Each row keeps a text
// other than the row before it, so that each is a change to save. The
// tests of both programs go through these with their own controls.
#pragma once

#include "harness/headless.h"

#include <cstddef>
#include <string>
#include <vector>

namespace typedtexts {

struct Entry {
    const char* what;
    bool paste; // else typed
    std::string entered;
    std::string kept;
};

// The rows for a control that takes at most `longest` characters.
inline std::vector<Entry> Entries(std::size_t longest)
{
    const std::string aboveAscii = "Caf\xE9 \x80\x85\xA0\xFF";
    std::string cells, keptCells;
    for (int cell = 0; keptCells.size() <= longest; ++cell) {
        cells += "Cell" + std::to_string(cell) + "\t\t\x1A";
        keptCells += "Cell" + std::to_string(cell) + "   ";
    }
    keptCells.resize(longest);
    return {
        {"a cell copied from a table", true, "North\tWing office", "North Wing office"},
        {"double quotes, typed", false, "Say \"yes\", please", "Say 'yes', please"},
        {"characters above 127, typed", false, aboveAscii, aboveAscii},
        {"other control characters", true, "Bell\x07 form\x0C end\x1A\x01 rubout\x7F",
         "Bell  form  end   rubout "},
        {"double quotes, pasted", true, "Say \"yes\", please", "Say 'yes', please"},
        {"a cell with its line end and the next row", true, "North wing\r\nSouth wing\r\n", "North wing"},
        {"characters above 127, pasted", true, aboveAscii, aboveAscii},
        {"cells past the most the control takes", true, cells, keptCells},
    };
}

// The entry given to the edit as a person gives it: the edit's whole text
// selected, the entry typed or pasted; what the edit shows then.
inline std::string EnterInto(harness::HeadlessProgram& program, HWND edit, const Entry& entry)
{
    ::SetFocus(edit);
    ::SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
    if (entry.paste)
        program.PasteText(entry.entered);
    else
        program.TypeText(entry.entered);
    program.PumpUntilIdle();
    std::string shown(static_cast<size_t>(::GetWindowTextLength(edit)) + 1, '\0');
    shown.resize(static_cast<size_t>(::GetWindowText(edit, shown.data(), static_cast<int>(shown.size()))));
    return shown;
}

} // namespace typedtexts
