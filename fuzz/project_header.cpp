// The header of project files (*.vlp), the one reader both programs' project
// lists read each file through, and the viewer's list that reads it from
// the projects folder: a sound header gives its fields (a title of at most
// 40 characters on one line: no line feed, no NUL) and lists the project;
// any other file says why, and the list leaves it out with a message;
// nothing crashes, hangs or leaks.
#include "projectheader.h"
#include "projectlist.h"
#include "viewer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::TheViewer();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::TheViewer().Begin("IN.VLP", std::string_view(reinterpret_cast<const char*>(data), size));
    const ProjectHeaderVerdict verdict = ReadProjectHeader("T:\\IN.VLP");
    if (verdict.sound != verdict.why.IsEmpty())
        std::abort();
    const CString& title = verdict.header.title;
    if (title.GetLength() > ProjectTitleLimit)
        std::abort();
    for (int i = 0; i < title.GetLength(); ++i)
        if (title[i] == '\n' || title[i] == '\0')
            std::abort();
    CProjectList list;
    list.ReadProjectFile("IN.VLP", "T:");
    if (list.GetCount() != (verdict.sound ? 1 : 0))
        std::abort();
    return 0;
}
