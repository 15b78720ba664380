// The key files (*.NHK) a run writes beside its non-hourly results, as the
// viewer reads them to check component names and repeat pages: any text is
// read whole or refused keeping nothing, with one message naming the file;
// nothing crashes, hangs or leaks.
#include "files/nonhourly.h"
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
    fuzz::TheViewer().Begin("IN.NHK", std::string_view(reinterpret_cast<const char*>(data), size));
    CObArray objects;
    // A refused file keeps nothing.
    if (!ReadKeyFile("T:\\IN.NHK", objects) && objects.GetSize() != 0)
        std::abort();
    DeleteObjects(objects);
    return 0;
}
