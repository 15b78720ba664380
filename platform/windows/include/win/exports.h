// The three kinds of export between the suite's modules.
//
//  - Documented exports of the deliverables and outside libraries are plain C
//    functions with their documented upper-case names: mark them MODULE_EXPORT.
//    No C++ exception ever leaves one; a failure becomes its documented result.
//  - The platform's public API (classes and functions of platform/) is marked
//    PLATFORM_API, including every exception class and every polymorphic class
//    whose objects cross modules.
//  - Interfaces between our own libraries that no document names live in a
//    namespace called `internal` and are marked INTERNAL_API.
//
// Everything else is hidden: modules build with -fvisibility=hidden.
#pragma once

#define PLATFORM_API __attribute__((visibility("default")))
#define INTERNAL_API __attribute__((visibility("default")))
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// Calling conventions of the 16-bit system carry no meaning here.
#define FAR
#define NEAR
#define PASCAL
#define CALLBACK
#define WINAPI
#define EXPORT
