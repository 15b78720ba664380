// The numbered entries of the tree kit, and the module's life: the tree
// class is there from the first tree made to the module's end.
#include "window.h"

#include "win/gdi.h"
#include "win/modules.h"

#include <algorithm>
#include <cstring>

namespace tree {

namespace {

using namespace entry;

// The module name passed to CallExport with each entry's name.
const char* const Module = "PCTREE16";

// The answers of entries that report success as 0 and failure as 1.
constexpr int16 Done = 0;
constexpr int16 Failed = 1;

// Runs an entry on a tree window; `onFailure` when the handle is no tree.
template <typename Result, typename Body>
Result OnTree(HWND window, const char* what, Result onFailure, Body&& body)
{
    return win::CallExport(Module, what, onFailure, [&]() -> Result {
        // Holding the shared pointer keeps the tree alive while `body` runs, even if a message it
        // sends ends the window.
        std::shared_ptr<TreeWindow> tree = FindTree(window);
        if (!tree)
            return onFailure;
        return body(*tree);
    });
}

// The same for an entry that sends no message, so that no callback can end
// the tree while it runs: the tree is not held.
template <typename Result, typename Body>
Result OnQuietTree(HWND window, const char* what, Result onFailure, Body&& body)
{
    return win::CallExport(Module, what, onFailure, [&]() -> Result {
        // A plain pointer to the tree, with no share in it, for entries that send nothing.
        TreeWindow* tree = TreeOf(window);
        return tree ? body(*tree) : onFailure;
    });
}

// A setting of the look: answers 0, or 1 when the value is refused.
template <typename Apply> int16 Look(HWND window, const char* what, Apply&& apply)
{
    // A refused value answers Failed without a repaint; an accepted one repaints the tree first.
    return OnTree(window, what, Failed, [&](TreeWindow& tree) {
        if (!apply(tree))
            return Failed;
        Refresh(tree);
        return Done;
    });
}

// Accepts 0 to 1000 inclusive: an indent of 24 passes, while -1 or 1001 is refused.
constexpr bool Pixels(int value)
{
    return value >= 0 && value <= 1000;
}

HINSTANCE KitInstance();

// --- The window and its look -------------------------------------------------

HWND CreateEntry(HINSTANCE program, HWND parent, int16 x, int16 y, int16 width, int16 height, DWORD style,
                 int16, int16, int16 id)
{
    // A failed class registration answers a null handle with no window made; `id` becomes the
    // child window's identifier, and the two unnamed sizes are ignored.
    return win::CallExport(Module, "Create", HWND(), [&] {
        if (!RegisterTreeClass(KitInstance()))
            return HWND();
        return CreateWindow(ClassName, "", style, x, y, width, height, parent, HMENU(static_cast<WORD>(id)),
                            program, nullptr);
    });
}

// Stores the callback and its user pointer as given, without checking either.
int16 SetNotifyEntry(HWND window, NotifyProc notify, void* user)
{
    return OnTree(window, "SetNotify", Failed, [&](TreeWindow& tree) {
        tree.notify = notify;
        tree.user = user;
        return Done;
    });
}

// Only the width and height are kept; the first and last arguments are ignored.
int16 SetPictureCellEntry(HWND window, int16, int16 width, int16 height, int16)
{
    return Look(window, "SetPictureCell", [&](TreeWindow& tree) {
        if (!Pixels(width) || !Pixels(height))
            return false;
        tree.cellWidth = width;
        tree.cellHeight = height;
        return true;
    });
}

// Still answers 0 and repaints, though nothing changes.
int16 UseSystemColoursEntry(HWND window)
{
    // The tree always draws in the system's window colours.
    return Look(window, "UseSystemColours", [](TreeWindow&) { return true; });
}

int16 SetIndentEntry(HWND window, int16 pixels)
{
    return Look(window, "SetIndent", [&](TreeWindow& tree) {
        if (!Pixels(pixels))
            return false;
        tree.indent = pixels;
        return true;
    });
}

// Levels 0 to 31 are accepted and any other is refused; no setting is stored.
int16 SetLevelLookEntry(HWND window, int16 level, int16, int16)
{
    // Every level has the one look of the tree; the call checks the level.
    return Look(window, "SetLevelLook", [&](TreeWindow&) { return level >= 0 && level <= 31; });
}

int16 SetFontEntry(HWND window, HFONT font)
{
    return Look(window, "SetFont", [&](TreeWindow& tree) {
        tree.font = font;
        // Drops the height measured with the old font.
        tree.measuredHeight = 0;
        return true;
    });
}

int16 SetTextGapEntry(HWND window, int16 pixels)
{
    return Look(window, "SetTextGap", [&](TreeWindow& tree) {
        if (!Pixels(pixels))
            return false;
        tree.textGap = pixels;
        return true;
    });
}

int16 SetRowSpacingEntry(HWND window, int16 pixels)
{
    return Look(window, "SetRowSpacing", [&](TreeWindow& tree) {
        if (!Pixels(pixels))
            return false;
        tree.rowSpacing = pixels;
        return true;
    });
}

int16 RowHeightEntry(HWND window)
{
    // Answers 0 when the handle is no tree.
    return OnQuietTree(window, "RowHeight", int16(0),
                       [](TreeWindow& tree) { return static_cast<int16>(tree.RowHeight()); });
}

int16 SetRowHeightsEntry(HWND window, int16 least, int16 most)
{
    return Look(window, "SetRowHeights", [&](TreeWindow& tree) {
        // A `most` of 0 skips the order check: (10, 0) passes, while (10, 5) is refused.
        if (!Pixels(least) || !Pixels(most) || (most > 0 && most < least))
            return false;
        tree.leastRowHeight = least;
        tree.mostRowHeight = most;
        return true;
    });
}

int16 SetScrollWidthEntry(HWND window, int16 least, int16 most)
{
    return Look(window, "SetScrollWidth", [&](TreeWindow& tree) {
        // Unlike the other sizes there is no upper limit: (0, 500) passes, while (-1, 0) or (5, 4)
        // is refused.
        if (least < 0 || most < least)
            return false;
        tree.scrollLeast = least;
        tree.scrollMost = most;
        return true;
    });
}

// --- Pictures ------------------------------------------------------------------

bool IsBitmap(HBITMAP bitmap)
{
    // GetObject fills a BITMAP only for a bitmap handle, so a full-size answer shows that the
    // handle is one.
    BITMAP description{};
    return bitmap &&
           GetObject(bitmap, sizeof description, &description) == static_cast<int>(sizeof description);
}

int16 AddPictureTo(TreeWindow& tree, Picture picture)
{
    // Both bitmaps must be valid, and the count is capped so the answer fits an int16; the answer
    // is the picture's index in `pictures`, or -1.
    if (!IsBitmap(picture.closed) || !IsBitmap(picture.open) || tree.pictures.size() >= 0x7FFF)
        return -1;
    tree.pictures.push_back(picture);
    Refresh(tree);
    return static_cast<int16>(tree.pictures.size() - 1);
}

int16 AddPictureEntry(HWND window, int16, int16, HBITMAP bitmap, int16, int16, int16)
{
    return OnTree(window, "AddPicture", int16(-1), [&](TreeWindow& tree) {
        // A plain picture uses the one bitmap for both the closed and the open state.
        return AddPictureTo(tree, {bitmap, bitmap, false});
    });
}

int16 AddMarkerPictureEntry(HWND window, int16, int16, HBITMAP closed, int16, HBITMAP open, int16, int16,
                            int16)
{
    return OnTree(window, "AddMarkerPicture", int16(-1), [&](TreeWindow& tree) {
        return AddPictureTo(tree, {closed, open, true});
    });
}

// --- Node lists ------------------------------------------------------------------

ListHandle AllocListEntry(HWND window, int16 count)
{
    // Answers a null list handle when the handle is no tree; `count` is passed on unchecked.
    return OnQuietTree(window, "AllocList", ListHandle(0),
                       [&](TreeWindow& tree) { return tree.nodes.AllocList(count); });
}

int16 FreeListEntry(HWND window, ListHandle list)
{
    return OnQuietTree(window, "FreeList", Failed,
                       [&](TreeWindow& tree) { return tree.nodes.FreeList(list) ? Done : Failed; });
}

template <typename Set>
int16 OnListEntry(HWND window, const char* what, ListHandle list, int16 position, Set&& set)
{
    return OnQuietTree(window, what, Failed, [&](TreeWindow& tree) {
        NodeContent* entry = tree.nodes.ListEntry(list, position);
        return entry && set(*entry) ? Done : Failed;
    });
}

int16 SetListTextEntry(HWND window, ListHandle list, int16 position, int16 length, LPCSTR text, int16, int16)
{
    return OnListEntry(window, "SetListText", list, position, [&](NodeContent& entry) {
        // A negative length is refused, and a positive one needs text; length 0 with null text
        // gives an empty text.
        if (length < 0 || (length > 0 && !text))
            return false;
        // The text ends at its length or at a terminator before it.
        entry.text.assign(text ? text : "", text ? strnlen(text, static_cast<std::size_t>(length)) : 0);
        return true;
    });
}

int16 SetListDataEntry(HWND window, ListHandle list, int16 position, int16 size, const void* data)
{
    return OnListEntry(window, "SetListData", list, position, [&](NodeContent& entry) {
        if (size < 0 || (size > 0 && !data))
            return false;
        const auto* bytes = static_cast<const std::byte*>(data);
        // Copies the bytes into the node; a size of 0 still sets the data, to an empty block.
        entry.data.emplace(bytes, bytes + size);
        return true;
    });
}

int16 SetListPictureEntry(HWND window, ListHandle list, int16 position, int16, int16 picture, int16, int16)
{
    return OnListEntry(window, "SetListPicture", list, position, [&](NodeContent& entry) {
        // The picture index is stored without a range check, and so is the marker below.
        entry.picture = picture;
        return true;
    });
}

int16 SetListMarkerEntry(HWND window, ListHandle list, int16 position, int16 picture, int16, int16)
{
    return OnListEntry(window, "SetListMarker", list, position, [&](NodeContent& entry) {
        entry.marker = picture;
        return true;
    });
}

int16 InsertEntry(HWND window, NodeHandle parent, int16 count, ListHandle list)
{
    return OnTree(window, "Insert", Failed, [&](TreeWindow& tree) {
        // Parent 0 inserts at the top level; a nonzero parent that is not found fails with nothing
        // inserted.
        tree::Node* under = parent ? tree.nodes.Find(parent) : nullptr;
        if ((parent && !under) || !tree.nodes.Insert(under, count, list))
            return Failed;
        Refresh(tree);
        return Done;
    });
}

// --- Nodes -------------------------------------------------------------------------

// Makes sure the current node is still in the tree.
void Forgotten(TreeWindow& tree)
{
    // Clears a current node that is no longer in the tree, then always repaints.
    if (tree.current && !tree.nodes.Find(tree.current))
        tree.current = 0;
    Refresh(tree);
}

int16 RemoveAllEntry(HWND window)
{
    return OnTree(window, "RemoveAll", Failed, [](TreeWindow& tree) {
        tree.nodes.RemoveAll();
        // After everything is removed, the tree shows from its first row again.
        tree.top = 0;
        Forgotten(tree);
        return Done;
    });
}

int16 RemoveChildrenEntry(HWND window, NodeHandle node)
{
    return OnTree(window, "RemoveChildren", Failed, [&](TreeWindow& tree) {
        tree::Node* found = tree.nodes.Find(node);
        if (!found)
            return Failed;
        bool currentBelow = false;
        // Walks from the current node up to the root, becoming true when `found` is a strict
        // ancestor: with current Entrance Door and `found` Lobby, South Wall's parent is Lobby.
        // This must run before the removal frees those nodes.
        for (tree::Node* n = tree.Current(); n; n = n->parent)
            currentBelow = currentBelow || n->parent == found;
        tree.nodes.RemoveChildren(*found);
        // A current node that went with the children leaves its place to the node.
        if (currentBelow)
            tree.current = found->handle;
        Forgotten(tree);
        return Done;
    });
}

int16 RefreshNodeEntry(HWND window, NodeHandle node, int16, int16, int16)
{
    // Checks only that the node exists, then repaints the whole tree; the other arguments are
    // ignored.
    return OnTree(window, "RefreshNode", Failed, [&](TreeWindow& tree) {
        if (!tree.nodes.Find(node))
            return Failed;
        Refresh(tree);
        return Done;
    });
}

int16 NodeCountEntry(HWND window)
{
    return OnQuietTree(window, "NodeCount", int16(0), [](TreeWindow& tree) {
        // The count is clamped to 0x7FFF so it fits the int16 answer.
        return static_cast<int16>(std::min(tree.nodes.Count(), 0x7FFF));
    });
}

NodeHandle NodeOfNumberEntry(HWND window, int16 number)
{
    return OnQuietTree(window, "NodeOfNumber", NodeHandle(0), [&](TreeWindow& tree) {
        Node* found = tree.nodes.OfNumber(number);
        return found ? found->handle : NodeHandle(0);
    });
}

int16 NumberOfNodeEntry(HWND window, NodeHandle node)
{
    return OnQuietTree(window, "NumberOfNode", int16(-1), [&](TreeWindow& tree) {
        Node* found = tree.nodes.Find(node);
        // Answers -1 for a handle not in the tree.
        return found ? static_cast<int16>(tree.nodes.NumberOf(*found)) : int16(-1);
    });
}

// Points into the node's own copy of its data, so the pointer lasts only as long as the node and
// its data.
void* DataOf(tree::Node* node)
{
    if (!node || !node->content.data)
        return nullptr;
    return node->content.data->data();
}

void* NodeDataEntry(HWND window, NodeHandle node)
{
    return OnQuietTree(window, "NodeData", static_cast<void*>(nullptr),
                       [&](TreeWindow& tree) { return DataOf(tree.nodes.Find(node)); });
}

void* NodeDataOfNumberEntry(HWND window, int16 number)
{
    return OnQuietTree(window, "NodeDataOfNumber", static_cast<void*>(nullptr),
                       [&](TreeWindow& tree) { return DataOf(tree.nodes.OfNumber(number)); });
}

NodeHandle FirstChildEntry(HWND window, NodeHandle node)
{
    return OnQuietTree(window, "FirstChild", NodeHandle(0), [&](TreeWindow& tree) {
        tree::Node* found = tree.nodes.Find(node);
        return found && !found->children.empty() ? found->children.front()->handle : NodeHandle(0);
    });
}

NodeHandle ParentNodeEntry(HWND window, NodeHandle node)
{
    return OnQuietTree(window, "ParentNode", NodeHandle(0), [&](TreeWindow& tree) {
        tree::Node* found = tree.nodes.Find(node);
        return found && found->parent ? found->parent->handle : NodeHandle(0);
    });
}

int16 HasChildrenEntry(HWND window, NodeHandle node)
{
    return OnQuietTree(window, "HasChildren", int16(0), [&](TreeWindow& tree) {
        tree::Node* found = tree.nodes.Find(node);
        return found && !found->children.empty() ? int16(1) : int16(0);
    });
}

NodeHandle CurrentNodeEntry(HWND window)
{
    return OnQuietTree(window, "CurrentNode", NodeHandle(0), [](TreeWindow& tree) { return tree.current; });
}

NodeHandle NotifiedNodeEntry(HWND window)
{
    return OnQuietTree(window, "NotifiedNode", NodeHandle(0), [](TreeWindow& tree) {
        // The notified node may have been removed since the notification, so a handle that is gone
        // answers 0.
        return tree.nodes.Find(tree.notified) ? tree.notified : NodeHandle(0);
    });
}

int16 NotifiedKeyEntry(HWND window)
{
    return OnQuietTree(window, "NotifiedKey", int16(0), [](TreeWindow& tree) { return tree.notifiedKey; });
}

int16 NotifiedHasChildrenEntry(HWND window)
{
    return OnQuietTree(window, "NotifiedHasChildren", int16(0), [](TreeWindow& tree) {
        tree::Node* found = tree.nodes.Find(tree.notified);
        return found && !found->children.empty() ? int16(1) : int16(0);
    });
}

int16 MarkerHitEntry(HWND window)
{
    return OnQuietTree(window, "MarkerHit", int16(0),
                       [](TreeWindow& tree) { return tree.markerHit ? int16(1) : int16(0); });
}

// Only a value of 0 clears the current node; any other value changes nothing, yet still answers
// Done.
int16 ClearCurrentEntry(HWND window, int16 value)
{
    return OnTree(window, "ClearCurrent", Failed, [&](TreeWindow& tree) {
        if (value == 0)
            SetCurrent(tree, 0);
        return Done;
    });
}

// Only a node found in the tree becomes current; the third argument is ignored.
int16 MakeCurrentEntry(HWND window, NodeHandle node, int16)
{
    return OnTree(window, "MakeCurrent", Failed, [&](TreeWindow& tree) {
        if (!tree.nodes.Find(node))
            return Failed;
        SetCurrent(tree, node);
        return Done;
    });
}

int16 ShowNodeEntry(HWND window, NodeHandle node)
{
    return OnTree(window, "ShowNode", Failed, [&](TreeWindow& tree) {
        tree::Node* found = tree.nodes.Find(node);
        if (!found)
            return Failed;
        BringIntoView(tree, *found);
        return Done;
    });
}

// Stores an entry as a FARPROC; a caller must cast it back to the same signature, as the demo's
// Entry does.
template <typename Procedure> FARPROC Numbered(Procedure procedure)
{
    return reinterpret_cast<FARPROC>(procedure);
}

// Maps each entry number to its function; SelectedNode and CurrentNode give the same answer.
const modules::NumberedEntry Entries[] = {
    {Create, Numbered(&CreateEntry)},
    {SetNotify, Numbered(&SetNotifyEntry)},
    {SetPictureCell, Numbered(&SetPictureCellEntry)},
    {UseSystemColours, Numbered(&UseSystemColoursEntry)},
    {SetIndent, Numbered(&SetIndentEntry)},
    {SetLevelLook, Numbered(&SetLevelLookEntry)},
    {SetFont, Numbered(&SetFontEntry)},
    {SetTextGap, Numbered(&SetTextGapEntry)},
    {SetRowSpacing, Numbered(&SetRowSpacingEntry)},
    {RowHeight, Numbered(&RowHeightEntry)},
    {SetRowHeights, Numbered(&SetRowHeightsEntry)},
    {SetScrollWidth, Numbered(&SetScrollWidthEntry)},
    {AddPicture, Numbered(&AddPictureEntry)},
    {AddMarkerPicture, Numbered(&AddMarkerPictureEntry)},
    {AllocList, Numbered(&AllocListEntry)},
    {FreeList, Numbered(&FreeListEntry)},
    {SetListText, Numbered(&SetListTextEntry)},
    {SetListData, Numbered(&SetListDataEntry)},
    {SetListPicture, Numbered(&SetListPictureEntry)},
    {SetListMarker, Numbered(&SetListMarkerEntry)},
    {Insert, Numbered(&InsertEntry)},
    {RemoveAll, Numbered(&RemoveAllEntry)},
    {RemoveChildren, Numbered(&RemoveChildrenEntry)},
    {RefreshNode, Numbered(&RefreshNodeEntry)},
    {NodeCount, Numbered(&NodeCountEntry)},
    {NodeOfNumber, Numbered(&NodeOfNumberEntry)},
    {NumberOfNode, Numbered(&NumberOfNodeEntry)},
    {NodeData, Numbered(&NodeDataEntry)},
    {NodeDataOfNumber, Numbered(&NodeDataOfNumberEntry)},
    {FirstChild, Numbered(&FirstChildEntry)},
    {ParentNode, Numbered(&ParentNodeEntry)},
    {HasChildren, Numbered(&HasChildrenEntry)},
    {CurrentNode, Numbered(&CurrentNodeEntry)},
    {SelectedNode, Numbered(&CurrentNodeEntry)},
    {NotifiedNode, Numbered(&NotifiedNodeEntry)},
    {NotifiedKey, Numbered(&NotifiedKeyEntry)},
    {NotifiedHasChildren, Numbered(&NotifiedHasChildrenEntry)},
    {MarkerHit, Numbered(&MarkerHitEntry)},
    {ClearCurrent, Numbered(&ClearCurrentEntry)},
    {MakeCurrent, Numbered(&MakeCurrentEntry)},
    {ShowNode, Numbered(&ShowNodeEntry)},
};

void ExitTreeModule(void*);

// Registers the numbered entries under the module name; ExitTreeModule runs at the module's end.
modules::NumberedLibrary library(ModuleName, Entries, {nullptr, ExitTreeModule, nullptr});

HINSTANCE KitInstance()
{
    return library.Instance();
}

void ExitTreeModule(void*)
{
    // The class registered at the first Create is removed when the module ends.
    UnregisterTreeClass(library.Instance());
}

} // namespace

} // namespace tree
