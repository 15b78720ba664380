// Must not compile: OnSize is declared with the wrong parameters for its
// entry. (The build's test of the message maps compiles this and expects the
// compiler to refuse it, naming the handler.)
#include "classlib.h"

class CWrongWnd : public CWnd {
protected:
    afx_msg void OnSize(int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWrongWnd, CWnd)
ON_WM_SIZE()
END_MESSAGE_MAP()
