#include "panorix/pxconfig.h"

#include "serialize.h"

#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(CPXVLEdit, CObject, 1)
IMPLEMENT_SERIAL(CPXVLCombo, CObject, 1)
IMPLEMENT_SERIAL(CPXVLMapComboItem, CObject, 1)
IMPLEMENT_SERIAL(CPXVLMapComboItemArray, CObject, 1)
IMPLEMENT_SERIAL(CPXVLMapCombo, CObject, 1)
IMPLEMENT_SERIAL(CPXVLSpreadCol, CObject, 1)
IMPLEMENT_SERIAL(CPXVLSpreadColArray, CObject, 1)
IMPLEMENT_SERIAL(CPXVLSpreadConfig, CObject, 1)
IMPLEMENT_SERIAL(CPXVLSpreadConfigArray, CObject, 1)
IMPLEMENT_SERIAL(CPXVLSpread, CObject, 1)
IMPLEMENT_SERIAL(CPXVLSpreadHeader, CObject, 1)
IMPLEMENT_SERIAL(CPXVLPicture, CObject, 1)
IMPLEMENT_SERIAL(CPXVLGraph, CObject, 1)
IMPLEMENT_SERIAL(CPXVYNCommandList, CObject, 1)
IMPLEMENT_SERIAL(CPXVYNComKeyCommand, CObject, 1)
IMPLEMENT_SERIAL(CPXVYNComKeyCommandArray, CObject, 1)
IMPLEMENT_SERIAL(CPXVYNComKeyList, CObject, 1)
IMPLEMENT_SERIAL(CPXVLTreeCommand, CObject, 1)
IMPLEMENT_SERIAL(CPXVLTreeCommandArray, CObject, 1)
IMPLEMENT_SERIAL(CPXVLTreeConfig, CObject, 1)
IMPLEMENT_SERIAL(CPXVLTreeConfigArray, CObject, 1)
IMPLEMENT_SERIAL(CPXVLTree, CObject, 1)
IMPLEMENT_SERIAL(CBtnInstallInfo, CObject, 1)
IMPLEMENT_SERIAL(CIconCase, CObject, 1)
IMPLEMENT_SERIAL(CIconCaseArray, CObject, 1)
IMPLEMENT_SERIAL(CPXVLEditArray, CObject, 1)
IMPLEMENT_SERIAL(CPXVLComboArray, CObject, 1)
IMPLEMENT_SERIAL(CPXVLMapComboArray, CObject, 1)
IMPLEMENT_SERIAL(CPXVLSpreadArray, CObject, 1)
IMPLEMENT_SERIAL(CPXVLSpreadHeaderArray, CObject, 1)
IMPLEMENT_SERIAL(CPXVLPictureArray, CObject, 1)
IMPLEMENT_SERIAL(CPXVLGraphArray, CObject, 1)
IMPLEMENT_SERIAL(CPXVLTreeArray, CObject, 1)
IMPLEMENT_SERIAL(CPXVYNCommandListArray, CObject, 1)
IMPLEMENT_SERIAL(CPXVYNComKeyListArray, CObject, 1)
IMPLEMENT_SERIAL(CBtnInstallInfoArray, CObject, 1)
IMPLEMENT_SERIAL(CIconCaseArrayArray, CObject, 1)

using panorix::Exchange;

namespace {

// A count read from a cache that no parse could have produced marks the
// cache as damaged.
void RefuseCount(bool refused)
{
    if (refused)
        AfxThrowArchiveException(CArchiveException::badIndex);
}

} // namespace

CPXVLEdit::~CPXVLEdit() = default;

void CPXVLEdit::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_strName, m_nID, m_nID2);
}

CPXVLCombo::~CPXVLCombo() = default;

// The cache holds as many texts as the item count says.
void CPXVLCombo::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_strName, m_nID, m_nID2, m_nItemCount);
    if (ar.IsStoring()) {
        for (int i = 0; i < m_nItemCount; ++i)
            ar << (i < m_items.GetSize() ? m_items[i] : CString());
    } else {
        RefuseCount(m_nItemCount < 0);
        m_items.RemoveAll();
        for (int i = 0; i < m_nItemCount; ++i) {
            CString text;
            ar >> text;
            m_items.Add(text);
        }
    }
}

CPXVLMapComboItem::~CPXVLMapComboItem() = default;

void CPXVLMapComboItem::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_strLongLabel, m_strShortLabel, m_lLeft, m_lRight, m_lTop, m_lBottom, m_lAnchorX,
             m_lAnchorY, m_bShowLabel);
}

CPXVLMapCombo::~CPXVLMapCombo()
{
    m_items.DeleteAll();
}

void CPXVLMapCombo::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_strName, m_nID, m_nID2, m_lLeft, m_lRight, m_lTop, m_lBottom, m_lWidth, m_lHeight,
             m_nItemCount);
    m_items.Serialize(ar);
}

CPXVLSpreadCol::~CPXVLSpreadCol() = default;

void CPXVLSpreadCol::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_strTitle, m_nWidth, m_nFormat, m_bShowUnits, m_bSymbolList, m_nKeyword, m_nElement,
             m_nCommand2, m_nKeyword2, m_nElement2, m_nDataType, m_nElementCount, m_nSymbolType, m_nUnits,
             m_nItemHelpId, m_nTopicHelpId, m_strPrompt);
}

CPXVLSpreadConfig::~CPXVLSpreadConfig()
{
    m_columns.DeleteAll();
}

// The cache keeps the label width before the header height.
void CPXVLSpreadConfig::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nCommand, m_nLineCount, m_nMode, m_nHeaderType, m_nLabelWidth, m_nHeaderHeight, m_dwFont,
             m_nTypeFilter);
    m_columns.Serialize(ar);
}

CPXVLSpread::~CPXVLSpread()
{
    m_configs.DeleteAll();
}

void CPXVLSpread::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_strName, m_nID, m_nID2, m_nDisplay, m_nKeyType);
    m_configs.Serialize(ar);
}

CPXVLSpreadHeader::~CPXVLSpreadHeader() = default;

void CPXVLSpreadHeader::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nHeaderType);
    panorix::ExchangeStrings(ar, m_texts);
}

CPXVLPicture::~CPXVLPicture() = default;

void CPXVLPicture::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nKind, m_strName, m_nID, m_nID2);
}

CPXVLGraph::~CPXVLGraph() = default;

void CPXVLGraph::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_strName, m_nID, m_nID2);
}

CPXVYNCommandList::~CPXVYNCommandList() = default;

void CPXVYNCommandList::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nListType, m_nListType2);
    m_commands.Serialize(ar);
}

CPXVYNComKeyCommand::~CPXVYNComKeyCommand() = default;

void CPXVYNComKeyCommand::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nCommand);
    m_keywords.Serialize(ar);
}

CPXVYNComKeyList::~CPXVYNComKeyList()
{
    m_commands.DeleteAll();
}

void CPXVYNComKeyList::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nListType);
    m_commands.Serialize(ar);
}

CPXVLTreeCommand::~CPXVLTreeCommand() = default;

void CPXVLTreeCommand::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_strText, m_nWord, m_nCommand);
    panorix::ExchangeStrings(ar, m_keywordTexts);
    m_keywords.Serialize(ar);
    m_values.Serialize(ar);
    m_dataTypes.Serialize(ar);
}

CPXVLTreeConfig::~CPXVLTreeConfig()
{
    m_commands.DeleteAll();
}

void CPXVLTreeConfig::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_strName, m_nMode);
    m_commands.Serialize(ar);
}

CPXVLTree::~CPXVLTree()
{
    m_configs.DeleteAll();
}

void CPXVLTree::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_strName);
    m_configs.Serialize(ar);
}

CBtnInstallInfo::~CBtnInstallInfo() = default;

// The conditions are stored one after another, as many as the count says.
void CBtnInstallInfo::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_nID, m_nExpected, m_nCount, m_bAll);
    if (ar.IsLoading())
        RefuseCount(m_nCount < 0 || m_nCount > MaxConditions);
    int count = std::clamp<int>(m_nCount, 0, MaxConditions);
    for (int i = 0; i < count; ++i) {
        Exchange(ar, m_lCommand[i], m_nCommandWord[i], m_lKeyword[i], m_nElement[i], m_nComparison[i],
                 m_nConditionType[i], m_dwSymbolIndex[i], m_fValue[i]);
    }
    Exchange(ar, m_nWordA, m_nEditConfigId, m_nWordB, m_nWordC);
}

CIconCase::~CIconCase() = default;

void CIconCase::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_fValue, m_strLabel1, m_strLabel2, m_strLabel3, m_strCaption);
}

CIconCaseArray::~CIconCaseArray()
{
    for (int i = 0; i < m_cases.GetSize(); ++i)
        delete static_cast<CIconCase*>(m_cases[i]);
    m_cases.RemoveAll();
}

void CIconCaseArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    Exchange(ar, m_lKey, m_lCommand, m_lQualifier, m_lKeyword, m_lElement);
    if (ar.IsStoring()) {
        ar << static_cast<WORD>(m_cases.GetSize());
        for (int i = 0; i < m_cases.GetSize(); ++i)
            static_cast<CIconCase*>(m_cases[i])->Serialize(ar);
    } else {
        WORD count = 0;
        ar >> count;
        for (WORD i = 0; i < count; ++i) {
            auto iconCase = std::make_unique<CIconCase>();
            iconCase->Serialize(ar);
            m_cases.Add(iconCase.release());
        }
    }
}
