// Hand-built definition trees for the tests: one of every window, control,
// drawing element and configuration kind, each with values of its own.
#pragma once

#include "panorix/panorixdata.h"

#include <functional>
#include <memory>
#include <string>

namespace panorix::testing {

std::unique_ptr<CPanorixData> BuildFullRoot();

// The bytes an archive holds after the given stores.
std::string ArchiveBytes(const std::function<void(CArchive&)>& store);

// Loads the bytes with the given loads; the loads must use them all.
void LoadArchiveBytes(const std::string& bytes, const std::function<void(CArchive&)>& load);

// Little-endian pieces of an expected archive.
std::string Word(int value);
std::string Dword(long long value);
std::string Float(float value);
std::string Str(const std::string& text);

} // namespace panorix::testing
