// Per-module identity. Every module of the suite (each library and program
// built on the class library) has a small anchor compiled into it that holds
// what belongs to that module alone: its runtime classes now; its application
// object, instance handle and resources as they arrive.
//
// AfxGetModuleAnchor() is deliberately hidden: a call from a module's code
// binds to that module's own anchor.
#pragma once

#include "win/exports.h"

struct CRuntimeClass;

namespace internal {

struct ModuleAnchor {
    const char* fileName = nullptr;      // DOS file name, such as "PANORIX.DLL"
    CRuntimeClass* firstClass = nullptr; // the module's runtime classes, newest first
    ModuleAnchor* next = nullptr;        // the process-wide list of modules
};

// The process-wide list of loaded modules, kept by the class library.
INTERNAL_API void RegisterModule(ModuleAnchor* anchor);
INTERNAL_API void UnregisterModule(ModuleAnchor* anchor);
INTERNAL_API ModuleAnchor* FirstModule();

} // namespace internal

__attribute__((visibility("hidden"))) internal::ModuleAnchor& AfxGetModuleAnchor();
