#include "report/runnames.h"

#include "files/resultslists.h"
#include "hourlux/hourlux.h"
#include "report/datarequest.h"

#include <cstring>

namespace {

constexpr const char* Marker = "##RUN";
constexpr int MarkerLength = 5;

// The title of the project whose results file is open in `slot`; false when
// the slot is empty or no project in the list has that file's name.
bool RunTitle(int slot, CString& title)
{
    const ResultsFileInfo* info = ResultsFiles[static_cast<size_t>(slot)];
    if (!info)
        return false;
    const int length = static_cast<int>(strnlen(info->path, sizeof info->path));
    if (length <= 4)
        return false;
    const CString base(info->path, length - 4);
    for (int k = 0; k < ProjectList.GetCount(); ++k) {
        const CProjectListElement* project = ProjectList.GetElement(k);
        if (!project || project->m_strPath.GetLength() < 4)
            continue;
        if (project->m_strPath.Left(project->m_strPath.GetLength() - 4).CompareNoCase(base) == 0) {
            title = project->m_strTitle;
            return true;
        }
    }
    return false;
}

} // namespace

void ReplaceRunNames(CString& label)
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (!frame || !frame->GetActiveView())
        return;
    CString result;
    int from = 0;
    while (true) {
        const int at = CString(label.Mid(from)).Find(Marker);
        if (at < 0 || from + at + MarkerLength >= label.GetLength()) {
            result += label.Mid(from);
            break;
        }
        const int marker = from + at;
        const int slot = label[marker + MarkerLength] - '1';
        CString title;
        if (slot >= 0 && slot < hourlux::ResultsSlots && RunTitle(slot, title)) {
            result += label.Mid(from, marker - from) + title;
        } else {
            // Not a reference to an open run: kept, and the scan goes on after it.
            result += label.Mid(from, marker - from + MarkerLength + 1);
        }
        from = marker + MarkerLength + 1;
    }
    label = result;
}
