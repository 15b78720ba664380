// The values a required-values dialog asks for, given as a scripted user
// gives them: each number the least its keyword takes (at least 1, within
// its range), each list its first entry that names something; a list of
// circulation loops its first loop of a kind the equipment's keyword serves,
// one whose plant schematic shows the equipment, when there is one. Shared
// by the screen walk and the gallery program, which answer such dialogs
// unasked.
#pragma once

#include "base/messages.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/screenpaint.h"
#include "screens/screenservices.h"
#include "screens/vynindex.h"

#include "panorix/panorix.h"
#include "panorix/pxconfig.h"
#include "tessaro/tessaro.h"

#include <algorithm>

// Whether the schematic of a loop of type `loopType` (0-based) shows the
// components whose `keyword` of `command` names that loop: whether one of
// its rows or its left column lists them.
inline bool PlantSchematicShows(int16_t loopType, int32_t command, int32_t keyword)
{
    for (int16_t base : {150, 165, 180}) {
        const CPXVYNComKeyCommandArray* list = PXGETVYNCOMKEYLIST(static_cast<int16_t>(base + loopType));
        for (int i = 0; list && i < list->GetSize(); ++i) {
            const CPXVYNComKeyCommand* entry = list->GetAt(i);
            if (!entry || entry->m_nCommand != command)
                continue;
            for (int k = 0; k < entry->m_keywords.GetSize(); ++k)
                if (entry->m_keywords[k] == keyword)
                    return true;
        }
    }
    return false;
}

// The entry of a list of circulation loops that names a loop on which the
// bound keyword puts its component where the schematic shows it; -1 when
// the list is not of loops or holds none such.
inline int LoopEntryOfItsKind(CKAPComboBox* combo, const BindingRecord& binding)
{
    VynIndex loops{"CIRCULATION-LOOP"};
    if (!loops.Resolve() || binding.symbolType <= 0 ||
        GETVYNCOMMANDFROMSYMBOLTYPE(binding.symbolType) != loops.command)
        return -1;
    for (int i = 0; i < combo->GetCount(); ++i) {
        auto symbol = static_cast<int32_t>(combo->GetItemData(i));
        LONG loop = symbol > 0 ? GETVYNREFIDXFROMCOMSYMIDXS(loops.command, symbol) : 0;
        int16_t type = loop > 0 ? GetCirculationLoopType(loop) : int16_t{-1};
        if (type >= 0 && PlantSchematicShows(type, binding.command, binding.keyword))
            return i;
    }
    return -1;
}

inline void GiveRequiredValues(CWnd* dialog)
{
    for (CWnd* child = dialog->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        const BindingRecord* binding = DataBinding(child);
        if (!binding || binding->command == 0 || binding->command == UnboundCommand)
            continue;
        if (auto* edit = dynamic_cast<CKAPEdit*>(child)) {
            float value = std::max(VYNGETKEYMINVALUE(binding->keyword), 1.0f);
            if (const float high = VYNGETKEYMAXVALUE(binding->keyword); high > 0 && value > high)
                value = high;
            CString text;
            text.Format("%.2f", static_cast<double>(value));
            edit->SetWindowText(text);
            // Typed in: a text set from outside is not a modification.
            edit->SetModify(TRUE);
            edit->StoreValue();
        } else if (auto* combo = dynamic_cast<CKAPComboBox*>(child)) {
            if (int loop = LoopEntryOfItsKind(combo, *binding); loop >= 0) {
                combo->SetCurSel(loop);
                combo->SendMessage(WM_STOREVALUE);
                continue;
            }
            for (int i = 0; i < combo->GetCount(); ++i) {
                CString entry;
                combo->GetLBText(i, entry);
                if (entry.GetLength() && entry[0] != '-' && entry[0] != '(') {
                    combo->SetCurSel(i);
                    combo->SendMessage(WM_STOREVALUE);
                    break;
                }
            }
        }
    }
}
