#pragma once

// Where the source tree and the build tree of this build lie, for tests and
// benchmarks that read the installation's data files or the built image.
// They are answered by one small library rather than compiled into every
// test, so the tests' objects are the same in every checkout and a compiler
// cache shares them.
namespace harness {
const char* SourceTree();
const char* BuildTree();
} // namespace harness

#define VELORA_SOURCE_DIR (::harness::SourceTree())
#define VELORA_BUILD_DIR (::harness::BuildTree())
