// Who made the editor and which version it is: the About box with its
// development-team list and license text, and the splash window that stands
// while the program starts. The About box and the splash share one painter.
#pragma once

#include "classlib.h"

// Command 57664 runs it modally.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    BOOL OnInitDialog() override;

    afx_msg void OnPaint();
    afx_msg void OnDevTeam();
    afx_msg void OnViewLicense();
    DECLARE_MESSAGE_MAP()
};

class CDevTeamDlg : public CDialog {
public:
    explicit CDevTeamDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

class CLicenseTextDlg : public CDialog {
public:
    explicit CLicenseTextDlg(CWnd* parent = nullptr);
    // Fills the read-only edit with the license agreement, one string-table
    // entry a line.
    BOOL OnInitDialog() override;

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// The splash window: made, placed and painted once by its constructor; it
// has no paint handler, so what it drew stays until overdrawn.
class CSponsorWnd : public CWnd {
    DECLARE_DYNAMIC(CSponsorWnd)
public:
    explicit CSponsorWnd(BOOL topmost);
};

// The window class of the splash, registered on first use.
extern CString& SponsorWndClassName;

// The picture, the banner, the version and the credits: the About box's
// layout (aboutBox TRUE) or the splash window's, in a window of the given
// rectangle.
void DrawVersionBlock(CDC* dc, const RECT& windowRect, BOOL aboutBox);
void DrawDevTeamList(CDC* dc);

// The splash window of the program's start-up, topmost when [options]
// SponsorTopmost says so; null when it cannot be made. The start-up owns
// its messages with it until CloseSponsorWindow.
CSponsorWnd* OpenSponsorWindow();
void CloseSponsorWindow(CSponsorWnd*& splash);
