// The leading fields of project files (*.vlp) as the viewer's project list
// reads them from the projects folder: a project is listed with its title
// and creation time, or left out with a message; nothing crashes, hangs or
// leaks.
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
    CProjectList list;
    list.ReadProjectFile("IN.VLP", "T:");
    if (list.GetCount() > 1)
        std::abort();
    return 0;
}
