#include "screenfile.h"

#include "configlookup.h"
#include "fieldreaders.h"
#include "idranges.h"
#include "keywords.h"
#include "panorix/panorixdata.h"
#include "platformservices.h"
#include "pxexception.h"
#include "screenids.h"
#include "settings.h"
#include "tables.h"
#include "textrecordfile.h"
#include "vynlookup.h"

#include <array>
#include <memory>

namespace panorix {

namespace {

constexpr int MaxCaseDepth = 6;                               // the root case and five levels below it
constexpr int16_t UnboundKeyword = 20004;                     // a keyword whose element is never checked
constexpr int16_t NotImplemented = VYN_NOT_IMPLEMENTED_INDEX; // bound to nothing

// The parse state lives between calls, as the open cases must be visible to
// the id checks while a file is read.
struct ScreenParseState {
    int depth = 0;
    std::array<CPXCase*, MaxCaseDepth> cases = {};
    CPXTabDlgSheet* tabSheet = nullptr;
    // The root case of the last window or page read: where CTRLWIN records
    // go on. Null after a tab-sheet header, whose content is its pages.
    CPXCase* windowRoot = nullptr;

    // Deletes the open cases that no parent holds yet (the root case
    // belongs to its window) and closes them all.
    void DropOpenCases()
    {
        for (int i = 1; i < depth; ++i)
            delete cases[static_cast<size_t>(i)];
        depth = 0;
    }
};

ScreenParseState& State()
{
    static ScreenParseState state;
    return state;
}

bool IsValueControl(int16_t type)
{
    return type == PX_EDIT || type == PX_NAVEDIT || type == PX_COMBO || type == PX_MAPCOMBO ||
           type == PX_SPREAD;
}

bool IsChoiceControl(int16_t type)
{
    return type == PX_CHECKBOX || type == PX_RADIOFIRST || type == PX_RADIONEXT;
}

bool IsPicture(int16_t type)
{
    return type == PX_BITMAP || type == PX_METAFILE;
}

bool IsButton(int16_t type)
{
    return type == PX_BUTTON || type == PX_BMPBUTTON || type == PX_ICONBUTTON;
}

bool IsControl(int16_t type)
{
    return (type >= PX_EDIT && type <= PX_SPREAD) || type == PX_MAPCOMBO;
}

// Which value of the program's own data a configuration id names: its last
// digit is the data type.
int16_t ConfigDataType(int16_t configId)
{
    return static_cast<int16_t>(static_cast<uint16_t>(configId) % 10);
}

class ScreenFileReader {
public:
    ScreenFileReader(CTextRecordFile& file, const char* fileName, CPanorixData& root, BOOL checkUniqueness)
        : m_file(file), m_fileName(fileName), m_root(root), m_checkUniqueness(checkUniqueness),
          m_state(State())
    {
        if (m_checkUniqueness)
            m_ids.AddDefinitions(root);
    }

    // FALSE when the file begins with END.
    bool Read();

private:
    CString Name() { return ReadName(m_file); }
    CString NameOrNumber() { return ReadNameOrNumber(m_file); }
    CString Quoted() { return ReadQuoted(m_file); }
    int16_t Short() { return ReadShort(m_file); }
    int16_t ScreenName() { return ModuleStateFromText(Name()); }

    [[noreturn]] void Fail(int16_t code, const char* text) { ThrowPXException(code, m_fileName, text); }
    [[noreturn]] void FailId(int16_t code, int16_t id) { ThrowPXExceptionId(code, m_fileName, id); }

    int16_t WindowId();
    int16_t ControlId();

    // A header record: builds the window and gives its root case (null for
    // a tab sheet).
    CPXCase* ReadHeader(int16_t recordType);
    CPXCase* ReadDialog(int16_t recordType);
    CPXCase* ReadTabSheet(int16_t recordType);
    CPXCase* ReadTabPage();
    void CheckDialogSize(int16_t recordType, int16_t id, int16_t height, int16_t width, int16_t scalable);
    void ReadBinding(VynBinding& binding, bool first, int16_t windowId);

    void OpenCase(CPXCase* screenCase);
    void ReadCase();
    void ReadEndCase();
    void ReadCondition(CPXExpression& condition);
    CPXCase& CurrentCase();
    void ReadElement(int16_t recordType);
    void ReadLabel(CPXCase& target);
    void ReadLine(CPXCase& target);
    void ReadRect(CPXCase& target);
    void ReadControl(int16_t type, CPXCase& target);
    void ReadButton(CPXControl& control);
    void ReadBoundControl(CPXControl& control);
    bool ResolveBinding(CPXControl& control, const CString& command, int16_t qualifier,
                        const CString& keyword);
    void ReadSecondBinding(CPXControl& control);
    void ReadStaticReference(CPXControl& control);

    CTextRecordFile& m_file;
    CString m_fileName;
    CPanorixData& m_root;
    BOOL m_checkUniqueness;
    ScreenParseState& m_state;
    ScreenIdSet m_ids;
};

bool ScreenFileReader::Read()
{
    int16_t recordType = ReadRecordType(m_file);
    if (recordType >= PX_LABEL)
        Fail(0, "0");
    if (recordType == PX_END)
        return false;
    while (recordType != PX_END) {
        CPXCase* rootCase = ReadHeader(recordType);
        if (rootCase)
            OpenCase(rootCase);
        recordType = ReadRecordType(m_file);
        while (recordType >= PX_LABEL) {
            ReadElement(recordType);
            recordType = ReadRecordType(m_file);
        }
        // A tab sheet opens no case of its own: nothing may be open.
        if (m_state.depth != (rootCase ? 1 : 0))
            Fail(24, "");
        m_state.depth = 0;
    }
    return true;
}

int16_t ScreenFileReader::WindowId()
{
    int16_t id = Short();
    if (m_checkUniqueness) {
        if (!m_ids.IsFree(id))
            FailId(1, id);
        m_ids.AddWindowId(id);
    }
    return id;
}

int16_t ScreenFileReader::ControlId()
{
    int16_t id = Short();
    if (m_checkUniqueness) {
        if (!m_ids.IsFree(id))
            FailId(1, id);
        m_ids.AddControlId(id);
    }
    return id;
}

CPXCase* ScreenFileReader::ReadHeader(int16_t recordType)
{
    switch (recordType) {
    case PX_MENU: {
        auto menu = std::make_unique<CPXMenu>();
        menu->m_nID = WindowId();
        menu->m_nValue1 = Short();
        menu->m_nValue2 = Short();
        menu->m_nScreen = ScreenName();
        CPXCase* rootCase = &menu->m_rootCase;
        m_root.m_menus.Add(menu.release());
        return m_state.windowRoot = rootCase;
    }
    case PX_NAVBAR: {
        auto bar = std::make_unique<CPXNavBar>();
        bar->m_nID = WindowId();
        bar->m_nValue1 = Short();
        bar->m_nValue2 = Short();
        bar->m_nScreen = ScreenName();
        bar->m_nValue3 = Short();
        CPXCase* rootCase = &bar->m_rootCase;
        m_root.m_navBars.Add(bar.release());
        return m_state.windowRoot = rootCase;
    }
    case PX_DATAWIN: {
        auto window = std::make_unique<CPXDataWin>();
        window->m_nID = WindowId();
        window->m_nValue1 = Short();
        window->m_nValue2 = Short();
        window->m_nScreen = ScreenName();
        window->m_nHeight = Short();
        window->m_nSubScreen = Short();
        CPXCase* rootCase = &window->m_rootCase;
        m_root.m_dataWins.Add(window.release());
        return m_state.windowRoot = rootCase;
    }
    case PX_DIAGWIN: {
        auto window = std::make_unique<CPXDiagWin>();
        window->m_nID = WindowId();
        window->m_nValue1 = Short();
        window->m_nValue2 = Short();
        window->m_nScreen = ScreenName();
        window->m_nSubScreen = Short();
        CPXCase* rootCase = &window->m_rootCase;
        m_root.m_diagWins.Add(window.release());
        return m_state.windowRoot = rootCase;
    }
    case PX_CTRLWIN:
        // Goes on with the root case of the window before it; there must be
        // one that has a root case.
        if (!m_state.windowRoot)
            Fail(0, "CTRLWIN");
        return m_state.windowRoot;
    case PX_MODDLG:
    case PX_NONMODDLG:
        return m_state.windowRoot = ReadDialog(recordType);
    case PX_MODTABDLG:
    case PX_NONMODTABDLG:
        m_state.windowRoot = nullptr;
        return ReadTabSheet(recordType);
    case PX_TABPAGE:
        return m_state.windowRoot = ReadTabPage();
    default: {
        // Record type 11 has no keyword, so no file reaches it.
        auto window = std::make_unique<CPXDataNavWin>();
        window->m_nID = WindowId();
        window->m_nValue1 = Short();
        window->m_nValue2 = Short();
        window->m_nScreen = ScreenName();
        window->m_nValue3 = Short();
        window->m_nValue4 = Short();
        CPXCase* rootCase = &window->m_rootCase;
        m_root.m_dataNavWins.Add(window.release());
        return m_state.windowRoot = rootCase;
    }
    }
}

void ScreenFileReader::CheckDialogSize(int16_t recordType, int16_t id, int16_t height, int16_t width,
                                       int16_t scalable)
{
    bool sheet = recordType == PX_MODTABDLG || recordType == PX_NONMODTABDLG;
    struct Limits {
        int16_t height, width, heightError, widthError;
    };
    static constexpr Limits DialogLimits[2] = {{480, 620, 2, 3}, {600, 780, 4, 5}};
    static constexpr Limits SheetLimits[2] = {{370, 610, 6, 7}, {490, 770, 8, 9}};
    const Limits& limits = (sheet ? SheetLimits : DialogLimits)[scalable ? 1 : 0];
    if (height > limits.height)
        FailId(limits.heightError, id);
    if (width > limits.width)
        FailId(limits.widthError, id);
}

CPXCase* ScreenFileReader::ReadDialog(int16_t recordType)
{
    auto dialog = std::make_unique<CPXDlgWin>();
    dialog->m_bModal = recordType == PX_MODDLG ? 1 : 0;
    dialog->m_nID = WindowId();
    dialog->m_nValue1 = Short();
    dialog->m_nValue2 = Short();
    dialog->m_nX = Short();
    dialog->m_nY = Short();
    dialog->m_nHeight = Short();
    dialog->m_nWidth = Short();
    dialog->m_bScalable = Short();
    CheckDialogSize(recordType, dialog->m_nID, dialog->m_nHeight, dialog->m_nWidth, dialog->m_bScalable);
    dialog->m_strTitle = Quoted();
    ReadBinding(dialog->m_binding1, true, dialog->m_nID);
    ReadBinding(dialog->m_binding2, false, dialog->m_nID);
    CPXCase* rootCase = &dialog->m_rootCase;
    m_root.m_dlgWins.Add(dialog.release());
    return rootCase;
}

CPXCase* ScreenFileReader::ReadTabSheet(int16_t recordType)
{
    auto sheet = std::make_unique<CPXTabDlgSheet>();
    sheet->m_bModal = recordType == PX_MODTABDLG ? 1 : 0;
    sheet->m_nID = WindowId();
    sheet->m_nValue1 = Short();
    sheet->m_nValue2 = Short();
    sheet->m_nX = Short();
    sheet->m_nY = Short();
    sheet->m_nHeight = Short();
    sheet->m_nWidth = Short();
    sheet->m_bScalable = Short();
    CheckDialogSize(recordType, sheet->m_nID, sheet->m_nHeight, sheet->m_nWidth, sheet->m_bScalable);
    sheet->m_strTitle = Quoted();
    ReadBinding(sheet->m_binding1, true, sheet->m_nID);
    ReadBinding(sheet->m_binding2, false, sheet->m_nID);
    m_state.tabSheet = sheet.get();
    m_root.m_tabDlgSheets.Add(sheet.release());
    return nullptr;
}

CPXCase* ScreenFileReader::ReadTabPage()
{
    auto page = std::make_unique<CPXTabDlgPage>();
    page->m_nID = WindowId();
    if (!m_state.tabSheet)
        FailId(19, page->m_nID);
    page->m_nValue1 = Short();
    page->m_nValue2 = Short();
    page->m_strCaption = Quoted();
    CPXCase* rootCase = &page->m_rootCase;
    m_state.tabSheet->m_pages.Add(page.release());
    return rootCase;
}

void ScreenFileReader::ReadBinding(VynBinding& binding, bool first, int16_t windowId)
{
    CString command = Name();
    int16_t qualifier = Short();
    CString keyword = Name();
    bool program = command == "Velora";
    if (first || !program)
        binding.m_nElement = Short();
    if (program) {
        binding.m_nCommand = 0;
        binding.m_nKeyword = ResolveVLConfigId(m_root, -1, keyword);
        binding.m_nUnits = 0;
        binding.m_nDataType = ConfigDataType(binding.m_nKeyword);
    } else {
        VynInfo info = LookUpKeyword(command, keyword, qualifier, m_fileName);
        binding.m_nCommand = info.command;
        binding.m_nKeyword = info.keyword;
        binding.m_nDataType = info.dataType;
        binding.m_nElementCount = info.elements;
        binding.m_nSymbolType = info.symbolType;
        binding.m_nUnits = info.units;
        if (binding.m_nKeyword != UnboundKeyword && binding.m_nElement > binding.m_nElementCount)
            FailId(23, windowId);
    }
    if (binding.m_nCommand != NotImplemented) {
        binding.m_nPrecision = Short();
        binding.m_bShowUnits = Short();
        binding.m_strText = Quoted();
    }
}

void ScreenFileReader::OpenCase(CPXCase* screenCase)
{
    if (m_state.depth >= MaxCaseDepth)
        Fail(25, "");
    screenCase->m_bRoot = m_state.depth == 0 ? 1 : 0;
    m_state.cases[static_cast<size_t>(m_state.depth)] = screenCase;
    ++m_state.depth;
}

// The case that elements join. With none open (after an ENDCASE closed the
// root case, or after a tab-sheet header) the element has no place: a
// tab sheet takes pages only, and an extra ENDCASE is reported as such.
CPXCase& ScreenFileReader::CurrentCase()
{
    if (m_state.depth <= 0) {
        if (!m_state.windowRoot)
            Fail(0, "0");
        Fail(24, "");
    }
    return *m_state.cases[static_cast<size_t>(m_state.depth - 1)];
}

void ScreenFileReader::ReadCase()
{
    CurrentCase();
    if (m_state.depth >= MaxCaseDepth)
        Fail(25, "");
    auto screenCase = std::make_unique<CPXCase>();
    ReadCondition(screenCase->m_condition);
    OpenCase(screenCase.release());
}

void ScreenFileReader::ReadEndCase()
{
    CurrentCase();
    --m_state.depth;
    if (m_state.depth > 0) {
        CPXCase* closed = m_state.cases[static_cast<size_t>(m_state.depth)];
        CPXCase* parent = m_state.cases[static_cast<size_t>(m_state.depth - 1)];
        parent->m_subCases.Add(closed);
        parent->m_bHasSubCases = 1;
    }
}

void ScreenFileReader::ReadCondition(CPXExpression& condition)
{
    CString command = Name();
    if (command == "ELSE") {
        condition.m_bElse = 1;
        return;
    }
    int16_t qualifier = Short();
    CString keyword = Name();
    condition.m_nElement = Short();
    if (command.CompareNoCase("Velora") == 0) {
        condition.m_nCommand = 0;
        condition.m_nKeyword = ResolveVLConfigId(m_root, -1, keyword);
        condition.m_nDataType = ConfigDataType(condition.m_nKeyword);
        condition.m_nElementCount = 1;
    } else {
        VynInfo info = LookUpKeyword(command, keyword, qualifier, m_fileName);
        condition.m_nCommand = info.command;
        condition.m_nKeyword = info.keyword;
        condition.m_nDataType = info.dataType;
        condition.m_nElementCount = info.elements;
        condition.m_bKeywordSet = KeywordSetFlag(qualifier, info.command);
        if (condition.m_nElement > condition.m_nElementCount)
            Fail(23, "CASE Statement");
    }
    condition.m_nComparison = ReadComparison(m_file);
    int16_t count = Short();
    for (int i = 0; i < count; ++i)
        condition.m_values.Add(m_file.ReadReal());
}

void ScreenFileReader::ReadElement(int16_t recordType)
{
    switch (recordType) {
    case PX_CASE:
        ReadCase();
        return;
    case PX_ENDCASE:
        ReadEndCase();
        return;
    case PX_LABEL:
        ReadLabel(CurrentCase());
        return;
    case PX_LINE:
        ReadLine(CurrentCase());
        return;
    case PX_RECT:
        ReadRect(CurrentCase());
        return;
    default:
        if (!IsControl(recordType))
            Fail(0, "0");
        ReadControl(recordType, CurrentCase());
        return;
    }
}

void ScreenFileReader::ReadLabel(CPXCase& target)
{
    auto label = std::make_unique<CPXLabel>();
    label->m_strText = Quoted();
    label->m_dwFont = static_cast<DWORD>(ReadFontType(m_file));
    label->m_nJustification = ReadJustification(m_file);
    label->m_nX = Short();
    label->m_nY = Short();
    label->m_bScale = Short();
    label->m_bStretch = Short();
    label->m_bZoom = Short();
    target.m_labels.Add(label.release());
}

void ScreenFileReader::ReadLine(CPXCase& target)
{
    auto line = std::make_unique<CPXLine>();
    line->m_nX1 = Short();
    line->m_nY1 = Short();
    line->m_nX2 = Short();
    line->m_nY2 = Short();
    line->m_nWidth = Short();
    line->m_nStyle = LineStyleOf(Name());
    line->m_nRed = Short();
    line->m_nGreen = Short();
    line->m_nBlue = Short();
    line->m_nArrow = ReadArrowType(m_file);
    line->m_bScale = Short();
    line->m_bStretch = Short();
    line->m_bZoom = Short();
    target.m_lines.Add(line.release());
}

void ScreenFileReader::ReadRect(CPXCase& target)
{
    auto rect = std::make_unique<CPXRect>();
    for (int16_t* field :
         {&rect->m_nTop, &rect->m_nBottom, &rect->m_nLeft, &rect->m_nRight, &rect->m_nFillRed,
          &rect->m_nFillGreen, &rect->m_nFillBlue, &rect->m_nBorderWidth, &rect->m_nBorderRed,
          &rect->m_nBorderGreen, &rect->m_nBorderBlue, &rect->m_nCornerWidth, &rect->m_nCornerHeight,
          &rect->m_bScale, &rect->m_bStretch, &rect->m_bZoom})
        *field = Short();
    target.m_rects.Add(rect.release());
}

void ScreenFileReader::ReadControl(int16_t type, CPXCase& target)
{
    auto control = std::make_unique<CPXControl>();
    control->m_nType = type;
    if (type != PX_STATIC) {
        control->m_nID = ControlId();
        control->m_nID2 = Short();
        control->m_nID3 = Short();
    }
    control->m_bEnabled = Short();
    if (IsButton(type))
        ReadButton(*control);
    else
        ReadBoundControl(*control);
    target.m_controls.Add(control.release());
}

void ScreenFileReader::ReadButton(CPXControl& control)
{
    int16_t type = control.m_nType;
    if (IsMenuButtonId(control.m_nID)) {
        control.m_nTarget = ScreenName();
    } else if (type == PX_ICONBUTTON) {
        control.m_lValue = m_file.ReadInteger();
        control.m_nTarget = ModuleStateFromText(NameOrNumber());
        control.m_nElementCount = ResolveVLConfigId(m_root, PX_RADIOFIRST, NameOrNumber());
        control.m_nElement = Short();
        control.m_nPrecision = ModuleStateFromText(NameOrNumber());
        control.m_nSpare1 = ResolveVLConfigId(m_root, PX_RADIOFIRST, NameOrNumber());
        control.m_nDataType = Short();
    } else {
        control.m_nTarget = Short();
    }
    control.m_dwFont = static_cast<DWORD>(ReadFontType(m_file));
    control.m_nX = Short();
    control.m_nY = Short();
    control.m_nHeight = Short();
    control.m_nWidth = Short();
    if (type == PX_ICONBUTTON) {
        control.m_nCommand2 = ReadPlacement(m_file);
        control.m_nCommand = Short();
    }
    control.m_strText1 = Quoted();
    if (type == PX_ICONBUTTON) {
        for (CString* text : {&control.m_strText2, &control.m_strText3, &control.m_strText4,
                              &control.m_strText5, &control.m_strText6, &control.m_strText8})
            *text = Quoted();
        control.m_nKeyword2 = ReadPlacement(m_file);
        control.m_nElement2 = Short();
        control.m_nDataType2 = Short();
    } else if (type == PX_BMPBUTTON) {
        control.m_strText8 = Quoted();
        control.m_nPrecision = Short();
    }
    control.m_strText7 = Quoted();
}

// Binds the control to its command and keyword; FALSE when it shows a value
// of the program's own data instead, which has no further binding fields.
bool ScreenFileReader::ResolveBinding(CPXControl& control, const CString& command, int16_t qualifier,
                                      const CString& keyword)
{
    if (IsProgramDataId(control.m_nID) || (control.m_nType == PX_STATIC && command == "Velora")) {
        control.m_nCommand = 0;
        control.m_nKeyword = ResolveVLConfigId(m_root, control.m_nType, keyword);
        control.m_nUnits = 0;
        control.m_nDataType = ConfigDataType(control.m_nKeyword);
        return false;
    }
    VynInfo info = LookUpKeyword(command, keyword, qualifier, m_fileName);
    control.m_nCommand = info.command;
    control.m_nKeyword = info.keyword;
    control.m_nUnits = info.units;
    control.m_nDataType = info.dataType;
    control.m_nElementCount = info.elements;
    control.m_nSymbolType = info.symbolType;
    control.m_bKeywordSet = KeywordSetFlag(qualifier, info.command);
    return true;
}

void ScreenFileReader::ReadSecondBinding(CPXControl& control)
{
    CString command = Name();
    int16_t qualifier = Short();
    CString keyword = Name();
    control.m_nElement2 = Short();
    VynInfo info = LookUpKeyword(command, keyword, qualifier, m_fileName);
    if (info.command != NotImplemented && info.keyword != NotImplemented) {
        control.m_nCommand2 = info.command;
        control.m_nKeyword2 = info.keyword;
        control.m_nDataType2 = info.dataType;
        control.m_nUnits = info.units;
        control.m_nElementCount = info.elements;
        control.m_nSymbolType = info.symbolType;
        control.m_bKeywordSet2 = KeywordSetFlag(qualifier, info.command);
    } else {
        control.m_nCommand2 = 0;
        control.m_nKeyword2 = 0;
        control.m_nDataType2 = control.m_nDataType;
    }
}

void ScreenFileReader::ReadStaticReference(CPXControl& control)
{
    if (Short() == 0) {
        control.m_nLabelX = -1;
        control.m_nLabelY = -1;
        return;
    }
    CString command = Name();
    int16_t qualifier = Short();
    CString keyword = Name();
    VynInfo info = LookUpKeyword(command, keyword, qualifier, m_fileName);
    control.m_nLabelX = info.command;
    control.m_nLabelY = info.keyword;
    control.m_nUnits = info.units;
    control.m_nDataType = info.dataType;
    control.m_nElementCount = info.elements;
    control.m_nSymbolType = info.symbolType;
}

void ScreenFileReader::ReadBoundControl(CPXControl& control)
{
    int16_t type = control.m_nType;
    bool value = IsValueControl(type);
    bool choice = IsChoiceControl(type);
    if (type == PX_NAVEDIT || type == PX_SPREAD || type == PX_RADIOFIRST || type == PX_RADIONEXT)
        control.m_nTarget = Short();

    CString command = Name();
    int16_t qualifier = Short();
    CString keyword = Name();
    control.m_nElement = Short();
    if (ResolveBinding(control, command, qualifier, keyword)) {
        if (type == PX_NAVEDIT)
            ReadSecondBinding(control);
        if (type == PX_STATIC)
            ReadStaticReference(control);
        if (control.m_nKeyword != UnboundKeyword && control.m_nElement > control.m_nElementCount)
            FailId(23, control.m_nID);
    }
    if (type == PX_RADIOFIRST || type == PX_RADIONEXT)
        control.m_lValue = m_file.ReadInteger();
    if (value || choice)
        control.m_dwFont = static_cast<DWORD>(ReadFontType(m_file));
    if (type == PX_STATIC) {
        control.m_nPrecision = Short();
        control.m_nX = Short();
        control.m_nY = Short();
        control.m_nWidth = Short();
        control.m_dwFont = static_cast<DWORD>(ReadFontType(m_file));
        control.m_nJustification = ReadJustification(m_file);
        control.m_strText1 = Quoted();
        control.m_strText2 = Quoted();
        control.m_bShowUnits = Short();
        return;
    }
    control.m_nX = Short();
    control.m_nY = Short();
    control.m_nHeight = Short();
    control.m_nWidth = Short();
    if (value)
        control.m_nPrecision = Short();
    if (value || choice) {
        control.m_strText1 = Quoted();
        control.m_nJustification = ReadJustification(m_file);
    }
    if (value) {
        control.m_nLabelX = Short();
        control.m_nLabelY = Short();
        control.m_bShowUnits = Short();
        control.m_nUnitsJustification = ReadJustification(m_file);
        control.m_nUnitsX = Short();
        control.m_nUnitsY = Short();
    }
    if ((type == PX_EDIT || type == PX_NAVEDIT) &&
        (control.m_nCommand == NotImplemented || control.m_nKeyword == NotImplemented ||
         control.m_nCommand == 0))
        control.m_nUnits = Short();
    if (IsPicture(type)) {
        control.m_nUnits = Short();
        control.m_bShowUnits = Short();
        control.m_nTarget = Short();
        return;
    }
    if (type == PX_GRAPH) {
        control.m_nGraphValue1 = Short();
        control.m_nGraphValue2 = Short();
        return;
    }
    control.m_strText7 = Quoted();
}

} // namespace

BOOL IsIdFreeInOpenCases(int16_t id)
{
    const ScreenParseState& state = State();
    for (int i = 0; i < state.depth; ++i) {
        if (!state.cases[static_cast<size_t>(i)]->IsIdFree(id))
            return FALSE;
    }
    return TRUE;
}

BOOL ReadScreenFileFrom(const char* path, const char* fileName, CPanorixData& root, BOOL checkUniqueness,
                        int16_t showErrors)
{
    ScreenParseState& state = State();
    state.depth = 0;
    state.tabSheet = nullptr;
    state.windowRoot = nullptr;
    CTextRecordFile file;
    try {
        OpenForReading(file, path);
        bool read = ScreenFileReader(file, fileName, root, checkUniqueness).Read();
        file.Close();
        state.depth = 0;
        if (!read) {
            ShowAppMessageBox("Unexpected 'END' in reading Screen Data", BoxOk);
            return FALSE;
        }
        return TRUE;
    } catch (CException* e) {
        file.Abort();
        state.DropOpenCases();
        return HandleReaderException(e, showErrors, UnexpectedScreenDataError,
                                     UnexpectedErrorBox::WhenShowingErrors);
    } catch (...) {
        // Not the class library's: the caller's to handle, with no case
        // left open.
        file.Abort();
        state.DropOpenCases();
        throw;
    }
}

BOOL ReadScreenFile(int16_t showErrors)
{
    CPanorixData* root = Tables().root;
    if (!root)
        return FALSE;
    BOOL checkUniqueness = GetSetting("options", "CheckUniqueness").CompareNoCase("yes") == 0;
    return ReadScreenFileFrom(GetSettingPath("panorixPath", "screenfile"), GetSetting("files", "screenfile"),
                              *root, checkUniqueness, showErrors);
}

} // namespace panorix
