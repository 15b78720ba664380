// Running a host program to its end, as a test that checks a program's exit
// code and output does: started directly (never through a shell), its
// standard output and errors kept, its environment the test's own less the
// variables named.
//
//     harness::ProgramRun run = harness::RunToEnd(program, {"out"});
//     EXPECT_EQ(run.exitCode, 1);
//     EXPECT_EQ(run.errors, "...\n");
#pragma once

#include <string>
#include <vector>

namespace harness {

struct ProgramRun {
    int exitCode = -1; // -1 when it could not start or did not exit by itself
    std::string output;
    std::string errors;
};

ProgramRun RunToEnd(const std::string& hostPath, const std::vector<std::string>& arguments = {},
                    const std::vector<std::string>& unsetEnvironment = {});

// The text of a PDF file's pages as a reader finds it (poppler's
// pdftotext), a string a page in UTF-8; none when it cannot be read.
std::vector<std::string> PdfPagesText(const std::string& hostPath);

} // namespace harness
