#include "symbolstable.h"
#include "harness/messageboxes.h"
#include "install.h"
#include "panorix/panorix.h"
#include "samples.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace panorix;
using namespace panorix::testing;

namespace {

// The table as "type: name=value ..." lines.
std::string Describe(const CPXSymArray& table)
{
    std::ostringstream out;
    for (int i = 0; i < table.GetSize(); ++i) {
        const CPXSymTypeArray* types = table.GetAt(i);
        out << types->m_nType << ":";
        for (int j = 0; j < types->GetSize(); ++j)
            out << " " << types->GetAt(j)->m_strName << "=" << types->GetAt(j)->m_nValue;
        out << "\n";
    }
    return out.str();
}

} // namespace

TEST(SymbolsTable, RecordsGroupByTypeInOrderOfFirstAppearance)
{
    struct Case {
        const char* what;
        std::string content;
        BOOL result;
        std::string table;
        std::string box; // "" when none is shown
    };
    const Case cases[] = {
        {"only the end record", "\"END_SYMBOL_TABLE\",\n", TRUE, "", ""},
        {"two types interleaved",
         "; generated\n\"Fuel\", 120, 1, \"Gas\",\n\"Mode\", 101, 4, \"Auto\",\n\"Fuel\", 120, 2, \"Oil\",\n"
         "\"END_SYMBOL_TABLE_OLD\", 0, 0, \"\"\n",
         TRUE, "120: Gas=1 Oil=2\n101: Auto=4\n", ""},
        {"an unquoted first field", "\"Fuel\", 120, 1, \"Gas\",\nFuel, 120, 2, \"Oil\",\n", FALSE,
         "120: Gas=1\n", "SYMBOLS.TXT \nInvalid Parameter: 'Fuel, 120, 2, ' Missing starting quote."},
        {"no end record", "\"Fuel\", 120, 1, \"Gas\",\n", FALSE, "120: Gas=1\n", ""},
    };
    for (const Case& c : cases) {
        ScratchInstall install;
        std::string path = install.Write("SYMBOLS.TXT", c.content);
        harness::MessageBoxRecorder boxes;
        EXPECT_EQ(ReadSymbolsFile(TRUE), c.result) << c.what;
        EXPECT_EQ(Describe(*Tables().symbols), c.table) << c.what;
        std::string expectedBox = c.box.empty() ? "" : install.dir.File("") + c.box;
        EXPECT_EQ(boxes.Shown().empty() ? "" : boxes.Shown()[0].text, expectedBox) << c.what;
        EXPECT_EQ(install.Exists("SYMBOLS.BIN"), c.result == TRUE) << c.what;
    }
}

TEST(SymbolsTable, TheCacheWritesEachCountBeforeItsTypeAndLoadsWhileCurrent)
{
    ScratchInstall install;
    install.Write("SYMBOLS.TXT",
                  "\"A\", 120, 1, \"Gas\",\n\"B\", 101, -4, \"Auto\",\n\"END_SYMBOL_TABLE\"\n");
    ASSERT_TRUE(LoadSymbols(FALSE));
    std::string cache = install.dir.Read("SYMBOLS.BIN");
    std::string body =
        Word(2) + Word(1) + Word(120) + Str("Gas") + Word(1) + Word(1) + Word(101) + Str("Auto") + Word(-4);
    ASSERT_GE(cache.size(), body.size());
    EXPECT_EQ(cache.substr(cache.size() - body.size()), body);
    EXPECT_EQ(cache.substr(0, 12), Str("SYMBOLS.TXT"));

    // While the stamps match the cache is taken: a text edited behind the
    // stamps' back (same size and time) does not show.
    auto time = install.TimeOf("SYMBOLS.TXT");
    install.Write("SYMBOLS.TXT",
                  "\"A\", 120, 9, \"Gas\",\n\"B\", 101, -4, \"Auto\",\n\"END_SYMBOL_TABLE\"\n");
    install.SetTime("SYMBOLS.TXT", time);
    RenewTables();
    ASSERT_TRUE(LoadSymbols(FALSE));
    EXPECT_EQ(Describe(*Tables().symbols), "120: Gas=1\n101: Auto=-4\n");

    // A cache damaged in its body is stale: the text is read and the cache rewritten.
    cache = install.dir.Read("SYMBOLS.BIN");
    install.Write("SYMBOLS.BIN", cache.substr(0, cache.size() - 1));
    RenewTables();
    ASSERT_TRUE(LoadSymbols(FALSE));
    EXPECT_EQ(Describe(*Tables().symbols), "120: Gas=9\n101: Auto=-4\n");
    EXPECT_EQ(install.dir.Read("SYMBOLS.BIN").size(), cache.size());
}

TEST(SymbolsTable, ANameLongerThanAnyFileHoldsIsCutWhereItIsRead)
{
    ScratchInstall install;
    install.Write("SYMBOLS.TXT", "\"A\", 120, 1, \"Gas\",\n\"END_SYMBOL_TABLE\"\n");
    ASSERT_TRUE(LoadSymbols(FALSE));
    // The cache, current by its stamps, edited to hold a longer name.
    const std::string longName(200, 'n');
    std::string cache = install.dir.Read("SYMBOLS.BIN");
    cache.replace(cache.rfind(Str("Gas")), Str("Gas").size(), Str(longName));
    install.Write("SYMBOLS.BIN", cache);
    RenewTables();
    ASSERT_TRUE(LoadSymbols(FALSE));
    char name[SymbolNameLength + 1];
    ASSERT_TRUE(PXGETSYMBOL((1 << 16) | 120, name));
    EXPECT_EQ(std::string(name), longName.substr(0, SymbolNameLength));
}
