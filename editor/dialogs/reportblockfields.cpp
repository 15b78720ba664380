/*
 * Looks up the hourly report commands and keywords, reads the model's subject table, and keeps the
 * three choice controls of a REPORT-BLOCK in step with the block's stored VARIABLE-TYPE and
 * VARIABLE-LIST. Each Fill method reads the stored subject through ReadSubject and rebuilds its
 * control from it. The Store methods write a choice back through VYNSETDATA and then refill the
 * controls that depend on it. Every Fill and Store returns early while its control pointer is
 * null, so Create must run first, and Forget must follow once the owner destroys the windows.
 */
#include "dialogs/reportblockfields.h"

#include "base/drawing.h"
#include "base/waitcursor.h"
#include "screens/componenttypes.h"
#include "screens/kapcombo.h"
#include "screens/kaplistbox.h"
#include "screens/listedit.h"
#include "screens/screenservices.h"

#include "keyvant/keyvant.h"
#include "tessaro/tessaro.h"
#include "verbix/verbix.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The longest series name the dialogs ask for, and its buffer.
constexpr SHORT SeriesNameLength = 109;

// The selection field of a combo box of a coded dialog (design units).
constexpr int16_t ComboItemHeight = 21;

// Value kinds of VYNSETDATA.
constexpr SHORT KindOwnForm = 5;

// Shared cache behind HourlyKeywords; members left at zero by a failed lookup keep Loaded false,
// so later calls look them up again.
HourlyReportKeywords Keywords;

// Resolves a command name to its index through the keyword-definition reader; 0 when the reader
// fails, and true only for a positive index.
bool LookUp(int16_t& command, const char* commandName)
{
    VynInfo info;
    info.commandName = commandName;
    command = GETVYNINFO(&info, 1) ? info.command : 0;
    return command > 0;
}

// The keyword is reset first, so a failed lookup leaves every field 0 and its index fails the
// Loaded checks.
void LookUp(HourlyReportKeywords::Keyword& keyword, const char* commandName, const char* keywordName)
{
    VynInfo info;
    info.commandName = commandName;
    info.keywordName = keywordName;
    keyword = {};
    if (!GETVYNINFO(&info, 1))
        return;
    keyword.index = info.keyword;
    keyword.dataType = info.dataType;
    keyword.symbolType = info.symbolType;
    keyword.elements = info.elements;
}

// Adds an entry with its item data to a list or combo box: its index.
template <class Box> int AddEntry(Box* box, const char* text, int32_t data)
{
    // A negative index from AddString means no entry was added; no item data is set and the caller
    // gets that negative index.
    int index = box->AddString(text);
    if (index >= 0)
        box->SetItemData(index, static_cast<DWORD>(data));
    return index;
}

} // namespace

// Both a failed allocation and a failed window creation end in null; a box whose window was not
// made is deleted here, so a null return leaves nothing allocated.
CKAPComboBox* CreateChoiceBox(CWnd* dialog, UINT id, const RECT& place, const char* prompt,
                              int16_t parentWidth)
{
    auto* box = new (std::nothrow) CKAPComboBox;
    BindingRecord binding{.command = UnboundCommand,
                          .keyword = UnboundCommand,
                          .controlType = ControlTypeCombo,
                          .fontFlags = FontNormal,
                          .prompt = prompt,
                          .deleteFlag = 1,
                          .scaleFlag = 1};
    if (box && box->Create(0, place, dialog, id, binding, ComboItemHeight, parentWidth, 0))
        return box;
    delete box;
    return nullptr;
}

CKAPListBox* CreateKeywordList(CWnd* dialog, UINT id, const RECT& place, int16_t command,
                               const HourlyReportKeywords::Keyword& keyword, const char* prompt)
{
    auto* list = new (std::nothrow) CKAPListBox;
    BindingRecord binding{.command = command,
                          .keyword = keyword.index,
                          .dataType = keyword.dataType,
                          .symbolType = keyword.symbolType,
                          .elementCount = keyword.elements,
                          .fontFlags = FontNormal,
                          .prompt = prompt,
                          .deleteFlag = 1,
                          .scaleFlag = 1};
    // The binding starts at element 0 of the list keyword.
    SetBindingElement(binding, 0);
    const DWORD style =
        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_MULTIPLESEL | LBS_NOTIFY;
    if (list && list->Create(style, place, dialog, id, binding))
        return list;
    delete list;
    return nullptr;
}

const HourlyReportKeywords& HourlyKeywords()
{
    // While any index is still unknown, all seven are looked up again; once Loaded holds, the
    // cached values are returned untouched.
    if (!Keywords.Loaded()) {
        LookUp(Keywords.reportCommand, "HOURLY-REPORT");
        LookUp(Keywords.reportBlocks, "HOURLY-REPORT", "REPORT-BLOCK");
        LookUp(Keywords.reportSchedule, "HOURLY-REPORT", "REPORT-SCHEDULE");
        LookUp(Keywords.option, "HOURLY-REPORT", "OPTION");
        LookUp(Keywords.blockCommand, "REPORT-BLOCK");
        LookUp(Keywords.variableType, "REPORT-BLOCK", "VARIABLE-TYPE");
        LookUp(Keywords.variableList, "REPORT-BLOCK", "VARIABLE-LIST");
    }
    return Keywords;
}

std::vector<ReportSubjectRow> ReadReportSubjects()
{
    std::vector<ReportSubjectRow> rows;
    LONG count = 0;
    if (!VYNGETNUMHOURLYREPORTSYMTYPES(&count) || count <= 0)
        return rows;
    // The table is copied whole, count rows of two 32-bit values each, so the caller gets its own
    // copy of the rows.
    const auto* table = static_cast<const BYTE*>(VYNGETPTRHOURLYREPORTSYMTYPES());
    if (!table)
        return rows;
    rows.resize(static_cast<std::size_t>(count));
    std::memcpy(rows.data(), table, rows.size() * sizeof(ReportSubjectRow));
    return rows;
}

bool ReportBlockChoices::ReadSubject(int32_t& symbol, int32_t& symbolType)
{
    const HourlyReportKeywords& k = HourlyKeywords();
    symbol = 0;
    symbolType = -1;
    // VARIABLE-TYPE is read as one symbol index from the active block; unresolved keywords or a
    // non-positive answer leave symbol 0 and type -1.
    if (!k.BlockLoaded() || VYNRETRIEVEDATA(k.blockCommand, k.variableType.index, &symbol, -1, 0, -1, 0, -1,
                                            -1, -1, -1, 0, 2) <= 0)
        return false;
    // A symbol whose type does not resolve to a positive value counts as no subject.
    symbolType = VYNSYMBOLINDEXTOTYPE(symbol);
    return symbolType > 0;
}

void ReportBlockChoices::FillSubjects()
{
    if (!subjectBox)
        return;
    subjectBox->ResetContent();
    int32_t present = 0;
    int32_t presentType = -1;
    bool read = ReadSubject(present, presentType);
    auto add = [this](const char* text, int32_t data) { return AddEntry(subjectBox, text, data); };
    // Symbol types already listed; the table may name a type in more than one row, and each type
    // is listed once.
    std::vector<int32_t> met;
    int selected = -1;
    for (const ReportSubjectRow& row : ReadReportSubjects()) {
        int32_t type = row.symbolType;
        if (type <= 0 || std::find(met.begin(), met.end(), type) != met.end())
            continue;
        met.push_back(type);
        // Types from 100 up are fixed subjects, listed symbol by symbol; lower types are component
        // types, listed as one entry each, matching the boundary above 99 that FillComponents
        // uses.
        if (type >= 100) {
            // A fixed subject: the present one is the entry of its own value.
            ForEachShownSymbol(static_cast<int16_t>(type), 0, 0, 0, [&](const CString& name, int32_t value) {
                int index = add(name, value);
                if (read && value == present)
                    selected = index;
            });
        } else {
            // The component type's caption comes from the string table; a command with no
            // component type, or a missing string, drops the type from the box.
            int16_t componentType = CommandComponentType(GETVYNCOMMANDFROMSYMBOLTYPE(type));
            const char* name =
                componentType >= 0 ? GetPanorixString(static_cast<int16_t>(720 + componentType)) : nullptr;
            if (!name)
                continue;
            // Item data is the base plus the symbol type, e.g. type 12 is stored as 100012, which
            // StoreSubject recognises by comparing with the base.
            int index = add(name, ComponentSubjectBase + type);
            if (read && type == presentType)
                selected = index;
        }
    }
    // With no match the box is left without a selection.
    if (selected >= 0)
        subjectBox->SetCurSel(selected);
}

void ReportBlockChoices::FillComponents()
{
    if (!componentBox)
        return;
    componentBox->ResetContent();
    int32_t present = 0;
    int32_t type = -1;
    // An unread subject is treated as type 10000, above 99 like a fixed subject, so the box is
    // hidden.
    if (!ReadSubject(present, type))
        type = 10000;
    if (type > 99) {
        componentBox->ShowWindow(SW_HIDE);
        componentBoxShown = 0;
        return;
    }
    int selected = -1;
    ForEachShownSymbol(static_cast<int16_t>(type), HourlyKeywords().variableType.index, 0, 0,
                       [&](const CString& name, int32_t symbol) {
                           int index = AddEntry(componentBox, name, symbol);
                           if (index >= 0 && symbol == present)
                               selected = index;
                       });
    // The present component is selected when it is listed, otherwise the first entry.
    componentBox->SetCurSel(selected >= 0 ? selected : 0);
    componentBox->ShowWindow(SW_SHOW);
    componentBoxShown = 1;
}

void ReportBlockChoices::FillSeries()
{
    if (!seriesList)
        return;
    seriesList->ResetContent();
    int32_t present = 0;
    int32_t type = -1;
    if (ReadSubject(present, type)) {
        int32_t count = 0;
        // The count comes from the first row of the subject's type that has a positive count; with
        // no such row the list stays empty.
        for (const ReportSubjectRow& row : ReadReportSubjects())
            if (row.symbolType == type && row.seriesCount > 0) {
                count = row.seriesCount;
                break;
            }
        for (int32_t n = 1; n <= count; ++n) {
            char name[SeriesNameLength + 1] = {};
            // Series are numbered from 1, and one whose name comes back empty is skipped while the
            // item data keeps the number: with series 3 unnamed, the entries carry 1, 2 and 4.
            GETZRSECSTRING(static_cast<SHORT>(type), static_cast<SHORT>(n), name, SeriesNameLength);
            if (!*name)
                continue;
            AddEntry(seriesList, name, n);
        }
    }
    // Runs with or without a subject, so a block without one ends with an empty list that is still
    // refreshed.
    seriesList->OnRefreshValue();
}

bool ReportBlockChoices::StoreVariableType(int32_t symbol, CWnd* owner)
{
    const HourlyReportKeywords& k = HourlyKeywords();
    SHORT status;
    {
        // The wait cursor covers only the store call and ends before the commit.
        WaitCursor wait;
        status = VYNSETDATA(k.blockCommand, k.variableType.index, &symbol, -1, 0, 0, EditTrackingIsOn(), -1,
                            0, KindOwnForm, 0, 0, 0, 0, 0, 0, 0, 1, 1);
    }
    // True only when the commit reports the value kept.
    return CommitControlStore(status, k.variableType.index, owner, 0).kept != 0;
}

bool ReportBlockChoices::StoreSubject(CWnd* owner)
{
    const HourlyReportKeywords& k = HourlyKeywords();
    if (!subjectBox || !k.BlockLoaded())
        return false;
    int selected = subjectBox->GetCurSel();
    if (selected < 0)
        return false;
    auto data = static_cast<int32_t>(subjectBox->GetItemData(selected));
    // Entries above the base are component types; any other entry is a fixed subject's symbol and
    // is stored as it stands.
    bool componentType = data > ComponentSubjectBase;
    int32_t value = data;
    if (componentType) {
        // A component type is stored as a symbol of one of its components; a type whose command or
        // component does not resolve gives 0 and is refused below.
        int32_t command = GETVYNCOMMANDFROMSYMBOLTYPE(data - ComponentSubjectBase);
        value = command > 0 ? VYNCOMREFTOSYMBOLINDEX(command, -1, 0, -1, -1, -1, -1) : 0;
    }
    if (value <= 0) {
        CString text;
        subjectBox->GetLBText(selected, text);
        AfxMessageBox("One or more building components of type " + text +
                      " must exist before this report block type can be selected.");
        // Refilling after a refusal puts the box back on the subject that is still stored.
        FillSubjects();
        return false;
    }
    if (!StoreVariableType(value, owner)) {
        FillSubjects();
        return false;
    }
    // Kept to tell the dialog whether the component box appeared or vanished, since its labels
    // depend on that.
    int16_t shownBefore = componentBoxShown;
    if (componentType) {
        FillComponents();
    } else if (componentBoxShown && componentBox) {
        componentBox->ShowWindow(SW_HIDE);
        componentBoxShown = 0;
    }
    // A new subject reports its first series alone: the numbers chosen for
    // the subject before name other series, or none at all.
    // The list and its count change as one edit, or not at all.
    ListEdit series(k.blockCommand, {k.variableList.index});
    series.Begin();
    series.SetCount(1);
    // The list is cut to one element and element 0 is set to series 1; both are committed as one
    // edit.
    series.Commit(owner, series.Store(k.variableList.index, 0, 1.0f));
    FillSeries();
    return shownBefore != componentBoxShown;
}

void ReportBlockChoices::StoreComponent(CWnd* owner)
{
    if (!componentBox)
        return;
    int selected = componentBox->GetCurSel();
    // A missing selection and an entry whose data is 0 are refused with the same message, followed
    // by a refill.
    auto symbol = selected >= 0 ? static_cast<int32_t>(componentBox->GetItemData(selected)) : 0;
    if (symbol == 0) {
        AfxMessageBox("Error selecting building component.");
        FillComponents();
        return;
    }
    StoreVariableType(symbol, owner);
}

void ReportBlockChoices::Create(CWnd* dialog, const UINT (&ids)[3], const RECT& subject,
                                const RECT& component, const RECT& series, int16_t parentWidth)
{
    const HourlyReportKeywords& k = HourlyKeywords();
    subjectBox = CreateChoiceBox(dialog, ids[0], subject,
                                 "Select the component type to retrieve results for.", parentWidth);
    componentBox = CreateChoiceBox(dialog, ids[1], component,
                                   "Select the building component to retrieve results for.", parentWidth);
    seriesList =
        CreateKeywordList(dialog, ids[2], series, k.blockCommand, k.variableList,
                          "Highlight all hourly results series to be reported for this building component.");
    // Each fill reads the stored subject on its own, so none depends on another having run.
    FillSubjects();
    FillComponents();
    FillSeries();
}

void ReportBlockChoices::Forget()
{
    // Only the pointers and the flag are cleared; the owner must already have destroyed the
    // windows, as DestroyRightSide does before calling this.
    subjectBox = componentBox = nullptr;
    seriesList = nullptr;
    componentBoxShown = 0;
}
