#include "harness/treepaths.h"

namespace harness {

const char* SourceTree()
{
    return VELORA_SOURCE_TREE;
}

const char* BuildTree()
{
    return VELORA_BUILD_TREE;
}

} // namespace harness
