// The values a required-values dialog asks for, given as a scripted user
// gives them: each number the least its keyword takes (at least 1, within
// its range), each list its first entry that names something. Shared by the
// screen walk and the gallery program, which answer such dialogs unasked.
#pragma once

#include "base/messages.h"
#include "screens/kapcombo.h"
#include "screens/kapedit.h"
#include "screens/screenpaint.h"

#include "tessaro/tessaro.h"

#include <algorithm>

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
