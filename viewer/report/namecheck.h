// Component names of a report's series against the run they read: the key
// files of the open non-hourly results files, the check that every name a
// series uses is still there (with the Fix Missing Names dialog when some
// are not), and the placeholder that a page repeated per component carries
// in its titles. The page repetition itself is CLumiraDoc's
// (BuildDuplicatePages, RemoveDuplicatePages, DuplicatePage).
#pragma once

#include "base/spreadctrl.h"
#include "classlib.h"
#include "files/nonhourly.h"
#include "hourlux/hourlux.h"
#include "typedarrays.h"

#include <cstdint>
#include <vector>

class CLumiraDoc;

// The text a replacement list offers first; choosing it changes nothing.
inline constexpr const char* NoReplacementName = "- none -";
// Stands in a page's title templates for the component a repeated page
// shows.
inline constexpr const char* NamePlaceholder = "<name>";

// One key file and the results-file slots that use it.
class CProjectNameCheckInfo : public CObject {
    DECLARE_DYNAMIC(CProjectNameCheckInfo)
public:
    ~CProjectNameCheckInfo() override;

    bool HasSlot(int16_t slot) const;
    // The first key object with the number, or null.
    CKeyObject* FindKeyObject(int16_t number) const;

    CString m_strKeyFilePath; // upper case
    CObArray m_keyObjects;    // owned
    CIntArray m_slots;
};

// A series name field found missing: the request of the check's list, the
// series row and the field itself.
struct MissingNameUse {
    int16_t request = -1;
    int16_t row = -1;
    char* field = nullptr;
};

// One component name a series uses that was not found.
class MissingNameEntry : public CObject {
    DECLARE_DYNAMIC(MissingNameEntry)
public:
    bool IsHourly() const { return m_pKeyObject == nullptr; }

    int16_t m_nRequest = -1;
    int16_t m_nRow = -1;
    CString m_strPath; // hourly: the results file; non-hourly: the key file
    CString m_strMissingName;
    int16_t m_nSlot = -1;
    int16_t m_nReportNumber = -1;
    int16_t m_nVariableNumber = -1;
    CKeyObject* m_pKeyObject = nullptr;
    CString m_strReplacement;
    // The name fields of the series found missing under this entry; only
    // these take the replacement.
    std::vector<MissingNameUse> m_uses;
};

// Fills the list with one entry per key file of the open non-hourly results
// files, in slot order. A key file that cannot be read has been reported by
// one message naming it; the result is then FALSE (the caller deletes what
// the list holds).
BOOL ReadNonHourlyKeyFiles(CObArray& list);

// 1 when the data may be loaded: every name was found, or the user chose
// replacements in the Fix Missing Names dialog (which then changes the
// series, the texts that showed the old names, and marks the document
// modified); 0 when the user cancelled or a
// key file or key object is missing, each said in one message.
int16_t CheckComponentNames(DataRequest** requests, int count, CLumiraDoc* document);

// Puts `name` in place of the first `placeholder` in the title; FALSE, with
// the title unchanged, when it holds none.
BOOL ReplaceNamePlaceholder(CString& title, const char* placeholder, const char* name);

// Puts `name` in place of every whole `old` in the text: compared without
// regard to case or `old`'s trailing blanks, and not where a letter, digit,
// hyphen or underscore on either side makes it part of a longer name. Whether the text changed.
BOOL ReplaceWholeName(CString& text, const char* old, const char* name);

// The names of a results file's entries with the report and variable
// numbers, in entry order; an entry without a name (index outside 0-63)
// gives none.
std::vector<CString> EntryComponentNames(const ResultsFileInfo& file, int16_t report, int16_t variable);

// Fix Missing Names (dialog 123): a row per missing name with the project,
// the component type, the name and a list of replacements; OK stores each
// row's choice in its entry's replacement.
class CFixMissingNamesDlg : public CDialog {
public:
    CFixMissingNamesDlg(CObArray* missing, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    CSpread m_grid;

protected:
    MissingNameEntry* Entry(int index) const
    {
        return static_cast<MissingNameEntry*>(m_pMissing->GetAt(index));
    }
    void SetUpGrid();
    void FillRow(int row, const MissingNameEntry& entry);

    CObArray* m_pMissing;
};
