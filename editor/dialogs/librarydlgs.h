// The component dialogs of the library: choose a library entry to create a
// component from, and the options and the entry's name of a save to the
// user library. Their contents come with the component dialogs; for now each
// runs on its empty coded template and closes with OK or Cancel, and the
// caller reads the members below.
#pragma once

#include "screens/kapdlg.h"

#include <cstdint>

// 31605: an entry of a component library (or a predefined component) to
// create a component of the command from.
class CLibraryDlg : public CKAPDlg {
public:
    // fromLibraryCommand: 1 when the caller creates the component from the
    // chosen entry; presetParent: the new component's parent, 0 for none.
    CLibraryDlg(int32_t command, int16_t componentType, int16_t fromLibraryCommand, CWnd* parent,
                int32_t presetParent);
    BOOL OnInitDialog() override;

    int32_t m_lCommand;
    int16_t m_nComponentType;
    int16_t m_nFromLibraryCommand;

    // The choice, as the Create Component dialog keeps it. The four library
    // indices are -1 until one is chosen: the library's position among the
    // catalogue's libraries, the entry's value (the line of its header), the
    // entry's position in its library (the processor loads entry
    // m_nLibraryEntryPosition + 1 of the library's name table) and the
    // category's position.
    int16_t m_nLibraryPosition = -1;
    int32_t m_lLibraryEntryValue = -1;
    int16_t m_nLibraryEntryPosition = -1;
    int16_t m_nLibraryCategoryPosition = -1;
    CString m_strEntryName;
    // Above 0 a component of the model, negative a predefined symbol (its
    // index negated), 0 none.
    int32_t m_lReference = 0;
    // The parent of the component to create: the preset one until the user
    // chooses another; 0 for none.
    int32_t m_lParentReference;
    int16_t m_nLibraryFlag = 0;
};

// 31700: which component of the command to save to the user library, and
// how. Every option starts checked but Save Children.
class CLibraryOptionsDlg : public CKAPDlg {
public:
    CLibraryOptionsDlg(int32_t command, int16_t componentType, CWnd* parent);
    BOOL OnInitDialog() override;

    int32_t m_lCommand;
    int16_t m_nComponentType;
    // The component chosen, 0 or less for none.
    int32_t m_lReference = 0;
    // The value statuses written: entered, user default, linked, library.
    int16_t m_nSaveUserData = 1;
    int16_t m_nSaveUserDefaultData = 1;
    int16_t m_nSaveLinkedData = 1;
    int16_t m_nSaveLibraryData = 1;
    int16_t m_nSaveChildren = 0;
    // Save the components the keywords name.
    int16_t m_nSaveReferences = 1;
};

// 31710: the library entry one component is saved as. Cancel leaves this
// component out (SkipComponent); a dismissal saves nothing more
// (StopSaving).
class CLibraryEntryDlg : public CKAPDlg {
public:
    static constexpr int SkipComponent = 2;
    static constexpr int StopSaving = 3;

    CLibraryEntryDlg(int32_t command, int32_t reference, CWnd* parent);
    BOOL OnInitDialog() override;

    int32_t m_lCommand;
    int32_t m_lReference;
    // The entry: its U-name, category and two description lines.
    CString m_strUName;
    CString m_strCategory;
    CString m_strDescription1;
    CString m_strDescription2;
};
