#include "screens/kapspread.h"

#include "screens/kapcontrols.h"
#include "kitentry.h"

#include "panorix/panorix.h"
#include "spread/spread.h"
#include "win/exports.h"

namespace {

// The style of every grid: child, clip-siblings, border and tab stop; shown
// when its first load ends.
constexpr DWORD GridStyle = 0x44810000;

template <class Procedure> Procedure GridEntry(WORD number)
{
    return KitEntry<Procedure>(spread::GridModule, number);
}

} // namespace

IMPLEMENT_DYNAMIC(CKAPSpread, CWnd)

CKAPSpread::~CKAPSpread() = default;

BOOL CKAPSpread::Create(const RECT& rect, CWnd* parent, UINT id, int16_t configComboId, int16_t spreadId,
                        int32_t fontFlags, int16_t rowHeight, int16_t itemHelpId, int16_t topicHelpId,
                        int16_t autoDelete, int16_t scaled, int16_t designUnits, int16_t namingRows,
                        int16_t namingCount, RecreationBlock* namingBlock)
{
    m_nNamingRows = namingRows;
    m_nNamingCount = namingCount;
    m_pNamingBlock = namingBlock;
    return Create(rect, parent, id, spreadId, rowHeight,
                  {.fontFlags = fontFlags,
                   .helpId = itemHelpId,
                   .statusId = topicHelpId,
                   .deleteFlag = autoDelete,
                   .scaleFlag = scaled,
                   .stretchFlag = designUnits},
                  configComboId);
}

BOOL CKAPSpread::Create(const RECT& rect, CWnd* parent, UINT id, int16_t spreadId, int16_t rowHeight,
                        const BindingRecord& binding, int16_t configComboId)
{
    // The cell's binding is the loaded cell's: only the grid's own words are
    // taken.
    m_binding.scaleFlag = binding.scaleFlag;
    m_binding.stretchFlag = binding.stretchFlag;
    CRect placed = PlacedRect(rect, binding.scaleFlag, binding.stretchFlag);
    BOOL made = CWnd::Create(spread::ClassName, "", GridStyle, placed, parent, id);
    if (made) {
        m_nConfigComboId = configComboId;
        m_nSpreadId = spreadId;
        m_binding.fontFlags = binding.fontFlags;
        m_nRowHeight = rowHeight;
        m_bDeferredEvaluation = 0;
        m_binding.deleteFlag = binding.deleteFlag;
        m_nWidth = static_cast<int16_t>(placed.Width());
        m_nRequestedHeight = m_nActualHeight = static_cast<int16_t>(placed.Height());
        m_nX = static_cast<int16_t>(placed.left);
        m_nY = static_cast<int16_t>(placed.top);
        Reload(parent, 1);
    }
    m_binding.helpId = binding.helpId ? binding.helpId : static_cast<int16_t>(id);
    m_binding.statusId = binding.statusId;
    return made;
}

void CKAPSpread::Reload(CWnd* parent, int16_t flag)
{
    if (!m_nLoadEnabled)
        return;
    if (GetDlgCtrlID() == static_cast<int>(NamingGridId))
        LoadNamingGrid(parent, flag);
    else
        LoadCommandGrid(parent, flag);
}

void CKAPSpread::LoadCommandGrid(CWnd* parent, int16_t)
{
    int16_t configIndex = 0;
    if (m_nConfigComboId) {
        CWnd* combo = parent ? parent->GetDlgItem(m_nConfigComboId) : nullptr;
        configIndex = combo ? static_cast<int16_t>(combo->SendMessage(CB_GETCURSEL)) : -1;
    }
    if (configIndex < 0)
        return;
    m_nConfigIndex = configIndex;
    m_pSpread = PXGETVLSPREAD(m_nSpreadId);
    m_pConfig = PXGETVLSPREADCONFIG(m_nSpreadId, configIndex);
    m_nLastConfigIndex = configIndex;
    m_nLastSpreadId = m_nSpreadId;
    if (!m_pConfig)
        return;
    win::SayUnfinished("VELORA", "CKAPSpread::LoadCommandGrid",
                       "the columns, cells and scrolled position of the spreadsheet definition");
    ShowWindow(SW_SHOW);
}

BOOL CKAPSpread::GetActiveCell(int16_t* column, int16_t* row)
{
    spread::entry::int32 kitColumn = 0;
    spread::entry::int32 kitRow = 0;
    auto get = GridEntry<spread::entry::GetCellProc>(spread::entry::GetActiveCell);
    BOOL answered = get && get(m_hWnd, &kitColumn, &kitRow);
    if (!answered)
        kitColumn = kitRow = 0;
    *column = static_cast<int16_t>(kitColumn);
    *row = static_cast<int16_t>(kitRow);
    return answered;
}

BOOL CKAPSpread::SetActiveCell(int32_t column, int32_t row)
{
    auto set = GridEntry<spread::entry::CellProc>(spread::entry::SetActiveCell);
    return set && set(m_hWnd, column, row);
}

void CKAPSpread::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    if (m_binding.deleteFlag)
        delete this;
}
