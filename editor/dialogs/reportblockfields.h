// The keywords of the hourly reports and their report blocks, and the three
// choices of a report block that the hourly report selection and the
// report block's required data share: its subject (a fixed subject or a
// component type), the component it reports on, and the results series
// it reports.
#pragma once

#include "classlib.h"

#include <cstdint>
#include <vector>

class CKAPComboBox;
class CKAPListBox;

struct HourlyReportKeywords {
    struct Keyword {
        int16_t index = 0;
        int16_t dataType = 0;
        int16_t symbolType = 0;
        int16_t elements = 0;
    };
    int16_t reportCommand = 0; // HOURLY-REPORT
    Keyword reportBlocks;      // its REPORT-BLOCK list
    Keyword reportSchedule;
    Keyword option;
    int16_t blockCommand = 0; // REPORT-BLOCK
    Keyword variableType;
    Keyword variableList;

    // The report block's command and its two keywords are known.
    bool BlockLoaded() const { return blockCommand > 0 && variableType.index > 0 && variableList.index > 0; }
    // Every command and keyword is known.
    bool Loaded() const
    {
        return BlockLoaded() && reportCommand > 0 && reportBlocks.index > 0 && reportSchedule.index > 0 &&
               option.index > 0;
    }
};

// The commands and keywords, looked up through the keyword-definition
// reader; an incomplete lookup is tried again on the next call.
const HourlyReportKeywords& HourlyKeywords();

// The item data of a component-type subject: this plus the symbol type of
// the type's names.
inline constexpr int32_t ComponentSubjectBase = 100000;

// The rows of the model's subject table: a symbol type and the number of
// series a block on a subject of that type can report.
struct ReportSubjectRow {
    int32_t symbolType;
    int32_t seriesCount;
};
std::vector<ReportSubjectRow> ReadReportSubjects();

// A combo box of a coded dialog bound to nothing, whose choices its dialog
// fills and stores; the place in design units. Null when not made.
CKAPComboBox* CreateChoiceBox(CWnd* dialog, UINT id, const RECT& place, const char* prompt, int16_t parentWidth);
// A multiple-selection list bound to a list keyword of the command's active
// component; the place in design units. Null when not made.
CKAPListBox* CreateKeywordList(CWnd* dialog, UINT id, const RECT& place, int16_t command,
                               const HourlyReportKeywords::Keyword& keyword, const char* prompt);

// The subject, component and series controls of the active REPORT-BLOCK.
// The dialog that owns them creates them; the controls delete themselves
// with their windows.
class ReportBlockChoices {
public:
    // Places the subject box, the component box and the series list with
    // their ids (design units) and fills them.
    void Create(CWnd* dialog, const UINT (&ids)[3], const RECT& subject, const RECT& component,
                const RECT& series, int16_t parentWidth);
    // Fills the subject box: the fixed subjects and the component types of
    // the subject table, each once, the present subject selected.
    void FillSubjects();
    // Fills the component box with the components of the present subject's
    // type and shows it, or hides it for a fixed subject.
    void FillComponents();
    // Fills the series list with the named series of the present subject
    // and selects those the block reports.
    void FillSeries();
    // The subject chosen in the subject box is stored as the block's
    // VARIABLE-TYPE with series 1 alone as its VARIABLE-LIST; a component
    // type of which no component exists is refused with a message. True
    // when the component box was shown or hidden.
    bool StoreSubject(CWnd* owner);
    // The component chosen in the component box is stored as VARIABLE-TYPE.
    void StoreComponent(CWnd* owner);
    // The controls are gone.
    void Forget();

    CKAPComboBox* subjectBox = nullptr;
    CKAPComboBox* componentBox = nullptr;
    CKAPListBox* seriesList = nullptr;
    int16_t componentBoxShown = 0;

private:
    // The block's VARIABLE-TYPE: its symbol index and type, false when it
    // holds no symbol.
    static bool ReadSubject(int32_t& symbol, int32_t& symbolType);
    // Stores the symbol as VARIABLE-TYPE and commits it; true when kept.
    static bool StoreVariableType(int32_t symbol, CWnd* owner);
};
