// The program's own stat, lstat and realpath, which stand before the C
// library's for every module of the process, count each call and hand it on.
#include "hostcalls.h"

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>

namespace {

std::atomic<int> statusChecks{0};
std::atomic<int> canonicalPaths{0};

template <class Function> Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int stat(const char* path, struct stat* status)
{
    static const auto next = Next<int (*)(const char*, struct stat*)>("stat");
    ++statusChecks;
    return next(path, status);
}

extern "C" int lstat(const char* path, struct stat* status)
{
    static const auto next = Next<int (*)(const char*, struct stat*)>("lstat");
    ++statusChecks;
    return next(path, status);
}

extern "C" char* realpath(const char* path, char* resolved)
{
    static const auto next = Next<char* (*)(const char*, char*)>("realpath");
    ++canonicalPaths;
    return next(path, resolved);
}

namespace hostcalls {

int StatusChecks()
{
    return statusChecks;
}

int CanonicalPaths()
{
    return canonicalPaths;
}

} // namespace hostcalls
