/*
 * Shows a non-hourly results catalogue as a tree on the node kit and lets the user pick the entry
 * a data series is made from. Setup loads the catalogue and key objects, sets the tree's look and
 * loads its two pictures; AddTopLevel then adds only the top headings. Further nodes are added
 * when a node is opened, through OnNotify1194, AddNodes and KeyChoices. Each node's NHLNodeRecord
 * carries the component met higher up, and OnOK of the dialog reads that record. The dialog
 * creates the tree where a placeholder stood and must call Create, Setup and AddTopLevel in that
 * order.
 */
#include "sheets/nhltree.h"

#include "base/shared.h"
#include "base/viewhelpers.h"
#include "res/lumiraids.h"

namespace {

// The window style the kit is given, as its high and low words.
constexpr WORD TreeStyleHigh = 22192;
constexpr WORD TreeStyleLow = 1024;

// The pictures by their place in the tree's arrays.
constexpr int OpensPicture = 0;
// Index into m_bitmaps and m_nImages.
constexpr int ChoosablePicture = 1;

// A kit call that answered failure.
void Check(int16_t failed)
{
    // Any nonzero kit answer becomes the class library's resource exception, which AddTopLevel and
    // OnNotify1194 catch and report.
    if (failed)
        AfxThrowResourceException();
}

// The key file of a results file: its path with the extension NHK.
CString KeyFilePath(const CString& resultsPath)
{
    CString extension = GetPathExtension(resultsPath);
    // Keeps the path up to the extension by dropping as many characters as GetPathExtension
    // returned, then appends the NHK extension.
    return resultsPath.Left(resultsPath.GetLength() - extension.GetLength()) + ".NHK";
}

} // namespace

// --- The tree ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CNHLTreeCtrl, CNodeCtrl)
ON_CONTEXT_HELP()
END_MESSAGE_MAP()

IMPLEMENT_CONTEXT_HELP(CNHLTreeCtrl)

CNHLTreeCtrl::~CNHLTreeCtrl()
{
    // The key objects belong to the tree and are deleted with it; the bitmaps and font are freed
    // only if they were created.
    DeleteObjects(m_keyObjects);
    for (HBITMAP& bitmap : m_bitmaps)
        if (bitmap)
            ::DeleteObject(bitmap);
    if (m_font)
        ::DeleteObject(m_font);
}

BOOL CNHLTreeCtrl::Setup(CString path, int16_t mode)
{
    InstallNotifyCallback();
    m_nMode = mode;
    // Only mode 0 loads a catalogue. A path whose extension names no catalogue leaves m_pCatalogue
    // null, and then the key file is not read at all.
    if (mode == 0) {
        m_pCatalogue = GetNHLDatByExtension(path);
        // Only a catalogue's keyed headings and entries need the key file.
        if (m_pCatalogue && !ReadKeyFile(KeyFilePath(path), m_keyObjects))
            return FALSE;
    }

    SetPictureCell(0, 16, 14, 1);
    UseSystemColours();
    for (int16_t level = 0; level < 32; ++level)
        SetLevelLook(level, 0, 0);
    m_font = ::CreateFont(TextUnitsY(16), 0, 0, 0, FW_DONTCARE, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
    SetTreeFont(m_font);
    SetTextGap(4);
    SetRowSpacing(4);
    // Read only after the font, text gap and row spacing are set, and used for both row heights.
    int16_t rowHeight = GetRowHeight();
    SetRowHeights(rowHeight, rowHeight);
    SetScrollWidth(0, 500);

    const WORD bitmaps[] = {IDB_NHL_OPENS, IDB_NHL_CHOOSABLE};
    for (int i = 0; i < 2; ++i) {
        m_bitmaps[i] = ::LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(bitmaps[i]));
        int16_t image = AddPicture(-1, 0, m_bitmaps[i], 0, 0, 1);
        // A negative answer from AddPicture falls back to the kit's picture 0.
        m_nImages[i] = image < 0 ? int16_t{0} : image;
    }
    return TRUE;
}

BOOL CNHLTreeCtrl::AddTopLevel()
{
    try {
        // Clears any earlier tree before adding, so calling this again rebuilds the top level from
        // scratch.
        Check(RemoveAllNodes());
        if (m_pCatalogue)
            AddNodes(0, m_pCatalogue->m_categories);
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox("Failed to Create Nodes.");
        return FALSE;
    }
}

const NHLNodeRecord* CNHLTreeCtrl::NodeRecord(NodeHandle node)
{
    // A zero handle gives null without asking the kit.
    return node ? static_cast<const NHLNodeRecord*>(GetNodeData(node)) : nullptr;
}

void CNHLTreeCtrl::AddNodes(NodeHandle parent, const CObArray& objects)
{
    const auto count = static_cast<int16_t>(objects.GetSize());
    if (count == 0)
        return;
    // Children start from the parent's component, so a component chosen under a keyed heading goes
    // down to every node below it.
    NHLNodeRecord inherited;
    const NHLNodeRecord* parentRecord = NodeRecord(parent);
    if (parentRecord) {
        inherited.componentName = parentRecord->componentName;
        inherited.componentKey = parentRecord->componentKey;
    }
    // A key's choice opens into more under a heading; under an entry it is
    // the last step, and can be chosen.
    const bool underHeading = parentRecord && parentRecord->object->IsKindOf(RUNTIME_CLASS(CNHLCategory));

    ListHandle list = AllocNodeList(count);
    if (!list)
        AfxThrowResourceException();
    try {
        for (int16_t i = 0; i < count; ++i) {
            CObject* object = objects[i];
            NHLNodeRecord record = inherited;
            record.object = object;
            const CString* text = nullptr;
            int picture = OpensPicture;
            if (auto* category = dynamic_cast<CNHLCategory*>(object)) {
                text = &category->m_strName;
            } else if (auto* item = dynamic_cast<CNHLItem*>(object)) {
                text = &item->m_strName;
                // An entry whose value 10 is 0 needs no key and is chosen at once. Otherwise value
                // 10 is the key number whose choices it opens into.
                record.choosable = item->Value(10) == 0 ? 1 : 0;
                picture = record.choosable ? ChoosablePicture : OpensPicture;
            } else if (auto* choice = dynamic_cast<CKeyListItem*>(object)) {
                text = &choice->m_strLabel;
                if (underHeading) {
                    record.componentName = &choice->m_strValueText;
                    // A key-list choice names the component by its value text but carries no key
                    // number.
                    record.componentKey = 0;
                } else {
                    record.choosable = 1;
                    picture = ChoosablePicture;
                }
            } else if (auto* component = dynamic_cast<CKeyObjectName*>(object)) {
                text = &component->m_strName;
                if (underHeading) {
                    record.componentName = &component->m_strName;
                    record.componentKey = component->m_nKeyNumber;
                } else {
                    record.choosable = 1;
                    picture = ChoosablePicture;
                }
            } else {
                continue;
            }
            Check(SetListNodeText(list, i, static_cast<int16_t>(text->GetLength()), *text));
            Check(SetListNodeImages(list, i, 0, m_nImages[picture]));
            // The kit keeps its own copy of the record. The record's pointers still lead into the
            // catalogue and key objects, so these must outlive the tree.
            Check(SetListNodeData(list, i, static_cast<int16_t>(sizeof record), &record));
        }
        // Zero means the top level; that path goes to InsertTopNodes.
        Check(parent ? InsertNodes(parent, count, list) : InsertTopNodes(count, list));
    } catch (CException*) {
        // The list is freed on the failure path too before the exception goes on to the caller.
        FreeNodeList(list);
        throw;
    }
    FreeNodeList(list);
}

const CObArray* CNHLTreeCtrl::KeyChoices(int16_t key)
{
    // Numbers below FirstKeyObjectNumber name a key list in the catalogue; from it on they name a
    // key object from the key file.
    if (key < FirstKeyObjectNumber) {
        CKeyList* list = m_pCatalogue ? m_pCatalogue->m_keyLists.FindKeyList(key) : nullptr;
        return list ? &list->m_items : nullptr;
    }
    for (int i = 0; i < m_keyObjects.GetSize(); ++i) {
        auto* object = static_cast<CKeyObject*>(m_keyObjects[i]);
        if (object->m_nNumber != key)
            continue;
        // A key object with no components shows a message and gives null, so the node opens into
        // nothing. An unknown number gives null with no message.
        if (object->m_names.GetSize() == 0) {
            CString message;
            message.Format("Project does not contain any instances of %s",
                           static_cast<const char*>(object->m_strKeyText));
            AfxMessageBox(message);
            return nullptr;
        }
        return &object->m_names;
    }
    return nullptr;
}

void CNHLTreeCtrl::PostOK()
{
    if (CWnd* dialog = GetParent())
        dialog->PostMessage(WM_COMMAND, IDOK, 0);
}

int32_t CNHLTreeCtrl::OnNotify1194(int16_t, int32_t)
{
    NodeHandle node = GetCurrentNode();
    const NHLNodeRecord* record = NodeRecord(node);
    if (!record)
        return 0;
    // Opening a node whose children are shown closes it by removing them; they are built again on
    // the next opening.
    if (CurrentNodeHasChildren()) {
        RemoveChildren(node);
        return 0;
    }
    try {
        CObject* object = record->object;
        if (auto* category = dynamic_cast<CNHLCategory*>(object)) {
            // A keyed heading opens into its key's components, and any other heading into its own
            // headings and entries.
            const CObArray* children =
                category->IsKeyed() ? KeyChoices(category->KeyNumber()) : &category->m_children;
            if (children)
                AddNodes(node, *children);
        } else if (auto* item = dynamic_cast<CNHLItem*>(object)) {
            if (item->Value(10) == 0) {
                PostOK();
            } else if (const CObArray* choices = KeyChoices(item->Value(10))) {
                AddNodes(node, *choices);
            }
        } else {
            // A key's choice: under a heading it shows the heading's
            // contents, under an entry it chooses.
            const NHLNodeRecord* parent = NodeRecord(GetParentNode(node));
            // Under a heading, the component node repeats that heading's contents, and each of
            // them inherits this component. For example, a keyed heading opens into component
            // "North", which then shows the heading's entries tagged "North".
            if (auto* heading = parent ? dynamic_cast<CNHLCategory*>(parent->object) : nullptr)
                AddNodes(node, heading->m_children);
            else if (parent)
                PostOK();
        }
    } catch (CException* e) {
        e->Delete();
        // Nodes added before the failure stay in the tree.
        AfxMessageBox("Failed to Create Nodes");
    }
    return 0;
}

// --- The dialog ------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSelectNonHourlyDlg, CDialog)
ON_COMMAND(ID_TOPIC_HELP, OnTopicHelp)
END_MESSAGE_MAP()

CSelectNonHourlyDlg::CSelectNonHourlyDlg(const char* resultsPath, CWnd* parent)
    : CDialog(IDD_SELECT_NONHOURLY, parent), m_strResultsPath(resultsPath)
{
}

void CSelectNonHourlyDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

BOOL CSelectNonHourlyDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect place;
    if (CWnd* placeholder = GetDlgItem(IDC_NHL_TREE_PLACE)) {
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
        // The placeholder only marks the place and size and is destroyed before the tree takes its
        // place.
        placeholder->DestroyWindow();
    }
    if (!m_tree.Create(m_hWnd, static_cast<int16_t>(place.left), static_cast<int16_t>(place.top),
                       static_cast<int16_t>(place.Width()), static_cast<int16_t>(place.Height()),
                       TreeStyleHigh, TreeStyleLow, 0, 0, IDC_NHL_TREE) ||
        !m_tree.Setup(m_strResultsPath, 0)) {
        // A tree that cannot be created or set up ends the dialog as cancelled before it shows.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_tree.AddTopLevel();
    m_tree.SetFocus();
    // FALSE tells the class library that focus was set here, on the tree.
    return FALSE;
}

void CSelectNonHourlyDlg::OnOK()
{
    CNodeCtrl::NodeHandle node = m_tree.GetSelectedNode();
    const NHLNodeRecord* record = m_tree.NodeRecord(node);
    // Headings, and entries that need a key, cannot be chosen; OK beeps and the dialog stays open.
    if (!record || !record->choosable) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    // Only nodes reached through a keyed heading carry a component; otherwise the component name
    // and key keep their earlier values.
    if (record->componentName) {
        m_strComponentName = *record->componentName;
        m_nComponentKey = record->componentKey;
    }
    CNHLItem* item = dynamic_cast<CNHLItem*>(record->object);
    if (!item) {
        // A key's choice under an entry: its name goes with the entry.
        if (auto* component = dynamic_cast<CKeyObjectName*>(record->object))
            m_strKeyEntryName = component->m_strName;
        else if (auto* choice = dynamic_cast<CKeyListItem*>(record->object))
            m_strKeyEntryName = choice->m_strValueText;
        // For a key choice, the entry handed back is its parent node's entry.
        const NHLNodeRecord* parent = m_tree.NodeRecord(m_tree.GetParentNode(node));
        item = parent ? dynamic_cast<CNHLItem*>(parent->object) : nullptr;
    }
    if (item) {
        m_item.m_strName = item->m_strName;
        m_item.m_strText = item->m_strText;
        // Copied value by value, together with the name and text, rather than kept as a pointer
        // into the catalogue.
        for (int n = 0; n < NHLItemValueCount; ++n)
            m_item.m_nValues[n] = item->m_nValues[n];
    }
    // Ends the dialog directly instead of through the base OnOK, so no data exchange runs.
    EndDialog(IDOK);
}

void CSelectNonHourlyDlg::OnTopicHelp()
{
    ShowHelpTopic(IDD_SELECT_NONHOURLY);
}
