// The bays the floor editing screen offers: a fixed table of the program
// (not components of the model) in three types, the selection of one per
// type and of the type shown, the routine that draws a bay's icon and name,
// and the small window that shows the selected bay.
#pragma once

#include "classlib.h"
#include "classlib/dc.h"
#include "classlib/gdi.h"
#include "classlib/wnd.h"

#include <cstdint>

// Bay types: 0 exterior, 1 interior, 2 underground; -1 none.
inline constexpr int16_t BayTypeCount = 3;
// The type's name: "(none)", "Exterior", "Interior", "Underground".
const char* BayTypeName(int16_t type);

// One bay of the table. Brightness decides only the icon's backdrop.
struct BayEntry {
    int32_t id;
    const char* name;
    COLORREF colour;
    int16_t brightness;
    int16_t width, height; // the icon's proportions
};

// Types outside 0-2 give 0 or no name and store nothing; the index is the
// caller's to keep below BayCount.
int16_t BayCount(int16_t type);
int32_t GetBayId(int16_t type, int16_t index);
const char* GetBayName(int16_t type, int16_t index);
int32_t GetSelectedBay(int16_t type);
void SetSelectedBay(int16_t type, int32_t id);
// The bay at the index of the type, its colour and proportions by the
// type's rules (indexes past the table take the type's default colour).
BayEntry BayAt(int16_t type, int16_t index);

extern int16_t& SelectedBayType;

// The bay's icon in a BayWidth x BayHeight cell at (x, y) (a crossed cell
// for no bay, "None Selected"), its name right of it up to `rightLimit`,
// split over two lines between words when it is too wide. Bay id -1 is the
// type's selected bay. 0, drawing nothing, without a device context, with a
// bay size of 0 or a type outside -1 to 2; else 1.
int16_t DrawBay(CDC* dc, int16_t x, int16_t y, int16_t rightLimit, CPen* pen, COLORREF textColour, int16_t type,
                int32_t bayId);

// Where DrawBay puts a bay name's text: the lines and the rows they start
// at, and its column; `split` false when the name had to stay whole.
struct BayNameLayout {
    CString first, second;
    int column = 0;
    bool split = true;
};
BayNameLayout SplitBayName(CDC* dc, const char* name, int x, int rightLimit);

// The icon's filled rectangle in its cell at (x, y), for proportions w x h.
CRect BayIconRect(int x, int y, int w, int h);

// The selected bay of the type shown, on the diagram background.
class CBayWnd : public CWnd {
    DECLARE_DYNAMIC(CBayWnd)
public:
    BOOL Create(int16_t autoDelete, int16_t iconMargin, UINT id, const RECT& rect, CWnd* parent);
    // Paints through the context, or a context of its own when none; a
    // refused DrawBay says "DrawBay() Failed".
    void Draw(CDC* dc);

    int16_t m_nAutoDelete = 0;
    int16_t m_nWidth = 0;
    int16_t m_nHeight = 0;
    int16_t m_nIconMargin = 0;

protected:
    void PostNcDestroy() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
