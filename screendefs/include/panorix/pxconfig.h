// The named configurations of the control file that screen controls refer
// to, with the command lists, command/keyword lists, tree configurations,
// install buttons and icon-case sets the editor consults. The editor reads
// the members in place and never frees them: an element that owns further
// objects deletes them with itself.
#pragma once

#include "panorix/pxarray.h"
#include "typedarrays.h"

// Names a field of the project's own data for edits, check boxes and radio
// buttons; the id's last digit is the field's data type.
class PANORIX_API CPXVLEdit : public CObject {
    DECLARE_SERIAL(CPXVLEdit)
public:
    ~CPXVLEdit() override;
    void Serialize(CArchive& ar) override;

    CString m_strName;
    int16_t m_nID = 0;
    int16_t m_nID2 = 0;
};

class PANORIX_API CPXVLCombo : public CObject {
    DECLARE_SERIAL(CPXVLCombo)
public:
    ~CPXVLCombo() override;
    void Serialize(CArchive& ar) override;

    CString m_strName;
    int16_t m_nID = 0;
    int16_t m_nID2 = 0;
    int16_t m_nItemCount = 0;
    CStringArray m_items;
};

class PANORIX_API CPXVLMapComboItem : public CObject {
    DECLARE_SERIAL(CPXVLMapComboItem)
public:
    ~CPXVLMapComboItem() override;
    void Serialize(CArchive& ar) override;

    CString m_strLongLabel;
    CString m_strShortLabel;
    int32_t m_lLeft = 0;
    int32_t m_lRight = 0;
    int32_t m_lTop = 0;
    int32_t m_lBottom = 0;
    int32_t m_lAnchorX = 0;
    int32_t m_lAnchorY = 0;
    int16_t m_bShowLabel = 0;
};

PANORIX_ELEMENT_ARRAY(CPXVLMapComboItemArray, CPXVLMapComboItem)

class PANORIX_API CPXVLMapCombo : public CObject {
    DECLARE_SERIAL(CPXVLMapCombo)
public:
    ~CPXVLMapCombo() override;
    void Serialize(CArchive& ar) override;

    CString m_strName;
    int16_t m_nID = 0;
    int16_t m_nID2 = 0;
    int32_t m_lLeft = 0;
    int32_t m_lRight = 0;
    int32_t m_lTop = 0;
    int32_t m_lBottom = 0;
    int32_t m_lWidth = 0;
    int32_t m_lHeight = 0;
    int16_t m_nItemCount = 0;
    CPXVLMapComboItemArray m_items;
};

class PANORIX_API CPXVLSpreadCol : public CObject {
    DECLARE_SERIAL(CPXVLSpreadCol)
public:
    ~CPXVLSpreadCol() override;
    void Serialize(CArchive& ar) override;

    CString m_strTitle;
    int16_t m_nWidth = 0;
    int16_t m_nFormat = 0;
    int16_t m_bShowUnits = 0;
    int16_t m_bSymbolList = 0;
    int16_t m_nKeyword = 0;
    int16_t m_nElement = 0;
    int16_t m_nCommand2 = 0;
    int16_t m_nKeyword2 = 0;
    int16_t m_nElement2 = 0;
    int16_t m_nDataType = 0;
    int16_t m_nElementCount = 0;
    int16_t m_nSymbolType = 0;
    int16_t m_nUnits = 0;
    int16_t m_nItemHelpId = 0;
    int16_t m_nTopicHelpId = 0;
    CString m_strPrompt;
};

PANORIX_ELEMENT_ARRAY(CPXVLSpreadColArray, CPXVLSpreadCol)

class PANORIX_API CPXVLSpreadConfig : public CObject {
    DECLARE_SERIAL(CPXVLSpreadConfig)
public:
    ~CPXVLSpreadConfig() override;
    void Serialize(CArchive& ar) override;

    int16_t m_nCommand = 0;
    int16_t m_nLineCount = 0;
    int16_t m_nMode = 0;       // 0 NORMAL, 1 TRANSPOSE
    int16_t m_nHeaderType = 0; // 0 NONE ... 12 YEAR
    int16_t m_nHeaderHeight = 0;
    int16_t m_nLabelWidth = 0;
    DWORD m_dwFont = 0;
    int16_t m_nTypeFilter = 0;
    CPXVLSpreadColArray m_columns;
};

PANORIX_ELEMENT_ARRAY(CPXVLSpreadConfigArray, CPXVLSpreadConfig)

class PANORIX_API CPXVLSpread : public CObject {
    DECLARE_SERIAL(CPXVLSpread)
public:
    ~CPXVLSpread() override;
    void Serialize(CArchive& ar) override;

    CString m_strName;
    int16_t m_nID = 0;
    int16_t m_nID2 = 0;
    int16_t m_nDisplay = 0; // 0 ACTIVE, 1 ALL
    int16_t m_nKeyType = 0;
    CPXVLSpreadConfigArray m_configs;
};

class PANORIX_API CPXVLSpreadHeader : public CObject {
    DECLARE_SERIAL(CPXVLSpreadHeader)
public:
    ~CPXVLSpreadHeader() override;
    void Serialize(CArchive& ar) override;

    int16_t m_nHeaderType = 0;
    CStringArray m_texts;
};

class PANORIX_API CPXVLPicture : public CObject {
    DECLARE_SERIAL(CPXVLPicture)
public:
    ~CPXVLPicture() override;
    void Serialize(CArchive& ar) override;

    int16_t m_nKind = 0; // 0 BITMAP, 1 METAFILE
    CString m_strName;
    int16_t m_nID = 0;
    int16_t m_nID2 = 0;
};

class PANORIX_API CPXVLGraph : public CObject {
    DECLARE_SERIAL(CPXVLGraph)
public:
    ~CPXVLGraph() override;
    void Serialize(CArchive& ar) override;

    CString m_strName;
    int16_t m_nID = 0;
    int16_t m_nID2 = 0;
};

class PANORIX_API CPXVYNCommandList : public CObject {
    DECLARE_SERIAL(CPXVYNCommandList)
public:
    ~CPXVYNCommandList() override;
    void Serialize(CArchive& ar) override;

    int16_t m_nListType = 0;
    int16_t m_nListType2 = 0;
    CIntArray m_commands;
};

class PANORIX_API CPXVYNComKeyCommand : public CObject {
    DECLARE_SERIAL(CPXVYNComKeyCommand)
public:
    ~CPXVYNComKeyCommand() override;
    void Serialize(CArchive& ar) override;

    int16_t m_nCommand = 0;
    CIntArray m_keywords;
};

PANORIX_ELEMENT_ARRAY(CPXVYNComKeyCommandArray, CPXVYNComKeyCommand)

class PANORIX_API CPXVYNComKeyList : public CObject {
    DECLARE_SERIAL(CPXVYNComKeyList)
public:
    ~CPXVYNComKeyList() override;
    void Serialize(CArchive& ar) override;

    int16_t m_nListType = 0;
    CPXVYNComKeyCommandArray m_commands;
};

class PANORIX_API CPXVLTreeCommand : public CObject {
    DECLARE_SERIAL(CPXVLTreeCommand)
public:
    ~CPXVLTreeCommand() override;
    void Serialize(CArchive& ar) override;

    CString m_strText;
    int16_t m_nWord = 0;
    int16_t m_nCommand = 0;
    CStringArray m_keywordTexts;
    CIntArray m_keywords;
    CIntArray m_values;
    CIntArray m_dataTypes;
};

PANORIX_ELEMENT_ARRAY(CPXVLTreeCommandArray, CPXVLTreeCommand)

class PANORIX_API CPXVLTreeConfig : public CObject {
    DECLARE_SERIAL(CPXVLTreeConfig)
public:
    ~CPXVLTreeConfig() override;
    void Serialize(CArchive& ar) override;

    CString m_strName;
    int16_t m_nMode = 0;
    CPXVLTreeCommandArray m_commands;
};

PANORIX_ELEMENT_ARRAY(CPXVLTreeConfigArray, CPXVLTreeConfig)

class PANORIX_API CPXVLTree : public CObject {
    DECLARE_SERIAL(CPXVLTree)
public:
    ~CPXVLTree() override;
    void Serialize(CArchive& ar) override;

    CString m_strName;
    CPXVLTreeConfigArray m_configs;
};

// When an icon button counts as installed: up to five conditions joined by
// AND or OR, compared with the expected result.
class PANORIX_API CBtnInstallInfo : public CObject {
    DECLARE_SERIAL(CBtnInstallInfo)
public:
    static constexpr int MaxConditions = 5;

    ~CBtnInstallInfo() override;
    void Serialize(CArchive& ar) override;

    int16_t m_nID = 0;
    int16_t m_nExpected = 0;
    int16_t m_nCount = 0;
    int16_t m_bAll = 0;
    int32_t m_lCommand[MaxConditions] = {};
    int16_t m_nCommandWord[MaxConditions] = {};
    int32_t m_lKeyword[MaxConditions] = {};
    int16_t m_nElement[MaxConditions] = {};
    int16_t m_nComparison[MaxConditions] = {};
    int16_t m_nConditionType[MaxConditions] = {};
    DWORD m_dwSymbolIndex[MaxConditions] = {};
    float m_fValue[MaxConditions] = {};
    int16_t m_nWordA = 0;
    int16_t m_nEditConfigId = 0;
    int16_t m_nWordB = 0;
    int16_t m_nWordC = 0;
};

class PANORIX_API CIconCase : public CObject {
    DECLARE_SERIAL(CIconCase)
public:
    ~CIconCase() override;
    void Serialize(CArchive& ar) override;

    float m_fValue = 0.0f;
    CString m_strLabel1;
    CString m_strLabel2;
    CString m_strLabel3;
    CString m_strCaption;
};

// One icon-case set; it owns its cases.
class PANORIX_API CIconCaseArray : public CObject {
    DECLARE_SERIAL(CIconCaseArray)
public:
    ~CIconCaseArray() override;
    void Serialize(CArchive& ar) override;

    int32_t m_lKey = 0;
    int32_t m_lCommand = 0;
    int32_t m_lQualifier = 0;
    int32_t m_lKeyword = 0;
    int32_t m_lElement = 0;
    CObArray m_cases;
};

PANORIX_ELEMENT_ARRAY(CPXVLEditArray, CPXVLEdit)
PANORIX_ELEMENT_ARRAY(CPXVLComboArray, CPXVLCombo)
PANORIX_ELEMENT_ARRAY(CPXVLMapComboArray, CPXVLMapCombo)
PANORIX_ELEMENT_ARRAY(CPXVLSpreadArray, CPXVLSpread)
PANORIX_ELEMENT_ARRAY(CPXVLSpreadHeaderArray, CPXVLSpreadHeader)
PANORIX_ELEMENT_ARRAY(CPXVLPictureArray, CPXVLPicture)
PANORIX_ELEMENT_ARRAY(CPXVLGraphArray, CPXVLGraph)
PANORIX_ELEMENT_ARRAY(CPXVLTreeArray, CPXVLTree)
PANORIX_ELEMENT_ARRAY(CPXVYNCommandListArray, CPXVYNCommandList)
PANORIX_ELEMENT_ARRAY(CPXVYNComKeyListArray, CPXVYNComKeyList)
PANORIX_ELEMENT_ARRAY(CBtnInstallInfoArray, CBtnInstallInfo)
PANORIX_ELEMENT_ARRAY(CIconCaseArrayArray, CIconCaseArray)
