// A recorder of every call made on a window's device contexts, each as
// "Call(arguments)", for tests that look at what a handler drew.
#pragma once

#include "win/userrecording.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

class CallLog : public gdi::internal::DcRecorder {
public:
    void Record(HDC, std::string_view call, std::string_view arguments) override
    {
        lines.push_back(std::string(call) + "(" + std::string(arguments) + ")");
    }
    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    // How many calls of the name were made.
    size_t Count(std::string_view call) const
    {
        const std::string opening = std::string(call) + "(";
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.compare(0, opening.size(), opening) == 0;
        }));
    }
    std::vector<std::string> lines;
};
