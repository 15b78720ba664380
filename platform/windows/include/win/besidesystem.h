// The host path of a library lying beside the system's own modules: the
// libraries they load only when a program first needs them.
#pragma once

#include "win/modules.h"

#include <string>

inline std::string BesideSystem(const char* fileName)
{
    std::string kernel = modules::HostPathOf(GetModuleHandle("KERNEL.DLL"));
    auto slash = kernel.rfind('/');
    return slash == std::string::npos ? std::string(fileName) : kernel.substr(0, slash + 1) + fileName;
}
