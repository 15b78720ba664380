#include "commands/componentcommands.h"

#include "app/appservices.h"
#include "app/mainframe.h"
#include "app/saveasdlg.h"
#include "app/veloradoc.h"
#include "base/drawing.h"
#include "base/inifile.h"
#include "base/waitcursor.h"
#include "commands/editcommit.h"
#include "commands/navigation.h"

#include "dialogs/badcompsdlg.h"
#include "dialogs/createdlgs.h"
#include "dialogs/deletedlg.h"
#include "dialogs/dialogservices.h"
#include "dialogs/librarydlgs.h"
#include "dialogs/renamelinkdlg.h"
#include "geometry/geometryviews.h"
#include "screens/panorixformview.h"
#include "screens/screenservices.h"

#include "keyvant/keyvant.h"
#include "panorix/panorix.h"
#include "tessaro/tessaro.h"

namespace {

// The screen dialog of the current module's attachments.
constexpr UINT AttachmentsDialog = 2507;
// A U-name as a library entry's header holds it.
constexpr int LibraryUNameWidth = 32;

// The text without the blanks a fixed-width field put behind it.
CString WithoutTrailingBlanks(CString text)
{
    text.TrimRight();
    return text;
}

} // namespace

int16_t CreateComponentFromLibrary(int32_t command, CWnd* owner, int16_t navigate, int32_t presetParent,
                                   CMainFrame* frame)
{
    if (!owner)
        owner = frame;
    CLibraryDlg library(command, CommandComponentType(command), 1, owner, presetParent);
    if (library.DoModal() != IDOK)
        return 0;

    // 2. An entry that names a component of the model is made a new
    // component under a name of its own.
    CString name = library.m_strEntryName;
    int32_t reference = library.m_lReference;
    if (reference > 0) {
        CRenameLinkDlg rename(4, command, owner, library.m_strEntryName);
        if (rename.DoModal() != IDOK)
            return 0;
        name = rename.m_strName;
        reference = 0;
    }

    // 3. A predefined component is taken as it is; any other is created.
    int32_t component = 0;
    if (reference < 0) {
        if (UsePredefinedSymbolAndEvalSite(reference))
            UpdateDependentComponents(command, owner, 1, 1, frame);
        component = GETVYNREFIDXFROMCOMSYMIDXS(command, -reference);
    } else {
        int32_t parent = library.m_lParentReference;
        component = VYNCREATEOBJECT(command, parent, name);
        if (component > 0 && !INSERTVYNTREENODE(parent, command, component, &ComponentTreeChangeCounter))
            component = 0;
    }
    if (component <= 0)
        return 0;

    // 4. The entry's values and the link to it.
    if (EditTrackingOn)
        TESSARORESETMODSTRUCT();
    SETACTIVEVYNREFERENCE(component, 0, 1);
    if (reference == 0 && library.m_nLibraryPosition >= 0 && library.m_lLibraryEntryValue >= 0 &&
        library.m_nLibraryEntryPosition >= 0 && library.m_nLibraryCategoryPosition >= 0) {
        if (!LoadLibraryNameTable(library.m_nLibraryPosition))
            AfxMessageBox("Error loading Panorix library information.");
        else if (!VYNLOADLIBRARYENTRY(command, component, library.m_nLibraryEntryPosition + 1))
            AfxMessageBox("Error loading library component.");
    }
    if (!VYNSTORELIBLINKDATA(command, component, library.m_strEntryName,
                             library.m_nLibraryPosition != 0 ? 1 : 0, 0))
        AfxMessageBox("Error loading library link data.");

    // 5. Evaluated, kept and shown.
    {
        WaitCursor wait;
        TESSAROEVALUATEENTIRECOMMAND(command, component, EditTrackingOn, 0, 1);
    }
    CommitEdit(owner, 0, frame);
    VYNRECALCGEOMETRYOBJECT(command, component);
    UpdateDependentComponents(command, owner, 1, 1, frame);
    SETACTIVEVYNREFERENCE(component, 0, 1);
    frame->m_wndDBNavBar.ResetSelections();
    if (GeometryUpdatesEnabled)
        ForgetGeometryViews();
    GoToNewComponent(command, navigate, frame);
    return 1;
}

namespace {

// What one save to the user library keeps from component to component.
struct LibrarySave {
    int16_t userData;
    int16_t userDefaultData;
    int16_t linkedData;
    int16_t libraryData;
    int16_t children;
    int16_t references;
    CWnd* owner;
    CLongArray& visited;
    CStringArray& names;
};

// An entry that was not written: the file's own cause when it could not be
// opened or written, else that the component was not saved.
void ReportLibraryWriteFailure(int16_t result, const CString& name, const CString& path, CVeloraDoc* document)
{
    // The library holds its numbers in other units than the model.
    if (result == -CFileException::invalidFile) {
        bool metric = TESSAROINPUTMETRIC() != 0;
        AfxMessageBox("\"" + name + "\" was not saved to the library " + path + ": the library is in " +
                      (metric ? "English" : "metric") + " units and the model in " +
                      (metric ? "metric" : "English") + " units.");
        return;
    }
    if (result < 0 && document) {
        CFileException cause(-result, 0, path);
        document->ReportSaveLoadException(path, &cause, TRUE, AFX_IDP_FAILED_IO_ERROR_WRITE);
        return;
    }
    AfxMessageBox("\"" + name + "\" was not saved to the library " + path + ".");
}

// Saves one component as WriteLibraryEntry does. `stopped` tells whether the
// user stopped the save at this component's own entry dialog: the result
// alone cannot, since an entry written at line 3 answers 3 too.
int16_t WriteEntry(const LibrarySave& save, int32_t command, int32_t reference, void* parentOptionList,
                   BOOL& stopped)
{
    stopped = FALSE;
    // 1-3. The entry's name, asked again while another entry of this save
    // has it.
    CLibraryEntryDlg entry(command, reference, save.owner);
    CString name;
    for (;;) {
        int answer = static_cast<int>(entry.DoModal());
        stopped = answer == CLibraryEntryDlg::StopSaving;
        // A component the user chose not to save is not offered again when
        // another component of this save names it.
        if (answer == CLibraryEntryDlg::SkipComponent)
            save.visited.Add(reference);
        if (answer == CLibraryEntryDlg::SkipComponent || stopped)
            return static_cast<int16_t>(answer);
        if (answer != IDOK)
            return 1;
        name = entry.m_strUName;
        while (name.GetLength() < LibraryUNameWidth)
            name += ' ';
        BOOL used = FALSE;
        for (int i = 0; i < save.names.GetSize() && !used; ++i)
            used = save.names[i].CompareNoCase(name) == 0;
        if (!used)
            break;
        AfxMessageBox("This U-Name has already been used.\nPlease pick another.");
    }

    // 4. The component counts as visited before the components it names are
    // saved: one that names it back, or its own parent named by a child,
    // is then not saved again.
    save.names.Add(name);
    save.visited.Add(reference);
    void* ownOptionList = GETNUMBERVYNOPTIONLISTS(command);

    // Each component not saved yet, until the user stops at one of them.
    BOOL otherStopped = FALSE;
    auto saveOther = [&](int32_t otherCommand, int32_t otherReference, void* parentList) {
        if (!save.visited.Contains(otherReference))
            WriteEntry(save, otherCommand, otherReference, parentList, otherStopped);
    };
    // 5. The children, each an entry of its own.
    if (save.children) {
        if (CVYNTreeNode* node = GETVYNNODEBYREFERENCE(reference)) {
            for (int i = 0; i < node->m_ChildPositions.GetSize() && !otherStopped; ++i)
                if (CVYNTreeNode* child = GETVYNTREENODEBYPOSITION(node->m_ChildPositions[i]))
                    saveOther(child->m_Command, child->m_Reference, ownOptionList);
        }
    }
    // 6. The components the keywords name.
    if (save.references) {
        LONG keywords = GETNUMKEYWORDSFROMVYNCOMMAND(command);
        for (LONG position = 0; position < keywords && !otherStopped; ++position) {
            LONG* symbols = nullptr;
            SHORT count = 0;
            if (!GETVYNCOMMANDREFERENCE(command, position, reference, &symbols, &count))
                continue;
            for (SHORT i = 0; i < count && !otherStopped; ++i) {
                LONG namedCommand = GETVYNCOMMANDFROMSYMBOLIDX(symbols[i]);
                LONG named = GETVYNREFIDXFROMCOMSYMIDXS(namedCommand, symbols[i]);
                if (named > 0)
                    saveOther(namedCommand, named, nullptr);
            }
            DELETETESSARODATAPTR(symbols);
        }
    }

    // 7. The component itself, catalogued when its entry was written.
    CVeloraDoc* document = GetCurrentDoc();
    CString path;
    GetIniString(path, "paths", "QENZPath");
    if (document)
        path += document->m_strUserLibrary;
    int16_t result =
        VYNLIBRARYWRITE(path, command, reference, name, entry.m_strCategory, entry.m_strDescription1,
                        entry.m_strDescription2, save.userData, save.userDefaultData, save.linkedData,
                        save.libraryData, save.children, save.references, ownOptionList, parentOptionList);
    if (result <= 0) {
        ReportLibraryWriteFailure(result, WithoutTrailingBlanks(name), path, document);
        return result;
    }
    // The catalogue holds a U-name as it reads one from the file: without
    // the blanks that fill its field.
    if (document)
        PXSAVETOLIBRARY(document->m_nUserLibraryIndex, static_cast<int16_t>(command), result,
                        GETSYMBOLTYPEFROMVYNCOMMAND(command), WithoutTrailingBlanks(name),
                        entry.m_strCategory, entry.m_strDescription1, entry.m_strDescription2);
    return result;
}

} // namespace

int16_t WriteLibraryEntry(int32_t command, int32_t reference, int16_t saveUserData,
                          int16_t saveUserDefaultData, int16_t saveLinkedData, int16_t saveLibraryData,
                          int16_t saveChildren, int16_t saveReferences, CWnd* owner, CLongArray& visited,
                          CStringArray& names, void* parentOptionList, CMainFrame*)
{
    // The project names the file; it is written in the libraries' directory
    // only, under a name DOS can hold.
    CVeloraDoc* document = GetCurrentDoc();
    CString fileName = document ? document->m_strUserLibrary : CString();
    CString upperName = fileName;
    upperName.MakeUpper();
    if (!CSaveAsDlg::IsValidName(upperName)) {
        AfxMessageBox("The user library file name \"" + fileName +
                      "\" is not a valid file name: components cannot be saved to it.");
        return 0;
    }
    LibrarySave save{saveUserData, saveUserDefaultData, saveLinkedData, saveLibraryData,
                     saveChildren, saveReferences,      owner,          visited,
                     names};
    BOOL stopped = FALSE;
    return WriteEntry(save, command, reference, parentOptionList, stopped);
}

namespace {

// Whether the project's user library may take components, told to the user
// when it may not. Its entries are catalogued under the library the project
// found by its file name: a file the catalogue does not hold would take the
// entries while the catalogue filed them under another library, where no
// one finds them. And the model's numbers would be read in the library's
// units. (That the file exists is asked before any road offers the save.)
BOOL UserLibraryTakesComponents()
{
    CVeloraDoc* document = GetCurrentDoc();
    if (!document)
        return FALSE;
    const CVYNLibrary* library = PXGETLIBRARY(document->m_nUserLibraryIndex, 0);
    if (!library || library->m_strFileName.CompareNoCase(document->m_strUserLibrary) != 0) {
        AfxMessageBox("The user library " + document->m_strUserLibrary +
                      " is not one of the component libraries listed in PANORIX.INI: components cannot be "
                      "saved to it.  Choose a listed user library in Edit - Project Data..., or list this "
                      "one under [libraries] in PANORIX.INI and restart Velora.");
        return FALSE;
    }
    if ((library->m_bEnglish != 0) == (TESSAROINPUTMETRIC() != 0)) {
        CString units = library->m_bEnglish ? "English" : "metric";
        CString model = TESSAROINPUTMETRIC() ? "metric" : "English";
        AfxMessageBox("The user library " + document->m_strUserLibrary + " is in " + units +
                      " units and the model in " + model + " units: components cannot be saved to it.");
        return FALSE;
    }
    return TRUE;
}

// The save options for a component of the command, and the save.
void RunLibrarySave(int32_t command, CMainFrame* frame)
{
    CLongArray visited;
    CStringArray names;
    CLibraryOptionsDlg options(command, CommandComponentType(command), frame);
    if (options.DoModal() != IDOK || options.m_lReference <= 0)
        return;
    BOOL chosen = options.m_nSaveUserData || options.m_nSaveUserDefaultData || options.m_nSaveLinkedData ||
                  options.m_nSaveLibraryData || options.m_nSaveChildren || options.m_nSaveReferences;
    if (!chosen)
        return;
    WriteLibraryEntry(command, options.m_lReference, options.m_nSaveUserData, options.m_nSaveUserDefaultData,
                      options.m_nSaveLinkedData, options.m_nSaveLibraryData, options.m_nSaveChildren,
                      options.m_nSaveReferences, frame, visited, names, nullptr, frame);
    PXSAVELIBRARYBINFILE(1);
}

} // namespace

void SaveComponentToLibrary(int32_t command, CMainFrame* frame)
{
    if (UserLibraryTakesComponents())
        RunLibrarySave(command, frame);
}

namespace commands {

void CheckComponents(CMainFrame* frame)
{
    SHORT count = 0;
    LONG* invalid = VYNCHECKCOMPONENTS(&count);
    if (!invalid || count <= 0) {
        AfxMessageBox("No Bad Components Found");
        return;
    }
    CBadCompsDlg dialog(count, invalid, frame);
    int32_t navigation = -1;
    if (dialog.DoModal() == IDOK && dialog.m_lReference > 0) {
        if (dialog.m_nNavigationId != 0) {
            SETACTIVEVYNREFERENCE(dialog.m_lReference, 0, 1);
            navigation = dialog.m_nNavigationId;
        } else {
            AfxMessageBox("Navigation ID Not Found");
        }
    }
    if (InRange(navigation, 31000, 31999))
        frame->ScreenButtonCommand(static_cast<UINT>(navigation));
    else if (navigation >= 0)
        frame->NavigateTo(static_cast<UINT>(navigation));
}

} // namespace commands

namespace {

[[maybe_unused]] const bool CheckComponentsInstalled =
    (TheAppServices().checkComponents = &commands::CheckComponents, true);

} // namespace

namespace {

// The attachment category the Attachments dialog lists for a module.
int16_t AttachmentCategory(int16_t moduleState)
{
    switch (moduleState) {
    case 7:
        return 1;
    case 10:
        return 2;
    case 12:
        return 3;
    case 8:
    case 11:
        return 4;
    case 9:
        return 5;
    case 19:
    case 20:
    case 33:
    case 34:
        return 6;
    case 17:
    case 18:
    case 21:
        return 7;
    case 28:
        return 9;
    case 32:
        return 10;
    case 22:
        return 14;
    case 31:
        return 16;
    case 24:
        return 21;
    case 25:
        return 25;
    case 26:
        return 26;
    case 23:
        return 27;
    case 29:
        return 35;
    case 27:
        return 57;
    case 35:
        return 65;
    default: // 5, 6, 13 and 30 among them
        return 0;
    }
}

} // namespace

namespace commands {

void DeleteComponent(CMainFrame* frame)
{
    CObjectTypeDlg type(frame, 2);
    if (type.DoModal() != IDOK || type.m_lResult <= 0)
        return;
    CDeleteDlg dialog(type.m_lResult, -1, frame);
    if (dialog.DoModal() != IDOK)
        return;
    frame->RebuildCurrentScreen();
}

void SaveToLibrary(CMainFrame* frame)
{
    if (!GETVYNVALID()) {
        AfxMessageBox(GetPanorixString(705));
        return;
    }
    CVeloraDoc* document = GetCurrentDoc();
    if (!document || !document->UserLibraryFileExists()) {
        AfxMessageBox(
            "A user library must first be assigned.  From the menu bar, select Edit - Project Data...");
        return;
    }
    if (!UserLibraryTakesComponents())
        return;
    CObjectTypeDlg type(frame, 1);
    if (type.DoModal() == IDOK && type.m_lResult > 0 && type.m_lResult != CommandIndexOf("PARAMETER"))
        RunLibrarySave(type.m_lResult, frame);
}

void ShowAttachments(CMainFrame* frame)
{
    if (!GETVYNVALID()) {
        AfxMessageBox(GetPanorixString(708));
        return;
    }
    // The category is a setting of the dialog, not of the project: setting
    // it leaves the project unmodified.
    if (CVeloraDoc* document = GetCurrentDoc())
        document->m_nComponentList = AttachmentCategory(CurrentModuleState);
    frame->NavigateTo(AttachmentsDialog);
    CView* view = frame->GetActiveView();
    if (view && view->IsKindOf(RUNTIME_CLASS(CPanorixFormView)))
        frame->NavigateTo(static_cast<UINT>(CurrentModuleState));
}

} // namespace commands

namespace {

// The frame's Edit menu reaches the component commands through the record of
// its room.
[[maybe_unused]] const bool ComponentCommandsInstalled = [] {
    TheAppServices().deleteComponent = &commands::DeleteComponent;
    TheAppServices().saveToLibrary = &commands::SaveToLibrary;
    TheAppServices().showAttachments = &commands::ShowAttachments;
    return true;
}();

} // namespace
