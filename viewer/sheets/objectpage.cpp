/*
 * Serves as the base property page for formatting one object on one page of a document, chosen by
 * the page's object name combo box. Activation prepares the controls, clears the selection and
 * calls Select. Object resolves the stored page and selection indices to the object, or null when
 * either is out of range. The edit helpers change the object or a font in place and mark the
 * document modified only when a change was accepted.
 */
#include "sheets/objectpage.h"

#include "base/controls.h"
#include "base/viewhelpers.h"
#include "draw/textitems.h"
#include "res/lumiraids.h"
#include "sheets/posaligndlgs.h"

IMPLEMENT_DYNAMIC(CObjectFormatPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CObjectFormatPage, CPropertyPage)
ON_CBN_SELCHANGE(IDC_FORMAT_OBJECT_NAME, OnObjectChosen)
ON_COMMAND(ID_TOPIC_HELP, OnTopicHelp)
END_MESSAGE_MAP()

CObjectFormatPage::CObjectFormatPage(UINT templateId, UINT captionId, CLumiraDoc* document,
                                     int16_t pageIndex, DWORD helpContext)
    : CPropertyPage(templateId, captionId), m_pDocument(document), m_nPage(pageIndex),
      m_helpContext(helpContext)
{
}

BOOL CObjectFormatPage::OnSetActive()
{
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    PrepareControls();
    // Cleared before Select so nothing from an earlier activation counts as the current object.
    m_nSelected = -1;
    Select();
    return TRUE;
}

CLumiraObject* CObjectFormatPage::Object() const
{
    if (!m_pDocument || m_nPage < 0 || m_nPage >= m_pDocument->m_pages.GetSize())
        return nullptr;
    CLumiraPage* page = m_pDocument->m_pages[m_nPage];
    // A missing page or a selection of -1 gives null, so callers need not check the indices
    // themselves.
    if (!page || m_nSelected < 0 || m_nSelected >= page->m_objects.GetSize())
        return nullptr;
    return page->m_objects[m_nSelected];
}

void CObjectFormatPage::ReadSelection()
{
    m_nSelected = static_cast<int16_t>(ChosenFormatObjectIndex(this));
}

void CObjectFormatPage::ReadSelection(int16_t type)
{
    ReadSelection();
    const CLumiraObject* object = Object();
    // A selection whose object is of a different type counts as no selection.
    if (!object || object->ObjectType() != type)
        m_nSelected = -1;
}

void CObjectFormatPage::MarkModified()
{
    if (m_pDocument)
        m_pDocument->SetModifiedFlag(TRUE);
}

void CObjectFormatPage::EditObjectPosition()
{
    if (CLumiraObject* object = Object())
        if (EditPositionAndSize(object->m_x, object->m_y, object->m_width, object->m_height, this))
            MarkModified();
}

void CObjectFormatPage::EditFont(FontRecord* font)
{
    if (font && ChooseFontRecord(*font))
        MarkModified();
}

void CObjectFormatPage::OnObjectChosen()
{
    // Select runs only once the page has a window.
    if (m_hWnd)
        Select();
}

void CObjectFormatPage::OnTopicHelp()
{
    ShowHelpTopic(m_helpContext);
}
