#include "listings.h"

#include "idranges.h"
#include "keyvant/keyvant.h"
#include "keywords.h"
#include "modulename.h"
#include "panorix/panorix.h"
#include "screenfile.h"
#include "screenids.h"
#include "settings.h"
#include "tables.h"
#include "textrecordfile.h"

#include <map>
#include <utility>
#include <vector>

namespace panorix {

namespace {

void WriteRange(CTextRecordFile& file, const IdRange& range, const ScreenIdSet& used, int16_t maxConsecutive,
                int16_t absoluteMax)
{
    file << CString(range.heading);
    file.EndLine();
    file.EndLine();
    int count = 0;
    int run = 1;
    int last = 0;
    bool stopped = false;
    for (int id = range.low; id <= range.high && !stopped; ++id) {
        auto value = static_cast<int16_t>(id);
        if (!used.IsFree(value) || !IsIdFreeInOpenCases(value))
            continue;
        file << static_cast<uint16_t>(id);
        ++count;
        run = id == last + 1 ? run + 1 : 1;
        last = id;
        stopped = run == maxConsecutive || count == absoluteMax;
        if (stopped || count % 10 == 0) {
            file.EndLine();
            file.EndLine();
        }
    }
    file.EndLine();
    file.EndLine();
}

// One line of the listing: where a control uses a command and keyword.
struct Use {
    int16_t windowKind;
    uint16_t windowId;
    bool onPage;
    uint16_t pageId;
    int16_t controlType;
    uint16_t controlId;
    int16_t config; // spreadsheet configuration and column, from 1; 0 for other controls
    int16_t column;
};

using UseKey = std::pair<int16_t, int16_t>; // command, keyword
using UseIndex = std::map<UseKey, std::vector<Use>>;

const CPXVLSpread* FindSpread(const CPanorixData& root, int16_t id)
{
    for (int i = 0; i < root.m_spreads.GetSize(); ++i) {
        if (root.m_spreads.GetAt(i)->m_nID == id)
            return root.m_spreads.GetAt(i);
    }
    return nullptr;
}

// Gathers the uses of every control in walk order, so the listing needs one
// look-up per keyword rather than a walk of every screen.
class UseCollector {
public:
    UseCollector(const CPanorixData& root, UseIndex& index) : m_root(root), m_index(index) {}

    void Collect()
    {
        for (int i = 0; i < m_root.m_dataWins.GetSize(); ++i)
            Window(PX_DATAWIN, m_root.m_dataWins.GetAt(i)->m_nID, m_root.m_dataWins.GetAt(i)->m_rootCase);
        for (int i = 0; i < m_root.m_diagWins.GetSize(); ++i)
            Window(PX_DIAGWIN, m_root.m_diagWins.GetAt(i)->m_nID, m_root.m_diagWins.GetAt(i)->m_rootCase);
        for (int i = 0; i < m_root.m_dlgWins.GetSize(); ++i) {
            const CPXDlgWin* dialog = m_root.m_dlgWins.GetAt(i);
            Window(dialog->m_bModal ? PX_MODDLG : PX_NONMODDLG, dialog->m_nID, dialog->m_rootCase);
        }
        for (int i = 0; i < m_root.m_tabDlgSheets.GetSize(); ++i) {
            const CPXTabDlgSheet* sheet = m_root.m_tabDlgSheets.GetAt(i);
            m_use.windowKind = sheet->m_bModal ? PX_MODTABDLG : PX_NONMODTABDLG;
            m_use.windowId = static_cast<uint16_t>(sheet->m_nID);
            m_use.onPage = true;
            for (int p = 0; p < sheet->m_pages.GetSize(); ++p) {
                m_use.pageId = static_cast<uint16_t>(sheet->m_pages.GetAt(p)->m_nID);
                Case(sheet->m_pages.GetAt(p)->m_rootCase);
            }
        }
    }

private:
    void Window(int16_t kind, int16_t id, const CPXCase& rootCase)
    {
        m_use.windowKind = kind;
        m_use.windowId = static_cast<uint16_t>(id);
        m_use.onPage = false;
        m_use.pageId = 0;
        Case(rootCase);
    }

    void Case(const CPXCase& screenCase)
    {
        for (int i = 0; i < screenCase.m_controls.GetSize(); ++i)
            Control(*screenCase.m_controls.GetAt(i));
        if (!screenCase.m_bHasSubCases)
            return;
        for (int i = 0; i < screenCase.m_subCases.GetSize(); ++i)
            Case(*screenCase.m_subCases.GetAt(i));
    }

    void Control(const CPXControl& control)
    {
        Use use = m_use;
        use.controlType = control.m_nType;
        use.controlId = static_cast<uint16_t>(control.m_nID);
        use.config = 0;
        use.column = 0;
        if (control.m_nType != PX_SPREAD) {
            m_index[{control.m_nCommand, control.m_nKeyword}].push_back(use);
            return;
        }
        const CPXVLSpread* spread = FindSpread(m_root, control.m_nKeyword);
        if (!spread)
            return;
        for (int j = 0; j < spread->m_configs.GetSize(); ++j) {
            const CPXVLSpreadConfig* config = spread->m_configs.GetAt(j);
            for (int m = 0; m < config->m_columns.GetSize(); ++m) {
                use.config = static_cast<int16_t>(j + 1);
                use.column = static_cast<int16_t>(m + 1);
                m_index[{config->m_nCommand, config->m_columns.GetAt(m)->m_nKeyword}].push_back(use);
            }
        }
    }

    const CPanorixData& m_root;
    UseIndex& m_index;
    Use m_use{};
};

void WriteUse(CTextRecordFile& file, const Use& use)
{
    file.WriteBlanks(6);
    file.WriteText("Screen: " + RecordTypeText(use.windowKind));
    file.WriteBlanks(1);
    file.WriteUShort(use.windowId, 5);
    if (use.config != 0) {
        file.WriteBlanks(27);
        file.WriteText("Control:" + RecordTypeText(use.controlType));
        file.WriteUShort(use.controlId, 8);
        file.WriteBlanks(8);
        file.WriteText("Config:");
        file.WriteShort(use.config, 3);
        file.WriteBlanks(8);
        file.WriteText("Column:");
        file.WriteShort(use.column, 4);
    } else {
        file.WriteBlanks(8);
        if (use.onPage) {
            file.WriteText("Page:");
            file.WriteBlanks(1);
            file.WriteUShort(use.pageId, 5);
            file.WriteBlanks(8);
        } else {
            file.WriteBlanks(19);
        }
        file.WriteText("Control:" + RecordTypeText(use.controlType));
        file.WriteBlanks(2);
        if (use.controlType != PX_STATIC)
            file.WriteUShort(use.controlId, 6);
    }
    file.EndLine();
}

} // namespace

void WriteFreeIdFile(const CPanorixData& root, const char* path, int16_t maxConsecutive, int16_t absoluteMax)
{
    ScreenIdSet used;
    used.AddDefinitions(root);
    CTextRecordFile file;
    if (!file.Open(path, 0))
        AfxThrowFileException(CFileException::generic, -1, path);
    for (const IdRange& range : ListedIdRanges)
        WriteRange(file, range, used, maxConsecutive, absoluteMax);
    file.Close();
}

void WriteCommandKeywordListing(const CPanorixData& root, const char* path)
{
    UseIndex uses;
    UseCollector(root, uses).Collect();
    CTextRecordFile file;
    if (!file.Open(path, 0))
        AfxThrowFileException(CFileException::generic, -1, path);
    LONG base = KVTGETFIRSTKEYWORDIDX(0, 1);
    SHORT commands = KVTGETNUMCOMMANDS();
    for (SHORT c = 0; c < commands; ++c) {
        SHORT count = KVTGETNUMKEYWORDS(c, 0);
        auto k = static_cast<SHORT>(KVTGETFIRSTKEYWORDIDX(c, 1) - base);
        const char* commandName = KVTGETCOMMANDNAME(c, 1);
        file.WriteText(commandName ? commandName : "");
        file.EndLine();
        for (SHORT i = 0; i < count; ++i, ++k) {
            const char* keywordName = KVTGETKEYWORDNAME(k, 1);
            file.WriteBlanks(3);
            file.WriteText(keywordName ? keywordName : "");
            file.EndLine();
            auto found = uses.find({static_cast<int16_t>(c + 1), static_cast<int16_t>(k + 1)});
            if (found != uses.end()) {
                for (const Use& use : found->second)
                    WriteUse(file, use);
            }
            file.EndLine();
        }
        file.EndLine();
        file.EndLine();
    }
    file.Close();
}

} // namespace panorix

namespace {

template <class Write> BOOL WriteListing(std::string_view exportName, Write write)
{
    // Without definitions there is nothing to list.
    const CPanorixData* root = panorix::Tables().root;
    if (!root)
        return FALSE;
    return win::CallExport(panorix::ModuleName, exportName, BOOL{FALSE}, [&write, root] {
        write(*root);
        return TRUE;
    });
}

} // namespace

BOOL PXWRITEDATAWINIDFILE(int16_t maxConsecutive, int16_t absoluteMax)
{
    return WriteListing(__func__, [=](const CPanorixData& root) {
        panorix::WriteFreeIdFile(root, panorix::GetSettingPath("panorixPath", "idfile"), maxConsecutive,
                                 absoluteMax);
    });
}

BOOL PXWRITECOMKEYLISTING()
{
    return WriteListing(__func__, [](const CPanorixData& root) {
        panorix::WriteCommandKeywordListing(root, panorix::GetSettingPath("panorixPath", "comkeyList"));
    });
}
