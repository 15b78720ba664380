#include "geometry/bays.h"

#include "base/drawing.h"
#include "geometry/flooreditstate.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CBayWnd, CWnd)

BEGIN_MESSAGE_MAP(CBayWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

constinit int16_t& SelectedBayType = TheFloorEditState.SelectedBayType;

namespace {

// The bays of each type: how many, the first one's id (the others follow
// it) and their names.
struct BayTypeRow {
    int16_t count;
    int32_t firstId;
    const char* names[8];
};
constexpr BayTypeRow BayTable[BayTypeCount] = {
    {8,
     20000,
     {"Exterior Bay #1", "Exterior Bay #2", "Exterior Bay #3", "Exterior Bay #4", "Exterior Bay #5",
      "Exterior Bay #6", "Exterior Bay #7", "Exterior Bay #8"}},
    {3, 20010, {"Interior Bay #1", "Interior Bay #2", "Interior Bay #3"}},
    {3, 20020, {"Very Long Underground Bay Name32", "Underground Bay #2", "Underground Bay #3"}},
};

bool IsType(int16_t type)
{
    return type >= 0 && type < BayTypeCount;
}

struct Shade {
    COLORREF colour;
    int16_t brightness;
};

// Exterior bays by index; index 0 and any past 7 take the last entry.
constexpr Shade ExteriorShades[8] = {
    {RGB(145, 145, 100), 390}, {RGB(210, 10, 50), 270},  {RGB(170, 10, 40), 220},  {RGB(150, 100, 150), 400},
    {RGB(100, 145, 155), 400}, {RGB(80, 115, 125), 320}, {RGB(80, 125, 95), 295},  {RGB(120, 120, 85), 325},
};

} // namespace

const char* BayTypeName(int16_t type)
{
    static const char* const names[] = {"(none)", "Exterior", "Interior", "Underground"};
    return type >= -1 && type < BayTypeCount ? names[type + 1] : "";
}

int16_t BayCount(int16_t type)
{
    return IsType(type) ? BayTable[type].count : 0;
}

int32_t GetBayId(int16_t type, int16_t index)
{
    return IsType(type) ? BayTable[type].firstId + index : 0;
}

const char* GetBayName(int16_t type, int16_t index)
{
    if (!IsType(type) || index < 0 || index >= BayTable[type].count)
        return nullptr;
    return BayTable[type].names[index];
}

int32_t GetSelectedBay(int16_t type)
{
    return IsType(type) ? TheFloorEditState.SelectedBay[type] : 0;
}

void SetSelectedBay(int16_t type, int32_t id)
{
    if (IsType(type))
        TheFloorEditState.SelectedBay[type] = id;
}

BayEntry BayAt(int16_t type, int16_t index)
{
    const char* name = GetBayName(type, index);
    BayEntry bay{GetBayId(type, index), name ? name : "", RGB(0, 0, 0), 0, 0, 0};
    Shade shade{};
    switch (type) {
    case 0:
        shade = index >= 1 && index <= 7 ? ExteriorShades[index] : ExteriorShades[0];
        bay.width = static_cast<int16_t>(index + 8);
        bay.height = 12;
        break;
    case 1:
        shade = index == 1 ? Shade{RGB(210, 230, 230), 670}
                : index == 2 ? Shade{RGB(240, 240, 230), 710}
                             : Shade{RGB(225, 225, 210), 660};
        bay.width = static_cast<int16_t>(index + 12);
        bay.height = static_cast<int16_t>(2 * index + 8);
        break;
    case 2:
        shade = index == 1 ? Shade{RGB(190, 0, 65), 255}
                : index == 2 ? Shade{RGB(85, 145, 140), 370}
                             : Shade{RGB(205, 205, 205), 615};
        bay.width = bay.height = 10;
        break;
    default:
        break;
    }
    bay.colour = shade.colour;
    bay.brightness = shade.brightness;
    return bay;
}

CRect BayIconRect(int x, int y, int w, int h)
{
    double across = static_cast<double>(BayWidth) / w;
    double down = static_cast<double>(BayHeight) / h;
    double s = std::min(across, down);
    int ox = s != across ? static_cast<int>((BayWidth - s * w) / 2 + 0.5) : 0;
    int oy = s != down ? static_cast<int>((BayHeight - s * h) / 2 + 0.5) : 0;
    return CRect(x + ox, y + oy, x + ox + static_cast<int>(s * w + 0.5) + 1, y + oy + static_cast<int>(s * h + 0.5) + 1);
}

// The text column is 4 x x + BayWidth (not x + BayWidth + 4): with the
// margins the screen passes it lands a few pixels right of the icon.
BayNameLayout SplitBayName(CDC* dc, const char* name, int x, int rightLimit)
{
    BayNameLayout layout;
    layout.column = 4 * x + BayWidth;
    const int available = rightLimit - layout.column;
    const CString whole(name);
    auto fits = [&](const CString& text) { return dc->GetTextExtent(text).cx <= available; };
    layout.first = whole;
    if (fits(whole))
        return layout;

    bool blank = false;
    CString first = whole;
    for (int cut = first.ReverseFind(' '); cut >= 0; cut = first.ReverseFind(' ')) {
        blank = true;
        first = first.Left(cut);
        if (fits(first))
            break;
    }
    if (!blank || !fits(first)) {
        first = whole;
        while (!first.IsEmpty() && !fits(first))
            first = first.Left(first.GetLength() - 1);
    }
    if (first.IsEmpty()) {
        layout.split = false;
        return layout;
    }
    CString rest = whole.Mid(first.GetLength());
    rest.TrimLeft();
    layout.first = first;
    layout.second = rest;
    return layout;
}

int16_t DrawBay(CDC* dc, int16_t x, int16_t y, int16_t rightLimit, CPen* pen, COLORREF textColour, int16_t type,
                int32_t bayId)
{
    if (!dc || BayWidth == 0 || BayHeight == 0 || type < -1 || type > 2)
        return 0;
    int saved = dc->SaveDC();
    if (bayId == -1 && type >= 0)
        bayId = GetSelectedBay(type);

    const char* name = "None Selected";
    if (bayId > 0 && type >= 0) {
        BayEntry bay = BayAt(type, static_cast<int16_t>(bayId - BayTable[type].firstId));
        name = bay.name;
        CBrush backdrop(bay.brightness < 383 ? RGB(255, 255, 255) : RGB(0, 0, 0));
        CRect cell(x - 1, y - 1, x + BayWidth + 2, y + BayHeight + 2);
        dc->FillRect(&cell, &backdrop);
        if (bay.width > 0 && bay.height > 0) {
            CBrush fill(bay.colour);
            CRect icon = BayIconRect(x, y, bay.width, bay.height);
            dc->FillRect(&icon, &fill);
        }
    } else {
        CPen* previous = dc->SelectObject(pen);
        dc->MoveTo(x, y);
        dc->LineTo(x, y + BayHeight);
        dc->LineTo(x + BayWidth, y + BayHeight);
        dc->LineTo(x + BayWidth, y);
        dc->LineTo(x, y);
        dc->LineTo(x + BayWidth, y + BayHeight);
        dc->MoveTo(x, y + BayHeight);
        dc->LineTo(x + BayWidth, y);
        dc->SelectObject(previous);
    }

    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(textColour);
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    dc->SelectObject(GetStyleFont(FontDialog, 0, 0));
    BayNameLayout layout = SplitBayName(dc, name, x, rightLimit);
    if (!layout.split) {
        CString text = CString("Couldn't split bay name: '") + name + "'";
        ::MessageBox(HWND(), text, "DrawBay() Error", MB_OK | MB_ICONSTOP);
    }
    const int f = GetStyleFontHeight(FontDialog, 0, 0);
    const int available = rightLimit - layout.column;
    if (layout.second.IsEmpty()) {
        dc->TextOut(layout.column, y + std::max(0, (BayHeight - f) / 2), layout.first);
    } else {
        // The second row is min(y + BH / 2, 2 y + BH - F), as the first
        // placement had it; with the screen's margins it sits just below the
        // first line.
        const int rows[2] = {std::max(0, y + BayHeight / 2 - f), std::min(y + BayHeight / 2, 2 * y + BayHeight - f)};
        const CString* lines[2] = {&layout.first, &layout.second};
        for (int i = 0; i < 2; ++i) {
            if (rows[i] <= 0)
                continue;
            CRect clip(layout.column, rows[i], layout.column + available, rows[i] + f + 1);
            dc->ExtTextOut(layout.column, rows[i], ETO_CLIPPED, &clip, *lines[i], lines[i]->GetLength(), nullptr);
        }
    }
    dc->RestoreDC(saved);
    return 1;
}

BOOL CBayWnd::Create(int16_t autoDelete, int16_t iconMargin, UINT id, const RECT& rect, CWnd* parent)
{
    m_nAutoDelete = autoDelete;
    m_nIconMargin = iconMargin;
    m_nWidth = static_cast<int16_t>(rect.right - rect.left);
    m_nHeight = static_cast<int16_t>(rect.bottom - rect.top);
    return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CBayWnd::Draw(CDC* dc)
{
    CClientDC own(this);
    if (!dc)
        dc = &own;
    CRect client(0, 0, m_nWidth, m_nHeight);
    dc->FillRect(&client, BlackDiagramBackground ? &SharedDrawing->blackBrush : &SharedDrawing->whiteBrush);
    CPen* pen = BlackDiagramBackground ? &SharedDrawing->lightGreyPen : &SharedDrawing->darkGreyPen;
    COLORREF text = BlackDiagramBackground ? RGB(255, 255, 255) : RGB(0, 0, 0);
    if (!DrawBay(dc, m_nIconMargin, m_nIconMargin, static_cast<int16_t>(m_nWidth - 3), pen, text, SelectedBayType, -1))
        AfxMessageBox("DrawBay() Failed");
}

void CBayWnd::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}

void CBayWnd::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    if (m_nAutoDelete)
        delete this;
}
