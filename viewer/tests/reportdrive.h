// Drive C as a new user of the report list finds it: the report fixtures in
// C:\VELORA\REPORTS, a project tree two levels deep made of the project
// files VELORA wrote (one project lying directly in the project root), a
// weather tree, and results files beside the sample project.
#pragma once

#include <string>

namespace reportdrive {

// The projects and weather files the drive holds, as the lists keep them.
inline constexpr const char* Sample = "c:\\velora\\projects\\sample\\sample.vlp";
inline constexpr const char* Version1 = "c:\\velora\\projects\\golden\\v1\\version1.vlp";
inline constexpr const char* Version2 = "c:\\velora\\projects\\golden\\v2\\version2.vlp";
inline constexpr const char* Chicago = "C:\\VELORA\\WEATHER\\USA\\CHICAGO.BIN";

// Fills the drive (its host directory) and writes the Lumira.INI of the
// system directory: the sample chosen for the older run of a report,
// VERSION1 for the later one, CHICAGO as the weather.
void Prepare(const std::string& driveC);

// Writes a host file whole, its directories made first.
void WriteFile(const std::string& path, const std::string& bytes);

} // namespace reportdrive
