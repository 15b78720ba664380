#include "controlfile.h"

#include "configlookup.h"
#include "fieldreaders.h"
#include "keywords.h"
#include "panorix/panorixdata.h"
#include "platformservices.h"
#include "pxexception.h"
#include "settings.h"
#include "tables.h"
#include "textrecordfile.h"
#include "vynlookup.h"

#include <memory>

namespace panorix {

namespace {

class ControlFileReader {
public:
    ControlFileReader(CTextRecordFile& file, const char* fileName, CPanorixData& root)
        : m_file(file), m_fileName(fileName), m_root(root)
    {
    }

    void Read();

private:
    CString Word() { return ReadName(m_file); }
    CString Quoted() { return ReadQuoted(m_file); }
    int16_t Short() { return ReadShort(m_file); }
    int32_t Long() { return m_file.ReadInteger(); }

    // Reads one record of the type; FALSE when the type ends the file.
    bool ReadRecord(int16_t recordType);
    void ReadEdit();
    void ReadGraph();
    void ReadPicture(int16_t kind);
    void ReadCombo();
    void ReadMapCombo();
    void ReadSpread();
    void ReadSpreadColumn(const CString& command, CPXVLSpreadCol& column);
    void ReadSpreadHeader();
    void ReadCommandList();
    void ReadComKeyList();
    void ReadTree();
    void ReadTreeCommand(int16_t mode, CPXVLTreeCommand& entry);
    void ReadInstallButton();
    void ReadIconCases();

    CTextRecordFile& m_file;
    CString m_fileName;
    CPanorixData& m_root;
};

void ControlFileReader::Read()
{
    while (ReadRecord(ReadRecordType(m_file))) {
    }
}

bool ControlFileReader::ReadRecord(int16_t recordType)
{
    switch (recordType) {
    case PX_EDIT:
    case PX_CHECKBOX:
    case PX_RADIOFIRST:
    case PX_RADIONEXT:
        ReadEdit();
        return true;
    case PX_COMBO:
        ReadCombo();
        return true;
    case PX_MAPCOMBO:
        ReadMapCombo();
        return true;
    case PX_BUTTON:
        // Button records have no configuration: the box saying so and the
        // record's fields left unread are the documented behaviour, not an
        // unfinished reader.
        ShowMessageBox("PANORIX - Read VLButton Not Implemented", ApplicationName, BoxOk);
        return true;
    case PX_BITMAP:
        ReadPicture(0);
        return true;
    case PX_METAFILE:
        ReadPicture(1);
        return true;
    case PX_GRAPH:
        ReadGraph();
        return true;
    case PX_SPREAD:
        ReadSpread();
        return true;
    case PX_SPREADHEADER:
        ReadSpreadHeader();
        return true;
    case PX_VYNCOMMANDLIST:
        ReadCommandList();
        return true;
    case PX_VYNCOMKEYLIST:
        ReadComKeyList();
        return true;
    case PX_TREECTRL:
        ReadTree();
        return true;
    case PX_ICONINSTALL:
        ReadInstallButton();
        return true;
    case PX_ICONCASE:
        ReadIconCases();
        return true;
    default:
        return false;
    }
}

void ControlFileReader::ReadEdit()
{
    auto edit = std::make_unique<CPXVLEdit>();
    edit->m_strName = Word();
    edit->m_nID = Short();
    edit->m_nID2 = edit->m_nID;
    m_root.m_edits.Add(edit.release());
}

void ControlFileReader::ReadGraph()
{
    auto graph = std::make_unique<CPXVLGraph>();
    graph->m_strName = Word();
    graph->m_nID = Short();
    graph->m_nID2 = graph->m_nID;
    m_root.m_graphs.Add(graph.release());
}

void ControlFileReader::ReadPicture(int16_t kind)
{
    auto picture = std::make_unique<CPXVLPicture>();
    picture->m_strName = Word();
    picture->m_nID = Short();
    picture->m_nID2 = picture->m_nID;
    picture->m_nKind = kind;
    m_root.m_pictures.Add(picture.release());
}

void ControlFileReader::ReadCombo()
{
    auto combo = std::make_unique<CPXVLCombo>();
    combo->m_strName = Word();
    combo->m_nID = Short();
    combo->m_nID2 = combo->m_nID;
    combo->m_nItemCount = Short();
    for (int i = 0; i < combo->m_nItemCount; ++i)
        combo->m_items.Add(Quoted());
    m_root.m_combos.Add(combo.release());
}

void ControlFileReader::ReadMapCombo()
{
    auto map = std::make_unique<CPXVLMapCombo>();
    map->m_strName = Word();
    map->m_nID = Short();
    map->m_nID2 = map->m_nID;
    map->m_lLeft = Long();
    map->m_lRight = Long();
    map->m_lTop = Long();
    map->m_lBottom = Long();
    map->m_lWidth = Long();
    map->m_lHeight = Long();
    map->m_nItemCount = Short();
    for (int i = 0; i < map->m_nItemCount; ++i) {
        auto item = std::make_unique<CPXVLMapComboItem>();
        item->m_strLongLabel = Quoted();
        item->m_lTop = Long();
        item->m_lLeft = Long();
        item->m_lBottom = Long();
        item->m_lRight = Long();
        item->m_lAnchorY = Long();
        item->m_lAnchorX = Long();
        item->m_strShortLabel = Quoted();
        item->m_bShowLabel = Short();
        map->m_items.Add(item.release());
    }
    m_root.m_mapCombos.Add(map.release());
}

void ControlFileReader::ReadSpread()
{
    auto spread = std::make_unique<CPXVLSpread>();
    spread->m_strName = Word();
    spread->m_nID = Short();
    spread->m_nID2 = spread->m_nID;
    spread->m_nDisplay = ReadSpreadDisplay(m_file);
    spread->m_nKeyType = ReadSpreadKeyType(m_file);
    int16_t configCount = Short();
    // The spreadsheet joins the root whole or not at all; its parts belong
    // to it from the moment they are made.
    for (int i = 0; i < configCount; ++i) {
        auto config = std::make_unique<CPXVLSpreadConfig>();
        CString command = Word();
        config->m_nCommand = LookUpCommand(command, m_fileName).command;
        config->m_nTypeFilter = Short();
        config->m_nMode = ReadSpreadMode(m_file);
        config->m_nHeaderType = ReadSpreadHeaderType(m_file);
        config->m_dwFont = static_cast<DWORD>(ReadFontType(m_file));
        config->m_nLabelWidth = Short();
        config->m_nHeaderHeight = Short();
        config->m_nLineCount = Short();
        int16_t columnCount = Short();
        CPXVLSpreadConfig* kept = config.get();
        spread->m_configs.Add(config.release());
        for (int c = 0; c < columnCount; ++c) {
            auto column = std::make_unique<CPXVLSpreadCol>();
            CPXVLSpreadCol* keptColumn = column.get();
            kept->m_columns.Add(column.release());
            ReadSpreadColumn(command, *keptColumn);
        }
    }
    m_root.m_spreads.Add(spread.release());
}

void ControlFileReader::ReadSpreadColumn(const CString& command, CPXVLSpreadCol& column)
{
    column.m_strTitle = Quoted();
    column.m_nWidth = Short();
    column.m_nFormat = Short();
    column.m_bShowUnits = Short();
    column.m_bSymbolList = Short();
    int16_t qualifier = Short();
    CString keyword = Word();
    VynInfo info = LookUpKeyword(command, keyword, qualifier, m_fileName);
    column.m_nKeyword = info.keyword;
    column.m_nElement = Short();
    column.m_nItemHelpId = Short();
    column.m_nTopicHelpId = Short();
    if (Short() != 0) {
        CString command2 = Word();
        int16_t qualifier2 = Short();
        CString keyword2 = Word();
        column.m_nElement2 = Short();
        VynInfo second = LookUpKeyword(command2, keyword2, qualifier2, m_fileName);
        column.m_nCommand2 = second.command;
        column.m_nKeyword2 = second.keyword;
        info = second;
    }
    column.m_nDataType = info.dataType;
    column.m_nElementCount = info.elements;
    column.m_nSymbolType = info.symbolType;
    column.m_nUnits = info.units;
    column.m_strPrompt = Quoted();
}

void ControlFileReader::ReadSpreadHeader()
{
    auto header = std::make_unique<CPXVLSpreadHeader>();
    header->m_nHeaderType = ReadSpreadHeaderType(m_file);
    int16_t count = Short();
    for (int i = 0; i < count; ++i)
        header->m_texts.Add(Quoted());
    m_root.m_spreadHeaders.Add(header.release());
}

void ControlFileReader::ReadCommandList()
{
    auto list = std::make_unique<CPXVYNCommandList>();
    list->m_nListType = Short();
    list->m_nListType2 = list->m_nListType;
    int16_t count = Short();
    for (int i = 0; i < count; ++i)
        list->m_commands.Add(LookUpCommand(Quoted(), m_fileName).command);
    m_root.m_commandLists.Add(list.release());
}

void ControlFileReader::ReadComKeyList()
{
    auto list = std::make_unique<CPXVYNComKeyList>();
    list->m_nListType = Short();
    int16_t commandCount = Short();
    for (int i = 0; i < commandCount; ++i) {
        CString command = Quoted();
        auto entry = std::make_unique<CPXVYNComKeyCommand>();
        entry->m_nCommand = LookUpCommand(command, m_fileName).command;
        CPXVYNComKeyCommand* kept = entry.get();
        list->m_commands.Add(entry.release());
        int16_t keywordCount = Short();
        for (int k = 0; k < keywordCount; ++k) {
            int16_t qualifier = Short();
            CString keyword = Quoted();
            kept->m_keywords.Add(LookUpKeyword(command, keyword, qualifier, m_fileName).keyword);
        }
    }
    m_root.m_comKeyLists.Add(list.release());
}

void ControlFileReader::ReadTree()
{
    auto tree = std::make_unique<CPXVLTree>();
    tree->m_strName = Word();
    int16_t configCount = Short();
    for (int i = 0; i < configCount; ++i) {
        auto config = std::make_unique<CPXVLTreeConfig>();
        config->m_strName = Quoted();
        int16_t entryCount = Short();
        config->m_nMode = Short();
        CPXVLTreeConfig* kept = config.get();
        tree->m_configs.Add(config.release());
        for (int e = 0; e < entryCount; ++e) {
            if (kept->m_nMode < 0 || kept->m_nMode > 2)
                ThrowPXException(29, m_fileName, kept->m_strName);
            auto entry = std::make_unique<CPXVLTreeCommand>();
            CPXVLTreeCommand* keptEntry = entry.get();
            kept->m_commands.Add(entry.release());
            ReadTreeCommand(kept->m_nMode, *keptEntry);
        }
    }
    m_root.m_trees.Add(tree.release());
}

void ControlFileReader::ReadTreeCommand(int16_t mode, CPXVLTreeCommand& entry)
{
    if (mode == 0) {
        entry.m_nCommand = LookUpCommand(Word(), m_fileName).command;
        entry.m_nWord = Short();
    } else if (mode == 1) {
        entry.m_strText = Quoted();
        int16_t keywordCount = Short();
        entry.m_nWord = Short();
        CString command = Word();
        entry.m_nCommand = LookUpCommand(command, m_fileName).command;
        for (int k = 0; k < keywordCount; ++k) {
            entry.m_keywordTexts.Add(Quoted());
            entry.m_values.Add(Short());
            int16_t qualifier = Short();
            CString keyword = Word();
            entry.m_keywords.Add(LookUpKeyword(command, keyword, qualifier, m_fileName).keyword);
        }
    } else {
        CString command = Word();
        entry.m_nCommand = LookUpCommand(command, m_fileName).command;
        entry.m_nWord = Short();
        int16_t keywordCount = Short();
        for (int k = 0; k < keywordCount; ++k) {
            int16_t qualifier = Short();
            CString keyword = Word();
            entry.m_keywords.Add(LookUpKeyword(command, keyword, qualifier, m_fileName).keyword);
            CString target = Word();
            VynInfo info;
            info.commandName = target;
            if (!GETVYNINFO(&info, 1))
                ThrowPXException(28, m_fileName, target);
            entry.m_values.Add(info.command);
            entry.m_dataTypes.Add(info.dataType);
        }
    }
}

void ControlFileReader::ReadInstallButton()
{
    auto button = std::make_unique<CBtnInstallInfo>();
    button->m_nID = Short();
    button->m_nWordA = Short();
    CString config = Word();
    if (config != "NONE") {
        button->m_nEditConfigId = ResolveVLConfigId(m_root, PX_RADIOFIRST, config);
        button->m_nWordB = Short();
    }
    button->m_nWordC = Short();
    button->m_nExpected = Short();
    int16_t count = Short();
    button->m_bAll = Word() == "AND" ? 1 : 0;
    if (count < 1 || count > CBtnInstallInfo::MaxConditions)
        ThrowPXException(39, m_fileName, "");
    button->m_nCount = count;
    for (int i = 0; i < count; ++i) {
        CString command = Word();
        button->m_nCommandWord[i] = Short();
        CString keyword = Word();
        button->m_nElement[i] = Short();
        VynInfo info = LookUpKeyword(command, keyword, 1, m_fileName, 27);
        button->m_lCommand[i] = info.command;
        button->m_lKeyword[i] = info.keyword;
        button->m_nComparison[i] = ReadComparison(m_file);
        button->m_nConditionType[i] = ReadConditionType(m_file);
        button->m_fValue[i] = 0.0f;
        button->m_dwSymbolIndex[i] = 0;
        if (button->m_nConditionType[i] == 0) {
            button->m_fValue[i] = m_file.ReadReal();
        } else if (button->m_nConditionType[i] == 2) {
            CString symbol = Quoted();
            button->m_dwSymbolIndex[i] =
                static_cast<DWORD>(static_cast<int32_t>(GETVYNSYMBOLINDEX(info.symbolType, symbol)));
        }
    }
    m_root.m_installButtons.Add(button.release());
}

void ControlFileReader::ReadIconCases()
{
    int16_t setCount = Short();
    for (int s = 0; s < setCount; ++s) {
        auto set = std::make_unique<CIconCaseArray>();
        set->m_lKey = Long();
        CString command = Word();
        set->m_lQualifier = Long();
        CString keyword = Word();
        set->m_lElement = Long();
        VynInfo info =
            LookUpKeyword(command, keyword, static_cast<int16_t>(set->m_lQualifier), m_fileName, 27);
        set->m_lCommand = info.command;
        set->m_lKeyword = info.keyword;
        int16_t caseCount = Short();
        for (int c = 0; c < caseCount; ++c) {
            auto iconCase = std::make_unique<CIconCase>();
            iconCase->m_fValue = m_file.ReadReal();
            iconCase->m_strLabel1 = Quoted();
            iconCase->m_strLabel2 = Quoted();
            iconCase->m_strLabel3 = Quoted();
            iconCase->m_strCaption = Quoted();
            set->m_cases.Add(iconCase.release());
        }
        m_root.m_iconCases.Add(set.release());
    }
}

} // namespace

BOOL ReadControlFileFrom(const char* path, const char* fileName, CPanorixData& root, BOOL showErrors)
{
    CTextRecordFile file;
    try {
        OpenForReading(file, path);
        ControlFileReader(file, fileName, root).Read();
        file.Close();
        return TRUE;
    } catch (CException* e) {
        file.Abort();
        return HandleReaderException(e, showErrors, UnexpectedScreenDataError,
                                     UnexpectedErrorBox::WhenShowingErrors);
    }
}

BOOL ReadControlFile(BOOL showErrors)
{
    CPanorixData* root = Tables().root;
    if (!root)
        return FALSE;
    return ReadControlFileFrom(GetSettingPath("panorixPath", "controlfile"),
                               GetSetting("files", "controlfile"), *root, showErrors);
}

} // namespace panorix
