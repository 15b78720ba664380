// The lookups by their search rules over a hand-built tree, and before
// anything is loaded.
#include "install.h"
#include "panorix/panorix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace panorix;
using namespace panorix::testing;

namespace {

template <class T> T* Add(auto& array, std::function<void(T&)> fill)
{
    auto* element = new T;
    fill(*element);
    array.Add(element);
    return element;
}

CPXTabDlgPage* Page(CPXTabDlgSheet& sheet, int16_t id)
{
    return Add<CPXTabDlgPage>(sheet.m_pages, [&](CPXTabDlgPage& p) { p.m_nID = id; });
}

CPXVYNComKeyCommand* ComKey(CPXVYNComKeyList& list, int16_t command, std::vector<int16_t> keywords)
{
    return Add<CPXVYNComKeyCommand>(list.m_commands, [&](CPXVYNComKeyCommand& e) {
        e.m_nCommand = command;
        for (int16_t k : keywords)
            e.m_keywords.Add(k);
    });
}

} // namespace

TEST(Lookups, NothingIsFoundBeforeTheFirstLoad)
{
    DeleteTables();
    char name[40] = "untouched";
    EXPECT_EQ(PXGETDATAWINDOW(1, -1), nullptr);
    EXPECT_EQ(PXGETMENU(1), nullptr);
    EXPECT_EQ(PXGETTABDLGPAGE(1), nullptr);
    EXPECT_EQ(PXGETTABDLGPAGEINDEX(1), 0);
    EXPECT_EQ(PXGETWEATHERARRAY(), nullptr);
    EXPECT_EQ(PXGETBTNINSTALLINFO(1), nullptr);
    EXPECT_EQ(PXGETTREECTRL("Tree"), nullptr);
    EXPECT_EQ(PXGETVYNPARENTCOMLIST(1, 1), nullptr);
    EXPECT_FALSE(PXISINVYNCOMKEYLIST(1, 1, 1));
    EXPECT_EQ(PXGETVYNKEYINCOMKEYLIST(1, 1, 0), 0);
    EXPECT_FALSE(PXGETSYMBOL(120 | (1 << 16), name));
    EXPECT_STREQ(name, "untouched");
    std::vector<unsigned char> table(34204, 0xAB);
    PXLOADSYMBOLLIST(table.data(), 120);
    EXPECT_EQ(table[34200], 0xAB);
}

TEST(Lookups, WindowsAndPagesByTheirSearchRules)
{
    ScratchInstall install;
    CPanorixData& root = *Tables().root;
    auto* anySub =
        Add<CPXDataWin>(root.m_dataWins, [](CPXDataWin& w) { w.m_nScreen = 5, w.m_nSubScreen = -1; });
    auto* sub3 = Add<CPXDataWin>(root.m_dataWins, [](CPXDataWin& w) { w.m_nScreen = 6, w.m_nSubScreen = 3; });
    auto* sub6any =
        Add<CPXDataWin>(root.m_dataWins, [](CPXDataWin& w) { w.m_nScreen = 6, w.m_nSubScreen = -1; });
    auto* diag = Add<CPXDiagWin>(root.m_diagWins, [](CPXDiagWin& w) { w.m_nScreen = 6, w.m_nSubScreen = 2; });
    auto* dialog = Add<CPXDlgWin>(root.m_dlgWins, [](CPXDlgWin& d) { d.m_nID = 2500; });
    auto* menu = Add<CPXMenu>(root.m_menus, [](CPXMenu& m) { m.m_nScreen = 0; });
    auto* first = Add<CPXTabDlgSheet>(root.m_tabDlgSheets, [](CPXTabDlgSheet&) {});
    auto* second = Add<CPXTabDlgSheet>(root.m_tabDlgSheets, [](CPXTabDlgSheet&) {});
    auto* p3001 = Page(*first, 3001);
    auto* p3002 = Page(*first, 3002);
    auto* p3011 = Page(*second, 3011);
    Page(*second, 3012);
    auto* p3013 = Page(*second, 3013);
    Page(*second, 3001); // a second sheet holding the page

    struct Case {
        const char* what;
        const void* found;
        const void* expected;
    };
    const Case cases[] = {
        {"screen 5 asked with sub-screen 3 finds the any-sub-screen window", PXGETDATAWINDOW(5, 3), anySub},
        {"sub-screen 3 or -1, first in file order", PXGETDATAWINDOW(6, 3), sub3},
        {"-1 finds only windows of -1", PXGETDATAWINDOW(6, -1), sub6any},
        {"another sub-screen", PXGETDATAWINDOW(6, 4), sub6any},
        {"no window of the screen", PXGETDATAWINDOW(7, -1), nullptr},
        {"diagram sub-screen 2", PXGETDIAGWINDOW(6, 2), diag},
        {"diagram sub-screen -1 finds no window of 2", PXGETDIAGWINDOW(6, -1), nullptr},
        {"no navigation windows at all", PXGETDATANAVWINDOW(6), nullptr},
        {"menu of screen 0", PXGETMENU(0), menu},
        {"no navigation bar", PXGETNAVBAR(0), nullptr},
        {"dialog by id", PXGETDLGWINDOW(2500), dialog},
        {"sheet of a page", PXGETTABDLGWINDOW(3013), second},
        {"the first sheet holding a page", PXGETTABDLGWINDOW(3001), first},
        {"a page no sheet holds", PXGETTABDLGWINDOW(3999), nullptr},
        {"page by id", PXGETTABDLGPAGE(3002), p3002},
        {"page at an index of the first sheet large enough", PXGETTABDLGINDEXPAGE(3001, 2), p3013},
        {"page at index 0", PXGETTABDLGINDEXPAGE(3001, 0), p3001},
        {"a negative index", PXGETTABDLGINDEXPAGE(3001, -1), nullptr},
        {"an index past every sheet", PXGETTABDLGINDEXPAGE(3001, 4), nullptr},
        {"the weather list", PXGETWEATHERARRAY(), &root.m_weather},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, c.expected) << c.what;
    EXPECT_EQ(p3011, PXGETTABDLGINDEXPAGE(3012, 0));
    EXPECT_EQ(PXGETTABDLGPAGEINDEX(3001), 0);
    EXPECT_EQ(PXGETTABDLGPAGEINDEX(3013), 2);
    EXPECT_EQ(PXGETTABDLGPAGEINDEX(3999), 0);
}

TEST(Lookups, ConfigurationsAndCommandListsByTheirSearchRules)
{
    ScratchInstall install;
    CPanorixData& root = *Tables().root;
    auto* edit = Add<CPXVLEdit>(root.m_edits, [](CPXVLEdit& c) { c.m_nID = 112; });
    auto* combo = Add<CPXVLCombo>(root.m_combos, [](CPXVLCombo& c) { c.m_nID = 140; });
    auto* map = Add<CPXVLMapCombo>(root.m_mapCombos, [](CPXVLMapCombo& c) { c.m_nID = 150; });
    Add<CPXVLSpread>(root.m_spreads, [](CPXVLSpread& s) {
        s.m_nID = 190;
        s.m_configs.Add(new CPXVLSpreadConfig);
    });
    auto* bigSpread = Add<CPXVLSpread>(root.m_spreads, [](CPXVLSpread& s) {
        s.m_nID = 190;
        s.m_configs.Add(new CPXVLSpreadConfig);
        s.m_configs.Add(new CPXVLSpreadConfig);
    });
    auto* header =
        Add<CPXVLSpreadHeader>(root.m_spreadHeaders, [](CPXVLSpreadHeader& h) { h.m_nHeaderType = 4; });
    auto* tree = Add<CPXVLTree>(root.m_trees, [](CPXVLTree& t) {
        t.m_strName = "Tree";
        t.m_configs.Add(new CPXVLTreeConfig);
    });
    // Install buttons: position 1 holds id 1; id 5 is stored out of order.
    Add<CBtnInstallInfo>(root.m_installButtons, [](CBtnInstallInfo& b) { b.m_nID = 1; });
    auto* b5 = Add<CBtnInstallInfo>(root.m_installButtons, [](CBtnInstallInfo& b) { b.m_nID = 5; });
    auto* b2 = Add<CBtnInstallInfo>(root.m_installButtons, [](CBtnInstallInfo& b) { b.m_nID = 2; });
    auto* icons = Add<CIconCaseArray>(root.m_iconCases, [](CIconCaseArray& c) { c.m_lKey = 70000; });
    // Command lists: type 10 [3, 4], type 11 [], type 12 [7, 3]; then type 14.
    auto commandList = [&](int16_t type, std::vector<int16_t> commands) {
        return Add<CPXVYNCommandList>(root.m_commandLists, [&](CPXVYNCommandList& l) {
            l.m_nListType = type;
            for (int16_t c : commands)
                l.m_commands.Add(c);
        });
    };
    auto* list10 = commandList(10, {3, 4});
    commandList(11, {});
    auto* list12 = commandList(12, {7, 3});
    commandList(14, {9});
    commandList(10, {8});
    auto* keys46 = Add<CPXVYNComKeyList>(root.m_comKeyLists, [](CPXVYNComKeyList& l) { l.m_nListType = 46; });
    ComKey(*keys46, 2, {4});
    auto* second46 =
        Add<CPXVYNComKeyList>(root.m_comKeyLists, [](CPXVYNComKeyList& l) { l.m_nListType = 46; });
    ComKey(*second46, 2, {4, 9});

    struct Case {
        const char* what;
        const void* found;
        const void* expected;
    };
    const Case cases[] = {
        {"edit", PXGETVLEDIT(112), edit},
        {"combo", PXGETVLCOMBO(140), combo},
        {"map combo", PXGETVLMAPCOMBO(150), map},
        {"no combo of an edit's id", PXGETVLCOMBO(112), nullptr},
        {"spread: the first with that id", PXGETVLSPREAD(190), root.m_spreads.GetAt(0)},
        {"spread configuration: the first spread holding the index", PXGETVLSPREADCONFIG(190, 1),
         bigSpread->m_configs.GetAt(1)},
        {"spread configuration at a negative index", PXGETVLSPREADCONFIG(190, -1), nullptr},
        {"header", PXGETVLSPREADHEADER(4), header},
        {"tree by name", PXGETTREECTRL("Tree"), tree},
        {"tree names are case-sensitive", PXGETTREECTRL("TREE"), nullptr},
        {"no tree name", PXGETTREECTRL(nullptr), nullptr},
        {"tree configuration", PXGETTREECTRLCONFIG("Tree", 0), tree->m_configs.GetAt(0)},
        {"tree configuration past the end", PXGETTREECTRLCONFIG("Tree", 1), nullptr},
        {"install button out of order", PXGETBTNINSTALLINFO(5), b5},
        {"install button whose position is taken by another", PXGETBTNINSTALLINFO(2), b2},
        {"install button id 0", PXGETBTNINSTALLINFO(0), nullptr},
        {"icon cases by 32-bit key", PXGETICONCASE(70000), icons},
        {"command list: the first of the type", PXGETVYNCOMLIST(10), &list10->m_commands},
        {"parent list starting with 7, past an empty list", PXGETVYNPARENTCOMLIST(10, 7),
         &list12->m_commands},
        {"parent lists stop at the first missing type", PXGETVYNPARENTCOMLIST(10, 9), nullptr},
        {"command/keyword list", PXGETVYNCOMKEYLIST(46), &keys46->m_commands},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, c.expected) << c.what;
    EXPECT_TRUE(PXISINVYNCOMMANDLIST(10, 8)) << "any list of the type";
    EXPECT_FALSE(PXISINVYNCOMMANDLIST(11, 3));
    EXPECT_TRUE(PXISINVYNCOMKEYLIST(46, 2, 9)) << "any list of the type";
    EXPECT_FALSE(PXISINVYNCOMKEYLIST(46, 3, 4));
    EXPECT_EQ(PXGETVYNKEYINCOMKEYLIST(46, 2, 0), 4);
    EXPECT_EQ(PXGETVYNKEYINCOMKEYLIST(46, 2, 1), 9) << "the first entry long enough";
    EXPECT_EQ(PXGETVYNKEYINCOMKEYLIST(46, 2, 2), 0);
    EXPECT_EQ(PXGETVYNKEYINCOMKEYLIST(46, 2, -1), 0);
}

TEST(Lookups, SymbolsByKeyAndIntoTheCallersList)
{
    ScratchInstall install;
    CPXSymArray& symbols = *Tables().symbols;
    auto symbol = [&](int16_t type, int16_t value, const std::string& name) {
        auto* s = new CPXSymbol;
        s->m_nValue = value;
        s->m_strName = name.c_str();
        symbols.AddSymbol(s, type);
    };
    const std::string longName = std::string(32, 'L') + "TAILTAIL";
    symbol(120, 1, "Gas %d");
    symbol(120, -2, "Minus");
    symbol(120, 3, longName);
    for (int v = 0; v < 905; ++v)
        symbol(130, static_cast<int16_t>(v), "S" + std::to_string(v));

    char name[200] = {};
    EXPECT_TRUE(PXGETSYMBOL(120 | (1 << 16), name));
    EXPECT_STREQ(name, "Gas %d");
    EXPECT_FALSE(PXGETSYMBOL(120 | (0xFFFE << 16), name)) << "a negative value finds nothing";
    EXPECT_FALSE(PXGETSYMBOL(120 | (1 << 16), nullptr));
    EXPECT_FALSE(PXGETSYMBOL(121 | (1 << 16), name));

    std::vector<unsigned char> table(34204, 0xAB);
    auto count = [&] {
        int32_t n = 0;
        std::memcpy(&n, &table[34200], 4);
        return n;
    };
    auto value = [&](int record) {
        int32_t v = 0;
        std::memcpy(&v, &table[38 * record + 34], 4);
        return v;
    };
    PXLOADSYMBOLLIST(table.data(), 120);
    ASSERT_EQ(count(), 3);
    EXPECT_STREQ(reinterpret_cast<char*>(&table[0]), "Gas %d");
    EXPECT_EQ(value(1), -2) << "sign-extended";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&table[76])), longName.substr(0, 32));
    EXPECT_EQ(table[38 * 3], 0xAB) << "nothing past the last record";

    PXLOADSYMBOLLIST(table.data(), 130);
    EXPECT_EQ(count(), 900) << "the list's capacity";
    EXPECT_EQ(value(899), 899);
    PXLOADSYMBOLLIST(table.data(), 140);
    EXPECT_EQ(count(), 0) << "an empty type says so";
    PXLOADSYMBOLLIST(nullptr, 120);
}
