// The main frame's bars made from the screen definitions: the module
// navigation bars and the database navigation bar of the building modules.
// Both are dialog bars on template 104; what they show is drawn from the
// navigation-bar definitions.
#pragma once

#include "classlib.h"

#include <array>
#include <cstdint>
#include <vector>

class CKAPBmpButton;
class CKAPComboBox;

// The template of both bars.
inline constexpr UINT NavBarTemplate = 104;
// The frame's bars by control id: the module bar, the building-module bar
// and the database bar.
inline constexpr UINT ModuleNavBarId = 0xE805;
inline constexpr UINT BuildingNavBarId = 0xE806;
inline constexpr UINT DBNavBarId = 0xE804;

// The module state whose button a navigation bar marks while `state` is
// shown: the module bar (ModuleNavBarId) marks the module, the
// building-module bar the building module the state belongs to; -1 for none.
int16_t NavBarMarkedState(UINT barId, int16_t state);

// A bar of push buttons that lead to the modules, made from the
// navigation-bar definition of its number (0 the module bar, 2 the
// building-module bar); the button of the current module shows pressed and
// cannot be pressed.
class CVLNavBar : public CDialogBar {
    DECLARE_DYNAMIC(CVLNavBar)
public:
    // Makes the bar on template 104 with the controls of the definition's
    // root case; nonzero when made (a missing definition makes an empty bar).
    BOOL Create(CWnd* parent, int16_t number, UINT style, UINT id);
    // Presses and disables the button of the current module; releases and
    // enables the one pressed before.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    int16_t m_nNavBarNumber = 0;
    // The definition's help topic: Topic Help of a control that has none of
    // its own.
    int16_t m_nHelpTopic = 0;

protected:
    // The default painting, then the definition's labels and lines.
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// The database navigation bar of the building modules: the chain of
// components from the outermost parent down to the active component of the
// module's type, one combo box each with the type's icon before it, the
// tree and attachment buttons, and the module's create buttons.
class CVLDBNavBar : public CDialogBar {
    DECLARE_DYNAMIC(CVLDBNavBar)
public:
    static constexpr int TypeCount = 27;
    static constexpr int MaxSlots = 6;
    static constexpr UINT FirstSlotId = 31502;
    // The bar has no definition in the screen file: its help topic is fixed.
    static constexpr int16_t HelpTopic = 1501;

    // One combo box of the row: what it lists and which entry it shows.
    struct Slot {
        CKAPComboBox* combo = nullptr;
        int selected = -1;      // the entry shown, -1 for none
        int32_t listedType = 0; // the command listed, 0 for none
        int16_t hasCreate = 0;  // its first entry is "- create -"
        int16_t hasLibrary = 0; // then "- library -"
    };
    // One link of the chain: a component (reference 0: none) of a command.
    struct ChainLink {
        int32_t command;
        int32_t reference;
    };

    BOOL Create(CWnd* parent, UINT style, UINT id);
    // Forgets the component lists' remembered types and selections, so that
    // the next paint fills every list again.
    void ResetSelections();
    // A selection changed in the focused combo box of the row: activates
    // the chosen component and goes to its module, or creates one.
    void OnComponentSelected(CFrameWnd* frame);
    // The position of a command among the 27 types, -1 when absent or the
    // names are not resolved.
    int FindTypeIndex(int32_t command);
    // The chain the row shows for the current module, outermost parent
    // first; empty without a model or resolved names.
    std::vector<ChainLink> BuildChain();
    // Brings the row and the create buttons up to the current module, as
    // each paint does first.
    void UpdateRow();

    UINT m_nControlId = 0;
    int m_nSlotCount = 0;
    int m_nUsedSlots = 0;
    std::array<Slot, MaxSlots> m_slots{};
    // The create buttons shown, in order.
    std::vector<CKAPBmpButton*> m_shownCreateButtons;

protected:
    // The layout in pixels, converted from design units once per bar.
    struct Layout {
        int firstSlotX, slotPitch, iconOffset, iconTop, buttonTop;
        std::array<int, MaxSlots + 1> createOrigin;
    };

    BOOL ResolveTypes();
    int TypeOfState(int16_t state);
    void FillSlot(Slot& slot, const ChainLink& link);
    void PlaceCreateButtons(int shownSlots);
    void DrawTypeIcon(CDC& dc, int typeIndex, int x, int y);
    int SlotOf(UINT id) const;
    // The entry of the component in a slot's list, -1 when not listed.
    int FindComponentEntry(const Slot& slot, int32_t reference) const;

    std::array<int32_t, TypeCount> m_typeCommands{};
    BOOL m_bResolved = FALSE;
    std::vector<CKAPBmpButton*> m_createButtons;
    Layout m_layout{};

    afx_msg void OnPaint();
    afx_msg LRESULT OnQuerySelChange(WPARAM, LPARAM);
    afx_msg LRESULT OnRefreshValue(WPARAM, LPARAM);
    afx_msg LRESULT OnStoreValue(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
