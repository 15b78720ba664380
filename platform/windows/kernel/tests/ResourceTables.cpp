#include "hostcalls.h"
#include "win/resources.h"

#include <gtest/gtest.h>

// A module compiled from many resource scripts registers a table for each
// as it is mapped: its file's path is resolved once for them all, not once
// per table.
TEST(ResourceTables, AModulesPathIsResolvedOnceForAllItsTables)
{
    static const BYTE bytes[] = {1, 2, 3};
    static const resources::Entry first{10, nullptr, 1, nullptr, bytes, sizeof bytes};
    static const resources::Entry second{10, nullptr, 2, nullptr, bytes, sizeof bytes};
    static const resources::Entry third{10, nullptr, 3, nullptr, bytes, sizeof bytes};
    const int before = hostcalls::CanonicalPaths();
    resources::ModuleResources one(&first, 1, &first), two(&second, 1, &second), three(&third, 1, &third);
    EXPECT_LE(hostcalls::CanonicalPaths() - before, 1);
}
