/*
 * Two format pages, Titles and Legend, that work either on the report page itself (page mode) or
 * on the object the name combo box chooses. The shared base finds the page in the document by
 * index and finds the chosen object by the combo box's index. It also marks the document and the
 * sheet modified, and loads controls with m_bLoading set. Each page points at what it edits, three
 * title items or one legend, when it becomes active and, outside page mode, when the combo box
 * changes. Handlers write straight into those records, and a null pointer disables the controls
 * for that part.
 */
#include "sheets/titlespages.h"

#include "base/viewhelpers.h"
#include "draw/textitems.h"
#include "res/lumiraids.h"
#include "sheets/posaligndlgs.h"

#include <string>

// ---- What the two pages share ----

CFormatPageBase::CFormatPageBase(UINT templateId, int16_t pageMode, CLumiraDoc* document, int16_t pageIndex)
    : CPropertyPage(templateId), m_pDocument(document), m_nPage(pageIndex), m_bPageMode(pageMode)
{
    // The page is taken only when pageIndex names one of the document's pages.
    if (document && pageIndex >= 0 && pageIndex < document->m_pages.GetSize())
        m_pPage = document->m_pages[pageIndex];
}

CLumiraObject* CFormatPageBase::ChosenObject() const
{
    if (!m_pPage)
        return nullptr;
    const int index = ChosenFormatObjectIndex(this);
    // An index from the combo box outside the page's object list, including -1, gives no object.
    return index >= 0 && index < m_pPage->m_objects.GetSize() ? m_pPage->m_objects[index] : nullptr;
}

void CFormatPageBase::MarkModified()
{
    // Sets the document's modified flag and the property page's modified state, which enables the
    // sheet's Apply button.
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(TRUE);
    SetModified(TRUE);
}

void CFormatPageBase::LoadControls()
{
    // Before the page's window exists there are no controls to load.
    if (!m_hWnd)
        return;
    // m_bLoading tells the change handlers that the notifications UpdateData(FALSE) raises come
    // from loading, so nothing is saved back or marked modified.
    m_bLoading = true;
    UpdateData(FALSE);
    m_bLoading = false;
}

// ---- Titles ----

BEGIN_MESSAGE_MAP(CTitlesPage, CPropertyPage)
ON_CBN_SELCHANGE(IDC_FORMAT_OBJECT_NAME, OnObjectChosen)
ON_EN_CHANGE(IDC_TITLE1_TEXT, OnTitle1Changed)
ON_EN_CHANGE(IDC_TITLE2_TEXT, OnTitle2Changed)
ON_EN_CHANGE(IDC_TITLE3_TEXT, OnTitle3Changed)
ON_BN_CLICKED(IDC_TITLE1_FONT, OnTitle1Font)
ON_BN_CLICKED(IDC_TITLE2_FONT, OnTitle2Font)
ON_BN_CLICKED(IDC_TITLE3_FONT, OnTitle3Font)
ON_BN_CLICKED(IDC_TITLE1_POSITION, OnTitle1Position)
ON_BN_CLICKED(IDC_TITLE2_POSITION, OnTitle2Position)
ON_BN_CLICKED(IDC_TITLE3_POSITION, OnTitle3Position)
ON_BN_CLICKED(IDC_TITLE1_ALIGNMENT, OnTitle1Alignment)
ON_BN_CLICKED(IDC_TITLE2_ALIGNMENT, OnTitle2Alignment)
ON_BN_CLICKED(IDC_TITLE3_ALIGNMENT, OnTitle3Alignment)
ON_COMMAND(ID_TOPIC_HELP, OnTopicHelp)
END_MESSAGE_MAP()

namespace {

struct TitleIds {
    int text, font, position, alignment;
};
constexpr TitleIds TitleControls[3] = {
    {IDC_TITLE1_TEXT, IDC_TITLE1_FONT, IDC_TITLE1_POSITION, IDC_TITLE1_ALIGNMENT},
    {IDC_TITLE2_TEXT, IDC_TITLE2_FONT, IDC_TITLE2_POSITION, IDC_TITLE2_ALIGNMENT},
    {IDC_TITLE3_TEXT, IDC_TITLE3_FONT, IDC_TITLE3_POSITION, IDC_TITLE3_ALIGNMENT},
};

} // namespace

CTitlesPage::CTitlesPage(int16_t pageMode, CLumiraDoc* document, int16_t pageIndex)
    : CFormatPageBase(IDD_TITLES, pageMode, document, pageIndex)
{
}

void CTitlesPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (int n = 0; n < 3; ++n) {
        DDX_ReportText(pDX, TitleControls[n].text, m_edits[n]);
        DDX_Control(pDX, TitleControls[n].font, m_fontButtons[n]);
        DDX_Control(pDX, TitleControls[n].position, m_positionButtons[n]);
        DDX_Control(pDX, TitleControls[n].alignment, m_alignmentButtons[n]);
    }
    DDX_Control(pDX, IDC_TITLE3_LABEL, m_title3Label);
    // Titles exchange straight into the TextItem text. A missing title's edit is cleared on load
    // and ignored on save.
    for (int n = 0; n < 3; ++n) {
        if (m_titles[n])
            DDX_Text(pDX, TitleControls[n].text, m_titles[n]->text);
        else if (!pDX->m_bSaveAndValidate)
            m_edits[n].SetWindowText("");
    }

    // The buttons follow the stored text. After the save in OnTextChanged, typing the first
    // character enables them and clearing the edit disables them.
    for (int n = 0; n < 3; ++n) {
        const BOOL exists = m_titles[n] != nullptr;
        const BOOL hasText = exists && !m_titles[n]->text.IsEmpty();
        m_edits[n].EnableWindow(exists);
        m_fontButtons[n].EnableWindow(hasText);
        m_positionButtons[n].EnableWindow(hasText);
        m_alignmentButtons[n].EnableWindow(hasText);
    }
    // The third title is a table's top-left label: it keeps the table's
    // place for it and its alignment.
    m_positionButtons[2].EnableWindow(FALSE);
    m_alignmentButtons[2].EnableWindow(FALSE);
    // The third row is visible only when a table supplied its top-left label, so it stays hidden
    // in page mode and for graphs.
    const int show = m_titles[2] ? SW_SHOW : SW_HIDE;
    for (CWnd* control : {static_cast<CWnd*>(&m_title3Label), static_cast<CWnd*>(&m_edits[2]),
                          static_cast<CWnd*>(&m_fontButtons[2]), static_cast<CWnd*>(&m_positionButtons[2]),
                          static_cast<CWnd*>(&m_alignmentButtons[2])})
        control->ShowWindow(show);
}

BOOL CTitlesPage::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    if (m_bPageMode) {
        // Page mode edits the page's first two titles; a page has no third one.
        m_titles = {m_pPage ? &m_pPage->m_title1 : nullptr, m_pPage ? &m_pPage->m_title2 : nullptr, nullptr};
        LoadControls();
    } else {
        ShowChosenObject();
    }
    return TRUE;
}

void CTitlesPage::ShowChosenObject()
{
    // All three are cleared first, so choosing nothing, or a graph, leaves no third title from an
    // earlier table.
    m_titles = {};
    if (CLumiraObject* object = ChosenObject()) {
        m_titles[0] = &object->m_title1;
        m_titles[1] = &object->m_title2;
        if (auto* table = dynamic_cast<CLumiraTable*>(object))
            m_titles[2] = &table->m_topLeftLabel;
    }
    LoadControls();
}

void CTitlesPage::OnObjectChosen()
{
    if (!m_bPageMode)
        ShowChosenObject();
}

void CTitlesPage::OnTextChanged(int title)
{
    // Without the m_bLoading test, loading would save the text straight back and mark the report
    // modified.
    if (m_bLoading || !m_titles[title])
        return;
    // Saves all three edits, then sets the buttons' enabled state from the new text.
    UpdateData(TRUE);
    MarkModified();
}

void CTitlesPage::ChooseFont(int title)
{
    if (m_titles[title] && ChooseFontRecord(m_titles[title]->font))
        MarkModified();
}

void CTitlesPage::EditPosition(int title)
{
    // EditTextItemPosition writes the place into the title only on OK, so a cancel leaves both the
    // title and the modified state alone.
    if (m_titles[title] && EditTextItemPosition(*m_titles[title], this))
        MarkModified();
}

void CTitlesPage::EditAlignment(int title)
{
    if (m_titles[title] && EditTextItemAlignment(*m_titles[title], this))
        MarkModified();
}

void CTitlesPage::OnTopicHelp()
{
    ShowHelpTopic(HelpContext);
}

// ---- Legend ----

BEGIN_MESSAGE_MAP(CLegendPage, CPropertyPage)
ON_CBN_SELCHANGE(IDC_FORMAT_OBJECT_NAME, OnObjectChosen)
ON_BN_CLICKED(IDC_LEGEND_DRAW, OnControlChanged)
ON_BN_CLICKED(IDC_LEGEND_BORDER, OnControlChanged)
ON_BN_CLICKED(IDC_LEGEND_COLORED_TEXT, OnControlChanged)
ON_BN_CLICKED(IDC_LEGEND_BACKGROUND, OnControlChanged)
ON_BN_CLICKED(IDC_LEGEND_LINE_PATTERNS, OnControlChanged)
ON_BN_CLICKED(IDC_LEGEND_SYMBOLS, OnControlChanged)
ON_EN_CHANGE(IDC_LEGEND_ROWS, OnRowsChanged)
ON_SPREAD_EDIT_ENDED(OnGridEditEnded)
ON_BN_CLICKED(IDC_LEGEND_FONT, OnFont)
ON_BN_CLICKED(IDC_LEGEND_POSITION, OnPosition)
ON_COMMAND(ID_TOPIC_HELP, OnTopicHelp)
END_MESSAGE_MAP()

namespace {

// The style boxes in the order of their bits: 1, 2, 4, 8, 16.
constexpr int StyleBoxIds[CLegendPage::StyleBoxes] = {IDC_LEGEND_BORDER, IDC_LEGEND_COLORED_TEXT,
                                                      IDC_LEGEND_BACKGROUND, IDC_LEGEND_LINE_PATTERNS,
                                                      IDC_LEGEND_SYMBOLS};

} // namespace

CLegendPage::CLegendPage(int16_t pageMode, CLumiraDoc* document, int16_t pageIndex)
    : CFormatPageBase(IDD_LEGEND, pageMode, document, pageIndex)
{
}

void CLegendPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LEGEND_DRAW, m_drawBox);
    for (int i = 0; i < StyleBoxes; ++i)
        DDX_Control(pDX, StyleBoxIds[i], m_styleBoxes[i]);
    DDX_Control(pDX, IDC_LEGEND_FONT, m_fontButton);
    DDX_Control(pDX, IDC_LEGEND_POSITION, m_positionButton);
    DDX_Control(pDX, IDC_LEGEND_ROWS, m_rowsEdit);
    DDX_Control(pDX, IDC_LEGEND_LABELS, m_grid);
    // Returning before DDX_Text keeps the empty rows edit from being exchanged, so no rows number
    // is validated or saved.
    if (!m_pLegend) {
        // No legend to show: nothing can be set.
        m_drawBox.EnableWindow(FALSE);
        m_drawBox.SetCheck(0);
        for (CHelpButton& box : m_styleBoxes) {
            box.SetCheck(0);
            box.EnableWindow(FALSE);
        }
        m_fontButton.EnableWindow(FALSE);
        m_positionButton.EnableWindow(FALSE);
        m_rowsEdit.SetWindowText("");
        m_rowsEdit.EnableWindow(FALSE);
        m_grid.EnableWindow(FALSE);
        return;
    }
    m_drawBox.EnableWindow(TRUE);
    LegendRecord& legend = *m_pLegend;
    int visible = legend.visible ? 1 : 0;
    DDX_Check(pDX, IDC_LEGEND_DRAW, visible);
    // The rows number goes straight into the legend on save. A non-number stops the exchange here,
    // before visible or the flags are stored, and UpdateData returns FALSE.
    DDX_Text(pDX, IDC_LEGEND_ROWS, legend.rows);
    int16_t flags = 0;
    for (int i = 0; i < StyleBoxes; ++i) {
        // Box i shows bit 1<<i, and only a plain check (1) sets the bit. Bits beyond the last box
        // are dropped on save. For example, flags 3 load with the first two boxes checked.
        int checked = (legend.flags >> i) & 1;
        DDX_Check(pDX, StyleBoxIds[i], checked);
        if (checked == 1)
            flags = static_cast<int16_t>(flags | (1 << i));
    }
    if (pDX->m_bSaveAndValidate) {
        legend.visible = static_cast<int16_t>(visible);
        legend.flags = flags;
    } else {
        // Loading fills the grid's first column, one row per label, with redraw off.
        m_grid.SetSetting(spread::RedrawSetting, FALSE);
        for (size_t i = 0; i < legend.labels.size(); ++i)
            m_grid.SetText(1, static_cast<CSpread::Cell>(i + 1), legend.labels[i]);
        m_grid.SetSetting(spread::RedrawSetting, TRUE);
    }

    // Without the legend drawn there is nothing else to set.
    const BOOL drawn = legend.visible != 0;
    for (CHelpButton& box : m_styleBoxes)
        box.EnableWindow(drawn);
    m_fontButton.EnableWindow(drawn);
    m_positionButton.EnableWindow(drawn);
    m_rowsEdit.EnableWindow(drawn);
    m_grid.EnableWindow(drawn);
}

BOOL CLegendPage::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    ShowLegend();
    return TRUE;
}

void CLegendPage::ShowLegend()
{
    m_pLegend = nullptr;
    // Page mode edits the page's own legend. Otherwise only a chosen graph has one, so a table or
    // no object leaves m_pLegend null.
    if (m_bPageMode) {
        if (m_pPage)
            m_pLegend = &m_pPage->m_legend;
    } else if (auto* graph = dynamic_cast<CLumiraGraph*>(ChosenObject())) {
        m_pLegend = &graph->m_legend;
    }
    if (!m_hWnd)
        return;
    // The grid is sized to the label count before loading, since loading writes one cell per
    // label.
    if (m_pLegend)
        SetUpGrid();
    LoadControls();
}

void CLegendPage::SetUpGrid()
{
    SpreadSetup setup;
    setup.settings = {{26, FALSE}, {6, FALSE}, {10, FALSE}, {11, FALSE}};
    // One row per label in a single label column; an empty list gives a grid with no rows.
    setup.rows = static_cast<CSpread::Cell>(m_pLegend->labels.size());
    setup.columns = 1;
    setup.fontRows = setup.rows;
    setup.widths = {0.08, 0.92};
    setup.header = " \tLabel";
    m_grid.SetUp(setup);
}

void CLegendPage::OnObjectChosen()
{
    if (!m_bPageMode)
        ShowLegend();
}

void CLegendPage::OnControlChanged()
{
    if (m_bLoading || !m_pLegend)
        return;
    // The report is marked modified only when the exchange succeeded, so a bad rows number leaves
    // the modified state unchanged.
    if (UpdateData(TRUE))
        MarkModified();
}

void CLegendPage::OnRowsChanged()
{
    // An edit emptied to type a new number is no number yet: it is checked
    // when the page is left.
    if (m_rowsEdit.m_hWnd && m_rowsEdit.GetWindowTextLength() == 0)
        return;
    OnControlChanged();
}

LRESULT CLegendPage::OnGridEditEnded(WPARAM wParam, LPARAM lParam)
{
    const spread::EditEnded* ended = UserEditOf(lParam);
    // Only column 1 of the legend grid holds labels.
    if (wParam != IDC_LEGEND_LABELS || !ended || !m_pLegend || ended->column != 1)
        return 0;
    const CSpread::Cell index = ended->row - 1;
    // Unlike the table labels, this list never grows: with 2 labels, an edit of row 3 is dropped.
    if (index < 0 || index >= static_cast<CSpread::Cell>(m_pLegend->labels.size()))
        return 0;
    m_pLegend->labels[static_cast<size_t>(index)] = m_grid.CellText(ended->column, ended->row);
    MarkModified();
    return 0;
}

void CLegendPage::OnFont()
{
    if (m_pLegend && ChooseFontRecord(m_pLegend->font))
        MarkModified();
}

void CLegendPage::OnPosition()
{
    // EditPositionAndSize writes all four fields only on OK.
    if (m_pLegend &&
        EditPositionAndSize(m_pLegend->x, m_pLegend->y, m_pLegend->width, m_pLegend->height, this))
        MarkModified();
}

void CLegendPage::OnTopicHelp()
{
    ShowHelpTopic(HelpContext);
}
