// The lookups: far pointers into the loaded tables by id, screen or name.
// Arrays are searched from their first element and the first match wins;
// nothing loaded, nothing found: null, FALSE or 0.
#include "modulename.h"
#include "panorix/panorix.h"
#include "tables.h"

#include <algorithm>
#include <cstring>

using namespace panorix;

namespace {

const CPanorixData* Root()
{
    return Tables().root;
}

template <class Array, class Match>
auto FindFirst(const Array& array, Match match) -> decltype(array.GetAt(0))
{
    for (int i = 0; i < array.GetSize(); ++i) {
        if (auto* element = array.GetAt(i); element && match(*element))
            return element;
    }
    return nullptr;
}

template <class Array, class Match>
auto FindInRoot(Array CPanorixData::*member, Match match) -> decltype((Root()->*member).GetAt(0))
{
    const CPanorixData* root = Root();
    return root ? FindFirst(root->*member, match) : nullptr;
}

// The sheet that holds the page, and the page's position in it.
const CPXTabDlgSheet* SheetOfPage(int16_t pageId, int* position)
{
    const CPanorixData* root = Root();
    if (!root)
        return nullptr;
    for (int s = 0; s < root->m_tabDlgSheets.GetSize(); ++s) {
        const CPXTabDlgSheet* sheet = root->m_tabDlgSheets.GetAt(s);
        for (int p = 0; sheet && p < sheet->m_pages.GetSize(); ++p) {
            if (sheet->m_pages.GetAt(p) && sheet->m_pages.GetAt(p)->m_nID == pageId) {
                if (position)
                    *position = p;
                return sheet;
            }
        }
    }
    return nullptr;
}

} // namespace

CPXDataWin* PXGETDATAWINDOW(int16_t screen, int16_t subScreen)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXDataWin* {
        return FindInRoot(&CPanorixData::m_dataWins, [&](const CPXDataWin& w) {
            return w.m_nScreen == screen && (w.m_nSubScreen == -1 || w.m_nSubScreen == subScreen);
        });
    });
}

CPXDiagWin* PXGETDIAGWINDOW(int16_t screen, int16_t subScreen)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXDiagWin* {
        return FindInRoot(&CPanorixData::m_diagWins, [&](const CPXDiagWin& w) {
            return w.m_nScreen == screen && (w.m_nSubScreen == -1 || w.m_nSubScreen == subScreen);
        });
    });
}

CPXDataNavWin* PXGETDATANAVWINDOW(int16_t screen)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXDataNavWin* {
        return FindInRoot(&CPanorixData::m_dataNavWins,
                          [&](const CPXDataNavWin& w) { return w.m_nScreen == screen; });
    });
}

CPXMenu* PXGETMENU(int16_t screen)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXMenu* {
        return FindInRoot(&CPanorixData::m_menus, [&](const CPXMenu& m) { return m.m_nScreen == screen; });
    });
}

CPXNavBar* PXGETNAVBAR(int16_t screen)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXNavBar* {
        return FindInRoot(&CPanorixData::m_navBars,
                          [&](const CPXNavBar& b) { return b.m_nScreen == screen; });
    });
}

CPXDlgWin* PXGETDLGWINDOW(int16_t id)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXDlgWin* {
        return FindInRoot(&CPanorixData::m_dlgWins, [&](const CPXDlgWin& d) { return d.m_nID == id; });
    });
}

CPXTabDlgSheet* PXGETTABDLGWINDOW(int16_t pageId)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXTabDlgSheet* {
        return const_cast<CPXTabDlgSheet*>(SheetOfPage(pageId, nullptr));
    });
}

CPXTabDlgPage* PXGETTABDLGPAGE(int16_t pageId)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXTabDlgPage* {
        int position = 0;
        const CPXTabDlgSheet* sheet = SheetOfPage(pageId, &position);
        return sheet ? sheet->m_pages.GetAt(position) : nullptr;
    });
}

CPXTabDlgPage* PXGETTABDLGINDEXPAGE(int16_t pageId, int16_t index)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXTabDlgPage* {
        const CPanorixData* root = Root();
        if (!root || index < 0)
            return nullptr;
        for (int s = 0; s < root->m_tabDlgSheets.GetSize(); ++s) {
            const CPXTabDlgSheet* sheet = root->m_tabDlgSheets.GetAt(s);
            if (!sheet || sheet->m_pages.GetSize() <= index)
                continue;
            if (FindFirst(sheet->m_pages, [&](const CPXTabDlgPage& p) { return p.m_nID == pageId; }))
                return sheet->m_pages.GetAt(index);
        }
        return nullptr;
    });
}

int16_t PXGETTABDLGPAGEINDEX(int16_t pageId)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> int16_t {
        int position = 0;
        return SheetOfPage(pageId, &position) ? static_cast<int16_t>(position) : 0;
    });
}

CPXWeatherArray* PXGETWEATHERARRAY()
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXWeatherArray* {
        return Tables().root ? &Tables().root->m_weather : nullptr;
    });
}

CPXVLEdit* PXGETVLEDIT(int16_t id)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXVLEdit* {
        return FindInRoot(&CPanorixData::m_edits, [&](const CPXVLEdit& c) { return c.m_nID == id; });
    });
}

CPXVLCombo* PXGETVLCOMBO(int16_t id)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXVLCombo* {
        return FindInRoot(&CPanorixData::m_combos, [&](const CPXVLCombo& c) { return c.m_nID == id; });
    });
}

CPXVLMapCombo* PXGETVLMAPCOMBO(int16_t id)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXVLMapCombo* {
        return FindInRoot(&CPanorixData::m_mapCombos, [&](const CPXVLMapCombo& c) { return c.m_nID == id; });
    });
}

CPXVLSpread* PXGETVLSPREAD(int16_t id)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXVLSpread* {
        return FindInRoot(&CPanorixData::m_spreads, [&](const CPXVLSpread& c) { return c.m_nID == id; });
    });
}

CPXVLSpreadConfig* PXGETVLSPREADCONFIG(int16_t spreadId, int16_t index)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXVLSpreadConfig* {
        if (index < 0)
            return nullptr;
        CPXVLSpread* spread = FindInRoot(&CPanorixData::m_spreads, [&](const CPXVLSpread& c) {
            return c.m_nID == spreadId && c.m_configs.GetSize() > index;
        });
        return spread ? spread->m_configs.GetAt(index) : nullptr;
    });
}

CPXVLSpreadHeader* PXGETVLSPREADHEADER(int16_t headerType)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXVLSpreadHeader* {
        return FindInRoot(&CPanorixData::m_spreadHeaders,
                          [&](const CPXVLSpreadHeader& h) { return h.m_nHeaderType == headerType; });
    });
}

CPXVLTree* PXGETTREECTRL(const char* name)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXVLTree* {
        if (!name)
            return nullptr;
        return FindInRoot(&CPanorixData::m_trees,
                          [&](const CPXVLTree& t) { return std::strcmp(t.m_strName, name) == 0; });
    });
}

CPXVLTreeConfig* PXGETTREECTRLCONFIG(const char* name, int16_t index)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXVLTreeConfig* {
        CPXVLTree* tree = PXGETTREECTRL(name);
        if (!tree || index < 0 || index >= tree->m_configs.GetSize())
            return nullptr;
        return tree->m_configs.GetAt(index);
    });
}

CBtnInstallInfo* PXGETBTNINSTALLINFO(int16_t id)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CBtnInstallInfo* {
        const CPanorixData* root = Root();
        if (!root)
            return nullptr;
        const CBtnInstallInfoArray& buttons = root->m_installButtons;
        // Entries are usually numbered by position: try that one first.
        if (id > 0 && id < buttons.GetSize()) {
            if (CBtnInstallInfo* guess = buttons.GetAt(id - 1); guess && guess->m_nID == id)
                return guess;
        }
        return FindFirst(buttons, [&](const CBtnInstallInfo& b) { return b.m_nID == id; });
    });
}

CIconCaseArray* PXGETICONCASE(int32_t key)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CIconCaseArray* {
        return FindInRoot(&CPanorixData::m_iconCases,
                          [&](const CIconCaseArray& c) { return c.m_lKey == key; });
    });
}

CIntArray* PXGETVYNCOMLIST(int16_t listType)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CIntArray* {
        CPXVYNCommandList* list = FindInRoot(&CPanorixData::m_commandLists, [&](const CPXVYNCommandList& l) {
            return l.m_nListType == listType;
        });
        return list ? &list->m_commands : nullptr;
    });
}

CIntArray* PXGETVYNPARENTCOMLIST(int16_t listType, int16_t command)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CIntArray* {
        for (int type = listType; type <= INT16_MAX; ++type) {
            CIntArray* list = PXGETVYNCOMLIST(static_cast<int16_t>(type));
            if (!list)
                return nullptr;
            if (list->GetSize() > 0 && list->GetAt(0) == command)
                return list;
        }
        return nullptr;
    });
}

BOOL PXISINVYNCOMMANDLIST(int16_t listType, int16_t command)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> BOOL {
        return FindInRoot(&CPanorixData::m_commandLists, [&](const CPXVYNCommandList& l) {
                   return l.m_nListType == listType && l.m_commands.Contains(command);
               }) != nullptr;
    });
}

CPXVYNComKeyCommandArray* PXGETVYNCOMKEYLIST(int16_t listType)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> CPXVYNComKeyCommandArray* {
        CPXVYNComKeyList* list = FindInRoot(&CPanorixData::m_comKeyLists, [&](const CPXVYNComKeyList& l) {
            return l.m_nListType == listType;
        });
        return list ? &list->m_commands : nullptr;
    });
}

namespace {

// The first entry for the command, over the lists of the type, that the
// test accepts.
template <class Accept>
const CPXVYNComKeyCommand* FindComKeyEntry(int16_t listType, int16_t command, Accept accept)
{
    const CPanorixData* root = Root();
    if (!root)
        return nullptr;
    for (int l = 0; l < root->m_comKeyLists.GetSize(); ++l) {
        const CPXVYNComKeyList* list = root->m_comKeyLists.GetAt(l);
        if (!list || list->m_nListType != listType)
            continue;
        if (auto* entry = FindFirst(list->m_commands, [&](const CPXVYNComKeyCommand& e) {
                return e.m_nCommand == command && accept(e);
            }))
            return entry;
    }
    return nullptr;
}

} // namespace

BOOL PXISINVYNCOMKEYLIST(int16_t listType, int16_t command, int16_t keyword)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> BOOL {
        return FindComKeyEntry(listType, command, [&](const CPXVYNComKeyCommand& e) {
                   return e.m_keywords.Contains(keyword);
               }) != nullptr;
    });
}

int16_t PXGETVYNKEYINCOMKEYLIST(int16_t listType, int16_t command, int16_t index)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> int16_t {
        if (index < 0)
            return 0;
        const CPXVYNComKeyCommand* entry = FindComKeyEntry(
            listType, command, [&](const CPXVYNComKeyCommand& e) { return e.m_keywords.GetSize() > index; });
        return entry ? entry->m_keywords.GetAt(index) : 0;
    });
}

BOOL PXGETSYMBOL(int32_t key, char* name)
{
    return win::CallExport(panorix::ModuleName, __func__, [&]() -> BOOL {
        const CPXSymArray* symbols = Tables().symbols;
        const auto type = static_cast<int16_t>(key & 0xFFFF);
        const auto value = static_cast<int16_t>((key >> 16) & 0xFFFF);
        if (!symbols || !name || value < 0)
            return FALSE;
        const CPXSymTypeArray* list = symbols->FindSymbolType(type);
        for (int i = 0; list && i < list->GetSize(); ++i) {
            const CPXSymbol* symbol = list->GetAt(i);
            if (symbol && symbol->m_nValue == value) {
                const size_t length = std::min<size_t>(std::strlen(symbol->m_strName), SymbolNameLength);
                std::memcpy(name, static_cast<const char*>(symbol->m_strName), length);
                name[length] = '\0';
                return TRUE;
            }
        }
        return FALSE;
    });
}

void PXLOADSYMBOLLIST(void* table, int16_t symbolType)
{
    win::CallExport(panorix::ModuleName, __func__, [&] {
        const CPXSymArray* symbols = Tables().symbols;
        if (!table || !symbols)
            return;
        auto* bytes = static_cast<unsigned char*>(table);
        const CPXSymTypeArray* list = symbols->FindSymbolType(symbolType);
        const int total = list ? list->GetSize() : 0;
        const int32_t count = total < SymbolListCapacity ? total : SymbolListCapacity;
        // The count first, in the table's own byte order. A type with no
        // symbols writes its count of 0 too: a table kept from an earlier
        // call must not be read as this type's symbols.
        for (int b = 0; b < 4; ++b)
            bytes[SymbolListCountOffset + b] =
                static_cast<unsigned char>(static_cast<uint32_t>(count) >> (8 * b));
        for (int i = 0; i < count; ++i) {
            unsigned char* record = bytes + SymbolListRecordSize * i;
            const CPXSymbol* symbol = list->GetAt(i);
            std::memset(record, 0, SymbolListRecordSize);
            if (!symbol)
                continue;
            std::strncpy(reinterpret_cast<char*>(record), symbol->m_strName, SymbolListNameLength);
            const auto value = static_cast<uint32_t>(static_cast<int32_t>(symbol->m_nValue));
            for (int b = 0; b < 4; ++b)
                record[SymbolListNameLength + 2 + b] = static_cast<unsigned char>(value >> (8 * b));
        }
    });
}
