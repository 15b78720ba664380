// Select Non-Hourly Results (dialog 103): a non-hourly catalogue shown as a
// tree on the tree kit, from which the user picks the entry a data series is
// made from. Headings open into their headings and entries; an entry that
// needs a key opens into the key's choices; a keyed heading opens into the
// components of the building, listed by the key file beside the results
// file, and each of them opens into the heading's own contents. The dialog
// hands back the chosen entry with the component and key choice that led to
// it.
#pragma once

#include "base/controls.h"
#include "classlib.h"
#include "files/nonhourly.h"
#include "nodectrl.h"

#include <cstdint>

// What each node of the tree keeps as its data; the kit keeps a copy of it.
struct NHLNodeRecord {
    // 1 when OK on the node chooses it.
    int16_t choosable = 0;
    // The catalogue object the node shows: a CNHLCategory, CNHLItem,
    // CKeyListItem or CKeyObjectName.
    CObject* object = nullptr;
    // The component (or key-list choice) met on the way down from a keyed
    // heading, or null; it points into the catalogue or the key objects.
    const CString* componentName = nullptr;
    // The key number that went with that component; 0 when none.
    int16_t componentKey = 0;
};

class CNHLTreeCtrl : public CNodeCtrl {
public:
    CNHLTreeCtrl() = default;
    ~CNHLTreeCtrl() override;

    // Sets the tree up for the results file at `path`: the catalogue of its
    // kind, the key objects of its key file (the path with the extension
    // NHK), the look, the font and the two pictures. FALSE, after one
    // message naming the key file, when that file cannot be read; a path
    // whose extension names no catalogue gives an empty tree.
    virtual BOOL Setup(CString path, int16_t mode);
    // Removes every node and adds the catalogue's HEADING1 categories; a
    // failing kit call shows "Failed to Create Nodes." and answers FALSE.
    BOOL AddTopLevel();
    // The record the node keeps; null for no node.
    const NHLNodeRecord* NodeRecord(NodeHandle node);

    // 0: the catalogue mode, the only one there is.
    int16_t m_nMode = 0;
    CNHLDat* m_pCatalogue = nullptr;
    // The key file's key objects; owned.
    CObArray m_keyObjects;
    // Bitmaps 11 (nodes that open) and 12 (nodes that can be chosen) and the
    // kit's numbers for them.
    HBITMAP m_bitmaps[2] = {};
    int16_t m_nImages[2] = {};
    HFONT m_font = {};

protected:
    // A node being opened: closes it when its children are shown, else adds
    // them by what it shows; an entry that can be chosen chooses it.
    int32_t OnNotify1194(int16_t key, int32_t node) override;

    // Adds a node for each object under `parent` (0: the top level). Raises
    // the class library's resource exception when the kit fails.
    void AddNodes(NodeHandle parent, const CObArray& objects);
    // The choices of a key number: a key list's entries below 2000, a key
    // object's component names from 2000 on; null when there are none.
    const CObArray* KeyChoices(int16_t key);
    // Posts OK to the dialog the tree sits in.
    void PostOK();

    DECLARE_CONTEXT_HELP()
    DECLARE_MESSAGE_MAP()
};

class CSelectNonHourlyDlg : public CDialog {
public:
    CSelectNonHourlyDlg(const char* resultsPath, CWnd* parent);

    void DoDataExchange(CDataExchange* pDX) override;
    // Puts the tree where the placeholder static stands and fills its top
    // level; ends the dialog at once when the tree cannot be set up.
    BOOL OnInitDialog() override;
    // Takes the selected node when it can be chosen, else beeps and stays.
    void OnOK() override;

    CNHLTreeCtrl m_tree;
    // The chosen entry: its name, text and 13 integers.
    CNHLItem m_item;
    CString m_strComponentName;
    int16_t m_nComponentKey = 0;
    CString m_strKeyEntryName;
    CString m_strResultsPath;

protected:
    afx_msg void OnTopicHelp();
    DECLARE_MESSAGE_MAP()
};
