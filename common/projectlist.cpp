#include "projectlist.h"

#include "projectheader.h"

#include "win/text.h"

#include <memory>
#include <set>

IMPLEMENT_SERIAL(CProjectListElement, CObject, 1)
IMPLEMENT_SERIAL(CProjectList, CObList, 1)

namespace {

// Whether `first` belongs behind `second` in the order of `mode`.
bool BelongsBehind(const CProjectListElement& first, const CProjectListElement& second, int16_t mode)
{
    switch (mode) {
    case CProjectList::byTitle:
        return lstrcmp(first.m_strTitle, second.m_strTitle) > 0;
    case CProjectList::byCreationTime:
        return first.m_timeCreation < second.m_timeCreation;
    default:
        return first.m_timeFile < second.m_timeFile;
    }
}

// The unreadable project files told in this run of the program.
std::set<CString>& ToldUnreadable()
{
    static auto* told = new std::set<CString>;
    return *told;
}

} // namespace

CString UnreadableProjectNotice(const CString& path, const CString& why)
{
    if (!ToldUnreadable().insert(path).second)
        return CString();
    return NotAProjectFileMessage(path, why) + "; it is left out of the list of projects.";
}

void ForgetUnreadableProjects()
{
    ToldUnreadable().clear();
}

CProjectList::CProjectList() : CObList(10) {}

CString CProjectList::AppendProjectFile(const CString& name, const CString& directory)
{
    // The file is read by the name it was found under, which the namespace
    // resolves at once; the list keeps the path in lower case.
    const CString found = directory + "\\" + name;
    CString path = found;
    path.MakeLower();
    ProjectHeaderVerdict verdict = ReadProjectHeader(found);
    CFileStatus status;
    if (verdict.sound && !CFile::GetStatus(found, status))
        verdict = {false, {}, "it cannot be read"};
    if (!verdict.sound)
        return UnreadableProjectNotice(path, verdict.why);
    auto element = std::make_unique<CProjectListElement>();
    element->m_strTitle = verdict.header.title;
    element->m_strPath = path;
    element->m_timeCreation = verdict.header.creationTime;
    element->m_timeFile = static_cast<int32_t>(status.m_mtime.GetTime());
    AddTail(element.get());
    element.release();
    return CString();
}

CProjectList::~CProjectList()
{
    RemoveAll();
}

void CProjectList::RemoveAll()
{
    for (POSITION position = GetHeadPosition(); position;)
        delete GetNext(position);
    CObList::RemoveAll();
}

CProjectListElement* CProjectList::GetElement(int index) const
{
    POSITION position = FindIndex(index);
    return position ? static_cast<CProjectListElement*>(GetAt(position)) : nullptr;
}

int16_t CProjectList::Sort(int16_t mode)
{
    m_nSortMode = mode;
    int count = GetCount();
    if (count < 2)
        return 0;
    int16_t moved = 0;
    // A bubble sort that exchanges only on strict order, so ties keep the
    // order in which the projects were found. After each pass the last
    // element it reached is in place, and a pass that exchanged nothing
    // leaves nothing for the passes after it: both end the sort early with
    // the order the full n passes give.
    for (int pairs = count - 1; pairs > 0; --pairs) {
        bool exchanged = false;
        POSITION position = GetHeadPosition();
        for (int i = 0; i < pairs; ++i) {
            POSITION here = position;
            CObject* first = GetNext(position);
            CObject* second = GetAt(position);
            if (BelongsBehind(*static_cast<CProjectListElement*>(first),
                              *static_cast<CProjectListElement*>(second), mode)) {
                SetAt(here, second);
                SetAt(position, first);
                exchanged = true;
                moved = 1;
            }
        }
        if (!exchanged)
            break;
    }
    return moved;
}
