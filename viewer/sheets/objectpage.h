// What the pages of Format Graphs and Format Tables share: the document,
// the page being formatted and the object the sheet's name combo box
// (600) has chosen. A page shows the object when it becomes active and
// whenever the name combo box changes; with no object of its kind chosen
// it shows nothing and changes nothing.
#pragma once

#include "classlib.h"
#include "report/lumiradoc.h"

#include "classlib/propsheet.h"

#include <cstdint>

class CObjectFormatPage : public CPropertyPage {
    DECLARE_DYNAMIC(CObjectFormatPage)
public:
    CObjectFormatPage(UINT templateId, UINT captionId, CLumiraDoc* document, int16_t pageIndex,
                      DWORD helpContext);

    // The class library's, then the selected index forgotten and Select.
    BOOL OnSetActive() override;
    // Reads the selected index from the name combo box and loads the
    // controls from that object.
    virtual void Select() = 0;

    // The object at the selected index; null with none.
    CLumiraObject* Object() const;
    CLumiraGraph* Graph() const { return dynamic_cast<CLumiraGraph*>(Object()); }
    CLumiraTable* Table() const { return dynamic_cast<CLumiraTable*>(Object()); }

    CLumiraDoc* m_pDocument = nullptr;
    int16_t m_nPage = 0;
    int16_t m_nSelected = -1;

protected:
    // What a page makes ready each time it becomes active, before Select.
    virtual void PrepareControls() {}
    // The selected index := the item data of the name combo box's selection
    // (-1 with none).
    void ReadSelection();
    // As ReadSelection, and -1 when the object is not of `type`
    // (CLumiraObject::TypeGraph or TypeTable).
    void ReadSelection(int16_t type);
    void MarkModified();
    // The Position dialog over the object's place and size; the report is
    // modified on OK.
    void EditObjectPosition();
    // The font dialog over one of the object's fonts; the report is
    // modified on OK.
    void EditFont(FontRecord* font);

    DWORD m_helpContext;

    afx_msg void OnObjectChosen();
    afx_msg void OnTopicHelp();
    DECLARE_MESSAGE_MAP()
};
