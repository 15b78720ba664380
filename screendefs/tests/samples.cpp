#include "samples.h"

#include "harness/scratch.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace panorix::testing {

namespace {

int16_t next = 100; // every number differs, so a field read into the wrong place shows

int16_t N()
{
    return ++next;
}

CPXControl* Control(int16_t type, int16_t id)
{
    auto* c = new CPXControl;
    c->m_dwFont = 0x80000000u | static_cast<DWORD>(N());
    c->m_nID = id;
    c->m_nID2 = N();
    c->m_nID3 = N();
    c->m_bEnabled = 1;
    c->m_nTarget = N();
    c->m_nCommand = N();
    c->m_nKeyword = N();
    c->m_nElement = N();
    c->m_nType = type;
    c->m_nDataType = N();
    c->m_nElementCount = N();
    c->m_nSymbolType = N();
    c->m_lValue = -70000 - N();
    c->m_nSpare1 = N();
    c->m_nSpare2 = N();
    c->m_nX = static_cast<int16_t>(-N());
    c->m_nY = N();
    c->m_nHeight = N();
    c->m_nWidth = N();
    c->m_nCommand2 = N();
    c->m_nPrecision = N();
    c->m_strText1 = "one";
    c->m_strText2 = "two";
    c->m_strText3 = "three";
    c->m_strText4 = "four";
    c->m_strText5 = "five";
    c->m_strText6 = "six";
    c->m_nJustification = 6;
    c->m_nLabelX = N();
    c->m_nLabelY = N();
    c->m_nUnits = N();
    c->m_bShowUnits = 1;
    c->m_nUnitsJustification = 2;
    c->m_nUnitsX = N();
    c->m_nUnitsY = N();
    c->m_strText7 = "prompt";
    c->m_strText8 = "BITMAPS";
    c->m_strText9 = std::string(300, 'n').c_str(); // the long string form
    c->m_nKeyword2 = N();
    c->m_nElement2 = N();
    c->m_nDataType2 = N();
    c->m_nGraphValue1 = N();
    c->m_nGraphValue2 = N();
    c->m_bKeywordSet = 1;
    c->m_bKeywordSet2 = 1;
    return c;
}

void Fill(CPXCase& c, int16_t firstId, int depth)
{
    c.m_condition.m_bElse = depth == 2;
    c.m_condition.m_nCommand = N();
    c.m_condition.m_nKeyword = N();
    c.m_condition.m_nDataType = N();
    c.m_condition.m_nElement = N();
    c.m_condition.m_nComparison = 4;
    c.m_condition.m_values.Add(1.5f);
    c.m_condition.m_values.Add(-2.25f);
    c.m_condition.m_bKeywordSet = 1;

    for (int16_t type : {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 28})
        c.m_controls.Add(Control(type, type == 22 ? 0 : static_cast<int16_t>(firstId + type)));

    auto* label = new CPXLabel;
    label->m_strText = "Label";
    label->m_dwFont = 2048;
    label->m_nJustification = 2;
    label->m_nX = N();
    label->m_nY = N();
    label->m_bScale = 1;
    c.m_labels.Add(label);
    c.m_labels.Add(new CPXLabel); // an empty text is kept

    auto* line = new CPXLine;
    line->m_nX1 = N();
    line->m_nY1 = N();
    line->m_nX2 = -1;
    line->m_nY2 = -1;
    line->m_nWidth = 2;
    line->m_nStyle = -1;
    line->m_nRed = 255;
    line->m_nArrow = 2;
    line->m_bZoom = 1;
    c.m_lines.Add(line);

    auto* rect = new CPXRect;
    rect->m_nTop = N();
    rect->m_nBottom = -5;
    rect->m_nLeft = N();
    rect->m_nRight = N();
    rect->m_nFillRed = rect->m_nFillGreen = rect->m_nFillBlue = -2;
    rect->m_nBorderWidth = 1;
    rect->m_nBorderRed = 10;
    rect->m_nCornerWidth = 4;
    rect->m_nCornerHeight = 5;
    rect->m_bStretch = 1;
    c.m_rects.Add(rect);

    if (depth < 2) {
        for (int i = 0; i < 2; ++i) {
            auto* sub = new CPXCase;
            Fill(*sub, static_cast<int16_t>(firstId + 100 * (i + 1)), depth + 1);
            c.m_subCases.Add(sub);
        }
        c.m_bHasSubCases = 1;
    }
}

template <class Window> Window* WindowWith(int16_t id)
{
    auto* w = new Window;
    w->m_nID = id;
    w->m_nValue1 = N();
    w->m_nValue2 = N();
    w->m_rootCase.m_bRoot = 1;
    Fill(w->m_rootCase, static_cast<int16_t>(id * 10 % 30000), 0);
    return w;
}

void Bind(VynBinding& b, const char* text)
{
    b.m_nCommand = N();
    b.m_nKeyword = N();
    b.m_nElement = N();
    b.m_nPrecision = 2;
    b.m_bShowUnits = 1;
    b.m_nDataType = N();
    b.m_nElementCount = N();
    b.m_nSymbolType = N();
    b.m_nUnits = N();
    b.m_strText = text;
}

template <class Dialog> void Frame(Dialog& d)
{
    d.m_nX = -1;
    d.m_nY = N();
    d.m_bModal = 1;
    d.m_nHeight = 480;
    d.m_nWidth = 620;
    d.m_bScalable = 1;
    d.m_strTitle = "Title";
    Bind(d.m_binding1, " after one");
    Bind(d.m_binding2, " after two");
}

void AddWindows(CPanorixData& root)
{
    auto* menu = WindowWith<CPXMenu>(2000);
    menu->m_nScreen = 3;
    root.m_menus.Add(menu);

    auto* bar = WindowWith<CPXNavBar>(2001);
    bar->m_nScreen = -1;
    bar->m_nValue3 = N();
    root.m_navBars.Add(bar);

    auto* data = WindowWith<CPXDataWin>(2002);
    data->m_nScreen = 5;
    data->m_nHeight = N();
    data->m_nSubScreen = -1;
    root.m_dataWins.Add(data);

    auto* diagram = WindowWith<CPXDiagWin>(2003);
    diagram->m_nScreen = 6;
    diagram->m_nSubScreen = N();
    root.m_diagWins.Add(diagram);

    auto* dataNav = WindowWith<CPXDataNavWin>(2004);
    dataNav->m_nScreen = 7;
    dataNav->m_nValue3 = N();
    dataNav->m_nValue4 = N();
    root.m_dataNavWins.Add(dataNav);

    auto* dialog = WindowWith<CPXDlgWin>(2500);
    Frame(*dialog);
    root.m_dlgWins.Add(dialog);

    auto* sheet = new CPXTabDlgSheet;
    sheet->m_nID = 3000;
    sheet->m_nValue1 = N();
    sheet->m_nValue2 = N();
    Frame(*sheet);
    for (int16_t id : {3001, 3002}) {
        auto* page = WindowWith<CPXTabDlgPage>(id);
        page->m_strCaption = id == 3001 ? "First" : "Second";
        sheet->m_pages.Add(page);
    }
    root.m_tabDlgSheets.Add(sheet);
}

void AddConfigurations(CPanorixData& root)
{
    auto* edit = new CPXVLEdit;
    edit->m_strName = "ProjectName";
    edit->m_nID = edit->m_nID2 = 1001;
    root.m_edits.Add(edit);

    auto* combo = new CPXVLCombo;
    combo->m_strName = "Units";
    combo->m_nID = combo->m_nID2 = 1012;
    combo->m_nItemCount = 2;
    combo->m_items.Add("Metric");
    combo->m_items.Add("English");
    root.m_combos.Add(combo);

    auto* map = new CPXVLMapCombo;
    map->m_strName = "Map";
    map->m_nID = map->m_nID2 = 1023;
    map->m_lLeft = 125000;
    map->m_lRight = 65000;
    map->m_lTop = 50000;
    map->m_lBottom = 24000;
    map->m_lWidth = 800;
    map->m_lHeight = 500;
    map->m_nItemCount = 1;
    auto* item = new CPXVLMapComboItem;
    item->m_strLongLabel = "North West";
    item->m_strShortLabel = "NW";
    item->m_lLeft = 125000;
    item->m_lRight = 110000;
    item->m_lTop = 50000;
    item->m_lBottom = 42000;
    item->m_lAnchorX = 118000;
    item->m_lAnchorY = 46000;
    item->m_bShowLabel = 1;
    map->m_items.Add(item);
    root.m_mapCombos.Add(map);
    auto* emptyMap = new CPXVLMapCombo;
    emptyMap->m_strName = "Empty";
    root.m_mapCombos.Add(emptyMap);

    auto* spread = new CPXVLSpread;
    spread->m_strName = "Walls";
    spread->m_nID = spread->m_nID2 = 1034;
    spread->m_nDisplay = 1;
    spread->m_nKeyType = 3;
    auto* config = new CPXVLSpreadConfig;
    config->m_nCommand = 12;
    config->m_nLineCount = 24;
    config->m_nMode = 1;
    config->m_nHeaderType = 6;
    config->m_nHeaderHeight = 17;
    config->m_nLabelWidth = 80;
    config->m_dwFont = 4096;
    config->m_nTypeFilter = -1;
    auto* column = new CPXVLSpreadCol;
    column->m_strTitle = "Height";
    column->m_nWidth = 40;
    column->m_nFormat = 2;
    column->m_bShowUnits = 1;
    column->m_bSymbolList = 1;
    column->m_nKeyword = 20000;
    column->m_nElement = -1;
    column->m_nCommand2 = 3;
    column->m_nKeyword2 = 4;
    column->m_nElement2 = 5;
    column->m_nDataType = 6;
    column->m_nElementCount = 7;
    column->m_nSymbolType = 120;
    column->m_nUnits = 9;
    column->m_nItemHelpId = 10;
    column->m_nTopicHelpId = 11;
    column->m_strPrompt = "Wall height";
    config->m_columns.Add(column);
    spread->m_configs.Add(config);
    root.m_spreads.Add(spread);

    auto* header = new CPXVLSpreadHeader;
    header->m_nHeaderType = 2;
    header->m_texts.Add("January");
    header->m_texts.Add("February");
    root.m_spreadHeaders.Add(header);

    for (int16_t kind : {0, 1}) {
        auto* picture = new CPXVLPicture;
        picture->m_nKind = kind;
        picture->m_strName = kind ? "Plan" : "Logo";
        picture->m_nID = picture->m_nID2 = static_cast<int16_t>(1045 + kind * 10);
        root.m_pictures.Add(picture);
    }

    auto* graph = new CPXVLGraph;
    graph->m_strName = "Loads";
    graph->m_nID = graph->m_nID2 = 1066;
    root.m_graphs.Add(graph);

    auto* tree = new CPXVLTree;
    tree->m_strName = "Components";
    for (int16_t mode : {0, 1, 2}) {
        auto* treeConfig = new CPXVLTreeConfig;
        treeConfig->m_strName = "Mode";
        treeConfig->m_nMode = mode;
        auto* command = new CPXVLTreeCommand;
        command->m_strText = mode == 1 ? "Spaces" : "";
        command->m_nWord = N();
        command->m_nCommand = N();
        if (mode == 1)
            command->m_keywordTexts.Add("AREA");
        command->m_keywords.Add(N());
        command->m_values.Add(N());
        command->m_dataTypes.Add(N());
        treeConfig->m_commands.Add(command);
        tree->m_configs.Add(treeConfig);
    }
    root.m_trees.Add(tree);

    auto* commands = new CPXVYNCommandList;
    commands->m_nListType = commands->m_nListType2 = 10;
    commands->m_commands.Add(4);
    commands->m_commands.Add(9);
    root.m_commandLists.Add(commands);

    auto* comKeys = new CPXVYNComKeyList;
    comKeys->m_nListType = 2;
    auto* comKey = new CPXVYNComKeyCommand;
    comKey->m_nCommand = 12;
    comKey->m_keywords.Add(3);
    comKey->m_keywords.Add(7);
    comKeys->m_commands.Add(comKey);
    root.m_comKeyLists.Add(comKeys);

    auto* install = new CBtnInstallInfo;
    install->m_nID = 7;
    install->m_nExpected = 1;
    install->m_nCount = 2;
    install->m_bAll = 1;
    for (int i = 0; i < 2; ++i) {
        install->m_lCommand[i] = 100000 + i;
        install->m_nCommandWord[i] = static_cast<int16_t>(i + 1);
        install->m_lKeyword[i] = 200000 + i;
        install->m_nElement[i] = static_cast<int16_t>(i);
        install->m_nComparison[i] = 5;
        install->m_nConditionType[i] = static_cast<int16_t>(i * 2);
        install->m_dwSymbolIndex[i] = 0xFFFF0000u + static_cast<DWORD>(i);
        install->m_fValue[i] = 0.5f + static_cast<float>(i);
    }
    install->m_nWordA = N();
    install->m_nEditConfigId = 9999;
    install->m_nWordB = N();
    install->m_nWordC = N();
    root.m_installButtons.Add(install);

    auto* icons = new CIconCaseArray;
    icons->m_lKey = 0x12345;
    icons->m_lCommand = 4;
    icons->m_lQualifier = 0x10001;
    icons->m_lKeyword = 8;
    icons->m_lElement = 1;
    for (float value : {1.0f, 2.0f}) {
        auto* iconCase = new CIconCase;
        iconCase->m_fValue = value;
        iconCase->m_strLabel1 = "Line 1";
        iconCase->m_strLabel2 = "Line 2";
        iconCase->m_strLabel3 = "";
        iconCase->m_strCaption = "Caption";
        icons->m_cases.Add(iconCase);
    }
    root.m_iconCases.Add(icons);

    auto* weather = new CPXWeather;
    weather->m_strFileName = "CHICAGO.BIN";
    weather->m_nFileType = 6;
    weather->m_strLocation = "Chicago, Illinois";
    weather->m_nNumber = 14846;
    weather->m_fCoordinate1 = 41.78f;
    weather->m_fCoordinate2 = 87.75f;
    weather->m_nTimeZone = 6;
    root.m_weather.Add(weather);
}

} // namespace

std::unique_ptr<CPanorixData> BuildFullRoot()
{
    next = 100;
    auto root = std::make_unique<CPanorixData>();
    AddWindows(*root);
    AddConfigurations(*root);
    return root;
}

std::string ArchiveBytes(const std::function<void(CArchive&)>& store)
{
    harness::TemporaryDirectory dir;
    std::string path = dir.File("ARCHIVE.BIN");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
        file.Close();
    }
    return dir.Read("ARCHIVE.BIN");
}

void LoadArchiveBytes(const std::string& bytes, const std::function<void(CArchive&)>& load)
{
    harness::TemporaryDirectory dir;
    std::string path = dir.Write("ARCHIVE.BIN", bytes);
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    load(ar);
    BYTE stray = 0;
    EXPECT_EQ(ar.Read(&stray, 1), 0u) << "bytes left over";
    ar.Close();
    file.Close();
}

std::string Word(int value)
{
    auto v = static_cast<uint16_t>(value);
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string Dword(long long value)
{
    auto v = static_cast<uint32_t>(value);
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

std::string Float(float value)
{
    return Dword(std::bit_cast<uint32_t>(value));
}

std::string Str(const std::string& text)
{
    std::string out;
    if (text.size() < 255) {
        out += static_cast<char>(text.size());
    } else {
        out += '\xFF';
        out += Word(static_cast<int>(text.size()));
    }
    return out + text;
}

} // namespace panorix::testing
