// The tree kit's window as an object of the class library (CNodeCtrl), and
// the component tree window built on it (CComponentTreeCtrl): the Tree List
// over the module view, and the tree of the hourly report selection.
#pragma once

#include "classlib.h"

#include "tree/tree.h"

#include <cstdint>

class CNodeCtrl : public CWnd {
    DECLARE_DYNAMIC(CNodeCtrl)
public:
    CNodeCtrl() = default;
    ~CNodeCtrl() override;

    using CWnd::Create;
    // Makes the kit's tree window with the program's instance and these
    // values, and routes its messages through this object. 1 when made; 0
    // when the kit made no window or it could not be attached (the window
    // is destroyed again).
    int16_t Create(HWND parent, int16_t x, int16_t y, int16_t width, int16_t height, WORD styleHigh,
                   WORD styleLow, int16_t word1, int16_t word2, int16_t id);
    // Registers the notification callback with the kit, once; 1.
    virtual int16_t InstallNotifyCallback();

    // The kit's notifications; each answers 0 here.
    virtual int32_t OnNotify1194(int16_t key, int32_t node);
    virtual int32_t OnNotify1184(int16_t key, int32_t node);
    virtual int32_t OnNotify1214(int16_t key, int32_t node);
    virtual int32_t OnNotify1224(int16_t key, int32_t node);

    int16_t m_nWord = 0;
    int16_t m_bCallbackInstalled = 0;

protected:
    static std::int32_t NotifyCallback(HWND tree, UINT code, tree::int16 key, std::int32_t node, void* user);
};

// Module states and control ids that choose the kind of tree.
inline constexpr UINT HourlyReportTreeId = 31902;

class CComponentTreeCtrl : public CNodeCtrl {
public:
    CComponentTreeCtrl() = default;
    ~CComponentTreeCtrl() override;

    using CNodeCtrl::Create;
    // Installs the notification callback and keeps the mode and the
    // auto-delete flag; mode 1 sets the window up. 1 when done.
    virtual int16_t Create(int16_t mode, int16_t autoDelete);
    // Removes every node and builds them anew, making `select` current
    // (0, 0: the active component of the module state's command). 1 when
    // done; a failing kit call shows "Failed to Create Nodes." and answers 0.
    int16_t CreateNodes(int32_t select = 0, int32_t openTo = 0);

    // The kinds of tree.
    enum Kind : int16_t { Building = 0, Systems = 1, Plant = 2, Services = 3, HourlyReports = 4, Other = 5 };

    int16_t m_nMarkerPicture = 0;
    int16_t m_nMode = 0;
    int16_t m_nKind = Other;
    int16_t m_bAutoDelete = 0;
    HBITMAP m_bitmaps[22] = {};
    int16_t m_nPictures[20] = {};

protected:
    void PostNcDestroy() override;
    // The Tree List: mode 1 in any kind but the hourly reports'.
    bool IsTreeList() const { return m_nMode == 1 && m_nKind != HourlyReports; }
    void Setup();
    // The Tree List closes: the flags that say it is open and that the view
    // is painted are cleared and the window closes.
    void CloseTreeList();

    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
