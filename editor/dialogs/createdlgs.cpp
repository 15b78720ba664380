#include "dialogs/createdlgs.h"

#include "app/mainframe.h"
#include "app/veloradoc.h"
#include "base/utilities.h"
#include "dialogs/componenttypes.h"
#include "dialogs/dialogservices.h"
#include "screens/screenservices.h"

#include "panorix/panorix.h"
#include "tessaro/tessaro.h"
#include "win/exports.h"

#include <algorithm>
#include <cctype>

namespace {

CString TypeName(int16_t type)
{
    const char* text = PXGETSTRING(static_cast<int16_t>(720 + type));
    return text ? text : "";
}

BOOL HasLetterOrDigit(const CString& text)
{
    const char* begin = text;
    return std::any_of(begin, begin + text.GetLength(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

} // namespace

CObjectTypeDlg::CObjectTypeDlg(CWnd* parent, int16_t mode) : CKAPDlg(31600, 31600, parent), m_nMode(mode) {}

BOOL CObjectTypeDlg::OnInitDialog()
{
    win::SayUnfinished("VELORA", "CObjectTypeDlg::OnInitDialog", "the list of component types");
    return CKAPDlg::OnInitDialog();
}

CCreateDlg::CCreateDlg(int32_t command, int16_t presetOption, CWnd* parent, int32_t presetParent)
    : CKAPDlg(31605, 31605, parent), m_lCommand(command), m_lParentReference(presetParent),
      m_nCreationOption(presetOption), m_bPresetParent(presetParent > 0)
{
}

BOOL CCreateDlg::OnInitDialog()
{
    BOOL result = CKAPDlg::OnInitDialog();
    if (m_nFirstTime) {
        m_nComponentType = CommandComponentType(m_lCommand);
        SetWindowText("Create " + TypeName(m_nComponentType));
        SetDefaultName();
        m_lTypeKeyword = VYNGETTYPECOMMANDKEYWORDIDX(m_lCommand);
        if (GETNUMVYNCOMMANDOCCURENCES(m_lCommand) > 0)
            m_lExistingComponent = GETACTIVEVYNREFERENCE(m_lCommand);
        else
            m_nCreationOption = 0;
        win::SayUnfinished(
            "VELORA", "CCreateDlg::OnInitDialog",
            "the name, parent, option, type and library controls and the refusals shown on paint");
        m_nFirstTime = 0;
    }
    return result;
}

void CCreateDlg::SetDefaultName()
{
    MakeDefaultComponentName(m_strName, m_lCommand, m_nComponentType, -1);
}

int16_t CCreateDlg::IsLibraryEntrySelected() const
{
    return m_nLibraryPosition >= 0 && m_lLibraryEntryValue >= 0 && m_nLibraryEntryPosition >= 0 &&
           m_nLibraryCategoryPosition >= 0;
}

void CCreateDlg::OnOK()
{
    m_nComponentType = CommandComponentType(m_lCommand);
    m_lNameCheck = VYNISDUPSYMTABLEUNAME(m_strName, -1);
    const char* refusal = nullptr;
    if (m_strName.IsEmpty())
        refusal = "You must enter a name in the name field before selecting OK.";
    else if (m_lNameCheck > 0)
        refusal = "This name is already in use, enter a unique name for the component being created.";
    else if (!HasLetterOrDigit(m_strName))
        refusal = "The entered name must contain at least one alpha-numeric character.";
    else if (VYNISCOMMANDNAME(m_strName) != 0)
        refusal = "The entered name is a reserved string, enter a new name for the component being created.";
    else if (ComponentTypeParent(m_nComponentType, 0) >= 0 && m_lParentReference <= 0)
        refusal = "Invalid parent component.";
    if (refusal) {
        AfxMessageBox(refusal);
        return;
    }

    BOOL library = IsLibraryEntrySelected();
    if (library) {
        m_lExistingComponent = 0;
        m_nCreationOption = 0;
    } else if ((m_nCreationOption == 1 || m_nCreationOption == 2) && m_lTypeKeyword &&
               m_lExistingComponent > 0) {
        int32_t value = 0;
        if (VYNRETRIEVEDATA(m_lCommand, m_lTypeKeyword, &value, m_lExistingComponent, 0, -1, 0, -1, -1, -1,
                            -1, 0, 2) &&
            value > 0)
            m_lTypeValue = value;
    }
    if (m_lTypeKeyword && m_lTypeValue == 0 && !library) {
        AfxMessageBox("Invalid or no component type defined.");
        return;
    }

    if (library && m_lNameCheck < 0) {
        // The entry names a library symbol: that symbol becomes the component.
        if (UsePredefinedSymbolAndEvalSite(m_lNameCheck))
            m_lCreatedReference = UpdateDependentComponents(m_lCommand, this, 1, 1, GetMainFrame());
        if (m_lCreatedReference <= 0)
            return;
    } else if (int16_t missing = VYNOKTOCREATE(m_lCommand, m_lTypeValue); missing != 0) {
        CString missingName = TypeName(CommandComponentType(missing < 0 ? -missing : missing));
        CString ownName = TypeName(m_nComponentType);
        if (missing > 0)
            AfxMessageBox("A building component of type " + missingName +
                          " must be created before the creation of this " + ownName + ".");
        else
            AfxMessageBox("There must be at least one component of type " + missingName +
                          " that has no parent component assignment before the creation of this " + ownName +
                          ".");
        OnCancel();
        return;
    }

    if (!library) {
        BOOL recreating = m_nCreationOption != 0;
        VYNLOADCHILDANDORASSIGNMENTRECREATIONINFO(
            m_lCommand, m_lExistingComponent, recreating && m_bRecreateChildren,
            recreating && m_bRecreateAssignments, &m_lChildren, &m_lAssignments);
    }
    CKAPDlg::OnOK();
}

CCreateParamDlg::CCreateParamDlg(CWnd* parent) : CKAPDlg(31618, 31618, parent) {}

BOOL CCreateParamDlg::OnInitDialog()
{
    BOOL result = CKAPDlg::OnInitDialog();
    if (m_nFirstTime) {
        SetWindowText("Create Parameter");
        if (ComponentTypeTableLoaded || LoadComponentTypeTable()) {
            const char* prefix = PXGETSTRING(810);
            m_strName.Format("%s %d", prefix ? prefix : "",
                             static_cast<int>(GETNUMVYNCOMMANDOCCURENCES(ComponentTypeCommandIndex[0]) + 1));
        }
        win::SayUnfinished("VELORA", "CCreateParamDlg::OnInitDialog", "the name, type and value controls");
        m_nFirstTime = 0;
    }
    return result;
}

void CCreateParamDlg::OnOK()
{
    const char* refusal = nullptr;
    if (m_strName.IsEmpty())
        refusal = "You must enter a name in the name field before selecting OK.";
    else if (VYNPARAMETERNAMETOINDEX(m_strName) > 0)
        refusal = "This name is already in use, enter a unique name for the parameter.";
    else if (m_nParameterType < NumericValue || m_nParameterType > NewSymbol)
        refusal = "Invalid or no parameter type defined.";
    else if (m_strValue.IsEmpty())
        refusal = "Invalid or no parameter value defined.";
    else if (m_nParameterType == NumericValue && !IsNumericText(m_strValue))
        refusal = "Invalid numeric value entered.";
    else if (m_nParameterType == ExistingSymbol && VYNSYMBOLNAMETOINDEX(m_strValue, 0) <= 0)
        refusal = "Undefined symbol entered for parameter value.";
    if (refusal) {
        AfxMessageBox(refusal);
        return;
    }
    VYNCREATEPARAMETER(m_strName, m_nParameterType == NumericValue ? 1 : 0, m_strValue,
                       &ComponentTreeChangeCounter);
    CKAPDlg::OnOK();
}

CMultCr8NameDlg::CMultCr8NameDlg(int16_t createCount, int16_t entryCount, RecreationBlock* block,
                                 CWnd* parent)
    : CKAPDlg(31618, 31618, parent), m_nCreateCount(createCount), m_nEntryCount(entryCount), m_pEntries(block)
{
}

BOOL CMultCr8NameDlg::OnInitDialog()
{
    BOOL result = CKAPDlg::OnInitDialog();
    if (m_nFirstTime) {
        SetWindowText("Multiple Creation Naming");
        win::SayUnfinished("VELORA", "CMultCr8NameDlg::OnInitDialog",
                           "the grid of the new components' names");
        m_nFirstTime = 0;
    }
    return result;
}
